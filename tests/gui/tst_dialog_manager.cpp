// The dialog manager of the Qt backend, seen from a window object: commands
// from keys and controls, focus and tab order, layout in dialog units, frames,
// accessibility, painting, and the embedded pictures.
#include <QAccessible>
#include <QComboBox>
#include <QDialog>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTestEventList>
#include <QtTest>

#include "gui_support.h"
#include "platform/backend.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/resources.h"
#include "qt_inspect.h"
#include "res/resource.h"

namespace {

// The defaulted comparison is what lets QCOMPARE and std::vector compare recorded commands with
// expected ones, by id and code together.
struct Command {
    int id;
    UINT code;
    bool operator==(const Command&) const = default;
};

// Commands are joined as id/code pairs, so IDOK clicked reads "1/0". An empty list gives an empty
// string.
QString Describe(const std::vector<Command>& commands)
{
    QStringList parts;
    for (const Command& command : commands)
        parts << QStringLiteral("%1/%2").arg(command.id).arg(command.code);
    return parts.join(", ");
}

// Failure messages of QCOMPARE: command id / notification code.
char* toString(const Command& command)
{
    // QCOMPARE frees the returned text with delete[], so it has to come from qstrdup. The function
    // is found through the namespace of Command and must stay in it.
    return qstrdup(qPrintable(Describe({command})));
}

// The brackets make an empty list visible as "[]" in a failure message.
char* toString(const std::vector<Command>& commands)
{
    return qstrdup(qPrintable("[" + Describe(commands) + "]"));
}

// Where the probe paints its icon: this far from the bottom right corner,
// where no control of the About box lies.
constexpr int IconCorner = 36;

// A dialog on any of the program's templates that records the commands it
// receives. Command 1 is recorded and leaves the dialog open.
class ProbeDlg : public CDialog {
public:
    explicit ProbeDlg(UINT templateId) : CDialog(templateId) {}

    // Commands are kept in order of arrival. Tests that first walk to a control clear the list
    // before the key they are about.
    std::vector<Command> commands;
    // Counts each run of OnPaint, whether it draws the icon or leaves the work to the default
    // painting.
    int paints = 0;
    HICON iconToPaint = nullptr;  // painted in the bottom right corner instead of the default painting
    // Any value but 0 ends the dialog from OnInitDialog with that value as its result; 0 lets it
    // run normally.
    int endDuringInit = 0;

    // Picks out the combobox changes by their notification code, so that button commands do not
    // disturb the count.
    std::vector<Command> Selections() const
    {
        std::vector<Command> selections;
        for (const Command& command : commands) {
            if (command.code == CBN_SELCHANGE)
                selections.push_back(command);
        }
        return selections;
    }

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        // The templates without a skill combobox give a null pointer here and skip the filling,
        // which lets one probe class serve all of them.
        if (auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_SKILL_COMBO))) {
            for (const char* text : {"Alpha", "Beta", "Gamma"})
                combo->AddString(text);
            // The middle item is selected so that both Up and Down have somewhere to go. It is
            // also the change by code that selectionByCodeSendsNothing expects to stay silent.
            combo->SetCurSel(1);
        }
        if (endDuringInit)
            EndDialog(endDuringInit);
        return TRUE;
    }

    void OnPaint()
    {
        ++paints;
        if (!iconToPaint) {
            // The default painting does the whole job here, so the function returns before it
            // creates a paint context of its own.
            CWnd::OnPaint();
            return;
        }
        CPaintDC dc(this);
        RECT client;
        GetClientRect(&client);
        // A client rectangle starts at 0,0, so right and bottom are its width and height. With the
        // corner at 36, a 32-pixel icon ends 4 pixels short of both edges.
        dc.DrawIcon(static_cast<int>(client.right) - IconCorner, static_cast<int>(client.bottom) - IconCorner,
                    iconToPaint);
    }

    void OnOk() { commands.push_back({IDOK, BN_CLICKED}); }
    // The command is recorded before the dialog ends, so a test can read it after DoModal has
    // returned IDCANCEL.
    void OnCancelled()
    {
        commands.push_back({IDCANCEL, BN_CLICKED});
        EndDialog(IDCANCEL);
    }
    void OnRecalc() { commands.push_back({IDC_RECALC, BN_CLICKED}); }
    void OnSecondButton() { commands.push_back({IDC_COMBAT_LEVEL, BN_CLICKED}); }
    void OnSelChange() { commands.push_back({IDC_SKILL_COMBO, CBN_SELCHANGE}); }
    void OnHelpCommand() { commands.push_back({static_cast<int>(ZENKEL_ID_HELP), BN_CLICKED}); }

    DECLARE_MESSAGE_MAP()
};

// Entries here are searched before those of CDialog, so OnOk and OnCancelled take the place of the
// base class's handling of commands 1 and 2. Each handler records the id it is mapped to, and the
// two must be changed together.
BEGIN_MESSAGE_MAP(ProbeDlg, CDialog)
    ON_WM_PAINT()
    ON_COMMAND(IDOK, &ProbeDlg::OnOk)
    ON_COMMAND(IDCANCEL, &ProbeDlg::OnCancelled)
    ON_BN_CLICKED(IDC_RECALC, &ProbeDlg::OnRecalc)
    ON_BN_CLICKED(IDC_COMBAT_LEVEL, &ProbeDlg::OnSecondButton)
    ON_CBN_SELCHANGE(IDC_SKILL_COMBO, &ProbeDlg::OnSelChange)
    ON_COMMAND(ZENKEL_ID_HELP, &ProbeDlg::OnHelpCommand)
END_MESSAGE_MAP()

