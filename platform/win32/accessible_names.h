// Names for screen readers of controls that no static text before them
// names, given through the system's dynamic annotation of window properties.
#pragma once

#include "platform/dialog_template.h"
#include "platform/wintypes.h"

namespace win32 {

// Gives the dialog's controls the accessible names of their template items.
void NameControls(HWND dialog, const DialogTemplate& tmpl);
// Takes the names back while the controls still exist.
void ForgetNames(HWND dialog);

}  // namespace win32
