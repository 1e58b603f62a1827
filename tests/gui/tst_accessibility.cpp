// What a screen reader reads of the three windows, through Qt's
// accessibility interfaces: every control's role, name and states, the grid
// as a table (also without rows), a window under a modal one, and the window
// menu as one of the application's windows.
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QtTest>

#include "combat/combat_level_dlg.h"
#include "gui_support.h"
#include "platform/backend.h"
#include "platform/common/dialog_rules.h"
#include "platform/controls.h"
#include "qt_inspect.h"
#include "res/resource.h"
#include "ui/about_dlg.h"
#include "ui/skill_calc_dlg.h"

namespace {

struct Seen {
    QAccessible::Role role;
    QString name;
    bool operator==(const Seen&) const = default;
};

using SeenList = std::vector<Seen>;

QString Describe(const SeenList& controls)
{
    QStringList lines;
    for (const Seen& control : controls)
        lines << QStringLiteral("%1 \"%2\"").arg(qAccessibleRoleString(control.role), control.name);
    return lines.join("\n      ");
}

// The dialog's children as a reader lists them.
SeenList Children(QDialog& dialog)
{
    // A dialog without an interface gives an empty list, which then fails the comparison with the
    // expected controls. The result keeps the child order, so the expected lists check that as
    // well.
    SeenList seen;
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&dialog);
    for (int i = 0; window && i < window->childCount(); ++i) {
        QAccessibleInterface* child = window->child(i);
        seen.push_back({child->role(), child->text(QAccessible::Name)});
    }
    return seen;
}

QAccessibleInterface* Accessible(QDialog& dialog, int id)
{
    return QAccessible::queryAccessibleInterface(gui::Control(dialog, id));
}

// Every message Qt logs while it is alive.
class LogCapture {
public:
    // Qt takes a plain function as handler, so the messages go to a static list, shared by the
    // instances and emptied by each new one. While this is installed, messages are kept and not
    // passed on to the previous handler.
    LogCapture() { s_messages.clear(), m_previous = qInstallMessageHandler(Capture); }
    // Puts the previous handler back, QTest's own included, so that later messages are reported as
    // usual.
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    const QStringList& Messages() const { return s_messages; }

private:
    static void Capture(QtMsgType, const QMessageLogContext&, const QString& message) { s_messages << message; }
    static inline QStringList s_messages;
    QtMessageHandler m_previous = nullptr;
};

// The window as it opens: the level label's name is its text, so " Level: 1" holds until a
// recalculation changes it. The XP label keeps its leading space, while the field beside it is
// named without one.
const SeenList MainControls = {
    {QAccessible::ComboBox, "Skill"},
    {QAccessible::StaticText, " Current XP"},
    {QAccessible::EditableText, "Current XP"},
    {QAccessible::StaticText, " Level: 1"},
    {QAccessible::Table, "Progress table"},
    {QAccessible::Graphic, "Zenkel Calculator logo"},
    {QAccessible::Button, "Combat Level"},
    {QAccessible::Button, "Recalc"},
    {QAccessible::Button, "Exit"},
};

// In child order, each level's label just before its field. The three result fields have names of
// their own, because their text is the result, such as "Close Combat:    0.0". Seven pairs, three
// results, two buttons and the closing text make 20.
const SeenList RatingControls = {
    {QAccessible::StaticText, "Attack"},
    {QAccessible::EditableText, "Attack"},
    {QAccessible::StaticText, "Strength"},
    {QAccessible::EditableText, "Strength"},
    {QAccessible::StaticText, "Defense"},
    {QAccessible::EditableText, "Defense"},
    {QAccessible::StaticText, "Hitpoint"},
    {QAccessible::EditableText, "Hitpoint"},
    {QAccessible::StaticText, "Ranger"},
    {QAccessible::EditableText, "Ranger"},
    {QAccessible::StaticText, "Prayer"},
    {QAccessible::EditableText, "Prayer"},
    {QAccessible::StaticText, "Magic"},
    {QAccessible::EditableText, "Magic"},
    {QAccessible::EditableText, "Close combat rating"},
    {QAccessible::EditableText, "Ranger combat rating"},
    {QAccessible::EditableText, "Magic combat rating"},
    {QAccessible::Button, "Recalc"},
    {QAccessible::Button, "Exit"},
    {QAccessible::StaticText, "The highest combat is your Combat Level"},
};