// A dialog with one control bound to a member, as the program's windows bind theirs.
class BindingDlg : public CDialog {
public:
    BindingDlg() : CDialog(IDD_COMBAT_LEVEL) {}

    // Public, so that the test can look at its handle both during a run and after it.
    CEdit attack;

protected:
    // Runs as part of the dialog's initialisation and attaches the member to the control which
    // that run created.
    void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, IDC_ATTACK, attack); }
};

// Builds a list of key clicks that a data row can hold and that simulate() later plays on a
// widget, in the order given.
QTestEventList Keys(std::initializer_list<Qt::Key> keys)
{
    QTestEventList events;
    for (Qt::Key key : keys)
        events.addKeyClick(key);
    return events;
}

// The platform's conversion: value * base / divisor, rounded half away from zero.
int Scale(int value, int base, int divisor)
{
    // Doubling both sides keeps the half in whole numbers. 5 * 2 / 4 is 2.5, and (20 + 4) / 8
    // gives 3. This holds for values of zero or more, which is what the layout test passes.
    return (2 * value * base + divisor) / (2 * divisor);
}

}  // namespace

// A typical test builds a ProbeDlg on one of the templates, hands its steps to WhenDialogOpens and
// then calls DoModal, which runs them against the live dialog. What the probe recorded is compared
// inside the steps or after the run. The order matters, since nothing after DoModal runs while the
// dialog is open.
class TestDialogManager : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { backend::Initialise("tst_dialog_manager"); }
    void cleanup() { gui::EndOfTest(); }

    void selectionByCodeSendsNothing();
    void selectionByUserNotifiesOncePerChange_data();
    void selectionByUserNotifiesOncePerChange();
    void pickFromDroppedListNotifiesOncePerChange();
    void enterSendsTheDefaultCommand_data();
    void enterSendsTheDefaultCommand();
    void escapeSendsCancel_data();
    void escapeSendsCancel();
    void f1SendsTheHelpCommand();
    void tabWalksTabStopsInTemplateOrder_data();
    void tabWalksTabStopsInTemplateOrder();
    void arrowKeysMoveBetweenButtonsOfAGroup();
    void readOnlyFieldTakesNoTyping();
    void plainDialogHasMoveAndCloseInItsSystemMenu();
    void moveFromTheSystemMenuKeepsTheDialogOpen();
    void keysOpenTheSystemMenuFromAnyControl_data();
    void keysOpenTheSystemMenuFromAnyControl();
    void focusReturnsWhenAModalDialogCloses_data();
    void focusReturnsWhenAModalDialogCloses();
    void endDialogDuringInitialisationSkipsTheRun();
    void boundControlsFollowTheDialogIntoItsNextRun();
    void windowFrames_data();
    void windowFrames();
    void controlsAreLaidOutInDialogUnits_data();
    void controlsAreLaidOutInDialogUnits();
    void accessibleNamesComeFromTheStaticBefore_data();
    void accessibleNamesComeFromTheStaticBefore();
    void paintGoesThroughTheMessageMap();
    void embeddedPicturesShowWhereTheWindowsAskForThem();
    void listKeepsCellsThroughColumnAndTextChanges();
    void listAlignsColumnsAsTheirFormatsExceptTheFirst();
};

void TestDialogManager::selectionByCodeSendsNothing()
{
    ProbeDlg probe(IDD_MAIN);
    gui::WhenDialogOpens([&](QDialog& dialog) {
        // The selection was made in OnInitDialog through SetCurSel. It must be in effect, yet no
        // CBN_SELCHANGE may have been recorded for it.
        QCOMPARE(static_cast<CComboBox*>(probe.GetDlgItem(IDC_SKILL_COMBO))->GetCurSel(), 1);
        QVERIFY2(probe.commands.empty(), qPrintable(Describe(probe.commands)));
        gui::Press(dialog, Qt::Key_Escape);
    });
    probe.DoModal();
}

void TestDialogManager::selectionByUserNotifiesOncePerChange_data()
{
    QTest::addColumn<QTestEventList>("keys");
    QTest::addColumn<int>("notifications");
    QTest::addColumn<int>("selection");
    // Each row starts in a new dialog with item 1 of 0 to 2 selected. The numbers are the
    // notifications expected and the item selected at the end.
    QTest::newRow("Down moves once") << Keys({Qt::Key_Down}) << 1 << 2;
    QTest::newRow("Down past the last item changes nothing more") << Keys({Qt::Key_Down, Qt::Key_Down}) << 1 << 2;
    // The selection ends where it began, so comparing only the end state would miss both
    // notifications.
    QTest::newRow("Up and back down are two changes") << Keys({Qt::Key_Up, Qt::Key_Down}) << 2 << 1;
    QTest::newRow("Home") << Keys({Qt::Key_Home}) << 1 << 0;
    QTest::newRow("End") << Keys({Qt::Key_End}) << 1 << 2;
    QTest::newRow("Right steps like Down") << Keys({Qt::Key_Right}) << 1 << 2;
    QTest::newRow("typing another item's letter") << Keys({Qt::Key_G}) << 1 << 2;
    QTest::newRow("typing the selected item's letter changes nothing") << Keys({Qt::Key_B}) << 0 << 1;
    QTest::newRow("a space searches and does not drop the list") << Keys({Qt::Key_Space}) << 0 << 1;
}

