// The combat rating window driven through its real modal run.
#include <QDialog>
#include <QMenu>
#include <QtTest>

#include "combat/combat_level_dlg.h"
#include "gui_support.h"
#include "platform/backend.h"
#include "res/resource.h"

namespace {

// The level fields in tab order.
constexpr int LevelFields[] = {IDC_ATTACK, IDC_STRENGTH, IDC_DEFENSE, IDC_HITPOINT, IDC_RANGER, IDC_PRAYER, IDC_MAGIC};

// The order close, ranger, magic is the one the expected lists in this file follow, so a change
// here must be made in them too.
QStringList Results(CWnd& window)
{
    return {QString::fromStdString(window.GetDlgItemText(IDC_CLOSE_COMBAT)),
            QString::fromStdString(window.GetDlgItemText(IDC_RANGER_COMBAT)),
            QString::fromStdString(window.GetDlgItemText(IDC_MAGIC_COMBAT))};
}

// One decimal marks a rating not yet computed. A computed zero reads "0.00", as in the "all 0"
// row, so the two states cannot be mistaken for each other.
const QStringList InitialResults = {"Close Combat:    0.0", "Ranger Combat:    0.0", "Magic Combat:    0.0"};

// Types each level into its field, moving on with Tab as a user would.
void TypeLevels(QDialog& dialog, const QStringList& levels)
{
    // Levels are typed by position, not by id, so the walk has to start on the first level field.
    QCOMPARE(gui::FocusedId(dialog), IDC_ATTACK);
    for (const QString& level : levels) {
        gui::Type(dialog, level);
        // Seven levels mean seven Tabs. The last one leaves the Magic field for the read-only
        // close combat result, which is where Enter is then pressed from.
        gui::Press(dialog, Qt::Key_Tab);
    }
}

}  // namespace

class TestCombatLevelDlg : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { backend::Initialise("tst_combat_level_dlg"); }
    // QtTest calls this after each test function and after each data row, so one row's leftovers
    // do not reach the next.
    void cleanup() { gui::EndOfTest(); }

    void opensWithOnesAndEmptyRatings();
    void computesWithoutClosing_data();
    void computesWithoutClosing();
    void pastedNegativeLevelIsComputed();
    void leavingEndsTheRunWithCancel_data();
    void leavingEndsTheRunWithCancel();
    void reopeningStartsAfresh();
};

void TestCombatLevelDlg::opensWithOnesAndEmptyRatings()
{
    CCombatLevelDlg window;
    // The steps are handed over before DoModal, because DoModal returns only once the dialog has
    // ended.
    gui::WhenDialogOpens([&](QDialog& dialog) {
        for (int field : LevelFields)
            QCOMPARE(window.GetDlgItemText(field), "1");
        QCOMPARE(Results(window), InitialResults);
        QCOMPARE(gui::FocusedId(dialog), IDC_ATTACK);
        // The focus arrives with the text selected, so typing replaces it.
        gui::Type(dialog, "42");
        QCOMPARE(window.GetDlgItemText(IDC_ATTACK), "42");
    });
    window.DoModal();
}

void TestCombatLevelDlg::computesWithoutClosing_data()
{
    QTest::addColumn<QStringList>("levels");
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QStringList>("results");
    // Levels stand in the order of LevelFields: Attack, Strength, Defense, Hitpoint, Ranger,
    // Prayer, Magic.
    const QStringList all99 = {"99", "99", "99", "99", "99", "99", "99"};
    const QStringList top = {"Close Combat: 126.13", "Ranger Combat: 109.84", "Magic Combat: 109.53"};
    QTest::newRow("all 99, Enter sends command 1 with no default button") << all99 << "enter" << top;
    QTest::newRow("all 99, Recalc clicked") << all99 << "recalc" << top;
    QTest::newRow("all 99, Space on the focused Recalc") << all99 << "space on recalc" << top;
    // The fourth value is the hitpoint level. "3.52" has four characters, so two spaces pad it to
    // six, after the one space that follows the colon.
    QTest::newRow("hitpoint 10 pads to six characters")
        << QStringList({"1", "1", "1", "10", "1", "1", "1"}) << "enter"
        << QStringList({"Close Combat:   3.52", "Ranger Combat:   3.36", "Magic Combat:   3.36"});
    QTest::newRow("all 0") << QStringList({"0", "0", "0", "0", "0", "0", "0"}) << "enter"
                           << QStringList({"Close Combat:   0.00", "Ranger Combat:   0.00", "Magic Combat:   0.00"});
}

