// The compiled-in resources: string table and templates.
#include <gtest/gtest.h>

#include <string_view>

#include "platform/dialog_template.h"
#include "res/program_resources.h"
#include "res/resource.h"

namespace {

// The program's tables, as the application object registers them.
class Resources : public testing::Test {
protected:
    static void SetUpTestSuite() { RegisterResources(ProgramResources()); }
};

TEST_F(Resources, AboutMenuTextAndUnknownStrings)
{
    EXPECT_EQ(FindResourceString(IDS_ABOUTBOX), "&About zenkel...");
    EXPECT_TRUE(FindResourceString(12345).empty());
}

TEST_F(Resources, TemplatesByIdWithTheirSizesAndCaptions)
{
    struct Case {
        int id;
        short cx, cy;
        std::string_view caption;
        bool systemMenu;
        std::size_t controls;
    };
    const Case cases[] = {
        {IDD_MAIN, 379, 191, "Zenkel Calculator - www.zenkel.example - Free (v1.02)", false, 9},
        {IDD_ABOUTBOX, 235, 55, "About zenkel", true, 4},
        {IDD_COMBAT_LEVEL, 286, 101, "Calculate Combat Levels", false, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const DialogTemplate* tmpl = FindDialogTemplate(c.id);
        ASSERT_NE(tmpl, nullptr);
        EXPECT_EQ(tmpl->cx, c.cx);
        EXPECT_EQ(tmpl->cy, c.cy);
        EXPECT_EQ(tmpl->caption, c.caption);
        EXPECT_EQ((tmpl->style & WS_SYSMENU) != 0, c.systemMenu);
        EXPECT_NE(tmpl->style & DS_MODALFRAME, 0U);
        EXPECT_EQ(tmpl->fontName, "MS Shell Dlg");
        EXPECT_EQ(tmpl->pointSize, 8);
        EXPECT_EQ(tmpl->items.size(), c.controls);
    }
    EXPECT_EQ(FindDialogTemplate(101), nullptr);
}

}  // namespace
