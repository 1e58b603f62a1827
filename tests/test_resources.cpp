// The compiled-in resources, checked for what would break a window: every
// id the window classes use is there with the kind of control they expect,
// ids are unique within their dialog, every control lies inside its dialog,
// Tab visits the controls in the order the windows are designed for, what
// a screen reader reads has a name, and every picture and string exists.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/common/dialog_rules.h"
#include "platform/dialog_template.h"
#include "res/program_resources.h"
#include "res/resource.h"

namespace {

// The program's tables, as the application object registers them.
class Resources : public testing::Test {
protected:
    // Runs once, before the first test of this fixture. The lookups below search registered
    // tables, so each test here has to use TEST_F with Resources.
    static void SetUpTestSuite() { RegisterResources(ProgramResources()); }
};

// Returns a pointer into the template's own item list, or null when the id is absent. If an id
// occurs several times the first item is returned, so this suits only ids that are unique in their
// dialog.
const DialogItem* FindItem(const DialogTemplate& tmpl, int id)
{
    for (const DialogItem& item : tmpl.items) {
        if (item.id == id)
            return &item;
    }
    return nullptr;
}

// One expectation: in this dialog, this id must belong to a control of this kind. The dialog is
// part of it because ids such as IDOK and IDCANCEL recur in several dialogs.
struct Used {
    int dialog;
    int id;
    ControlClass kind;
};

// The controls the window classes address, and as what (CWnd::GetDlgItem
// hands out the wrapper of the control's kind). The About box has only the
// base dialog's OK.
// clang-format off
constexpr Used UsedByTheWindows[] = {
    {IDD_MAIN,         IDC_SKILL_COMBO,   ControlClass::ComboBox},
    {IDD_MAIN,         IDC_XP_EDIT,       ControlClass::Edit},
    {IDD_MAIN,         IDC_LEVEL_LABEL,   ControlClass::Static},
    {IDD_MAIN,         IDC_PROGRESS_LIST, ControlClass::ListView},
    {IDD_MAIN,         IDC_RECALC,        ControlClass::Button},
    {IDD_MAIN,         IDC_COMBAT_LEVEL,  ControlClass::Button},
    {IDD_MAIN,         IDCANCEL,          ControlClass::Button},
    {IDD_COMBAT_LEVEL, IDC_ATTACK,        ControlClass::Edit},
    {IDD_COMBAT_LEVEL, IDC_STRENGTH,      ControlClass::Edit},
    {IDD_COMBAT_LEVEL, IDC_DEFENSE,       ControlClass::Edit},
    {IDD_COMBAT_LEVEL, IDC_HITPOINT,      ControlClass::Edit},
    {IDD_COMBAT_LEVEL, IDC_RANGER,        ControlClass::Edit},
    {IDD_COMBAT_LEVEL, IDC_PRAYER,        ControlClass::Edit},
    {IDD_COMBAT_LEVEL, IDC_MAGIC,         ControlClass::Edit},
    {IDD_COMBAT_LEVEL, IDC_CLOSE_COMBAT,  ControlClass::Edit},
    {IDD_COMBAT_LEVEL, IDC_RANGER_COMBAT, ControlClass::Edit},
    {IDD_COMBAT_LEVEL, IDC_MAGIC_COMBAT,  ControlClass::Edit},
    {IDD_COMBAT_LEVEL, IDOK,              ControlClass::Button},
    {IDD_COMBAT_LEVEL, IDCANCEL,          ControlClass::Button},
    {IDD_ABOUTBOX,     IDOK,              ControlClass::Button},
};
// clang-format on

constexpr int Dialogs[] = {IDD_MAIN, IDD_COMBAT_LEVEL, IDD_ABOUTBOX};

TEST_F(Resources, EveryIdTheWindowsUseIsThereAsTheKindTheyExpect)
{
    for (const Used& used : UsedByTheWindows) {
        // Adds dialog and control to any failure message in this pass; without it a failure in the
        // loop would not say which entry it concerns.
        SCOPED_TRACE(testing::Message() << "dialog " << used.dialog << ", control " << used.id);
        const DialogTemplate* tmpl = FindDialogTemplate(used.dialog);
        // ASSERT, because the pointer is dereferenced next. It ends the whole test, whereas a
        // wrong kind is only recorded and the remaining entries are still checked.
        ASSERT_NE(tmpl, nullptr);
        const DialogItem* item = FindItem(*tmpl, used.id);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->controlClass, used.kind);
    }
    // The counterpart: an id that no dialog has must give null, not some default template.
    EXPECT_EQ(FindDialogTemplate(12345), nullptr);
}

