// Runs the application in this process and checks, from a thread timer that
// fires inside the modal loops, what another process cannot read under Wine:
// menus, icons, the fonts and the layout the dialog manager made from our
// templates. Usage: zenkel-in-process SCENARIO; exits 0 when every check holds.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/app.h"
#include "platform/dialog_template.h"
#include "platform/resources.h"
#include "res/resource.h"

namespace {

int g_failures = 0;

void Fail(const std::string& what)
{
    ++g_failures;
    std::printf("FAILED: %s\n", what.c_str());
}

bool Check(bool condition, const std::string& what)
{
    if (!condition)
        Fail(what);
    return condition;
}

void CheckText(const std::string& actual, std::string_view expected, const std::string& what)
{
    if (actual != expected)
        Fail(what + ": \"" + actual + "\", expected \"" + std::string(expected) + "\"");
}

void CheckNumber(long long actual, long long expected, const std::string& what)
{
    if (actual != expected)
        Fail(what + ": " + std::to_string(actual) + ", expected " + std::to_string(expected));
}

std::string TextOf(HWND window)
{
    char text[512] = {};
    ::GetWindowTextA(window, text, static_cast<int>(sizeof text));
    return text;
}

std::string ClassOf(HWND window)
{
    char name[64] = {};
    ::GetClassNameA(window, name, static_cast<int>(sizeof name));
    return name;
}

DWORD StyleOf(HWND window)
{
    return static_cast<DWORD>(::GetWindowLongPtrA(window, GWL_STYLE));
}

HWND MainDialog()
{
    CWinApp* app = AfxGetApp();
    return app && app->m_pMainWnd ? app->m_pMainWnd->m_hWnd : nullptr;
}

struct ThreadWindowSearch {
    std::string_view caption;
    HWND found;
};

BOOL CALLBACK MatchCaption(HWND window, LPARAM param)
{
    auto& search = *reinterpret_cast<ThreadWindowSearch*>(param);
    if (::IsWindowVisible(window) && TextOf(window) == search.caption) {
        search.found = window;
        return FALSE;
    }
    return TRUE;
}

// A visible window of this thread only: other tests may show the same
// windows on the same desktop.
HWND OwnWindow(std::string_view caption)
{
    ThreadWindowSearch search{caption, nullptr};
    ::EnumThreadWindows(::GetCurrentThreadId(), MatchCaption, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

const char* ExpectedClass(ControlClass controlClass)
{
    switch (controlClass) {
        case ControlClass::Button:
            return "Button";
        case ControlClass::Edit:
            return "Edit";
        case ControlClass::Static:
            return "Static";
        case ControlClass::ComboBox:
            return "ComboBox";
        case ControlClass::ListView:
            return "SysListView32";
    }
    return "";
}

// The style bits that decide what kind of control this is and how the
// dialog manager treats it, per class.
DWORD KindMask(ControlClass controlClass)
{
    const DWORD navigation = WS_TABSTOP | WS_GROUP;
    switch (controlClass) {
        case ControlClass::Button:
            return navigation | 0xF;
        case ControlClass::Edit:
            return navigation | ES_NUMBER | ES_READONLY | ES_AUTOHSCROLL;
        case ControlClass::Static:
            return navigation | SS_TYPEMASK | SS_NOPREFIX | SS_SUNKEN;
        // The combobox hands its scroll bar to its list, and the list view turns
        // its border into a sunken client edge, so neither keeps those bits.
        case ControlClass::ComboBox:
            return navigation | 0x3 | CBS_SORT;
        case ControlClass::ListView:
            return navigation | LVS_TYPEMASK | LVS_ALIGNMASK;
    }
    return navigation;
}

// As the dialog manager places a control: origin and size converted on
// their own, so the far edge rounds as theirs do.
RECT DialogUnitsToPixels(HWND dialog, int x, int y, int cx, int cy)
{
    RECT rect{x, y, cx, cy};
    ::MapDialogRect(dialog, &rect);
    return {rect.left, rect.top, rect.left + rect.right, rect.top + rect.bottom};
}

std::string RectText(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// The dialog as the dialog manager made it from the template: caption,
// frame, font, size, and each control's class, id, style, text, place and
// size, in tab order.
void CheckMadeFromTemplate(HWND dialog, int templateId)
{
    const DialogTemplate* tmpl = FindDialogTemplate(templateId);
    const std::string name = "template " + std::to_string(templateId);
    if (!Check(tmpl != nullptr, name + " exists"))
        return;
    CheckText(TextOf(dialog), tmpl->caption, name + " caption");
    const DWORD frameBits = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    CheckNumber(StyleOf(dialog) & frameBits, tmpl->style & frameBits, name + " frame style");
    const auto exStyle = static_cast<DWORD>(::GetWindowLongPtrA(dialog, GWL_EXSTYLE));
    CheckNumber(exStyle & WS_EX_APPWINDOW, tmpl->exStyle & WS_EX_APPWINDOW, name + " taskbar button");
    Check((exStyle & WS_EX_DLGMODALFRAME) != 0, name + " has a modal dialog frame");

    auto font = reinterpret_cast<HFONT>(::SendMessageA(dialog, WM_GETFONT, 0, 0));
    LOGFONTA face{};
    if (Check(font && ::GetObjectA(font, sizeof face, &face), name + " has a font")) {
        Check(std::string_view(face.lfFaceName).starts_with(tmpl->fontName),
              name + " font is " + std::string(tmpl->fontName) + ", not " + face.lfFaceName);
        HDC screen = ::GetDC(nullptr);
        const int expectedHeight = -::MulDiv(tmpl->pointSize, ::GetDeviceCaps(screen, LOGPIXELSY), 72);
        ::ReleaseDC(nullptr, screen);
        CheckNumber(face.lfHeight, expectedHeight, name + " font height");
    }

    RECT client{};
    ::GetClientRect(dialog, &client);
    const RECT size = DialogUnitsToPixels(dialog, 0, 0, tmpl->cx, tmpl->cy);
    CheckText(RectText(client), RectText(size), name + " client area");

    std::vector<HWND> children;
    for (HWND child = ::GetWindow(dialog, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    CheckNumber(static_cast<long long>(children.size()), static_cast<long long>(tmpl->items.size()),
                name + " controls");
    for (std::size_t i = 0; i < children.size() && i < tmpl->items.size(); ++i) {
        const DialogItem& item = tmpl->items[i];
        HWND child = children[i];
        const std::string control = name + " control " + std::to_string(i) + " (id " + std::to_string(item.id) + ")";
        CheckNumber(static_cast<WORD>(::GetDlgCtrlID(child)), static_cast<WORD>(item.id), control + " id");
        CheckText(ClassOf(child), ExpectedClass(item.controlClass), control + " class");
        const DWORD mask = KindMask(item.controlClass);
        CheckNumber(StyleOf(child) & mask, item.style & mask, control + " style");

        RECT placed{};
        ::GetWindowRect(child, &placed);
        ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&placed), 2);
        RECT wanted = DialogUnitsToPixels(dialog, item.x, item.y, item.cx, item.cy);
        const DWORD type = item.style & SS_TYPEMASK;
        const bool image = item.controlClass == ControlClass::Static && (type == SS_ICON || type == SS_BITMAP);
        // A combobox's template height includes its dropped list; closed, it
        // is as high as its font makes it. An icon or bitmap static takes the
        // size of its image.
        if (item.controlClass == ControlClass::ComboBox)
            wanted.bottom = placed.bottom;
        if (image) {
            wanted.right = placed.right;
            wanted.bottom = placed.bottom;
        }
        CheckText(RectText(placed), RectText(wanted), control + " place and size");

        if (item.controlClass == ControlClass::Static && type == SS_ICON) {
            Check(::SendMessageA(child, STM_GETICON, 0, 0) != 0, control + " shows its icon");
        } else if (item.controlClass == ControlClass::Static && type == SS_BITMAP) {
            auto bitmap = reinterpret_cast<HBITMAP>(::SendMessageA(child, STM_GETIMAGE, IMAGE_BITMAP, 0));
            BITMAP info{};
            if (Check(bitmap && ::GetObjectA(bitmap, sizeof info, &info), control + " shows its bitmap")) {
                // The logo drawn for the screen's DPI: 120 x 42 at 96 DPI,
                // twice that at 192.
                HDC screen = ::GetDC(nullptr);
                const int scale = PictureScale(::GetDeviceCaps(screen, LOGPIXELSY) / 96.0);
                ::ReleaseDC(nullptr, screen);
                CheckNumber(info.bmWidth, 120 * scale, control + " bitmap width");
                CheckNumber(info.bmHeight, 42 * scale, control + " bitmap height");
            }
        } else if (item.id == IDC_STATIC || item.controlClass == ControlClass::Button) {
            // Controls the program never writes keep their template text.
            CheckText(TextOf(child), item.text, control + " text");
        }
    }

    // Tab walks the tab stops in template order and comes back round.
    std::vector<int> expectedStops;
    for (const DialogItem& item : tmpl->items) {
        if (item.style & WS_TABSTOP)
            expectedStops.push_back(item.id);
    }
    std::vector<int> stops;
    HWND first = ::GetNextDlgTabItem(dialog, nullptr, FALSE);
    HWND at = first;
    while (at && stops.size() <= expectedStops.size()) {
        stops.push_back(static_cast<short>(::GetDlgCtrlID(at)));
        at = ::GetNextDlgTabItem(dialog, at, FALSE);
        if (at == first)
            break;
    }
    Check(stops == expectedStops, name + " tab order follows the template");
}

struct MenuEntry {
    UINT id;
    bool separator;
    std::string text;
};

std::vector<MenuEntry> EntriesOf(HMENU menu)
{
    std::vector<MenuEntry> entries;
    const int count = ::GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        char text[128] = {};
        MENUITEMINFOA info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STRING;
        info.dwTypeData = text;
        info.cch = sizeof text;
        ::GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &info);
        entries.push_back({info.wID, (info.fType & MFT_SEPARATOR) != 0, text});
    }
    return entries;
}

void CheckSystemMenu(HWND main)
{
    HMENU menu = ::GetSystemMenu(main, FALSE);
    if (!Check(menu != nullptr, "the main window has a system menu"))
        return;
    const std::vector<MenuEntry> entries = EntriesOf(menu);
    std::string listing;
    for (const MenuEntry& entry : entries)
        listing += entry.separator ? std::string("|---") : "|" + entry.text;
    std::printf("system menu: %s|\n", listing.c_str());
    if (!Check(entries.size() >= 2, "the system menu has entries"))
        return;

    const MenuEntry& last = entries.back();
    CheckNumber(last.id, IDM_ABOUTBOX, "the last entry's command");
    CheckText(last.text, "&About zenkel...", "the last entry's text");
    Check(entries[entries.size() - 2].separator, "a separator comes before the About entry");
    Check(!entries.front().separator, "the menu does not start with a separator");
    int aboutEntries = 0;
    bool hasMove = false;
    bool hasClose = false;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const UINT command = entries[i].id & 0xFFF0;
        aboutEntries += entries[i].id == IDM_ABOUTBOX;
        hasMove |= command == SC_MOVE;
        hasClose |= command == SC_CLOSE;
        for (UINT absent : {SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, SC_RESTORE}) {
            if (!entries[i].separator && command == absent)
                Fail("a fixed dialog's menu offers " + entries[i].text);
        }
        if (i > 0 && entries[i].separator && entries[i - 1].separator)
            Fail("two separators in a row");
    }
    CheckNumber(aboutEntries, 1, "About entries");
    Check(hasMove, "the menu offers Move");
    Check(hasClose, "the menu offers Close");
    Check(!(StyleOf(main) & WS_SYSMENU), "the caption still has no window-menu icon");
}

void CheckIcons(HWND main)
{
    HICON icon = ::LoadIconA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_MAINFRAME));
    Check(icon != nullptr, "icon 128 loads");
    Check(reinterpret_cast<HICON>(::SendMessageA(main, WM_GETICON, ICON_BIG, 0)) == icon, "large window icon");
    Check(reinterpret_cast<HICON>(::SendMessageA(main, WM_GETICON, ICON_SMALL, 0)) == icon, "small window icon");
    Check(reinterpret_cast<HICON>(::SendMessageA(main, WM_QUERYDRAGICON, 0, 0)) == icon,
          "the drag icon is the program's icon");
    ICONINFO info{};
    if (Check(::GetIconInfo(icon, &info) != FALSE, "icon information")) {
        BITMAP colour{};
        ::GetObjectA(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof colour, &colour);
        CheckNumber(colour.bmWidth, ::GetSystemMetrics(SM_CXICON), "icon width");
        if (info.hbmColor)
            ::DeleteObject(info.hbmColor);
        ::DeleteObject(info.hbmMask);
    }
}

