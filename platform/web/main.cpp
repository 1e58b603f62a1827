// Process entry of the browser build: the page loads the module, which runs
// the application; when its main window closes, the page says so.
#include "platform/app.h"
#include "platform/web/dom.h"

int main()
{
    const int code = AfxRunApplication("zenkel");
    webdom::ProgramEnded(code);
    return code;
}