TEST_F(Resources, DialogAndControlIdsAreUnique)
{
    std::set<int> dialogs;
    for (const DialogTemplate& tmpl : DialogTemplates()) {
        SCOPED_TRACE(tmpl.id);
        // insert reports in second whether the value was new, so a repeated id is noticed the
        // moment it comes up.
        EXPECT_TRUE(dialogs.insert(tmpl.id).second) << "dialog id used twice";
        // Starts empty for each dialog, since control ids have to differ only within one dialog.
        std::set<int> controls;
        for (const DialogItem& item : tmpl.items) {
            // IDC_STATIC is the shared id for controls that no code looks up, so it may occur any
            // number of times.
            if (item.id == IDC_STATIC)
                continue;
            EXPECT_TRUE(controls.insert(item.id).second) << "control id " << item.id << " used twice";
        }
    }
}

TEST_F(Resources, EveryControlLiesInsideItsDialog)
{
    for (const DialogTemplate& tmpl : DialogTemplates()) {
        for (const DialogItem& item : tmpl.items) {
            SCOPED_TRACE(testing::Message()
                         << "dialog " << tmpl.id << ", control " << item.id << " \"" << item.text << "\"");
            // Position 0 is allowed, but an empty or negative size is not, as such a control could
            // never be seen.
            EXPECT_GE(item.x, 0);
            EXPECT_GE(item.y, 0);
            EXPECT_GT(item.cx, 0);
            EXPECT_GT(item.cy, 0);
            // Touching the right or lower edge is allowed: a control at 10 with width 90 just fits
            // a dialog of width 100.
            EXPECT_LE(item.x + item.cx, tmpl.cx);
            EXPECT_LE(item.y + item.cy, tmpl.cy);
        }
    }
}

// Collects the ids of the tab stops in template order, which is the order in which a Windows
// dialog moves the focus. Moving an item within its template therefore changes the result.
std::vector<int> TabOrder(const DialogTemplate& tmpl)
{
    std::vector<int> order;
    for (const DialogItem& item : tmpl.items) {
        if (common::IsTabStop(item))
            order.push_back(item.id);
    }
    return order;
}

TEST_F(Resources, TabVisitsTheControlsInTheirDesignedOrder)
{
    struct Case {
        int dialog;
        std::vector<int> order;
    };
    const Case cases[] = {
        {IDD_MAIN, {IDC_SKILL_COMBO, IDC_XP_EDIT, IDC_PROGRESS_LIST, IDC_COMBAT_LEVEL, IDC_RECALC, IDCANCEL}},
        {IDD_COMBAT_LEVEL,
         {IDC_ATTACK, IDC_STRENGTH, IDC_DEFENSE, IDC_HITPOINT, IDC_RANGER, IDC_PRAYER, IDC_MAGIC, IDC_CLOSE_COMBAT,
          IDC_RANGER_COMBAT, IDC_MAGIC_COMBAT, IDOK, IDCANCEL}},
        {IDD_ABOUTBOX, {IDOK}},
    };
    // Compares whole lists, so a control that lost its tab stop, gained one or changed places
    // fails the check.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        const DialogTemplate* tmpl = FindDialogTemplate(c.dialog);
        ASSERT_NE(tmpl, nullptr);
        EXPECT_EQ(TabOrder(*tmpl), c.order);
    }
}