const SeenList AboutControls = {
    {QAccessible::Graphic, "Zenkel Calculator icon"},
    {QAccessible::StaticText, "zenkel Version 1.0"},
    {QAccessible::StaticText, "Free to use and share. No warranty."},
    {QAccessible::Button, "OK"},
};

}  // namespace

class TestAccessibility : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { backend::Initialise("tst_accessibility"); }
    // QTest calls this after each test and each data row, which is what gets a body that never ran
    // reported.
    void cleanup() { gui::EndOfTest(); }

    void everyControlHasItsRoleAndName_data();
    void everyControlHasItsRoleAndName();
    void skillListTellsItsCurrentItem();
    void namesChangeNothingShown();
    void resultFieldsAreReadOnlyAndNotEditable();
    void gridIsATableWithoutRowHeaders();
    void emptyGridKeepsItsHeadingsAndLogsNothing_data();
    void emptyGridKeepsItsHeadingsAndLogsNothing();
    void windowUnderAModalOneIsDisabled();
    void windowMenuIsAWindowOfTheApplication();
    void theLevelIsToldWithTheXpField();
    void aRefusedCharacterIsTippedAndTold();
    void aFieldReadsAsOneWholeLine();
};

void TestAccessibility::everyControlHasItsRoleAndName_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<SeenList>("expected");
    QTest::newRow("main window") << "main" << MainControls;
    QTest::newRow("rating window") << "rating" << RatingControls;
    QTest::newRow("About box") << "about" << AboutControls;
}

void TestAccessibility::everyControlHasItsRoleAndName()
{
    QFETCH(QString, window);
    QFETCH(SeenList, expected);
    std::unique_ptr<CDialog> dialog;
    if (window == "main")
        dialog = std::make_unique<CSkillCalcDlg>();
    else if (window == "rating")
        dialog = std::make_unique<CCombatLevelDlg>();
    else
        dialog = std::make_unique<CAboutDlg>();
    // Registered before DoModal, which blocks until the dialog ends: the body runs from a timer
    // inside that run, and the locals it captures by reference outlive it. Nothing in the body
    // closes the dialog; WhenDialogOpens ends it afterwards.
    gui::WhenDialogOpens([&](QDialog& shown) {
        const SeenList seen = Children(shown);
        QVERIFY2(seen == expected,
                 qPrintable("\n    seen: " + Describe(seen) + "\n    expected: " + Describe(expected)));
        QCOMPARE(QAccessible::queryAccessibleInterface(&shown)->role(), QAccessible::Dialog);
        if (window == "main") {
            // The choices are the combobox's own items, so that a reader
            // following the current one stays in the closed box.
            QAccessibleInterface* combo = Accessible(shown, IDC_SKILL_COMBO);
            QCOMPARE(combo->childCount(), 11);
            QCOMPARE(combo->child(0)->role(), QAccessible::ListItem);
            QCOMPARE(combo->child(1)->text(QAccessible::Name), "Cooking");
            // From child to index and from child to parent: a reader that starts at an item must
            // find its way back to the box.
            QCOMPARE(combo->indexOfChild(combo->child(1)), 1);
            QCOMPARE(combo->child(1)->parent(), combo);
            QCOMPARE(combo->text(QAccessible::Value), "Combat (Attack, Strength, Defense, Ranger)");
            // Readers take what a combobox shows from its text.
            QAccessibleTextInterface* text = combo->textInterface();
            QVERIFY(text);
            QCOMPARE(text->text(0, text->characterCount()), "Combat (Attack, Strength, Defense, Ranger)");
        }
    });
    dialog->DoModal();
}

// The items of the skill list marked as selected.
QStringList SelectedItems(QAccessibleInterface* combo)
{
    // A list and not a single name, so that two items marked at once show up in the comparison.
    QStringList selected;
    for (int i = 0; i < combo->childCount(); ++i) {
        if (combo->child(i)->state().selected)
            selected << combo->child(i)->text(QAccessible::Name);
    }
    return selected;
}