// The grid is refilled with its drawing switched off; once the handler has
// returned it must be drawn again. Sent from this thread, the click returns
// after the handler and before any paint, so the grid must be waiting to be
// painted then, and painted once the loop has run.
void CheckGridRedrawn(HWND main)
{
    HWND grid = ::GetDlgItem(main, IDC_PROGRESS_LIST);
    ::UpdateWindow(main);
    ::UpdateWindow(grid);
    Check(!::GetUpdateRect(grid, nullptr, FALSE), "the grid is painted before the click");
    ::SendMessageA(::GetDlgItem(main, IDC_RECALC), BM_CLICK, 0, 0);
    RECT pending{};
    Check(::GetUpdateRect(grid, &pending, FALSE) != FALSE, "Recalc leaves the grid to be painted again");
    RECT client{};
    ::GetClientRect(grid, &client);
    CheckText(RectText(pending), RectText(client), "the whole grid is painted again");
    Check(::IsWindowVisible(grid) != FALSE, "the grid stays visible");
    ::UpdateWindow(grid);
    Check(!::GetUpdateRect(grid, nullptr, FALSE), "the grid paints");
}

// How the grid's columns hold their texts at this prefix's DPI. Prints one
// line per column, "column N fits|cut WIDTH NEEDED HEADING", which
// dpi_columns.sh compares between two DPIs, and checks that the XP column
// holds its widest number. A heading fits when its text and the header's
// margins (three edges a side) fit the column; a cell when its text and the
// list's label margins do.
void CheckColumnsFit(HWND main)
{
    HWND grid = ::GetDlgItem(main, IDC_PROGRESS_LIST);
    auto header = reinterpret_cast<HWND>(::SendMessageA(grid, LVM_GETHEADER, 0, 0));
    if (!Check(grid && header, "the grid and its header"))
        return;
    HDC dc = ::GetDC(header);
    const auto font = reinterpret_cast<HFONT>(::SendMessageA(header, WM_GETFONT, 0, 0));
    const HGDIOBJ before = ::SelectObject(dc, font ? font : ::GetStockObject(DEFAULT_GUI_FONT));
    const int margins = 6 * ::GetSystemMetrics(SM_CXEDGE);
    const int columns = static_cast<int>(::SendMessageA(header, HDM_GETITEMCOUNT, 0, 0));
    std::printf("DPI %d\n", ::GetDeviceCaps(dc, LOGPIXELSX));
    int fitting = 0;
    for (int i = 0; i < columns; ++i) {
        char text[128] = {};
        HDITEMA item{};
        item.mask = HDI_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        ::SendMessageA(header, HDM_GETITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        SIZE extent{};
        ::GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &extent);
        const auto width = static_cast<int>(::SendMessageA(grid, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(i), 0));
        const int needed = static_cast<int>(extent.cx) + margins;
        fitting += needed <= width;
        std::printf("column %d %s %d %d %s\n", i, needed <= width ? "fits" : "cut", width, needed, text);
    }
    ::SelectObject(dc, before);
    ::ReleaseDC(header, dc);
    std::printf("%d of %d headings fit\n", fitting, columns);

    // The XP column's widest number is level 99's, in the last row.
    const auto rows = static_cast<int>(::SendMessageA(grid, LVM_GETITEMCOUNT, 0, 0));
    char widest[32] = {};
    LVITEMA cell{};
    cell.iSubItem = 1;
    cell.pszText = widest;
    cell.cchTextMax = sizeof widest;
    ::SendMessageA(grid, LVM_GETITEMTEXTA, static_cast<WPARAM>(rows - 1), reinterpret_cast<LPARAM>(&cell));
    CheckText(widest, "13034431", "the XP column's last number");
    const auto textWidth =
        static_cast<int>(::SendMessageA(grid, LVM_GETSTRINGWIDTHA, 0, reinterpret_cast<LPARAM>(widest)));
    const int needed = textWidth + margins;
    const auto width = static_cast<int>(::SendMessageA(grid, LVM_GETCOLUMNWIDTH, 1, 0));
    std::printf("XP column %d, %s needs %d\n", width, widest, needed);
    Check(needed <= width,
          "the XP column (" + std::to_string(width) + " pixels) holds " + widest + " (" + std::to_string(needed) + ")");
}

