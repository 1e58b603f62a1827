// The floor of zenkel.exe's start-up: the same kind of program with nothing
// in its window. It loads what zenkel.exe loads before its main window
// (the common controls, the main window's template) and shows the main
// window's frame, size and font with no controls, until Escape or a close.
#include <windows.h>

#include <commctrl.h>

#include <span>
#include <vector>

#include "platform/win32/dialog_template_ex.h"
#include "res/program_resources.h"
#include "res/resource.h"

namespace {

INT_PTR CALLBACK EmptyProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_INITDIALOG)
        return TRUE;
    if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
        ::EndDialog(dialog, IDCANCEL);
        return TRUE;
    }
    return FALSE;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    ::InitCommonControls();
    for (const DialogTemplate& main : DialogTemplates()) {
        if (main.id != IDD_MAIN)
            continue;
        DialogTemplate empty = main;
        empty.caption = "zenkel bench: empty window";
        empty.items = {};
        const std::vector<WORD> words = win32::BuildDialogTemplateEx(empty);
        return static_cast<int>(::DialogBoxIndirectParamA(instance, reinterpret_cast<LPCDLGTEMPLATEA>(words.data()),
                                                          nullptr, EmptyProcedure, 0));
    }
    return 1;
}