// Gives a marker text where there is no text interface, so that its absence shows as a readable
// mismatch and not as a crash.
QString ComboText(QAccessibleInterface* combo)
{
    QAccessibleTextInterface* text = combo->textInterface();
    return text ? text->text(0, text->characterCount()) : QStringLiteral("(no text interface)");
}

void TestAccessibility::skillListTellsItsCurrentItem()
{
    CSkillCalcDlg window;
    gui::WhenDialogOpens([&](QDialog& dialog) {
        QAccessibleInterface* combo = Accessible(dialog, IDC_SKILL_COMBO);
        auto* box = static_cast<QComboBox*>(gui::Control(dialog, IDC_SKILL_COMBO));
        QVERIFY(gui::TabTo(dialog, IDC_SKILL_COMBO));
        QCOMPARE(SelectedItems(combo), QStringList({"Combat (Attack, Strength, Defense, Ranger)"}));

        // A pick from the drop-down list, then keys on the closed box: only
        // the current item reads as selected, never the one picked before.
        gui::Press(dialog, Qt::Key_Down, Qt::AltModifier);
        // The list opens and closes through the event loop, so these two checks poll instead of
        // looking once.
        QTRY_VERIFY(box->view()->isVisible());
        // The keys go to the view itself, where the highlight moves from Combat to Cooking and
        // Return picks it; from End on, the closed box takes the keys again.
        QTest::keyClick(box->view(), Qt::Key_Down);
        QTest::keyClick(box->view(), Qt::Key_Return);
        QTRY_VERIFY(!box->view()->isVisible());
        QCOMPARE(ComboText(combo), "Cooking");
        QCOMPARE(SelectedItems(combo), QStringList({"Cooking"}));
        gui::Press(dialog, Qt::Key_End);
        QCOMPARE(ComboText(combo), "Woodcutting");
        QCOMPARE(SelectedItems(combo), QStringList({"Woodcutting"}));
        gui::Press(dialog, Qt::Key_Up);
        QCOMPARE(ComboText(combo), "Smithing");
        QCOMPARE(SelectedItems(combo), QStringList({"Smithing"}));
        // A change made by the program is the same current item.
        static_cast<CComboBox*>(window.GetDlgItem(IDC_SKILL_COMBO))->SetCurSel(0);
        QCOMPARE(SelectedItems(combo), QStringList({"Combat (Attack, Strength, Defense, Ranger)"}));
    });
    window.DoModal();
}

void TestAccessibility::namesChangeNothingShown()
{
    CCombatLevelDlg window;
    gui::WhenDialogOpens([&](QDialog& dialog) {
        // The same text is read three ways: by the window layer, as the accessible value and from
        // the Qt widget. The accessible name is different, "Close combat rating", and must not
        // replace the text in any of them.
        QCOMPARE(window.GetDlgItemText(IDC_CLOSE_COMBAT), "Close Combat:    0.0");
        QCOMPARE(Accessible(dialog, IDC_CLOSE_COMBAT)->text(QAccessible::Value), "Close Combat:    0.0");
        QCOMPARE(static_cast<QLineEdit*>(gui::Control(dialog, IDC_CLOSE_COMBAT))->text(), "Close Combat:    0.0");
    });
    window.DoModal();
}

void TestAccessibility::resultFieldsAreReadOnlyAndNotEditable()
{
    CCombatLevelDlg window;
    gui::WhenDialogOpens([&](QDialog& dialog) {
        for (int id : {IDC_CLOSE_COMBAT, IDC_RANGER_COMBAT, IDC_MAGIC_COMBAT}) {
            const QAccessible::State state = Accessible(dialog, id)->state();
            // The id is the failure message, as the loop would otherwise not tell which of the
            // three fields failed.
            QVERIFY2(state.readOnly && !state.editable, qPrintable(QString::number(id)));
            // Read-only must not mean unreadable: the text interface still has to give the full
            // result text.
            QAccessibleTextInterface* text = Accessible(dialog, id)->textInterface();
            QVERIFY(text);
            QCOMPARE(text->text(0, text->characterCount()), QString::fromStdString(window.GetDlgItemText(id)));
        }
        // The counterpart: an input field of the same window must show the opposite pair of
        // states. Without this, a window whose fields were all read-only would pass too.
        const QAccessible::State attack = Accessible(dialog, IDC_ATTACK)->state();
        QVERIFY(attack.editable && !attack.readOnly);
    });
    window.DoModal();
}