// The manifest asks for per-monitor DPI awareness (version 2, and version 1
// for systems before it), and the system gave it.
void CheckDpiAwareness()
{
    HMODULE self = ::GetModuleHandleA(nullptr);
    HRSRC found = ::FindResourceA(self, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));
    if (!Check(found != nullptr, "the program has an application manifest"))
        return;
    const auto* bytes = static_cast<const char*>(::LockResource(::LoadResource(self, found)));
    const std::string manifest(bytes, ::SizeofResource(self, found));
    Check(manifest.find("<dpiAwareness") != std::string::npos &&
              manifest.find(">PerMonitorV2, PerMonitor</dpiAwareness>") != std::string::npos,
          "the manifest asks for per-monitor awareness v2");
    Check(manifest.find(">true/pm</dpiAware>") != std::string::npos, "the manifest asks for per-monitor awareness");
    using GetAwareness = DPI_AWARENESS_CONTEXT(WINAPI*)();
    using AwarenessOf = DPI_AWARENESS(WINAPI*)(DPI_AWARENESS_CONTEXT);
    HMODULE user = ::GetModuleHandleA("user32.dll");
    auto current =
        reinterpret_cast<GetAwareness>(reinterpret_cast<void*>(::GetProcAddress(user, "GetThreadDpiAwarenessContext")));
    auto awareness = reinterpret_cast<AwarenessOf>(
        reinterpret_cast<void*>(::GetProcAddress(user, "GetAwarenessFromDpiAwarenessContext")));
    if (current && awareness)
        CheckNumber(awareness(current()), DPI_AWARENESS_PER_MONITOR_AWARE, "the thread's DPI awareness");
}