// The low bits of a static control's style hold a number, not separate flags, so they are masked
// out and compared as a whole. The class has to be checked too, because other classes use the same
// bits differently: for a button, the value of SS_ICON means an automatic check box.
bool ShowsAPicture(const DialogItem& item)
{
    const DWORD type = item.style & SS_TYPEMASK;
    return item.controlClass == ControlClass::Static && (type == SS_ICON || type == SS_BITMAP);
}

TEST_F(Resources, WhatAScreenReaderReadsHasAName)
{
    for (const int id : Dialogs) {
        // Dereferenced without a check: each id in Dialogs also occurs in UsedByTheWindows, whose
        // test reports a missing template.
        const DialogTemplate& tmpl = *FindDialogTemplate(id);
        for (std::size_t i = 0; i < tmpl.items.size(); ++i) {
            const DialogItem& item = tmpl.items[i];
            // Plain text is skipped, since it serves as the name of other controls and is read as
            // it stands. Pictures stay in the loop and need a name like any field.
            if (item.controlClass == ControlClass::Static && !ShowsAPicture(item))
                continue;
            SCOPED_TRACE(testing::Message() << "dialog " << id << ", control " << i << " (id " << item.id << ")");
            // The callback supplies the text of a label by its position in the item list. No name
            // and an empty name count as the same failure below.
            const auto name =
                common::AccessibleName(tmpl.items, i, [&](std::size_t label) { return tmpl.items[label].text; });
            // Buttons are named by their own text.
            EXPECT_FALSE(item.controlClass == ControlClass::Button ? item.text.empty() : name.value_or("").empty());
        }
    }
}

// The level is heard with the XP field it comes from; the rating window's
// labels name the fields after them and describe none before them.
TEST_F(Resources, OnlyTheXpFieldIsDescribedAndByTheLevel)
{
    for (const int id : Dialogs) {
        const DialogTemplate& tmpl = *FindDialogTemplate(id);
        for (std::size_t i = 0; i < tmpl.items.size(); ++i) {
            SCOPED_TRACE(testing::Message()
                         << "dialog " << id << ", control " << i << " (id " << tmpl.items[i].id << ")");
            // The result is the position of the describing item, not its id, so it has to be
            // looked up in the items before it can be compared.
            const auto by = common::DescribedBy(tmpl.items, i);
            if (id == IDD_MAIN && tmpl.items[i].id == IDC_XP_EDIT) {
                // ASSERT, because reading an empty optional in the next line would be undefined.
                ASSERT_TRUE(by.has_value());
                EXPECT_EQ(tmpl.items[*by].id, IDC_LEVEL_LABEL);
            } else {
                // Covers all the other controls, labels and pictures included: a description
                // picked up by accident fails here.
                EXPECT_EQ(by, std::nullopt);
            }
        }
    }
}

TEST_F(Resources, EveryPictureAndStringTheProgramAsksForExists)
{
    EXPECT_FALSE(FindResourceData(ResourceKind::Icon, IDR_MAINFRAME).empty());
    EXPECT_FALSE(FindResourceString(IDS_ABOUTBOX).empty());
    for (const int id : Dialogs) {
        for (const DialogItem& item : FindDialogTemplate(id)->items) {
            if (!ShowsAPicture(item))
                continue;
            SCOPED_TRACE(testing::Message() << "dialog " << id << ", picture " << item.imageId);
            // ShowsAPicture lets only icons and bitmaps through, so whatever is not an icon here
            // is a bitmap.
            const ResourceKind kind = (item.style & SS_TYPEMASK) == SS_ICON ? ResourceKind::Icon : ResourceKind::Bitmap;
            EXPECT_FALSE(FindResourceData(kind, item.imageId).empty());
        }
    }
}

}  // namespace
