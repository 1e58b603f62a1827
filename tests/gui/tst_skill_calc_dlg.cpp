// The main window driven through its real modal run: skill list, XP field,
// level label, grid, the rating window, the system menu and the About box.
#include <QAccessible>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTestEventList>
#include <QtTest>

#include "catalogue/catalogue.h"
#include "core/progress_table.h"
#include "gui_support.h"
#include "platform/backend.h"
#include "qt_inspect.h"
#include "res/resource.h"
#include "tests/skill_index.h"
#include "ui/skill_calc_dlg.h"

namespace {

// Positions in the skill list, which is the catalogue's order.
const int Combat = static_cast<int>(SkillIndex("Combat (Attack, Strength, Defense, Ranger)"));
// The reference table in tests/test_catalogue.cpp puts Combat at 0, Mining at 6 and Prayer at 7.
// SkillIndex throws for a label that is not in the catalogue, so a renamed skill stops the program
// at start-up instead of testing the wrong row.
const int Mining = static_cast<int>(SkillIndex("Mining"));
const int Prayer = static_cast<int>(SkillIndex("Prayer"));
const int LastSkill = static_cast<int>(SkillCatalogue.size()) - 1;

// Everything the main window shows that a recalculation can change.
struct MainState {
    // The skill, XP and label are kept as the text on screen, not as parsed numbers, so that an
    // entry such as "lots" or a leading blank in the label takes part in the comparison.
    std::string skill;
    int selection;
    std::string xp;
    std::string label;
    gui::Grid grid;
    // Tests that expect nothing to change compare whole states, so a field added here must also be
    // filled in ReadState and printed in toString.
    bool operator==(const MainState&) const = default;
};

// QCOMPARE finds this overload by the argument's type and releases the result with delete[], hence
// the copy made by qstrdup.
char* toString(const MainState& state)
{
    return qstrdup(("skill \"" + state.skill + "\" (" + std::to_string(state.selection) + "), XP \"" + state.xp +
                    "\", label \"" + state.label + "\", " + gui::Describe(state.grid))
                       .c_str());
}

// Reads the live controls, so it is called from within the WhenDialogOpens callbacks, while the
// modal run has its window up.
MainState ReadState(CSkillCalcDlg& window)
{
    auto* skills = static_cast<CComboBox*>(window.GetDlgItem(IDC_SKILL_COMBO));
    const HWND dialog = window.m_hWnd;
    return {gui::ControlText(dialog, IDC_SKILL_COMBO), skills->GetCurSel(), gui::ControlText(dialog, IDC_XP_EDIT),
            gui::ControlText(dialog, IDC_LEVEL_LABEL), gui::ReadGrid(window, IDC_PROGRESS_LIST)};
}

// Comes from the same builder the application uses, so a match shows that the window displays the
// table unaltered, not that the arithmetic is right. The literal cells checked beside it in
// several tests pin the numbers.
gui::Grid ExpectedGrid(int skill, int xp)
{
    return gui::GridOf(BuildProgressTable(SkillCatalogue[static_cast<std::size_t>(skill)], xp));
}

// `count` clicks of `key`, after `first` unless that is Qt::Key_unknown.
QTestEventList Repeated(Qt::Key key, int count, Qt::Key first = Qt::Key_unknown)
{
    // With Mining at 6 and the last skill at 10, the End case becomes End followed by 10 - 6 = 4
    // presses of Up.
    QTestEventList events;
    if (first != Qt::Key_unknown)
        events.addKeyClick(first);
    for (int i = 0; i < count; ++i)
        events.addKeyClick(key);
    return events;
}

QTestEventList Typed(const QString& text)
{
    // Each character becomes its own key click, so the skill list has to join them into one
    // search: "M" alone would stop at Magic, which comes before Mining, and "Mi" moves on.
    QTestEventList events;
    events.addKeyClicks(text);
    return events;
}

}  // namespace