enum class Stage { MainWindow, CombatWindow, CombatClosed, AboutBox, AboutClosed, Finished };

struct Run {
    std::string scenario;
    Stage stage = Stage::MainWindow;
    HWND main = nullptr;
    HWND open = nullptr;  // the secondary window being checked
    DWORD started = 0;
    int dpiStep = 0;  // of picture_follows_dpi_change
};

Run g_run;

// The size of the main window's logo, "WIDTHxHEIGHT".
std::string LogoSize(HWND main)
{
    for (HWND child = ::GetWindow(main, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (ClassOf(child) != "Static" || (StyleOf(child) & SS_TYPEMASK) != SS_BITMAP)
            continue;
        auto bitmap = reinterpret_cast<HBITMAP>(::SendMessageA(child, STM_GETIMAGE, IMAGE_BITMAP, 0));
        BITMAP info{};
        if (bitmap && ::GetObjectA(bitmap, sizeof info, &info))
            return std::to_string(info.bmWidth) + "x" + std::to_string(info.bmHeight);
    }
    return "none";
}

// Told that it moved to a monitor of 192 DPI and back, the main window
// shows the logo drawn for each. One step per tick: the window answers the
// change once the message that told it has been handled.
bool PictureFollowsDpiChange(HWND main)
{
    const auto tell = [main](int dpi) {
        RECT place{};
        ::GetWindowRect(main, &place);
        ::SendMessageA(main, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&place));
    };
    switch (g_run.dpiStep++) {
        case 0:
            CheckText(LogoSize(main), "120x42", "the logo at 96 DPI");
            tell(192);
            return false;
        case 1:
            CheckText(LogoSize(main), "240x84", "the logo after a move to 192 DPI");
            tell(96);
            return false;
        default:
            CheckText(LogoSize(main), "120x42", "the logo after a move back to 96 DPI");
            return true;
    }
}

