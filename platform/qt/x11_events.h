// What the X server tells about our windows that Qt does not act on.
#pragma once

class QWindow;

namespace qtbackend {

// Watches for dialog windows destroyed by another client (a window manager's
// "kill", xdotool windowclose). Does nothing on other platforms.
void WatchForeignDestruction();
// Asks the window manager to move `window` by keyboard, as from its own
// window menu: the arrow keys move it and Enter ends the move. False where
// there is no X server to ask.
bool StartKeyboardMove(QWindow* window);

}  // namespace qtbackend
