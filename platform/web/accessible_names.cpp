#include "platform/web/accessible_names.h"

#include "platform/common/dialog_rules.h"

namespace {

// Names for the controls that have no label in front of them in their
// template: the grid, the skill list, the result fields and the pictures.
// The templates carry no such names, so they are kept here by the numbers
// of res/resource.h; the window layer does not include the resources.
struct KnownName {
    int templateId;
    int controlId;
    int imageId;
    const char* name;
};
constexpr int MainWindow = 102;    // IDD_MAIN
constexpr int AboutBox = 100;      // IDD_ABOUTBOX
constexpr int RatingWindow = 130;  // IDD_COMBAT_LEVEL
constexpr KnownName KnownNames[] = {
    {MainWindow, 1003, 0, "Skill"},                   // IDC_SKILL_COMBO
    {MainWindow, 1001, 0, "Progress table"},          // IDC_PROGRESS_LIST
    {MainWindow, -1, 129, "Zenkel Calculator logo"},  // IDB_LOGO
    {AboutBox, -1, 128, "Zenkel icon"},               // IDR_MAINFRAME
    {RatingWindow, 1012, 0, "Close combat rating"},   // IDC_CLOSE_COMBAT
    {RatingWindow, 1013, 0, "Ranged combat rating"},  // IDC_RANGER_COMBAT
    {RatingWindow, 1014, 0, "Magic combat rating"},   // IDC_MAGIC_COMBAT
};

// A label's text as shown: "&&" is one ampersand, a single one marks the
// mnemonic letter; blanks around it are padding.
std::string Shown(std::string_view text)
{
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size())
            ++i;
        else if (text[i] == '&')
            continue;
        plain += text[i];
    }
    const auto first = plain.find_first_not_of(' ');
    const auto last = plain.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : plain.substr(first, last - first + 1);
}

}  // namespace

std::string AccessibleName(const DialogTemplate& tmpl, std::size_t index)
{
    const DialogItem& item = tmpl.items[index];
    for (const KnownName& known : KnownNames) {
        if (known.templateId == tmpl.id && known.controlId == item.id && known.imageId == item.imageId)
            return known.name;
    }
    if (const auto label = common::NamingStatic(tmpl.items, index))
        return Shown(tmpl.items[*label].text);
    return {};
}
