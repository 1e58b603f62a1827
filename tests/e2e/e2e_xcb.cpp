// The real program on a real X server: the application object runs the main
// window modally while a driver thread sends X input events with xdotool and
// reads back what the windows show. Run it through scripts/with-xvfb.sh,
// which provides the server; exits 77 (skipped) without a display.
#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "catalogue/catalogue.h"
#include "core/progress_table.h"
#include "main_window.h"
#include "platform/app.h"
#include "platform/backend.h"
#include "qt_inspect.h"
#include "res/resource.h"
#include "tests/skill_index.h"

// posix_spawnp takes the child's environment as an argument; handing over this process's own gives
// xdotool the same DISPLAY that main checks for.
extern char** environ;

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto StepTimeout = 10s;
constexpr auto PollInterval = 20ms;
constexpr const char* MainCaptionStart = "Zenkel Calculator";
constexpr const char* RatingCaption = "Calculate Combat Levels";

// Set by main once AfxRunApplication has returned and polled by the driver thread, hence atomic.
// It is how the driver learns that the GUI loop is gone, when OnGui could no longer get an answer.
std::atomic<bool> g_runEnded{false};

// Runs `work` on the GUI thread and waits for its result. Gives up after
// `timeout` rather than blocking for ever, so a driver step can never
// deadlock against a GUI thread that has left its event loop.
template <typename Result>
std::optional<Result> OnGui(std::function<Result()> work, std::chrono::milliseconds timeout = 2000ms)
{
    // Shared, because the queued call can still run after the wait below has given up and this
    // function has returned; the promise must then still exist.
    auto promise = std::make_shared<std::promise<Result>>();
    std::future<Result> future = promise->get_future();
    // qApp belongs to the GUI thread, so the queued call is run by that thread's event loop, a
    // dialog's modal loop included, and not on the driver thread.
    QMetaObject::invokeMethod(
        qApp, [promise, work = std::move(work)] { promise->set_value(work()); }, Qt::QueuedConnection);
    // Empty means that no answer came in time, not that the work failed; the queued call is not
    // withdrawn. Called from the GUI thread itself, this wait would run out, since it blocks the
    // very loop that should do the work.
    if (future.wait_for(timeout) != std::future_status::ready)
        return std::nullopt;
    return future.get();
}