void Finish()
{
    g_run.stage = Stage::Finished;
    ::PostMessageA(g_run.main, WM_COMMAND, IDCANCEL, 0);
}

// One step per timer tick, never blocking: every window opens from a posted
// message, so the modal loops keep running and keep firing the timer.
void Step()
{
    switch (g_run.stage) {
        case Stage::MainWindow:
            g_run.main = MainDialog();
            if (!g_run.main || !::IsWindowVisible(g_run.main))
                return;
            if (g_run.scenario == "system_menu_entries") {
                CheckSystemMenu(g_run.main);
                Finish();
            } else if (g_run.scenario == "columns_fit") {
                CheckColumnsFit(g_run.main);
                Finish();
            } else if (g_run.scenario == "picture_follows_dpi_change") {
                if (PictureFollowsDpiChange(g_run.main))
                    Finish();
            } else if (g_run.scenario == "dpi_awareness") {
                CheckDpiAwareness();
                Finish();
            } else if (g_run.scenario == "window_icons") {
                CheckIcons(g_run.main);
                Finish();
            } else if (g_run.scenario == "grid_redrawn_after_recalc") {
                CheckGridRedrawn(g_run.main);
                Finish();
            } else {
                CheckMadeFromTemplate(g_run.main, IDD_MAIN);
                ::PostMessageA(::GetDlgItem(g_run.main, IDC_COMBAT_LEVEL), BM_CLICK, 0, 0);
                g_run.stage = Stage::CombatWindow;
            }
            return;
        case Stage::CombatWindow:
            if (!(g_run.open = OwnWindow("Calculate Combat Levels")))
                return;
            CheckMadeFromTemplate(g_run.open, IDD_COMBAT_LEVEL);
            ::PostMessageA(g_run.open, WM_COMMAND, IDCANCEL, 0);
            g_run.stage = Stage::CombatClosed;
            return;
        case Stage::CombatClosed:
            if (::IsWindow(g_run.open))
                return;
            ::PostMessageA(g_run.main, WM_SYSCOMMAND, IDM_ABOUTBOX, 0);
            g_run.stage = Stage::AboutBox;
            return;
        case Stage::AboutBox:
            if (!(g_run.open = OwnWindow("About zenkel")))
                return;
            CheckMadeFromTemplate(g_run.open, IDD_ABOUTBOX);
            ::PostMessageA(g_run.open, WM_COMMAND, IDOK, 0);
            g_run.stage = Stage::AboutClosed;
            return;
        case Stage::AboutClosed:
            if (!::IsWindow(g_run.open))
                Finish();
            return;
        case Stage::Finished:
            return;
    }
}

