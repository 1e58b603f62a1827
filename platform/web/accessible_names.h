// What a screen reader calls each control of a dialog in the page.
#pragma once

#include <cstddef>
#include <string>

#include "platform/dialog_template.h"

// The accessible name of control `index` of `tmpl`, or an empty string when
// the control's own text names it (buttons, text statics).
std::string AccessibleName(const DialogTemplate& tmpl, std::size_t index);