void TestAccessibility::gridIsATableWithoutRowHeaders()
{
    CSkillCalcDlg window;
    gui::WhenDialogOpens([&](QDialog& dialog) {
        QAccessibleInterface* grid = Accessible(dialog, IDC_PROGRESS_LIST);
        QAccessibleTableInterface* table = grid->tableInterface();
        QVERIFY(table);
        // 98 rows of 70 cells are 6860, and the 70 headings bring the children to 6930, which is
        // 70 * 99.
        QCOMPARE(table->rowCount(), 98);
        QCOMPARE(table->columnCount(), 70);
        // Headings, then the cells: no row headers anywhere.
        QCOMPARE(grid->childCount(), 70 * 99);
        for (int i = 0; i < grid->childCount(); ++i) {
            const QAccessible::Role role = grid->child(i)->role();
            QCOMPARE(role, i < 70 ? QAccessible::ColumnHeader : QAccessible::Cell);
        }
        QAccessibleInterface* cell = table->cellAt(0, 1);
        QCOMPARE(cell->text(QAccessible::Name), "83");
        // The headings take indexes 0 to 69, then the cells follow row by row: row 0, column 1 is
        // 70 + 0 * 70 + 1 = 71.
        QCOMPARE(grid->indexOfChild(cell), 71);
        // The view's child widgets report the grid as their parent, yet are
        // none of its cells.
        for (QWidget* part : gui::Control(dialog, IDC_PROGRESS_LIST)->findChildren<QWidget*>()) {
            QAccessibleInterface* partInterface = QAccessible::queryAccessibleInterface(part);
            if (partInterface && partInterface->parent() == grid)
                QCOMPARE(grid->indexOfChild(partInterface), -1);
        }
        const QList<QAccessibleInterface*> headers = cell->tableCellInterface()->columnHeaderCells();
        QCOMPARE(headers.size(), 1);
        QCOMPARE(headers.front()->text(QAccessible::Name), "XP");
        QCOMPARE(table->columnDescription(1), "XP");
    });
    window.DoModal();
}

void TestAccessibility::emptyGridKeepsItsHeadingsAndLogsNothing_data()
{
    // One value from each end of the range: a high one past the last level, and the lowest value
    // of a 32-bit int. Both must leave the grid without rows.
    QTest::addColumn<QString>("xp");
    QTest::newRow("past the last level") << "13034431";
    QTest::newRow("the most negative XP") << "-2147483648";
}

void TestAccessibility::emptyGridKeepsItsHeadingsAndLogsNothing()
{
    QFETCH(QString, xp);
    CSkillCalcDlg window;
    gui::WhenDialogOpens([&](QDialog& dialog) {
        // Fetched once and used again after the recalculation, so the interface has to stay valid
        // when the rows go. The headings are noted first, as the reference for the checks below.
        QAccessibleTableInterface* table = Accessible(dialog, IDC_PROGRESS_LIST)->tableInterface();
        QStringList headings;
        for (int column = 0; column < table->columnCount(); ++column)
            headings << table->columnDescription(column);

        // Starts here so that it catches what emptying the grid logs as well as what the questions
        // below do. It lives until the body ends, so the check of its messages comes last.
        const LogCapture log;
        window.SetDlgItemText(IDC_XP_EDIT, xp.toStdString());
        gui::Click(*gui::Control(dialog, IDC_RECALC));
        QCOMPARE(table->rowCount(), 0);
        QCOMPARE(table->columnCount(), 70);
        for (int column = 0; column < table->columnCount(); ++column) {
            QCOMPARE(table->columnDescription(column), headings[column]);
            // Readers ask the first row's cell for its column header.
            QAccessibleInterface* first = table->cellAt(0, column);
            // With no rows, row 0 still has to give a cell with a table cell interface, or a
            // reader could not get from it to the column's heading.
            QVERIFY(first && first->tableCellInterface());
            const QList<QAccessibleInterface*> header = first->tableCellInterface()->columnHeaderCells();
            QCOMPARE(header.size(), 1);
            QCOMPARE(header.front()->text(QAccessible::Name), headings[column]);
        }
        // 70 headings and 0 * 70 cells: the cells given for row 0 above are not counted as
        // children.
        QCOMPARE(Accessible(dialog, IDC_PROGRESS_LIST)->childCount(), 70);
        QVERIFY2(log.Messages().isEmpty(), qPrintable(log.Messages().join("\n")));
    });
    window.DoModal();
}