void TestDialogManager::selectionByUserNotifiesOncePerChange()
{
    QFETCH(QTestEventList, keys);
    QFETCH(int, notifications);
    QFETCH(int, selection);
    ProbeDlg probe(IDD_MAIN);
    gui::WhenDialogOpens([&](QDialog& dialog) {
        // The combobox is the first tab stop of this template and has the focus from the start, so
        // no walk to it is needed.
        QCOMPARE(gui::FocusedId(dialog), IDC_SKILL_COMBO);
        keys.simulate(dialog.focusWidget());
        QCOMPARE(static_cast<int>(probe.Selections().size()), notifications);
        QCOMPARE(static_cast<CComboBox*>(probe.GetDlgItem(IDC_SKILL_COMBO))->GetCurSel(), selection);
        // The keys must change the selection in the closed box. An open list would mean that one
        // of them dropped it.
        QVERIFY(!static_cast<QComboBox*>(gui::Control(dialog, IDC_SKILL_COMBO))->view()->isVisible());
    });
    probe.DoModal();
}

void TestDialogManager::pickFromDroppedListNotifiesOncePerChange()
{
    ProbeDlg probe(IDD_MAIN);
    gui::WhenDialogOpens([&](QDialog& dialog) {
        auto* combo = static_cast<QComboBox*>(gui::Control(dialog, IDC_SKILL_COMBO));
        // Opens the list with F4, clicks the middle of the wanted row and waits for the list to
        // close. The wait for exposure comes first because the row's place on screen is only
        // reliable once the list is shown.
        const auto pick = [&](int row) {
            gui::Press(dialog, Qt::Key_F4);
            QAbstractItemView* list = combo->view();
            QVERIFY(QTest::qWaitForWindowExposed(list->window()));
            const QRect item = list->visualRect(list->model()->index(row, 0));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, item.center());
            QTRY_VERIFY(!list->isVisible());
        };
        pick(0);
        QCOMPARE(probe.Selections().size(), 1u);
        // Item 0 is already selected, so picking it again closes the list without a change and the
        // count stays at 1. Item 2 then brings it to 2.
        pick(0);
        QCOMPARE(probe.Selections().size(), 1u);
        pick(2);
        QCOMPARE(probe.Selections().size(), 2u);
        QCOMPARE(combo->currentIndex(), 2);
    });
    probe.DoModal();
}

void TestDialogManager::enterSendsTheDefaultCommand_data()
{
    QTest::addColumn<int>("templateId");
    QTest::addColumn<int>("focus");
    QTest::addColumn<int>("command");
    // This column is apart from the command because the two can differ: on the rating window Enter
    // sends IDOK although no button is drawn as the default.
    QTest::addColumn<int>("drawnAsDefault");  // 0: no button looks like the default
    QTest::newRow("an edit has the focus: the default button") << IDD_MAIN << IDC_XP_EDIT << IDC_RECALC << IDC_RECALC;
    QTest::newRow("the combobox has the focus: the default button")
        << IDD_MAIN << IDC_SKILL_COMBO << IDC_RECALC << IDC_RECALC;
    QTest::newRow("the grid has the focus: the default button")
        << IDD_MAIN << IDC_PROGRESS_LIST << IDC_RECALC << IDC_RECALC;
    // The default look moves along with the focus, so the focused button and not Recalc is
    // expected to be drawn as the default here.
    QTest::newRow("a focused push button is the one pressed")
        << IDD_MAIN << IDC_COMBAT_LEVEL << IDC_COMBAT_LEVEL << IDC_COMBAT_LEVEL;
    QTest::newRow("no default button: command 1") << IDD_COMBAT_LEVEL << IDC_STRENGTH << IDOK << 0;
    QTest::newRow("a read-only field, no default button: command 1")
        << IDD_COMBAT_LEVEL << IDC_MAGIC_COMBAT << IDOK << 0;
    QTest::newRow("the About box's default OK") << IDD_ABOUTBOX << IDOK << IDOK << IDOK;
}

void TestDialogManager::enterSendsTheDefaultCommand()
{
    QFETCH(int, templateId);
    QFETCH(int, focus);
    QFETCH(int, command);
    QFETCH(int, drawnAsDefault);
    ProbeDlg probe(static_cast<UINT>(templateId));
    gui::WhenDialogOpens([&](QDialog& dialog) {
        QVERIFY(gui::TabTo(dialog, focus));
        // Drops whatever was recorded on the way to the control, so that the comparison below sees
        // the effect of Enter alone.
        probe.commands.clear();
        for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
            // Goes from the Qt button to the backend's handle and from there to the control id,
            // since the template knows its controls by id only.
            const int id = qtbackend::GetDlgCtrlID(qtbackend::HandleOf(button));
            // Checked on each button, so a second one drawn as the default fails too. An expected
            // id of 0 matches no button and demands that none is.
            QCOMPARE(button->isDefault(), id == drawnAsDefault);
        }
        gui::Press(dialog, Qt::Key_Return);
        // Comparing the whole list also catches a command sent twice. The extra parentheses keep
        // the macro from splitting the argument at the commas inside the braces.
        QCOMPARE(probe.commands, (std::vector<Command>{{command, BN_CLICKED}}));
    });
    probe.DoModal();
}

void TestDialogManager::escapeSendsCancel_data()
{
    QTest::addColumn<int>("templateId");
    QTest::addColumn<int>("focus");
    QTest::newRow("from the combobox") << IDD_MAIN << IDC_SKILL_COMBO;
    QTest::newRow("from an edit") << IDD_MAIN << IDC_XP_EDIT;
    QTest::newRow("from the grid") << IDD_MAIN << IDC_PROGRESS_LIST;
    QTest::newRow("from a button") << IDD_MAIN << IDC_RECALC;
    QTest::newRow("from a read-only field") << IDD_COMBAT_LEVEL << IDC_CLOSE_COMBAT;
}

