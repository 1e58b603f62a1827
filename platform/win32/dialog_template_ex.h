// Turns one of our dialog templates into the extended in-memory template the
// system dialog manager creates dialogs from.
#pragma once

#include <vector>

#include "platform/dialog_template.h"

namespace win32 {

// The template as WORDs, so that the DWORD-aligned parts line up when the
// buffer is handed to DialogBoxIndirectParam (the vector's storage is
// suitably aligned for DWORD).
std::vector<WORD> BuildDialogTemplateEx(const DialogTemplate& tmpl);

}  // namespace win32
