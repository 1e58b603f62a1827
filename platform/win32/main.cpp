// The process entry of the Windows program.
#include "platform/app.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    return AfxRunApplication("zenkel");
}