void TestDialogManager::escapeSendsCancel()
{
    QFETCH(int, templateId);
    QFETCH(int, focus);
    ProbeDlg probe(static_cast<UINT>(templateId));
    gui::WhenDialogOpens([&](QDialog& dialog) {
        QVERIFY(gui::TabTo(dialog, focus));
        probe.commands.clear();
        gui::Press(dialog, Qt::Key_Escape);
    });
    // The result comes from OnCancelled, so it shows that Escape went through the message map and
    // ended the run.
    QCOMPARE(probe.DoModal(), IDCANCEL);
    // Looking at the list after the run also catches a second cancel sent while the dialog was
    // closing.
    QCOMPARE(probe.commands, (std::vector<Command>{{IDCANCEL, BN_CLICKED}}));
}

void TestDialogManager::f1SendsTheHelpCommand()
{
    ProbeDlg probe(IDD_COMBAT_LEVEL);
    gui::WhenDialogOpens([&](QDialog& dialog) { gui::Press(dialog, Qt::Key_F1); });
    probe.DoModal();
    QVERIFY(!probe.commands.empty());
    // Only the first command is compared, because ending the dialog afterwards may add a cancel to
    // the list.
    QCOMPARE(probe.commands.front(), (Command{static_cast<int>(ZENKEL_ID_HELP), BN_CLICKED}));
}

void TestDialogManager::tabWalksTabStopsInTemplateOrder_data()
{
    QTest::addColumn<int>("templateId");
    QTest::addColumn<QList<int>>("order");
    // Each list begins and ends with the same control, which makes the last Tab prove that the
    // walk wraps around.
    QTest::newRow("main window") << IDD_MAIN
                                 << QList<int>{IDC_SKILL_COMBO, IDC_XP_EDIT, IDC_PROGRESS_LIST, IDC_COMBAT_LEVEL,
                                               IDC_RECALC,      IDCANCEL,    IDC_SKILL_COMBO};
    QTest::newRow("rating window, read-only fields included")
        << IDD_COMBAT_LEVEL
        << QList<int>{IDC_ATTACK, IDC_STRENGTH, IDC_DEFENSE,      IDC_HITPOINT,      IDC_RANGER,
                      IDC_PRAYER, IDC_MAGIC,    IDC_CLOSE_COMBAT, IDC_RANGER_COMBAT, IDC_MAGIC_COMBAT,
                      IDOK,       IDCANCEL,     IDC_ATTACK};
    QTest::newRow("About box, one tab stop") << IDD_ABOUTBOX << QList<int>{IDOK, IDOK};
}

void TestDialogManager::tabWalksTabStopsInTemplateOrder()
{
    QFETCH(int, templateId);
    QFETCH(QList<int>, order);
    ProbeDlg probe(static_cast<UINT>(templateId));
    gui::WhenDialogOpens([&](QDialog& dialog) {
        // The list starts with the control that has the focus on opening, so the first entry
        // checks the initial focus without any key.
        QList<int> forward{gui::FocusedId(dialog)};
        for (qsizetype i = 1; i < order.size(); ++i) {
            gui::Press(dialog, Qt::Key_Tab);
            forward << gui::FocusedId(dialog);
        }
        QCOMPARE(forward, order);
        QList<int> backward{gui::FocusedId(dialog)};
        for (qsizetype i = 1; i < order.size(); ++i) {
            // Qt reports Shift+Tab as a key of its own, Key_Backtab, with the Shift modifier still
            // set.
            gui::Press(dialog, Qt::Key_Backtab, Qt::ShiftModifier);
            backward << gui::FocusedId(dialog);
        }
        // The walk back starts on the control where the walk forward ended. Turned round, it must
        // therefore equal the same expected list.
        std::reverse(backward.begin(), backward.end());
        QCOMPARE(backward, order);
    });
    probe.DoModal();
}

void TestDialogManager::arrowKeysMoveBetweenButtonsOfAGroup()
{
    ProbeDlg probe(IDD_MAIN);
    gui::WhenDialogOpens([&](QDialog& dialog) {
        QVERIFY(gui::TabTo(dialog, IDC_RECALC));
        // The group runs Combat Level, Recalc, Exit. Down goes from Recalc to Exit, Up returns to
        // Recalc, and Left goes on to Combat Level, so Up and Left both step backwards.
        gui::Press(dialog, Qt::Key_Down);
        QCOMPARE(gui::FocusedId(dialog), IDCANCEL);
        gui::Press(dialog, Qt::Key_Up);
        gui::Press(dialog, Qt::Key_Left);
        QCOMPARE(gui::FocusedId(dialog), IDC_COMBAT_LEVEL);
        QVERIFY2(probe.commands.empty(), "moving the focus presses nothing");
    });
    probe.DoModal();
}

void TestDialogManager::readOnlyFieldTakesNoTyping()
{
    ProbeDlg probe(IDD_COMBAT_LEVEL);
    gui::WhenDialogOpens([&](QDialog& dialog) {
        // Read-only binds the user and not the program: this text set by code must go in, while
        // the typing and the paste below must leave it alone.
        probe.SetDlgItemText(IDC_CLOSE_COMBAT, "Close Combat: 1");
        QVERIFY(gui::TabTo(dialog, IDC_CLOSE_COMBAT));
        gui::Type(dialog, "99");
        gui::Paste(dialog, "7");
        QCOMPARE(probe.GetDlgItemText(IDC_CLOSE_COMBAT), "Close Combat: 1");
    });
    probe.DoModal();
}

void TestDialogManager::plainDialogHasMoveAndCloseInItsSystemMenu()
{
    ProbeDlg probe(IDD_COMBAT_LEVEL);
    gui::WhenDialogOpens([&](QDialog& dialog) {
        // The comparison covers order, flags and texts, so an added Size, Minimize or Maximize
        // entry would fail as well.
        const std::vector<common::MenuEntry> expected = {{MF_STRING, SC_MOVE, "&Move"},
                                                         {MF_STRING, SC_CLOSE, "&Close"}};
        QCOMPARE(qtbackend::SystemMenuEntries(gui::Handle(dialog)), expected);
    });
    probe.DoModal();
}