void TestAccessibility::windowUnderAModalOneIsDisabled()
{
    CSkillCalcDlg window;
    gui::WhenDialogOpens([&](QDialog& main) {
        QAccessibleInterface* mainWindow = QAccessible::queryAccessibleInterface(&main);
        QVERIFY(!mainWindow->state().disabled);
        bool ratingSeen = false;
        // Registered inside the body for the main window. That window is up already, so this wait
        // is for the next dialog to open, and it must be set before the click that opens one.
        gui::WhenDialogOpens([&](QDialog& rating) {
            ratingSeen = true;
            QVERIFY(mainWindow->state().disabled);
            QVERIFY(!QAccessible::queryAccessibleInterface(&rating)->state().disabled);
            gui::Press(rating, Qt::Key_Escape);
        });
        // Returns after the rating window has closed, since its modal run happens within the
        // click. That is why ratingSeen and the enabled state can be checked right after, without
        // polling.
        gui::Click(*gui::Control(main, IDC_COMBAT_LEVEL));
        QVERIFY(ratingSeen);
        QVERIFY(!mainWindow->state().disabled);
    });
    window.DoModal();
}

void TestAccessibility::windowMenuIsAWindowOfTheApplication()
{
    CSkillCalcDlg window;
    gui::WhenDialogOpens([&](QDialog& main) {
        QAccessibleInterface* application = QAccessible::queryAccessibleInterface(qApp);
        // Counted before the menu opens, so the test needs no fixed number of windows; the menu is
        // then expected as the last child, at index `windows`.
        const int windows = application->childCount();
        bool menuSeen = false;
        gui::WhenSystemMenuOpens([&](QMenu& menu) {
            menuSeen = true;
            QCOMPARE(application->childCount(), windows + 1);
            QAccessibleInterface* shown = application->child(windows);
            QVERIFY(shown);
            QCOMPARE(shown->object(), &menu);
            QCOMPARE(shown->role(), QAccessible::PopupMenu);
            QCOMPARE(shown->text(QAccessible::Name), "Window menu");
            QCOMPARE(application->indexOfChild(shown), windows);
            QCOMPARE(shown->parent()->object(), qApp);
            // Readers get the names without mnemonic marks, "Move" for "&Move", and the separator
            // as an empty name.
            QStringList items;
            for (int i = 0; i < shown->childCount(); ++i)
                items << shown->child(i)->text(QAccessible::Name);
            QCOMPARE(items, QStringList({"Move", "Close", "", "About zenkel..."}));
        });
        // As with a dialog, the menu runs within the key press and is closed when this returns, so
        // both checks can follow directly.
        gui::Press(main, Qt::Key_F10, Qt::ShiftModifier);
        QVERIFY(menuSeen);
        QCOMPARE(application->childCount(), windows);
    });
    window.DoModal();
}

// The application's notices that are being told, by their words.
QStringList NoticesTold()
{
    QStringList told;
    QAccessibleInterface* app = QAccessible::queryAccessibleInterface(qApp);
    for (int i = 0; i < app->childCount(); ++i) {
        if (app->child(i)->role() == QAccessible::Notification)
            told << app->child(i)->text(QAccessible::Name);
    }
    return told;
}

void TestAccessibility::theLevelIsToldWithTheXpField()
{
    CSkillCalcDlg window;
    gui::WhenDialogOpens([&](QDialog& dialog) {
        QAccessibleInterface* xp = Accessible(dialog, IDC_XP_EDIT);
        QCOMPARE(xp->text(QAccessible::Description), "Level: 1");
        // A skill changed elsewhere is not told as a level.
        QVERIFY(gui::TabTo(dialog, IDC_SKILL_COMBO));
        gui::Press(dialog, Qt::Key_Down);
        QCOMPARE(NoticesTold(), QStringList());
        QVERIFY(gui::TabTo(dialog, IDC_XP_EDIT));
        // Arriving by Tab selects the old text, so the field then holds 174 and not 0174.
        gui::Type(dialog, "174");
        gui::Press(dialog, Qt::Key_Return);
        // 174 XP is level 3, the description, told as it comes.
        QCOMPARE(xp->text(QAccessible::Description), "Level: 3");
        QCOMPARE(NoticesTold(), QStringList({"Level: 3"}));
        // The notice is the application's, not one of the window's controls.
        QAccessibleInterface* main = QAccessible::queryAccessibleInterface(&dialog);
        for (int i = 0; i < main->childCount(); ++i)
            QVERIFY(main->child(i)->role() != QAccessible::Notification);
    });
    window.DoModal();
}