// Each test registers its steps with WhenDialogOpens and then calls DoModal, in that order,
// because DoModal does not return until the window's run has ended. A failing QCOMPARE or QVERIFY
// inside a callback returns from that lambda alone; the code after DoModal still runs.
class TestSkillCalcDlg : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test, so the backend is ready before a window is
    // built. It calls cleanup after every test function, and after every data row of one.
    void initTestCase() { backend::Initialise("tst_skill_calc_dlg"); }
    void cleanup() { gui::EndOfTest(); }

    void opensOnCombatAtZeroXp();
    void skillChosenByKeyboardRecalculatesAtOnce_data();
    void skillChosenByKeyboardRecalculatesAtOnce();
    void typedXpWaitsForRecalcOrEnter_data();
    void typedXpWaitsForRecalcOrEnter();
    void switchingFromCombatToPrayerLeavesFiveColumns();
    void pastedXpGoesInAsIs_data();
    void pastedXpGoesInAsIs();
    void longPasteIsCutAtTheEditLimit();
    void typedNonDigitsAreRefused_data();
    void typedNonDigitsAreRefused();
    void combatLevelOpensRatingWindowAndLeavesMainUnchanged();
    void systemMenuOpensAboutBox_data();
    void systemMenuOpensAboutBox();
    void leavingEndsTheRunWithCancel_data();
    void leavingEndsTheRunWithCancel();
    void gridIsReadableThroughAccessibility();
};

void TestSkillCalcDlg::opensOnCombatAtZeroXp()
{
    CSkillCalcDlg window;
    gui::WhenDialogOpens([&](QDialog& dialog) {
        const MainState state = ReadState(window);
        QCOMPARE(state.skill, "Combat (Attack, Strength, Defense, Ranger)");
        QCOMPARE(state.selection, Combat);
        QCOMPARE(state.xp, "0");
        QCOMPARE(state.label, " Level: 1");
        // Level and XP, then one column for each of the 68 Combat actions.
        QCOMPARE(state.grid.columns.size(), 70u);
        // At level 1 the rows cover levels 2 to 99, which makes 98.
        QCOMPARE(state.grid.rows.size(), 98u);
        // The second cell is the total XP at which the level begins: level 2 starts at 83.
        QCOMPARE(gui::FirstRow(state.grid).mid(0, 2), QStringList({"2", "83"}));
        QCOMPARE(state.grid, ExpectedGrid(Combat, 0));
        QCOMPARE(gui::FocusedId(dialog), IDC_SKILL_COMBO);
        QCOMPARE(dialog.windowTitle(), "Zenkel Calculator - www.zenkel.example - Free (v1.02)");
        gui::Press(dialog, Qt::Key_Escape);
    });
    // Escape in the callback ends the run, and its result reaches the caller here.
    QCOMPARE(window.DoModal(), IDCANCEL);
}

void TestSkillCalcDlg::skillChosenByKeyboardRecalculatesAtOnce_data()
{
    QTest::addColumn<QTestEventList>("keys");
    QTest::newRow("arrow keys step down to Mining") << Repeated(Qt::Key_Down, Mining - Combat);
    QTest::newRow("typing the name's first letters") << Typed("Mi");
    // Starts from the far end of the list, so the selection is reached by moving up as well as
    // down.
    QTest::newRow("End, then up to Mining") << Repeated(Qt::Key_Up, LastSkill - Mining, Qt::Key_End);
}