void TestDialogManager::moveFromTheSystemMenuKeepsTheDialogOpen()
{
    ProbeDlg probe(IDD_COMBAT_LEVEL);
    gui::WhenDialogOpens([&](QDialog& dialog) {
        // M is the mnemonic of the Move entry. The steps are registered first because the key
        // press on the next line is what opens the menu.
        gui::WhenSystemMenuOpens([](QMenu& menu) { QTest::keyClick(&menu, Qt::Key_M); });
        gui::Press(dialog, Qt::Key_Space, Qt::AltModifier);
        QVERIFY(dialog.isVisible());
        // Choosing Move must not reach the window as a command, least of all as a cancel.
        QVERIFY(probe.commands.empty());
    });
    probe.DoModal();
}

void TestDialogManager::keysOpenTheSystemMenuFromAnyControl_data()
{
    QTest::addColumn<int>("control");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    const int alt = Qt::AltModifier;
    const int shift = Qt::ShiftModifier;
    const int none = Qt::NoModifier;
    QTest::newRow("Alt+Space in the skill list") << IDC_SKILL_COMBO << int(Qt::Key_Space) << alt;
    QTest::newRow("Shift+F10 in the skill list") << IDC_SKILL_COMBO << int(Qt::Key_F10) << shift;
    QTest::newRow("Shift+F10 in the XP field") << IDC_XP_EDIT << int(Qt::Key_F10) << shift;
    QTest::newRow("Shift+F10 in the grid") << IDC_PROGRESS_LIST << int(Qt::Key_F10) << shift;
    QTest::newRow("Shift+F10 on a button") << IDC_RECALC << int(Qt::Key_F10) << shift;
    QTest::newRow("the Menu key in the XP field") << IDC_XP_EDIT << int(Qt::Key_Menu) << none;
    QTest::newRow("the Menu key in the grid") << IDC_PROGRESS_LIST << int(Qt::Key_Menu) << none;
}

void TestDialogManager::keysOpenTheSystemMenuFromAnyControl()
{
    QFETCH(int, control);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    ProbeDlg probe(IDD_MAIN);
    gui::WhenDialogOpens([&](QDialog& dialog) {
        QVERIFY(gui::TabTo(dialog, control));
        // The entries are copied out as text, so the comparisons can wait until the menu has
        // closed and need not touch its actions again.
        QStringList entries;
        QString highlighted;
        gui::WhenSystemMenuOpens([&](QMenu& menu) {
            for (const QAction* action : menu.actions())
                entries << action->text();
            // Opened by keyboard, the menu starts on its first item.
            QTRY_VERIFY(menu.activeAction());
            highlighted = menu.activeAction()->text();
            // Escape is meant for the menu alone. If it reached the dialog too, a cancel would be
            // recorded and the check for an empty command list would fail.
            QTest::keyClick(&menu, Qt::Key_Escape);
        });
        gui::Press(dialog, static_cast<Qt::Key>(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(entries, QStringList({"&Move", "&Close"}));
        QCOMPARE(highlighted, "&Move");
        QVERIFY(probe.commands.empty());
        // Closing the menu must give the focus back to the control from which it was opened.
        QCOMPARE(gui::FocusedId(dialog), control);
    });
    probe.DoModal();
}

void TestDialogManager::focusReturnsWhenAModalDialogCloses_data()
{
    QTest::addColumn<int>("control");
    QTest::newRow("from the XP field") << IDC_XP_EDIT;
    QTest::newRow("from the grid") << IDC_PROGRESS_LIST;
    QTest::newRow("from a button") << IDC_COMBAT_LEVEL;
}

void TestDialogManager::focusReturnsWhenAModalDialogCloses()
{
    QFETCH(int, control);
    ProbeDlg outer(IDD_MAIN);
    gui::WhenDialogOpens([&](QDialog& main) {
        QVERIFY(gui::TabTo(main, control));
        // The second dialog runs inside the steps of the first, so two modal runs are nested and
        // the outer one goes on after the inner DoModal returns.
        ProbeDlg inner(IDD_ABOUTBOX);
        gui::WhenDialogOpens([&](QDialog& about) {
            // The About box has to be active before the activation is taken away. Otherwise a late
            // activation could undo the next step.
            QTRY_COMPARE(QApplication::activeWindow(), &about);
            // Where the window system hands the focus to no window at all.
            QApplication::setActiveWindow(nullptr);
            gui::Press(about, Qt::Key_Escape);
        });
        inner.DoModal();
        QTRY_COMPARE(QApplication::activeWindow(), &main);
        QCOMPARE(gui::FocusedId(main), control);
        // FocusedId answers for the dialog, while this asks the application which widget receives
        // the keys. Both must name the control that was left.
        QCOMPARE(QApplication::focusWidget(), gui::Control(main, control));
    });
    outer.DoModal();
}

void TestDialogManager::endDialogDuringInitialisationSkipsTheRun()
{
    ProbeDlg probe(IDD_ABOUTBOX);
    // 7 is neither IDOK nor IDCANCEL, so DoModal can only have got it from the EndDialog call in
    // OnInitDialog.
    probe.endDuringInit = 7;
    QCOMPARE(probe.DoModal(), 7);
    QCOMPARE(probe.paints, 0);
    // A run that never started must not leave its dialog behind as the active one.
    QCOMPARE(qtbackend::ActiveDialog(), nullptr);
}

void TestDialogManager::boundControlsFollowTheDialogIntoItsNextRun()
{
    // A handle is the address of the backend's record of a control, and a
    // new record may take a freed one's address: an ended dialog must keep
    // no handle, so that its next run binds the control that run made.
    BindingDlg dlg;
    // Two runs of one object with different texts: a binding left from the first run could not put
    // "34" into the second run's field.
    for (const char* text : {"12", "34"}) {
        gui::WhenDialogOpens([&](QDialog& dialog) {
            // The text is written through the bound member and read back through the Qt widget of
            // the open dialog, which shows that both mean the same control.
            backend::SetWindowText(dlg.attack.m_hWnd, text);
            QCOMPARE(static_cast<QLineEdit*>(gui::Control(dialog, IDC_ATTACK))->text(), QString(text));
            gui::Press(dialog, Qt::Key_Escape);
        });
        dlg.DoModal();
        QCOMPARE(dlg.attack.m_hWnd, HWND(nullptr));
        QCOMPARE(dlg.m_hWnd, HWND(nullptr));
    }
}

void TestDialogManager::windowFrames_data()
{
    QTest::addColumn<int>("templateId");
    QTest::addColumn<bool>("closeButton");
    QTest::addColumn<bool>("ownTaskbarButton");
    QTest::newRow("main window: caption only") << IDD_MAIN << false << true;
    QTest::newRow("rating window: caption only") << IDD_COMBAT_LEVEL << false << false;
    QTest::newRow("About box: system menu, so a close button") << IDD_ABOUTBOX << true << false;
}

void TestDialogManager::windowFrames()
{
    QFETCH(int, templateId);
    QFETCH(bool, closeButton);
    QFETCH(bool, ownTaskbarButton);
    ProbeDlg probe(static_cast<UINT>(templateId));
    gui::WhenDialogOpens([&](QDialog& dialog) {
        // CustomizeWindowHint makes Qt take the title bar's parts from the flags instead of its
        // defaults. Without it a missing close button flag would not be enough to leave the button
        // out.
        const Qt::WindowFlags flags = dialog.windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowTitleHint));
        QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
        QCOMPARE(flags.testFlag(Qt::WindowCloseButtonHint), closeButton);
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        // A window of type Qt::Window gets its own taskbar button; one of type Qt::Dialog belongs
        // to its parent and does not.
        QCOMPARE(dialog.windowType() == Qt::Window, ownTaskbarButton);
        // A modal frame cannot be resized.
        QCOMPARE(dialog.minimumSize(), dialog.size());
        QCOMPARE(dialog.maximumSize(), dialog.size());
    });
    probe.DoModal();
}

