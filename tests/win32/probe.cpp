/*
 * Drives another program from outside, as a user at the keyboard and mouse would, and reads back
 * what its windows show. A Program starts the executable and finds windows by process id; the
 * handles it returns go to the key, click and text helpers. Key presses and clicks are posted, so
 * they return before the target has handled them, and a caller has to wait for the effect.
 * ListReader reads a list view through one buffer allocated inside the target process, which its
 * reads reuse, so they must not overlap.
 */
#include "tests/win32/probe.h"

#include <string>
#include <thread>

namespace probe {
namespace {

struct WindowSearch {
    DWORD process;
    std::string_view caption;  // empty: any menu pop-up
    bool menu;
    HWND found;
};

// Returning FALSE ends the enumeration, so the first visible match wins and found stays null when
// there is none.
BOOL CALLBACK MatchTopLevel(HWND window, LPARAM param)
{
    auto& search = *reinterpret_cast<WindowSearch*>(param);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    if (owner != search.process || !::IsWindowVisible(window))
        return TRUE;
    if (search.menu) {
        char name[32] = {};
        ::GetClassNameA(window, name, static_cast<int>(sizeof name));
        // The system's own window class for pop-up menus, which have no caption to search by.
        if (std::string_view(name) == "#32768") {
            search.found = window;
            return FALSE;
        }
        return TRUE;
    }
    if (TextOf(window) == search.caption) {
        search.found = window;
        return FALSE;
    }
    return TRUE;
}

struct ChildSearch {
    std::string_view text;
    HWND found;
};

BOOL CALLBACK MatchChild(HWND window, LPARAM param)
{
    auto& search = *reinterpret_cast<ChildSearch*>(param);
    if (TextOf(window) == search.text) {
        search.found = window;
        return FALSE;
    }
    return TRUE;
}

// Builds the lParam of a key message: repeat count 1 in the low word, scan code from bit 16, Alt
// in bit 29, and for a release bits 30 and 31, "was down" and "going up". Enter has scan code
// 0x1C, so its press gives 0x001C0001 and its release 0xC01C0001.
LPARAM KeyData(UINT virtualKey, bool release, bool alt)
{
    const UINT scan = ::MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC);
    LPARAM data = 1 | static_cast<LPARAM>(scan) << 16;
    if (alt)
        data |= LPARAM{1} << 29;
    if (release)
        data |= LPARAM{3} << 30;
    return data;
}

constexpr std::size_t RemoteTextSize = 512;

}  // namespace

// The condition is tested before the clock, so it runs at least once even with a limit of zero.
bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(2ms);
    }
}

namespace {

// A desktop of this process's own for the programs it starts, so that tests
// run side by side do not take the keyboard focus from each other: each
// desktop has its own active window. This thread moves there too, so the
// window searches see the programs' windows.
const std::string& OwnDesktop()
{
    // Runs once, on the first call, and moves only the thread that makes it; window searches must
    // come from that thread. An empty name records failure, and programs then start without a
    // desktop of their own.
    static const std::string name = [] {
        std::string desktopName = "zenkel-test-" + std::to_string(::GetCurrentProcessId());
        HDESK desktop = ::CreateDesktopA(desktopName.c_str(), nullptr, nullptr, 0, GENERIC_ALL, nullptr);
        if (!desktop || !::SetThreadDesktop(desktop))
            return std::string();
        return desktopName;
    }();
    return name;
}

}  // namespace

Program::Program(const std::string& path)
{
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    // A copy, because lpDesktop wants a writable pointer; it must live until CreateProcessA
    // returns.
    std::string desktop = OwnDesktop();
    if (!desktop.empty())
        startup.lpDesktop = desktop.data();
    PROCESS_INFORMATION info{};
    // The quotes keep a path with spaces together as the program's first argument.
    std::string commandLine = "\"" + path + "\"";
    if (::CreateProcessA(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                         &info)) {
        m_process = info.hProcess;
        m_thread = info.hThread;
        m_id = info.dwProcessId;
    }
}

Program::~Program()
{
    if (!m_process)
        return;
    // A zero wait only asks whether the process still runs. Termination is asynchronous, hence the
    // second wait before the handles are closed.
    if (::WaitForSingleObject(m_process, 0) == WAIT_TIMEOUT) {
        ::TerminateProcess(m_process, 99);
        ::WaitForSingleObject(m_process, 5000);
    }
    ::CloseHandle(m_thread);
    ::CloseHandle(m_process);
}