// The tip's window, while it is shown.
QWidget* ShownTip()
{
    // The tip is a window of its own and has no control id, so it is looked for among the visible
    // top-level windows.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->isVisible() && top->windowType() == Qt::ToolTip)
            return top;
    }
    return nullptr;
}

void TestAccessibility::aRefusedCharacterIsTippedAndTold()
{
    CSkillCalcDlg window;
    gui::WhenDialogOpens([&](QDialog& dialog) {
        QVERIFY(gui::TabTo(dialog, IDC_XP_EDIT));
        auto* field = static_cast<QLineEdit*>(gui::Control(dialog, IDC_XP_EDIT));
        gui::Type(dialog, "12");
        // Read before the refused key, as the tip is placed from the caret. The refused "a" adds
        // nothing, so the caret is still there when the tip shows.
        const int caretX = field->inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
        gui::Type(dialog, "a");
        QCOMPARE(field->text(), "12");
        QWidget* tip = ShownTip();
        QVERIFY(tip);
        // The rule gives the place in the field's own coordinates; mapToGlobal turns it into the
        // screen position that a top-level window reports.
        const common::TipPlace place = common::RefusalTipPlace(field->width(), field->height(), caretX);
        QCOMPARE(tip->pos(), field->mapToGlobal(QPoint(place.x, place.y)));
        QCOMPARE(NoticesTold(), QStringList({QString::fromUtf8(common::RefusalSpoken.data(),
                                                               static_cast<int>(common::RefusalSpoken.size()))}));
        // The field takes the next digit, and the tip goes.
        gui::Type(dialog, "4");
        QCOMPARE(field->text(), "124");
        QVERIFY(!ShownTip());
        // Refused again, then the focus leaves: it goes too.
        gui::Type(dialog, "b");
        QVERIFY(ShownTip());
        gui::Press(dialog, Qt::Key_Tab);
        QVERIFY(!ShownTip());
    });
    window.DoModal();
}

// Readers cut a field's line by its attribute runs and take the line at
// the caret's end; either way it is the whole text (not "150" for 1500).
void TestAccessibility::aFieldReadsAsOneWholeLine()
{
    CSkillCalcDlg window;
    gui::WhenDialogOpens([&](QDialog& dialog) {
        QVERIFY(gui::TabTo(dialog, IDC_XP_EDIT));
        gui::Type(dialog, "1500");
        QAccessibleTextInterface* text = Accessible(dialog, IDC_XP_EDIT)->textInterface();
        QVERIFY(text);
        // -1 is no valid offset, so outputs left untouched cannot pass the comparison.
        int start = -1;
        int end = -1;
        // Offset 2 lies inside the text; its run must reach from 0 to 4, the end being one past
        // the last of the four characters.
        text->attributes(2, &start, &end);
        QCOMPARE(std::pair(start, end), std::pair(0, 4));
        // Offset 4 is the caret's place after the last character, offset 3 is the last character
        // itself. Both must give the full line.
        QCOMPARE(text->textAtOffset(4, QAccessible::LineBoundary, &start, &end), "1500");
        QCOMPARE(text->textAtOffset(3, QAccessible::LineBoundary, &start, &end), "1500");
        // Each character has a box on the screen, left to right.
        const QRect first = text->characterRect(0);
        const QRect last = text->characterRect(3);
        QVERIFY(first.isValid() && last.isValid());
        QVERIFY(first.right() < last.left());
    });
    window.DoModal();
}

// Supplies main with a QApplication. The moc output is included after it because the Q_OBJECT
// class is defined in this source file and not in a header.
QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