void TestSkillCalcDlg::skillChosenByKeyboardRecalculatesAtOnce()
{
    QFETCH(QTestEventList, keys);
    CSkillCalcDlg window;
    gui::WhenDialogOpens([&](QDialog& dialog) {
        // The XP is entered before the skill is chosen, so the result shows that a change of skill
        // also takes up an XP that was typed but not yet recalculated.
        QVERIFY(gui::TabTo(dialog, IDC_XP_EDIT));
        gui::Type(dialog, "1500");
        gui::Press(dialog, Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(gui::FocusedId(dialog), IDC_SKILL_COMBO);
        // The keys go to the widget that has the focus now, which the check above has shown to be
        // the skill list.
        keys.simulate(dialog.focusWidget());

        const MainState state = ReadState(window);
        QCOMPARE(state.selection, Mining);
        // 1500 lies below 1584, where level 12 begins, so the level is 11 although Recalc was
        // never pressed.
        QCOMPARE(state.label, " Level: 11");
        QCOMPARE(gui::Headings(state.grid), QStringList({"Level", "XP", "Clay", "Rune ess", "Copper", "Tin"}));
        // Levels 12 to 99.
        QCOMPARE(state.grid.rows.size(), 88u);
        // Level 12 is 1584 - 1500 = 84 XP away. Clay at 5 XP needs 16.8 actions, shown as 17, and
        // copper at 17.5 XP needs 4.8, shown as 5.
        QCOMPARE(gui::FirstRow(state.grid), QStringList({"12", "1584", "17", "17", "5", "5"}));
        QCOMPARE(state.grid, ExpectedGrid(Mining, 1500));
    });
    window.DoModal();
}

void TestSkillCalcDlg::typedXpWaitsForRecalcOrEnter_data()
{
    QTest::addColumn<QString>("trigger");
    QTest::newRow("Enter in the XP field presses the default button") << "enter";
    QTest::newRow("keypad Enter does the same") << "keypad enter";
    QTest::newRow("clicking Recalc") << "recalc";
}

void TestSkillCalcDlg::typedXpWaitsForRecalcOrEnter()
{
    QFETCH(QString, trigger);
    CSkillCalcDlg window;
    gui::WhenDialogOpens([&](QDialog& dialog) {
        // Taken before any key is pressed, as the state that typing must leave alone.
        const MainState opening = ReadState(window);
        QVERIFY(gui::TabTo(dialog, IDC_XP_EDIT));
        gui::Type(dialog, "1500");
        // Lets queued events run first, so that a recalculation posted by the typing would be seen
        // by the next reading and not slip past it.
        QCoreApplication::processEvents();

        MainState typed = ReadState(window);
        QCOMPARE(typed.xp, "1500");
        // The XP text is the one expected difference. Putting the old value back lets a single
        // comparison cover the selection, label and whole grid.
        typed.xp = opening.xp;
        // Typing alone must not recalculate.
        QCOMPARE(typed, opening);

        // A trigger that matches neither name falls through to the mouse click, so a new data row
        // needs its own branch here.
        if (trigger == "enter")
            gui::Press(dialog, Qt::Key_Return);
        else if (trigger == "keypad enter")
            gui::Press(dialog, Qt::Key_Enter, Qt::KeypadModifier);
        else
            gui::Click(*gui::Control(dialog, IDC_RECALC));

        const MainState recalculated = ReadState(window);
        QCOMPARE(recalculated.label, " Level: 11");
        // The skill was not touched, so the new grid is still Combat's, now for 1500 XP.
        QCOMPARE(recalculated.grid, ExpectedGrid(Combat, 1500));
        QVERIFY2(gui::IsRunning(&dialog), "Recalc keeps the window open");
    });
    window.DoModal();
}

void TestSkillCalcDlg::switchingFromCombatToPrayerLeavesFiveColumns()
{
    CSkillCalcDlg window;
    gui::WhenDialogOpens([&](QDialog& dialog) {
        // Starts from the widest grid, so that columns left over from Combat would show after the
        // switch.
        QCOMPARE(ReadState(window).grid.columns.size(), 70u);
        // The skill list has the focus when the window opens, and Prayer is the one label
        // beginning with P.
        gui::Type(dialog, "P");
        const MainState state = ReadState(window);
        QCOMPARE(state.selection, Prayer);
        // Level, XP and the three Prayer actions.
        QCOMPARE(state.grid.columns.size(), 5u);
        QCOMPARE(state.grid, ExpectedGrid(Prayer, 0));
    });
    window.DoModal();
}

// A field holds 32,767 characters, as the system edit control does, so a
// long paste reads the same as in the other builds.
void TestSkillCalcDlg::longPasteIsCutAtTheEditLimit()
{
    CSkillCalcDlg window;
    gui::WhenDialogOpens([&](QDialog& dialog) {
        QVERIFY(gui::TabTo(dialog, IDC_XP_EDIT));
        // The paste is longer than the limit by 7,233 characters, and the field must keep the
        // first part instead of refusing the whole text. No recalculation is asked for, so the
        // size of the number plays no part.
        gui::Paste(dialog, QString(40000, QLatin1Char('1')));
        QCOMPARE(window.GetDlgItemText(IDC_XP_EDIT).size(), std::size_t{32767});
    });
    window.DoModal();
}

void TestSkillCalcDlg::pastedXpGoesInAsIs_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("readsAs");
    // XP of -5 is below the 0 at which level 1 begins, so the level is 0 and the rows run from 1
    // to 99, one more than at 0 XP.
    QTest::newRow("a negative XP charts from level 1") << "-5"
                                                       << " Level: 0" << 99 << -5;
    QTest::newRow("text that is no number reads as 0") << "lots"
                                                       << " Level: 1" << 98 << 0;
}