// Runs xdotool with `arguments` and waits at most StepTimeout for it.
bool Xdotool(const std::vector<std::string>& arguments)
{
    // The argument vector wants writable char pointers, so they point into `program` and `copies`,
    // which live to the end of the function. {"key", "Tab"} becomes xdotool, key, Tab and the
    // closing null.
    std::vector<char*> argv;
    std::string program = "xdotool";
    argv.push_back(program.data());
    std::vector<std::string> copies = arguments;
    for (std::string& argument : copies)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    pid_t child = 0;
    if (posix_spawnp(&child, "xdotool", nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    const auto deadline = Clock::now() + StepTimeout;
    int status = 0;
    // WNOHANG makes waitpid return 0 while the child still runs, which leaves room to test the
    // deadline; a plain waitpid would block for as long as xdotool does.
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (Clock::now() > deadline) {
            kill(child, SIGKILL);
            // Reaps the killed child, which would otherwise remain as a zombie.
            waitpid(child, &status, 0);
            return false;
        }
        std::this_thread::sleep_for(5ms);
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string Join(const std::vector<std::string>& cells)
{
    std::string text;
    for (const std::string& cell : cells)
        text += (text.empty() ? "" : " | ") + cell;
    return text;
}

// One reading of the main window. The list's own counts and those of the view are kept apart, so a
// view that has not caught up with its list does not compare equal.
struct MainState {
    std::string caption;
    std::string skill;
    std::string xp;
    std::string level;
    int columns = 0;       // the header's item count
    int rows = 0;          // the list's item count
    int shownColumns = 0;  // what the view on screen has taken in
    int shownRows = 0;
    std::vector<std::string> firstRow;

    // Compares member by member: a field added here is checked by Expect at once, so ReadMain and
    // Expected must both fill it.
    bool operator==(const MainState&) const = default;
};

std::string Describe(const MainState& s)
{
    std::ostringstream out;
    out << "skill \"" << s.skill << "\", XP \"" << s.xp << "\", label \"" << s.level << "\", " << s.columns
        << " columns (" << s.shownColumns << " shown), " << s.rows << " rows (" << s.shownRows << " shown), first row ["
        << Join(s.firstRow) << "]";
    return out.str();
}

struct RatingState {
    std::string caption;
    std::array<std::string, 7> levels;  // Attack, Strength, Defense, Hitpoint, Ranger, Prayer, Magic
    std::string close;
    std::string ranger;
    std::string magic;

    bool operator==(const RatingState&) const = default;
};

std::string Describe(const RatingState& s)
{
    std::ostringstream out;
    out << "\"" << s.caption << "\", levels [";
    for (const std::string& level : s.levels)
        out << " \"" << level << "\"";
    out << " ], \"" << s.close << "\", \"" << s.ranger << "\", \"" << s.magic << "\"";
    return out.str();
}

// Everything below reads the windows; it runs on the GUI thread only.

bool IsCaption(HWND dialog, const std::string& caption, bool prefix)
{
    if (!dialog)
        return false;
    const std::string text = backend::GetWindowText(dialog);
    // rfind from position 0 can match only at the very start, so this is a prefix test that does
    // not search the rest of the text.
    return prefix ? text.rfind(caption, 0) == 0 : text == caption;
}

// The innermost running dialog, once it is on screen and has the caption.
HWND ShownDialog(const std::string& caption, bool prefix)
{
    const HWND dialog = qtbackend::ActiveDialogHandle();
    QWidget* widget = qtbackend::WidgetOf(dialog);
    if (!IsCaption(dialog, caption, prefix) || !widget || !widget->isVisible())
        return nullptr;
    // isVisible tells only that Qt was asked to show the window; isExposed tells that the window
    // system has put it up. Input sent before that could miss it.
    const QWindow* window = widget->windowHandle();
    return window && window->isExposed() ? dialog : nullptr;
}

MainState ReadMain(HWND dialog)
{
    MainState state;
    state.caption = backend::GetWindowText(dialog);
    state.skill = gui::ControlText(dialog, IDC_SKILL_COMBO);
    state.xp = gui::ControlText(dialog, IDC_XP_EDIT);
    state.level = gui::ControlText(dialog, IDC_LEVEL_LABEL);
    const HWND list = backend::GetDlgItem(dialog, IDC_PROGRESS_LIST);
    const gui::Grid grid = gui::ReadGrid(list);
    state.columns = static_cast<int>(grid.columns.size());
    state.rows = static_cast<int>(grid.rows.size());
    const gui::ShownSize shown = gui::ShownSizeOf(list);
    state.shownColumns = shown.columns;
    state.shownRows = shown.rows;
    if (!grid.rows.empty())
        state.firstRow = grid.rows.front();
    return state;
}

RatingState ReadRating(HWND dialog)
{
    // In the order of RatingState::levels, as the index is shared: Fields[0] and levels[0] are
    // both Attack.
    static constexpr std::array<int, 7> Fields = {IDC_ATTACK, IDC_STRENGTH, IDC_DEFENSE, IDC_HITPOINT,
                                                  IDC_RANGER, IDC_PRAYER,   IDC_MAGIC};
    RatingState state;
    state.caption = backend::GetWindowText(dialog);
    for (std::size_t i = 0; i < Fields.size(); ++i)
        state.levels[i] = gui::ControlText(dialog, Fields[i]);
    state.close = gui::ControlText(dialog, IDC_CLOSE_COMBAT);
    state.ranger = gui::ControlText(dialog, IDC_RANGER_COMBAT);
    state.magic = gui::ControlText(dialog, IDC_MAGIC_COMBAT);
    return state;
}

struct Focus {
    bool active = false;  // the dialog is Qt's active window
    int control = 0;      // id of the control with the keyboard focus, 0 for none

    bool operator==(const Focus&) const = default;
};

Focus ReadFocus(HWND dialog)
{
    Focus focus;
    QWidget* widget = qtbackend::WidgetOf(dialog);
    focus.active = widget && QApplication::activeWindow() == widget;
    // A focus in another window counts as none, so control stays 0.
    if (QWidget* focused = QApplication::focusWidget(); focused && focused->window() == widget)
        focus.control = qtbackend::GetDlgCtrlID(qtbackend::HandleOf(focused));
    return focus;
}

std::string Describe(const Focus& f)
{
    return std::string(f.active ? "active" : "not active") + ", focus on control " + std::to_string(f.control);
}

struct MenuState {
    bool open = false;
    std::vector<std::string> entries;  // a separator reads as ""

    bool operator==(const MenuState&) const = default;
};

std::string Describe(const MenuState& m)
{
    return m.open ? "open: [" + Join(m.entries) + "]" : std::string("no menu open");
}

MenuState ReadMenu()
{
    MenuState state;
    if (const QMenu* menu = qtbackend::OpenSystemMenu()) {
        state.open = true;
        // text() keeps the & that marks the mnemonic, so the expected entries are written with it,
        // "&Move" and not "Move".
        for (const QAction* action : menu->actions())
            state.entries.push_back(action->isSeparator() ? std::string() : action->text().toStdString());
    }
    return state;
}

// The driver: a script of X input and checks. The first failed step ends it.
class Driver {
public:
    bool Run();
    const std::vector<std::string>& Failures() const { return m_failures; }

private:
    // Returns false so that a step can record its message and stop the script in one expression.
    bool Fail(const std::string& message)
    {
        m_failures.push_back(message);
        return false;
    }

    bool Send(const std::vector<std::string>& arguments)
    {
        std::string line = "xdotool";
        for (const std::string& argument : arguments)
            line += " " + argument;
        // Printed and flushed before the run, so that if the process is killed in a hang, the last
        // line names the command it was in.
        std::printf("  %s\n", line.c_str());
        std::fflush(stdout);
        return Xdotool(arguments) || Fail("failed: " + line);
    }

    // Polls `read` on the GUI thread until it gives `expected`, as the
    // window handles X events on its own time.
    template <typename State>
    bool Expect(const std::string& what, std::function<State()> read, const State& expected)
    {
        const auto deadline = Clock::now() + StepTimeout;
        std::optional<State> seen;
        while (Clock::now() < deadline) {
            // An unanswered call leaves `seen` empty and is simply retried. The first match ends
            // the wait, so this proves that the state was reached, not that it lasts.
            seen = OnGui<State>(read);
            if (seen && *seen == expected) {
                std::printf("ok: %s\n", what.c_str());
                return true;
            }
            std::this_thread::sleep_for(PollInterval);
        }
        return Fail(what + "\n    expected: " + Describe(expected) +
                    "\n    shown:    " + (seen ? Describe(*seen) : std::string("(the GUI thread did not answer)")));
    }

    // Waits for a dialog to be shown and returns its handle and X window id.
    bool WaitForDialog(const std::string& caption, bool prefix, HWND& dialog, std::string& xWindow)
    {
        const auto deadline = Clock::now() + StepTimeout;
        while (Clock::now() < deadline) {
            const auto found = OnGui<std::pair<HWND, WId>>([&] {
                const HWND shown = ShownDialog(caption, prefix);
                return std::make_pair(shown, shown ? qtbackend::WidgetOf(shown)->winId() : WId{0});
            });
            // There are two ways to have nothing yet: no answer from the GUI thread (`found` is
            // empty) or no matching dialog (its handle is null). The output arguments are written
            // only on success.
            if (found && found->first) {
                dialog = found->first;
                xWindow = std::to_string(found->second);
                std::printf("ok: \"%s\" is on screen as X window %s\n", caption.c_str(), xWindow.c_str());
                return true;
            }
            std::this_thread::sleep_for(PollInterval);
        }
        return Fail("no dialog \"" + caption + "\" came on screen");
    }

    // Moves no focus itself: it waits until the dialog is active and `control` has the focus. The
    // key or windowfocus that causes this is sent beforehand.
    bool FocusControl(const std::string& what, HWND dialog, int control)
    {
        return Expect<Focus>(
            what, [dialog] { return ReadFocus(dialog); }, Focus{true, control});
    }

    bool ExpectMain(const std::string& what, const MainState& expected)
    {
        return Expect<MainState>(
            what, [this] { return ReadMain(m_main); }, expected);
    }

    bool ExpectRating(const std::string& what, const RatingState& expected)
    {
        return Expect<RatingState>(
            what, [this] { return ReadRating(m_rating); }, expected);
    }

    bool MainWindowScript();
    bool RatingWindowScript();
    bool AboutBoxScript();

    // Filled on the driver thread and read by main after joining it, so it needs no lock.
    std::vector<std::string> m_failures;
    HWND m_main = nullptr;
    HWND m_rating = nullptr;
    std::string m_mainX;
    std::string m_ratingX;
    std::string m_caption;
};

// Works out what the window should show from the logic layer's table, without asking the window.
// The view is expected to have taken in the full table, so the shown counts equal the item counts.
// `xpText` is separate from `xp` because the field holds text: 1500 is passed along with "1500".
MainState Expected(const std::string& caption, std::size_t skill, int xp, const std::string& xpText)
{
    const ProgressTable table = BuildProgressTable(SkillCatalogue[skill], xp);
    MainState state;
    state.caption = caption;
    state.skill = SkillCatalogue[skill].listLabel;
    state.xp = xpText;
    state.level = table.levelLabel;
    state.columns = state.shownColumns = static_cast<int>(table.columns.size());
    state.rows = state.shownRows = static_cast<int>(table.rows.size());
    if (!table.rows.empty()) {
        const RowCells cells = table.rows.front().cells;
        state.firstRow.assign(cells.begin(), cells.end());
    }
    return state;
}

bool Driver::MainWindowScript()
{
    if (!WaitForDialog(MainCaptionStart, true, m_main, m_mainX))
        return false;
    m_caption = OnGui<std::string>([this] { return backend::GetWindowText(m_main); }).value_or("");

    const MainState opening = Expected(m_caption, 0, 0, "0");
    if (!ExpectMain("opening state: Combat at 0 XP", opening))
        return false;
    // Ties the computed expectation to fixed numbers. A mistake shared by the window and Expected
    // would otherwise compare equal and go unnoticed.
    if (opening.level != " Level: 1" || opening.columns != 70 || opening.rows != 98)
        return Fail("the logic layer's opening table is not level 1 with 70 columns and 98 rows");

    // No window manager gives the focus: hand it to the main window.
    if (!Send({"windowfocus", "--sync", m_mainX}) ||
        !FocusControl("the skill list has the focus", m_main, IDC_SKILL_COMBO))
        return false;

    if (!Send({"key", "Tab"}) || !FocusControl("Tab moves to the XP field", m_main, IDC_XP_EDIT))
        return false;
    // Tab has selected the "0" there, so the digits replace it and the field reads 1500, not 01500
    // or 15000.
    if (!Send({"type", "1500"}))
        return false;
    // The level, the counts and the first row are still those of 0 XP: the recalculation waits for
    // Enter.
    MainState typed = opening;
    typed.xp = "1500";
    if (!ExpectMain("typing 1500 changes the field and nothing else", typed))
        return false;

    if (!Send({"key", "Return"}) ||
        !ExpectMain("Enter recalculates Combat at 1500 XP", Expected(m_caption, 0, 1500, "1500")))
        return false;

    if (!Send({"key", "shift+Tab"}) || !FocusControl("Shift+Tab returns to the skill list", m_main, IDC_SKILL_COMBO))
        return false;
    // Down from the first skill, once per skill before Mining in the list.
    std::vector<std::string> downToMining = {"key"};
    downToMining.insert(downToMining.end(), SkillIndex("Mining"), "Down");
    if (!Send(downToMining))
        return false;
    // Written out instead of taken from Expected, as an independent check. The first row is for
    // level 12, the one after the current 11; ten levels above the opening table's level 1 leave
    // 98 - 10 = 88 rows.
    MainState mining;
    mining.caption = m_caption;
    mining.skill = "Mining";
    mining.xp = "1500";
    mining.level = " Level: 11";
    mining.columns = mining.shownColumns = 6;
    mining.rows = mining.shownRows = 88;
    mining.firstRow = {"12", "1584", "17", "17", "5", "5"};
    if (!ExpectMain("Down keys choose Mining and recalculate at once", mining))
        return false;

    // Tab order: skill list, XP field, grid, "Combat Level".
    if (!Send({"key", "Tab", "Tab", "Tab"}) ||
        !FocusControl("three Tabs reach \"Combat Level\"", m_main, IDC_COMBAT_LEVEL))
        return false;
    // The space key presses the focused button. The main window's run stays open below the rating
    // window's, so the rating script must close its window before the main one can be driven
    // again.
    if (!Send({"key", "space"}))
        return false;
    if (!RatingWindowScript())
        return false;

    // ShownDialog takes the innermost dialog, so finding the main window again shows that the
    // rating window is gone. ReadMain alone could not tell, as it reads m_main whatever lies on
    // top.
    if (!WaitForDialog(MainCaptionStart, true, m_main, m_mainX) ||
        !ExpectMain("the main window is unchanged after the rating window closes", mining))
        return false;

    if (!AboutBoxScript() || !WaitForDialog(MainCaptionStart, true, m_main, m_mainX) ||
        !ExpectMain("the main window is unchanged after the About box closes", mining))
        return false;

    if (!Send({"windowfocus", "--sync", m_mainX}) || !Send({"key", "Escape"}))
        return false;
    // Waits on the flag instead of using Expect: once the run has ended, no event loop is left to
    // answer OnGui.
    const auto deadline = Clock::now() + StepTimeout;
    while (!g_runEnded && Clock::now() < deadline)
        std::this_thread::sleep_for(PollInterval);
    if (!g_runEnded)
        return Fail("Escape did not end the main window's modal run");
    std::printf("ok: Escape ends the main window and InitInstance returns\n");
    return true;
}

bool Driver::RatingWindowScript()
{
    if (!WaitForDialog(RatingCaption, false, m_rating, m_ratingX))
        return false;
    RatingState initial;
    initial.caption = RatingCaption;
    initial.levels.fill("1");
    // The spaces count, as the texts are compared exactly. Seven characters follow the colon in
    // either case: "    0.0" here and " 126.13" after computing.
    initial.close = "Close Combat:    0.0";
    initial.ranger = "Ranger Combat:    0.0";
    initial.magic = "Magic Combat:    0.0";
    if (!ExpectRating("the rating window opens with its initial texts", initial))
        return false;

    if (!Send({"windowfocus", "--sync", m_ratingX}) ||
        !FocusControl("the Attack field has the focus", m_rating, IDC_ATTACK))
        return false;
    // Arriving by Tab selects a field's text, so typing replaces it.
    std::vector<std::string> keys = {"type", "99"};
    if (!Send(keys))
        return false;
    // Attack, field 0, is already typed, so six Tabs visit the other six fields and the focus ends
    // on Magic, which is checked after Enter.
    for (int field = 1; field < 7; ++field) {
        if (!Send({"key", "Tab"}) || !Send(keys))
            return false;
    }
    RatingState typed = initial;
    typed.levels.fill("99");
    if (!ExpectRating("all seven levels read 99; nothing computed yet", typed))
        return false;

    RatingState computed = typed;
    computed.close = "Close Combat: 126.13";
    computed.ranger = "Ranger Combat: 109.84";
    computed.magic = "Magic Combat: 109.53";
    if (!Send({"key", "Return"}) || !ExpectRating("Enter computes the ratings", computed))
        return false;
    if (!FocusControl("the rating window stays open with the focus on Magic", m_rating, IDC_MAGIC))
        return false;

    // Only the sending is checked here. That Escape closed the window shows in the caller, which
    // waits for the main window to be innermost again.
    return Send({"key", "Escape"});
}

bool Driver::AboutBoxScript()
{
    if (!Send({"windowfocus", "--sync", m_mainX}) ||
        !FocusControl("the main window has the focus again", m_main, IDC_COMBAT_LEVEL))
        return false;
    if (!Send({"key", "alt+space"}) || !Expect<MenuState>("Alt+Space opens the system menu", ReadMenu,
                                                          MenuState{true, {"&Move", "&Close", "", "&About zenkel..."}}))
        return false;
    // The menu takes the item's mnemonic.
    HWND about = nullptr;
    std::string aboutX;
    if (!Send({"key", "a"}) || !WaitForDialog("About zenkel", false, about, aboutX))
        return false;
    if (!Send({"windowfocus", "--sync", aboutX}) || !FocusControl("\"OK\" has the focus", about, IDOK))
        return false;
    return Send({"key", "Return"});
}

bool Driver::Run()
{
    const std::optional<std::string> platform =
        OnGui<std::string>([] { return QGuiApplication::platformName().toStdString(); });
    // An empty optional also differs from "xcb", so a GUI thread that does not answer fails here
    // too and is reported as "?".
    if (platform != "xcb")
        return Fail("Qt runs on \"" + platform.value_or("?") + "\", not on xcb");
    return MainWindowScript();
}

// After a failure, ends whatever dialogs still run so that the process can
// report and exit.
void EndRemainingDialogs()
{
    // Each round ends the innermost dialog; when its run returns, the one below becomes innermost
    // and goes in a later round. Once the main window has ended, main sets g_runEnded and the loop
    // stops.
    const auto deadline = Clock::now() + StepTimeout;
    while (!g_runEnded && Clock::now() < deadline) {
        OnGui<bool>([] {
            if (const HWND dialog = qtbackend::ActiveDialogHandle())
                backend::EndDialog(dialog, IDCANCEL);
            return true;
        });
        std::this_thread::sleep_for(50ms);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "skipped: no X display; run through scripts/with-xvfb.sh\n");
        return 77;
    }
    // A hang anywhere ends the process rather than the CTest time limit.
    alarm(100);

    static char fallbackName[] = "e2e_xcb";
    // QApplication keeps referring to argc and argv, so both must outlive it. A count of 1 with
    // the program name alone keeps this program's arguments from Qt.
    static int qtArgc = 1;
    static char* qtArgv[] = {argc > 0 && argv[0] ? argv[0] : fallbackName, nullptr};
    QApplication application(qtArgc, qtArgv);

    Driver driver;
    std::thread thread;
    // Fires once an event loop runs, so the driver does not start before there is a loop to answer
    // OnGui.
    QTimer::singleShot(0, &application, [&] {
        thread = std::thread([&] {
            if (!driver.Run())
                EndRemainingDialogs();
        });
    });
    AfxRunApplication(qtArgv[0]);
    // Must come before the join: the driver may be waiting for this flag, in the final Escape
    // check or in EndRemainingDialogs, and would otherwise sit out its timeout.
    g_runEnded = true;
    if (thread.joinable())
        thread.join();

    for (const std::string& failure : driver.Failures())
        std::fprintf(stderr, "FAILED: %s\n", failure.c_str());
    if (!driver.Failures().empty())
        return 1;
    std::printf("passed\n");
    return 0;
}