void TestCombatLevelDlg::computesWithoutClosing()
{
    QFETCH(QStringList, levels);
    QFETCH(QString, trigger);
    QFETCH(QStringList, results);
    CCombatLevelDlg window;
    gui::WhenDialogOpens([&](QDialog& dialog) {
        TypeLevels(dialog, levels);
        // Typing and moving between fields must not compute anything; only the trigger below may
        // change the results.
        QCOMPARE(Results(window), InitialResults);
        if (trigger == "enter") {
            gui::Press(dialog, Qt::Key_Return);
        } else if (trigger == "recalc") {
            gui::Click(*gui::Control(dialog, IDOK));
        } else {
            QVERIFY(gui::TabTo(dialog, IDOK));
            gui::Press(dialog, Qt::Key_Space);
        }
        QCOMPARE(Results(window), results);
        QVERIFY2(dialog.isVisible(), "command 1 computes; it does not close the window");
        // The same inputs give the same texts again.
        gui::Press(dialog, Qt::Key_Return);
        QCOMPARE(Results(window), results);
    });
    window.DoModal();
}

void TestCombatLevelDlg::pastedNegativeLevelIsComputed()
{
    CCombatLevelDlg window;
    gui::WhenDialogOpens([&](QDialog& dialog) {
        // Only typing is limited to digits; a pasted minus sign goes in.
        gui::Paste(dialog, "-5");
        QCOMPARE(window.GetDlgItemText(IDC_ATTACK), "-5");
        for (int field : LevelFields) {
            if (field == IDC_ATTACK)
                continue;
            QVERIFY(gui::TabTo(dialog, field));
            // With the other six levels at 0, Attack alone decides the outcome. It moves the close
            // combat rating to -1.64 and leaves the other two at 0.00.
            gui::Type(dialog, "0");
        }
        gui::Press(dialog, Qt::Key_Return);
        QCOMPARE(Results(window),
                 QStringList({"Close Combat:  -1.64", "Ranger Combat:   0.00", "Magic Combat:   0.00"}));
    });
    window.DoModal();
}

void TestCombatLevelDlg::leavingEndsTheRunWithCancel_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Escape") << "escape";
    QTest::newRow("Exit button") << "exit";
    QTest::newRow("system menu Close") << "menu close";
}

void TestCombatLevelDlg::leavingEndsTheRunWithCancel()
{
    QFETCH(QString, how);
    CCombatLevelDlg window;
    gui::WhenDialogOpens([&](QDialog& dialog) {
        if (how == "escape") {
            gui::Press(dialog, Qt::Key_Escape);
        } else if (how == "exit") {
            gui::Click(*gui::Control(dialog, IDCANCEL));
        } else {
            // The menu steps must be in place before Alt+Space opens the menu. C is the mnemonic
            // of its Close entry.
            gui::WhenSystemMenuOpens([](QMenu& menu) { QTest::keyClick(&menu, Qt::Key_C); });
            gui::Press(dialog, Qt::Key_Space, Qt::AltModifier);
        }
        // The dialog must already be hidden when the key or click has been handled, before DoModal
        // returns its result below.
        QVERIFY(!dialog.isVisible());
    });
    QCOMPARE(window.DoModal(), IDCANCEL);
}

void TestCombatLevelDlg::reopeningStartsAfresh()
{
    CCombatLevelDlg window;
    gui::WhenDialogOpens([&](QDialog& dialog) {
        gui::Type(dialog, "99");
        gui::Press(dialog, Qt::Key_Return);
        // Without this check the second run would prove nothing, since a first run that never
        // computed would leave the initial texts as well.
        QVERIFY(Results(window) != InitialResults);
        gui::Press(dialog, Qt::Key_Escape);
    });
    window.DoModal();
    // The same window object runs again, so a level or result kept from the first run would show
    // up here.
    gui::WhenDialogOpens([&](QDialog&) {
        QCOMPARE(window.GetDlgItemText(IDC_ATTACK), "1");
        QCOMPARE(Results(window), InitialResults);
    });
    window.DoModal();
}

QTEST_MAIN(TestCombatLevelDlg)
#include "tst_combat_level_dlg.moc"
