#include "platform/web/accessible_names.h"

#include "res/resource.h"

namespace {

// Names for the controls that have no label in front of them in their
// template: the grid, the skill list, the result fields and the pictures.
struct KnownName {
    int templateId;
    int controlId;
    int imageId;
    const char* name;
};
constexpr KnownName KnownNames[] = {
    {IDD_MAIN, IDC_SKILL_COMBO, 0, "Skill"},
    {IDD_MAIN, IDC_PROGRESS_LIST, 0, "Progress table"},
    {IDD_MAIN, IDC_STATIC, IDB_LOGO, "Zenkel Calculator logo"},
    {IDD_ABOUTBOX, IDC_STATIC, IDR_MAINFRAME, "Zenkel icon"},
    {IDD_COMBAT_LEVEL, IDC_CLOSE_COMBAT, 0, "Close combat rating"},
    {IDD_COMBAT_LEVEL, IDC_RANGER_COMBAT, 0, "Ranged combat rating"},
    {IDD_COMBAT_LEVEL, IDC_MAGIC_COMBAT, 0, "Magic combat rating"},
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
    // An edit or a list shows a value, not a name: it is named after the
    // static text just before it.
    const bool showsValue = item.controlClass == ControlClass::Edit || item.controlClass == ControlClass::ComboBox ||
                            item.controlClass == ControlClass::ListView;
    if (showsValue && index > 0 && tmpl.items[index - 1].controlClass == ControlClass::Static)
        return Shown(tmpl.items[index - 1].text);
    return {};
}