void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD)
{
    if (::GetTickCount() - g_run.started > 30000) {
        Fail("the scenario did not finish within 30 s");
        std::fflush(stdout);
        ::ExitProcess(1);
    }
    Step();
}

}  // namespace

constexpr std::string_view Scenarios[] = {"system_menu_entries",         "window_icons", "grid_redrawn_after_recalc",
                                          "dialogs_made_from_templates", "columns_fit",  "dpi_awareness",
                                          "picture_follows_dpi_change"};

int main(int argc, char** argv)
{
    const std::string_view wanted = argc > 1 ? argv[1] : "";
    if (wanted == "--list") {
        for (std::string_view scenario : Scenarios)
            std::printf("%.*s\n", static_cast<int>(scenario.size()), scenario.data());
        return 0;
    }
    if (std::find(std::begin(Scenarios), std::end(Scenarios), wanted) == std::end(Scenarios)) {
        std::fprintf(stderr, "usage: zenkel-in-process --list | SCENARIO\n");
        return 2;
    }
    g_run.scenario = wanted;
    g_run.started = ::GetTickCount();
    ::SetTimer(nullptr, 0, 10, OnTimer);
    AfxRunApplication("zenkel");
    Check(g_run.stage == Stage::Finished, "the program ran the scenario to its end");
    std::printf("%s: %s\n", g_run.scenario.c_str(), g_failures ? "FAILED" : "passed");
    return g_failures ? 1 : 0;
}
