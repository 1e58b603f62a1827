// What assistive technology reads of the windows beyond Qt's own interfaces:
// the grid as a table, a dialog under a modal one as disabled, and the
// window menu as one of the application's windows.
#pragma once

namespace qtbackend {

// Registers the interfaces with Qt; the first call does it.
void InstallAccessibleInterfaces();

}  // namespace qtbackend