void TestDialogManager::controlsAreLaidOutInDialogUnits_data()
{
    QTest::addColumn<int>("templateId");
    QTest::addColumn<int>("id");
    QTest::addColumn<QRect>("units");
    // The rectangles are x, y, width and height in dialog units, as the template states them, and
    // not in pixels.
    QTest::newRow("main: XP field") << IDD_MAIN << IDC_XP_EDIT << QRect(66, 30, 84, 12);
    QTest::newRow("main: level label") << IDD_MAIN << IDC_LEVEL_LABEL << QRect(156, 30, 54, 12);
    QTest::newRow("main: grid") << IDD_MAIN << IDC_PROGRESS_LIST << QRect(5, 54, 367, 132);
    QTest::newRow("main: Recalc") << IDD_MAIN << IDC_RECALC << QRect(323, 6, 50, 16);
    QTest::newRow("main: Combat Level") << IDD_MAIN << IDC_COMBAT_LEVEL << QRect(228, 36, 81, 12);
    QTest::newRow("rating: Attack field") << IDD_COMBAT_LEVEL << IDC_ATTACK << QRect(42, 6, 84, 12);
    QTest::newRow("rating: magic result") << IDD_COMBAT_LEVEL << IDC_MAGIC_COMBAT << QRect(138, 48, 138, 12);
    QTest::newRow("rating: Exit") << IDD_COMBAT_LEVEL << IDCANCEL << QRect(228, 78, 50, 14);
    QTest::newRow("About: OK") << IDD_ABOUTBOX << IDOK << QRect(178, 7, 50, 16);
    // The dialog's own client area; id 0 stands for the dialog.
    QTest::newRow("main window") << IDD_MAIN << 0 << QRect(0, 0, 379, 191);
    QTest::newRow("rating window") << IDD_COMBAT_LEVEL << 0 << QRect(0, 0, 286, 101);
    QTest::newRow("About box") << IDD_ABOUTBOX << 0 << QRect(0, 0, 235, 55);
}