HWND Program::FindTopLevel(std::string_view caption) const
{
    WindowSearch search{m_id, caption, false, nullptr};
    ::EnumWindows(MatchTopLevel, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND Program::WaitForWindow(std::string_view caption, std::chrono::milliseconds limit) const
{
    HWND found = nullptr;
    // Each try overwrites found, so after a timeout it holds the null of the last try.
    WaitFor([&] { return (found = FindTopLevel(caption)) != nullptr; }, limit);
    return found;
}

HWND Program::FindMenuPopup() const
{
    WindowSearch search{m_id, {}, true, nullptr};
    ::EnumWindows(MatchTopLevel, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The code is written only when the process has exited within the limit; pass null to ignore it.
bool Program::WaitForExit(std::chrono::milliseconds limit, DWORD* code) const
{
    if (::WaitForSingleObject(m_process, static_cast<DWORD>(limit.count())) != WAIT_OBJECT_0)
        return false;
    if (code)
        ::GetExitCodeProcess(m_process, code);
    return true;
}

void PressKey(HWND window, UINT virtualKey)
{
    ::PostMessageA(window, WM_KEYDOWN, virtualKey, KeyData(virtualKey, false, false));
    ::PostMessageA(window, WM_KEYUP, virtualKey, KeyData(virtualKey, true, false));
}

// Pass alt as false for a key such as F10, which arrives as a system key without Alt being held.
void PressSysKey(HWND window, UINT virtualKey, bool alt)
{
    ::PostMessageA(window, WM_SYSKEYDOWN, virtualKey, KeyData(virtualKey, false, alt));
    ::PostMessageA(window, WM_SYSKEYUP, virtualKey, KeyData(virtualKey, true, alt));
}

void HoldShift(HWND window, bool down)
{
    // The window's thread reads Shift from its keyboard state, which posted
    // key messages do not change: share that state and set it.
    const DWORD target = ::GetWindowThreadProcessId(window, nullptr);
    const DWORD self = ::GetCurrentThreadId();
    // Attaching works only between threads on the same desktop. If it fails, Shift is left as it
    // was.
    if (!::AttachThreadInput(self, target, TRUE))
        return;
    BYTE keys[256];
    if (::GetKeyboardState(keys)) {
        // The high bit of a key's byte means that it is down.
        keys[VK_SHIFT] = keys[VK_LSHIFT] = down ? 0x80 : 0;
        ::SetKeyboardState(keys);
    }
    ::AttachThreadInput(self, target, FALSE);
}

void TypeText(HWND window, std::string_view text)
{
    // Key presses, not characters: the receiving thread translates them, so
    // the edit control's digits-only filter sees what a keyboard would give.
    for (char c : text) {
        // The low byte is the virtual key; the shift state in the high byte is dropped, so "a" and
        // "A" press the same key.
        const SHORT key = ::VkKeyScanA(c);
        PressKey(window, static_cast<UINT>(key & 0xFF));
    }
}

void PostClick(HWND button)
{
    // Posted, not sent: a click may open a modal window, which would keep a
    // sent message from returning.
    ::PostMessageA(button, BM_CLICK, 0, 0);
}

void PostRightClick(HWND window, POINT client)
{
    const LPARAM where = MAKELPARAM(client.x, client.y);
    ::PostMessageA(window, WM_RBUTTONDOWN, MK_RBUTTON, where);
    ::PostMessageA(window, WM_RBUTTONUP, 0, where);
}

// GetFocus would see only the calling thread's focus, so the window's own thread is asked. Null
// also means that nothing there has the focus.
HWND FocusOf(HWND window)
{
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!::GetGUIThreadInfo(::GetWindowThreadProcessId(window, nullptr), &info))
        return nullptr;
    return info.hwndFocus;
}

std::string TextOf(HWND window)
{
    // WM_GETTEXT is copied across processes by the system.
    char buffer[512] = {};
    DWORD_PTR copied = 0;
    // The timeout keeps a hung target from blocking the caller; the result is then an empty
    // string, the same as for a window without text.
    if (!::SendMessageTimeoutA(window, WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer), SMTO_ABORTIFHUNG,
                               5000, &copied))
        return {};
    return std::string(buffer, static_cast<std::size_t>(copied));
}

// Searches all descendants, not just direct children, for an exact match.
HWND ChildWithText(HWND parent, std::string_view text)
{
    ChildSearch search{text, nullptr};
    ::EnumChildWindows(parent, MatchChild, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The remote block holds an LVITEMA, an LVCOLUMNA and then the text. The structures have this
// process's layout, so the target must have the same bitness. The process handle is borrowed and
// must stay open until the destructor has freed the block.
ListReader::ListReader(HANDLE process, HWND list) : m_process(process), m_list(list)
{
    m_remote = ::VirtualAllocEx(process, nullptr, sizeof(LVITEMA) + sizeof(LVCOLUMNA) + RemoteTextSize,
                                MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
}

ListReader::~ListReader()
{
    if (m_remote)
        ::VirtualFreeEx(m_process, m_remote, 0, MEM_RELEASE);
}

int ListReader::ColumnCount() const
{
    auto header = reinterpret_cast<HWND>(::SendMessageA(m_list, LVM_GETHEADER, 0, 0));
    return header ? static_cast<int>(::SendMessageA(header, HDM_GETITEMCOUNT, 0, 0)) : -1;
}

int ListReader::RowCount() const
{
    return static_cast<int>(::SendMessageA(m_list, LVM_GETITEMCOUNT, 0, 0));
}

namespace {

// The -1 values remain when the column could not be read.
struct RemoteColumn {
    std::string heading;
    int format = -1;
    int width = -1;
};

RemoteColumn ReadColumn(HANDLE process, HWND list, void* remote, int column)
{
    auto* base = static_cast<char*>(remote);
    // An address in the target process: it is passed on, never dereferenced here.
    char* remoteText = base + sizeof(LVITEMA) + sizeof(LVCOLUMNA);
    LVCOLUMNA info{};
    info.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
    info.pszText = remoteText;
    info.cchTextMax = static_cast<int>(RemoteTextSize);
    // Ends the remote text at once, so that a heading left by an earlier read cannot come back.
    char empty = 0;
    ::WriteProcessMemory(process, remoteText, &empty, 1, nullptr);
    ::WriteProcessMemory(process, base + sizeof(LVITEMA), &info, sizeof info, nullptr);
    RemoteColumn result;
    if (!::SendMessageA(list, LVM_GETCOLUMNA, static_cast<WPARAM>(column),
                        reinterpret_cast<LPARAM>(base + sizeof(LVITEMA))))
        return result;
    ::ReadProcessMemory(process, base + sizeof(LVITEMA), &info, sizeof info, nullptr);
    // One byte less than the buffer is read, so the last zero always ends the text.
    char text[RemoteTextSize] = {};
    ::ReadProcessMemory(process, remoteText, text, sizeof text - 1, nullptr);
    result.heading = text;
    result.format = info.fmt & LVCFMT_JUSTIFYMASK;
    result.width = info.cx;
    return result;
}

}  // namespace

std::string ListReader::Heading(int column) const
{
    return ReadColumn(m_process, m_list, m_remote, column).heading;
}

int ListReader::ColumnWidth(int column) const
{
    return ReadColumn(m_process, m_list, m_remote, column).width;
}

int ListReader::ColumnFormat(int column) const
{
    return ReadColumn(m_process, m_list, m_remote, column).format;
}

std::string ListReader::Cell(int row, int column) const
{
    auto* base = static_cast<char*>(m_remote);
    char* remoteText = base + sizeof(LVITEMA) + sizeof(LVCOLUMNA);
    LVITEMA info{};
    info.iSubItem = column;
    info.pszText = remoteText;
    info.cchTextMax = static_cast<int>(RemoteTextSize);
    ::WriteProcessMemory(m_process, base, &info, sizeof info, nullptr);
    // The row travels in wParam and the column in iSubItem; the result is the text's length
    // without its terminator.
    const auto copied = static_cast<std::size_t>(
        ::SendMessageA(m_list, LVM_GETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(base)));
    // A length of 8 reads 8 bytes; 512 or more is cut to 511, within the remote text area.
    std::string text(copied < RemoteTextSize ? copied : RemoteTextSize - 1, '\0');
    ::ReadProcessMemory(m_process, remoteText, text.data(), text.size(), nullptr);
    return text;
}

std::vector<std::string> ListReader::Row(int row) const
{
    std::vector<std::string> cells;
    // Without a header this is -1, the loop does not run and the row comes back empty.
    const int columns = ColumnCount();
    for (int column = 0; column < columns; ++column)
        cells.push_back(Cell(row, column));
    return cells;
}

}  // namespace probe