void TestSkillCalcDlg::pastedXpGoesInAsIs()
{
    QFETCH(QString, pasted);
    QFETCH(QString, label);
    QFETCH(int, rows);
    QFETCH(int, readsAs);
    CSkillCalcDlg window;
    gui::WhenDialogOpens([&](QDialog& dialog) {
        QVERIFY(gui::TabTo(dialog, IDC_XP_EDIT));
        // Pasting gets round the digits-only rule that typing obeys (see
        // typedNonDigitsAreRefused), which is how a minus sign or letters can reach the
        // calculation.
        gui::Paste(dialog, pasted);
        QCOMPARE(QString::fromStdString(window.GetDlgItemText(IDC_XP_EDIT)), pasted);

        gui::Press(dialog, Qt::Key_Tab, Qt::ShiftModifier);
        // Choosing Prayer is what triggers the recalculation; the paste by itself leaves label and
        // grid as they were.
        gui::Type(dialog, "P");
        const MainState state = ReadState(window);
        QCOMPARE(state.selection, Prayer);
        QCOMPARE(QString::fromStdString(state.label), label);
        QCOMPARE(state.grid.rows.size(), static_cast<std::size_t>(rows));
        QCOMPARE(state.grid, ExpectedGrid(Prayer, readsAs));
        // Level 1 begins at 0 XP, 5 away from -5. Bones at 4.5 XP give 1.1 actions, shown as 1; 5
        // XP gives exactly 1; 15 XP gives 0.33, shown as 0.
        if (readsAs < 0)
            QCOMPARE(gui::FirstRow(state.grid), QStringList({"1", "0", "1", "1", "0"}));
    });
    window.DoModal();
}

void TestSkillCalcDlg::typedNonDigitsAreRefused_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // Refusal works key by key: the letters vanish and the digits around them stay, so "1a5b"
    // leaves "15".
    QTest::newRow("letters") << "1a5b"
                             << "15";
    QTest::newRow("a minus sign") << "-42"
                                  << "42";
    QTest::newRow("blanks and punctuation") << "1 2.3,4"
                                            << "1234";
}

void TestSkillCalcDlg::typedNonDigitsAreRefused()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    CSkillCalcDlg window;
    gui::WhenDialogOpens([&](QDialog& dialog) {
        QVERIFY(gui::TabTo(dialog, IDC_XP_EDIT));
        // The typed text replaces the opening "0", so the expected values hold just the accepted
        // digits.
        gui::Type(dialog, typed);
        QCOMPARE(QString::fromStdString(window.GetDlgItemText(IDC_XP_EDIT)), shown);
    });
    window.DoModal();
}

