// What the X server tells about our windows that Qt does not act on.
#pragma once

namespace qtbackend {

// Watches for dialog windows destroyed by another client (a window manager's
// "kill", xdotool windowclose). Does nothing on other platforms.
void WatchForeignDestruction();

}  // namespace qtbackend