void TestDialogManager::controlsAreLaidOutInDialogUnits()
{
    QFETCH(int, templateId);
    QFETCH(int, id);
    QFETCH(QRect, units);
    ProbeDlg probe(static_cast<UINT>(templateId));
    gui::WhenDialogOpens([&](QDialog& dialog) {
        // The dialog font is the desktop's sans-serif font at the template's 8 points.
        QCOMPARE(dialog.font().family(), QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
        QCOMPARE(dialog.font().pointSize(), 8);
        const QFontMetrics metrics(dialog.font());
        const QString letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
        // The average letter width is the advance of the 52 letters divided by 52 and rounded: 338
        // pixels are 6.5 a letter and give 7.
        const int baseWidth = Scale(metrics.horizontalAdvance(letters), 1, 52);
        const int baseHeight = metrics.height();
        // A horizontal unit is a quarter of the average width, a vertical one an eighth of the
        // font height. With 7 and 13 pixels the XP field (66, 30, 84, 12) becomes (116, 49, 147,
        // 20). Each number is rounded by itself.
        const QRect expected(Scale(units.x(), baseWidth, 4), Scale(units.y(), baseHeight, 8),
                             Scale(units.width(), baseWidth, 4), Scale(units.height(), baseHeight, 8));
        const QRect actual = id == 0 ? dialog.rect() : gui::Control(dialog, id)->geometry();
        QCOMPARE(actual, expected);
        if (id == 0) {
            // The backend's own answer for the client area must agree with the Qt widget, since
            // window code places its drawing by it.
            const RECT client = backend::GetClientRect(gui::Handle(dialog));
            QCOMPARE(QRect(0, 0, static_cast<int>(client.right), static_cast<int>(client.bottom)), expected);
        }
    });
    probe.DoModal();
}

void TestDialogManager::accessibleNamesComeFromTheStaticBefore_data()
{
    QTest::addColumn<int>("templateId");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("name");
    // The static's text starts with a space, which must not become part of the accessible name.
    QTest::newRow("XP field after \" Current XP\"") << IDD_MAIN << IDC_XP_EDIT << "Current XP";
    QTest::newRow("Attack field") << IDD_COMBAT_LEVEL << IDC_ATTACK << "Attack";
    QTest::newRow("Magic field") << IDD_COMBAT_LEVEL << IDC_MAGIC << "Magic";
    QTest::newRow("a field after another field is named by its template")
        << IDD_COMBAT_LEVEL << IDC_CLOSE_COMBAT << "Close combat rating";
    QTest::newRow("a combobox is named by its template, not by its selection")
        << IDD_MAIN << IDC_SKILL_COMBO << "Skill";
    QTest::newRow("a button is named by its text") << IDD_COMBAT_LEVEL << IDOK << "Recalc";
}

void TestDialogManager::accessibleNamesComeFromTheStaticBefore()
{
    QFETCH(int, templateId);
    QFETCH(int, id);
    QFETCH(QString, name);
    ProbeDlg probe(static_cast<UINT>(templateId));
    gui::WhenDialogOpens([&](QDialog& dialog) {
        // Qt owns the returned interface, so it is not deleted here. It is null for an object
        // without accessibility support, which the next line rules out.
        QAccessibleInterface* control = QAccessible::queryAccessibleInterface(gui::Control(dialog, id));
        QVERIFY(control);
        QCOMPARE(control->text(QAccessible::Name), name);
    });
    probe.DoModal();
}

void TestDialogManager::paintGoesThroughTheMessageMap()
{
    ProbeDlg probe(IDD_ABOUTBOX);
    // Set before the run, because the first painting may come as soon as the dialog is shown.
    probe.iconToPaint = backend::LoadIcon(IDR_MAINFRAME);
    QVERIFY(probe.iconToPaint);
    gui::WhenDialogOpens([&](QDialog& dialog) {
        // grab() renders the dialog into a pixmap and so makes it paint, without depending on what
        // the screen shows.
        const QImage shot = dialog.grab().toImage();
        QVERIFY(probe.paints > 0);
        const std::vector<QImage> icon = qtbackend::IconImages(probe.iconToPaint);
        const auto large =
            std::find_if(icon.begin(), icon.end(), [](const QImage& image) { return image.width() == 32; });
        QVERIFY(large != icon.end());
        // Must be the same corner that OnPaint computes; both take it from IconCorner.
        const QPoint origin(dialog.width() - IconCorner, dialog.height() - IconCorner);
        int compared = 0;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                const QRgb pixel = large->pixel(x, y);
                // Only fully opaque pixels can be compared. Where the icon is transparent the
                // picture shows the dialog's background, mixed in or alone.
                if (qAlpha(pixel) == 255) {
                    // The mask drops the alpha byte and leaves red, green and blue.
                    QCOMPARE(shot.pixel(origin + QPoint(x, y)) & 0xFFFFFFu, pixel & 0xFFFFFFu);
                    ++compared;
                }
            }
        }
        // An icon without a single opaque pixel would pass the loop with nothing compared.
        QVERIFY(compared > 0);
    });
    probe.DoModal();
}

// The image of a picture static, or a null image.
QImage PictureOf(QDialog& dialog, std::size_t index)
{
    // Text statics are labels too but have no pixmap. They are passed over, so the index counts
    // pictures only.
    const QList<QLabel*> pictures = dialog.findChildren<QLabel*>();
    std::vector<QImage> found;
    for (const QLabel* label : pictures) {
        if (!label->pixmap().isNull())
            found.push_back(label->pixmap().toImage());
    }
    return index < found.size() ? found[index] : QImage();
}

void TestDialogManager::embeddedPicturesShowWhereTheWindowsAskForThem()
{
    const std::vector<QImage> icon = qtbackend::IconImages(backend::LoadIcon(IDR_MAINFRAME));
    // The 32- and 16-pixel images, then those for screens of more pixels.
    std::vector<QSize> sizes;
    for (const QImage& image : icon)
        sizes.push_back(image.size());
    // The order counts as well as the sizes: the comparison with the About box below takes icon[0]
    // as the 32-pixel image.
    QCOMPARE(sizes, std::vector<QSize>({{32, 32}, {16, 16}, {48, 48}, {64, 64}, {256, 256}}));
    const auto bitmapBytes = FindResourceData(ResourceKind::Bitmap, IDB_LOGO);
    QImage logo;
    // The logo is decoded here straight from the embedded bytes, which gives a reference that does
    // not pass through the dialog.
    QVERIFY(logo.loadFromData(bitmapBytes.data(), static_cast<int>(bitmapBytes.size()), "BMP"));
    QCOMPARE(logo.size(), QSize(120, 42));

    // The main window shows the logo at its own size; the About box the
    // icon's 32-pixel image.
    ProbeDlg main(IDD_MAIN);
    gui::WhenDialogOpens([&](QDialog& dialog) {
        const QImage shown = PictureOf(dialog, 0);
        // Both images are brought to one format first, because images with equal pixels in
        // different formats need not compare equal.
        QCOMPARE(shown.convertToFormat(QImage::Format_RGB32), logo.convertToFormat(QImage::Format_RGB32));
    });
    main.DoModal();
    ProbeDlg about(IDD_ABOUTBOX);
    gui::WhenDialogOpens([&](QDialog& dialog) {
        const QImage shown = PictureOf(dialog, 0);
        // ARGB32 keeps the alpha channel, so lost transparency in the icon fails the test; the
        // logo above is compared without alpha.
        QCOMPARE(shown.convertToFormat(QImage::Format_ARGB32), icon[0].convertToFormat(QImage::Format_ARGB32));
    });
    about.DoModal();
}