void TestSkillCalcDlg::combatLevelOpensRatingWindowAndLeavesMainUnchanged()
{
    CSkillCalcDlg window;
    gui::WhenDialogOpens([&](QDialog& main) {
        const MainState before = ReadState(window);
        // Set by the inner callback and afterwards compared as an address, never followed, since
        // the rating window's run is over by then.
        QDialog* seen = nullptr;
        // Must be registered before the Combat level button is clicked, because the click runs the
        // rating window's own modal loop and comes back after that has ended.
        gui::WhenDialogOpens([&](QDialog& rating) {
            seen = &rating;
            QCOMPARE(rating.windowTitle(), "Calculate Combat Levels");
            QCOMPARE(gui::FocusedId(rating), IDC_ATTACK);
            QCOMPARE(backend::GetWindowText(backend::GetDlgItem(gui::Handle(rating), IDC_CLOSE_COMBAT)),
                     "Close Combat:    0.0");
            // The main window takes no input while the rating window is open.
            gui::Click(*gui::Control(main, IDCANCEL));
            // Had the click on Exit got through, it would have ended the main window's run beneath
            // the rating window.
            QVERIFY(rating.isVisible());
            gui::Press(rating, Qt::Key_Escape);
            QVERIFY(!rating.isVisible());
        });
        gui::Click(*gui::Control(main, IDC_COMBAT_LEVEL));
        QVERIFY(seen != nullptr);
        // Guards against the inner callback having been handed the main window itself.
        QCOMPARE(seen == &main, false);
        QVERIFY2(gui::IsRunning(&main) && main.isVisible(), "the main window stays open");
        QCOMPARE(ReadState(window), before);
    });
    window.DoModal();
}

void TestSkillCalcDlg::systemMenuOpensAboutBox_data()
{
    QTest::addColumn<QString>("opener");
    QTest::addColumn<QString>("closer");
    QTest::newRow("Alt+Space, closed with OK") << "alt+space"
                                               << "ok";
    QTest::newRow("Alt+Space, closed with Enter") << "alt+space"
                                                  << "enter";
    QTest::newRow("Alt+Space, closed with Escape") << "alt+space"
                                                   << "escape";
    QTest::newRow("right-click on the background, closed with OK") << "right-click"
                                                                   << "ok";
}

void TestSkillCalcDlg::systemMenuOpensAboutBox()
{
    QFETCH(QString, opener);
    QFETCH(QString, closer);
    CSkillCalcDlg window;
    gui::WhenDialogOpens([&](QDialog& main) {
        const std::vector<common::MenuEntry> expected = {{MF_STRING, SC_MOVE, "&Move"},
                                                         {MF_STRING, SC_CLOSE, "&Close"},
                                                         {MF_SEPARATOR, 0, ""},
                                                         {MF_STRING, IDM_ABOUTBOX, "&About zenkel..."}};
        // Checks the entries the backend keeps for the window; the menu callback below then checks
        // the actions of the menu really shown.
        QCOMPARE(qtbackend::SystemMenuEntries(gui::Handle(main)), expected);

        bool aboutSeen = false;
        gui::WhenSystemMenuOpens([&](QMenu& menu) {
            const QList<QAction*> actions = menu.actions();
            QCOMPARE(actions.size(), 4);
            QVERIFY(actions[2]->isSeparator());
            QCOMPARE(actions[3]->text(), "&About zenkel...");

            // Registered before the key that chooses About, for the same reason as in the rating
            // window test.
            gui::WhenDialogOpens([&](QDialog& about) {
                aboutSeen = true;
                QCOMPARE(about.windowTitle(), "About zenkel");
                // The version may stand in any of the labels, so their texts are all collected,
                // and a failure prints the whole list.
                QStringList texts;
                for (const QLabel* label : about.findChildren<QLabel*>())
                    texts << label->text();
                QVERIFY2(texts.contains("zenkel Version 1.0"), qPrintable(texts.join(" | ")));
                if (closer == "ok")
                    gui::Click(*gui::Control(about, IDOK));
                else
                    gui::Press(about, closer == "enter" ? Qt::Key_Return : Qt::Key_Escape);
                QVERIFY(!about.isVisible());
            });
            // A is the mnemonic in "&About zenkel...".
            QTest::keyClick(&menu, Qt::Key_A);
        });
        // The other opener right-clicks at (2, 2), close to the top left corner, where the
        // background and not a control has to receive it.
        if (opener == "alt+space")
            gui::Press(main, Qt::Key_Space, Qt::AltModifier);
        else
            gui::ClickAt(main, QPoint(2, 2), Qt::RightButton);
        // Keeps processing events until the About box has been handled or the time runs out, so
        // the box need not open within the key press. It also keeps aboutSeen, which the callbacks
        // hold by reference, in scope meanwhile.
        QTRY_VERIFY(aboutSeen);
        QVERIFY(gui::IsRunning(&main) && main.isVisible());
    });
    window.DoModal();
}

