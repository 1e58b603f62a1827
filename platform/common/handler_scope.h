// The batching of list redraws: a message handler that refills a list
// (thousands of cells) has it drawn once, when the handler returns, rather
// than once per change. Each backend says how a list stops and resumes
// drawing (backend::ListSetRedraw); when to do so is decided here.
#pragma once

#include <cstddef>

#include "platform/wintypes.h"

namespace common {

// Lives while one message handler runs; handlers nest when one runs a
// modal dialog. Lists held in a handler are drawn when it returns.
class HandlerScope {
public:
    HandlerScope();
    HandlerScope(const HandlerScope&) = delete;
    HandlerScope& operator=(const HandlerScope&) = delete;
    ~HandlerScope();

private:
    std::size_t m_mark;
};

// Called before each change to a list: inside a handler the list stops
// drawing until the handler returns. Outside any handler it does nothing.
void HoldRedraw(HWND list);
// Whether `list` is held now. A backend draws a change to a list that is
// not held at once, and a held one when its redraw resumes.
bool RedrawHeld(HWND list);

}  // namespace common