// Columns inserted and deleted while rows are present keep every other
// cell in its column, and rewriting a cell with a longer or shorter text
// leaves its neighbours alone.
void TestDialogManager::listKeepsCellsThroughColumnAndTextChanges()
{
    ProbeDlg probe(IDD_MAIN);
    gui::WhenDialogOpens([&](QDialog&) {
        auto* list = static_cast<CListCtrl*>(probe.GetDlgItem(IDC_PROGRESS_LIST));
        QVERIFY(list);
        list->InsertColumn(0, "A", LVCFMT_LEFT, 30);
        list->InsertColumn(1, "C", LVCFMT_CENTER, 40);
        // An index past the last row appends.
        for (const char* first : {"a1", "a2"})
            list->InsertItem(99, first);
        list->SetItemText(0, 1, "c1");
        list->SetItemText(1, 1, "c2");
        // Column C moves from index 1 to 2 and must take "c1" and "c2" along. Index 1 then means
        // the new, empty column B.
        list->InsertColumn(1, "B", LVCFMT_LEFT, 50);
        list->SetItemText(0, 1, "b1");
        list->SetItemText(0, 0, "longer a1");
        list->SetItemText(1, 2, "c");
        // The new row goes in at the top, so the two older rows move down to 1 and 2. Its cells
        // other than the first stay empty.
        list->InsertItem(0, "a0");
        const gui::Grid expected{{{"A", LVCFMT_LEFT, 30}, {"B", LVCFMT_LEFT, 50}, {"C", LVCFMT_CENTER, 40}},
                                 {{"a0", "", ""}, {"longer a1", "b1", "c1"}, {"a2", "", "c"}}};
        QCOMPARE(gui::ReadGrid(probe, IDC_PROGRESS_LIST), expected);

        // The first column takes "a0", "longer a1" and "a2" with it; B and C move to 0 and 1 with
        // their cells.
        list->DeleteColumn(0);
        const gui::Grid afterDelete{{{"B", LVCFMT_LEFT, 50}, {"C", LVCFMT_CENTER, 40}},
                                    {{"", ""}, {"b1", "c1"}, {"", "c"}}};
        QCOMPARE(gui::ReadGrid(probe, IDC_PROGRESS_LIST), afterDelete);
        // Two columns and three rows are left, so column 2 and row 3 are the first indexes out of
        // range, where a check off by one would show.
        QVERIFY(!list->SetItemText(0, 2, "beyond the last column"));
        QVERIFY(!list->SetItemText(3, 0, "beyond the last row"));
    });
    probe.DoModal();
}

// A report list draws its first column left-aligned whatever its format;
// the others, heading and cells alike, as their formats say.
void TestDialogManager::listAlignsColumnsAsTheirFormatsExceptTheFirst()
{
    ProbeDlg probe(IDD_MAIN);
    gui::WhenDialogOpens([&](QDialog& dialog) {
        auto* list = static_cast<CListCtrl*>(probe.GetDlgItem(IDC_PROGRESS_LIST));
        auto* view = qobject_cast<QTableView*>(gui::Control(dialog, IDC_PROGRESS_LIST));
        QVERIFY(list && view);
        // The right-aligned format stands at index 0 and again at index 2 with different
        // expectations, which separates the rule for the first column from the handling of the
        // format.
        const struct {
            int format;
            Qt::Alignment expected;
        } columns[] = {
            {LVCFMT_RIGHT, Qt::AlignLeft},
            {LVCFMT_LEFT, Qt::AlignLeft},
            {LVCFMT_RIGHT, Qt::AlignRight},
            {LVCFMT_CENTER, Qt::AlignHCenter},
        };
        for (int i = 0; i < std::ssize(columns); ++i)
            list->InsertColumn(i, "Heading", columns[i].format, 40);
        list->InsertItem(0, "cell");
        const QAbstractItemModel* model = view->model();
        for (int i = 0; i < std::ssize(columns); ++i) {
            // Keeps the horizontal part of the alignment, so a vertical flag such as AlignVCenter
            // does not affect the comparison.
            const auto horizontal = [](const QVariant& value) {
                return value.value<Qt::Alignment>() & Qt::AlignHorizontal_Mask;
            };
            // Heading and cell are asked separately, because the model answers them through
            // different functions and one could be right without the other.
            QCOMPARE(horizontal(model->headerData(i, Qt::Horizontal, Qt::TextAlignmentRole)), columns[i].expected);
            QCOMPARE(horizontal(model->data(model->index(0, i), Qt::TextAlignmentRole)), columns[i].expected);
        }
    });
    probe.DoModal();
}

// Supplies main() with a QApplication. The moc file is included below because the Q_OBJECT class
// is defined in this source file and not in a header.
QTEST_MAIN(TestDialogManager)
#include "tst_dialog_manager.moc"