void TestSkillCalcDlg::leavingEndsTheRunWithCancel_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Exit button") << "exit";
    QTest::newRow("Escape") << "escape";
    QTest::newRow("Enter on the focused Exit button") << "enter on exit";
    QTest::newRow("system menu Close") << "menu close";
    QTest::newRow("Alt+F4") << "alt+f4";
    QTest::newRow("a close request from the desktop") << "close request";
}

void TestSkillCalcDlg::leavingEndsTheRunWithCancel()
{
    QFETCH(QString, how);
    CSkillCalcDlg window;
    gui::WhenDialogOpens([&](QDialog& dialog) {
        if (how == "exit") {
            gui::Click(*gui::Control(dialog, IDCANCEL));
        } else if (how == "escape") {
            gui::Press(dialog, Qt::Key_Escape);
        } else if (how == "enter on exit") {
            // With the focus on Exit, Enter must press that button and not the default Recalc,
            // which would leave the window open.
            QVERIFY(gui::TabTo(dialog, IDCANCEL));
            gui::Press(dialog, Qt::Key_Return);
        } else if (how == "menu close") {
            // The menu callback comes first, since Alt+Space opens the menu it waits for; C is the
            // mnemonic of "&Close".
            gui::WhenSystemMenuOpens([](QMenu& menu) { QTest::keyClick(&menu, Qt::Key_C); });
            gui::Press(dialog, Qt::Key_Space, Qt::AltModifier);
        } else if (how == "alt+f4") {
            gui::Press(dialog, Qt::Key_F4, Qt::AltModifier);
        } else {
            // Stands for the window manager's close request, which Qt also delivers as a close
            // event.
            dialog.close();
        }
        // Each way out must have hidden the window by the time its event returns.
        QVERIFY(!dialog.isVisible());
    });
    // However the user leaves, the caller sees the same result.
    QCOMPARE(window.DoModal(), IDCANCEL);
}

void TestSkillCalcDlg::gridIsReadableThroughAccessibility()
{
    CSkillCalcDlg window;
    gui::WhenDialogOpens([&](QDialog& dialog) {
        // Asks the interfaces a screen reader uses, so it covers what the grid reports about
        // itself and not what the backend stores.
        QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(gui::Control(dialog, IDC_PROGRESS_LIST));
        QVERIFY(grid && grid->tableInterface());
        QAccessibleTableInterface* table = grid->tableInterface();
        QCOMPARE(table->columnCount(), 70);
        QCOMPARE(table->rowCount(), 98);
        // Row and column count from 0 and the headings are not a row, so this is the XP cell of
        // level 2.
        QAccessibleInterface* cell = table->cellAt(0, 1);
        QVERIFY(cell);
        QCOMPARE(cell->text(QAccessible::Name), "83");
        QCOMPARE(table->columnDescription(1), "XP");
        // Column 69 is the last of the 70, which shows that headings far outside the visible part
        // are reported too.
        QCOMPARE(table->columnDescription(69), QString::fromStdString(ReadState(window).grid.columns[69].heading));

        QAccessibleInterface* xp = QAccessible::queryAccessibleInterface(gui::Control(dialog, IDC_XP_EDIT));
        // An edit field reports its caption as the name and its content as the value, while the
        // button and label below carry their text as the name.
        QCOMPARE(xp->text(QAccessible::Name), "Current XP");
        QCOMPARE(xp->text(QAccessible::Value), "0");
        QAccessibleInterface* recalc = QAccessible::queryAccessibleInterface(gui::Control(dialog, IDC_RECALC));
        QCOMPARE(recalc->text(QAccessible::Name), "Recalc");
        QAccessibleInterface* label = QAccessible::queryAccessibleInterface(gui::Control(dialog, IDC_LEVEL_LABEL));
        QCOMPARE(label->text(QAccessible::Name), " Level: 1");
    });
    window.DoModal();
}

// Supplies main with the application object. The .moc include after it is needed because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestSkillCalcDlg)
#include "tst_skill_calc_dlg.moc"
