#include "platform/web/accessible_names.h"

#include "platform/common/dialog_rules.h"

namespace {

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
    // The template's name for a control comes first; else an edit or a
    // combobox is named after the static text just before it.
    const DialogItem& item = tmpl.items[index];
    if (!item.accessibleName.empty())
        return std::string(item.accessibleName);
    if (const auto label = common::NamingStatic(tmpl.items, index))
        return Shown(tmpl.items[*label].text);
    return {};
}
