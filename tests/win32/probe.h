// Drives a running zenkel.exe from another process: finds its windows,
// posts input to them and reads the controls back. Shared by the Wine test
// driver and the benchmark.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/wintypes.h"

namespace probe {

using namespace std::chrono_literals;
inline constexpr std::chrono::milliseconds DefaultWait = 10s;

// Polls `condition` until it holds or `limit` passes; true when it held.
bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit = DefaultWait);

class Program {
public:
    explicit Program(const std::string& path);
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    // Ends the process if it is still running, so no window outlives a test.
    ~Program();

    bool Started() const { return m_process != nullptr; }
    HANDLE Process() const { return m_process; }
    DWORD Id() const { return m_id; }

    // The visible top-level window of this process with this caption, or
    // nullptr once `limit` has passed.
    HWND WaitForWindow(std::string_view caption, std::chrono::milliseconds limit = DefaultWait) const;
    HWND FindTopLevel(std::string_view caption) const;
    // The visible pop-up menu the process shows, if any.
    HWND FindMenuPopup() const;
    // True when the process ended within `limit`; its exit code in *code.
    bool WaitForExit(std::chrono::milliseconds limit, DWORD* code = nullptr) const;

private:
    HANDLE m_process = nullptr;
    HANDLE m_thread = nullptr;
    DWORD m_id = 0;
};

// Keyboard input posted to a control, as the keyboard would deliver it to
// the focused window: the receiving thread's dialog manager sees it.
void PressKey(HWND window, UINT virtualKey);
// A system key (WM_SYSKEYDOWN): with Alt held, or F10 alone.
void PressSysKey(HWND window, UINT virtualKey, bool alt = true);
// Holds Shift down, or lets it go, for the thread of `window`.
void HoldShift(HWND window, bool down);
void TypeText(HWND window, std::string_view text);
void PostClick(HWND button);
void PostRightClick(HWND window, POINT client);

// The control that has the keyboard focus in the process's GUI thread.
HWND FocusOf(HWND window);
std::string TextOf(HWND window);
HWND ChildWithText(HWND parent, std::string_view text);

// The list view's contents, read through memory lent by the target process
// (list view messages carry pointers that are not marshalled).
class ListReader {
public:
    ListReader(HANDLE process, HWND list);
    ListReader(const ListReader&) = delete;
    ListReader& operator=(const ListReader&) = delete;
    ~ListReader();

    int ColumnCount() const;
    int RowCount() const;
    std::string Heading(int column) const;
    int ColumnWidth(int column) const;
    int ColumnFormat(int column) const;
    std::string Cell(int row, int column) const;
    std::vector<std::string> Row(int row) const;

private:
    HANDLE m_process;
    HWND m_list;
    void* m_remote = nullptr;
};

}  // namespace probe
