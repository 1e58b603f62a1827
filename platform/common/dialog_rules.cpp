#include "platform/common/dialog_rules.h"

#include <algorithm>

#include "platform/window.h"

namespace common {
namespace {

// value * numerator / denominator, rounded half away from zero.
int MulDiv(int value, int numerator, int denominator)
{
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

bool IsPushButton(const DialogItem& item)
{
    return item.controlClass == ControlClass::Button;
}

}  // namespace

DialogUnits DialogUnits::ForFont(int alphabetWidth, int fontHeight)
{
    return {(alphabetWidth / 26 + 1) / 2, fontHeight};
}

int DialogUnits::X(int units) const
{
    return MulDiv(units, baseX, 4);
}

int DialogUnits::Y(int units) const
{
    return MulDiv(units, baseY, 8);
}

bool TakesFocus(const DialogItem& item)
{
    return item.controlClass != ControlClass::Static;
}

bool IsTabStop(const DialogItem& item)
{
    return TakesFocus(item) && (item.style & WS_TABSTOP);
}

std::size_t FirstTabStop(std::span<const DialogItem> items)
{
    return static_cast<std::size_t>(std::find_if(items.begin(), items.end(), IsTabStop) - items.begin());
}

std::size_t NextInGroup(std::span<const DialogItem> items, std::size_t from, bool forward)
{
    if (from >= items.size())
        return from;
    std::size_t first = from;
    while (first > 0 && !(items[first].style & WS_GROUP))
        --first;
    std::size_t last = from + 1;
    while (last < items.size() && !(items[last].style & WS_GROUP))
        ++last;
    const std::size_t size = last - first;
    for (std::size_t step = 1; step < size; ++step) {
        const std::size_t candidate = first + (from - first + (forward ? step : size - step)) % size;
        if (TakesFocus(items[candidate]))
            return candidate;
    }
    return from;
}

std::optional<std::size_t> DefaultButton(std::span<const DialogItem> items)
{
    const auto isDefault = [](const DialogItem& item) { return IsPushButton(item) && (item.style & BS_DEFPUSHBUTTON); };
    const auto found = std::find_if(items.begin(), items.end(), isDefault);
    return found != items.end() ? std::optional<std::size_t>(static_cast<std::size_t>(found - items.begin()))
                                : std::nullopt;
}

int EnterCommand(std::span<const DialogItem> items, std::optional<std::size_t> focused)
{
    if (focused && *focused < items.size() && IsPushButton(items[*focused]))
        return items[*focused].id;
    const auto found = DefaultButton(items);
    return found ? items[*found].id : IDOK;
}

std::optional<std::string> AccessibleName(std::span<const DialogItem> items, std::size_t index,
                                          const std::function<std::string_view(std::size_t)>& staticText)
{
    if (!items[index].accessibleName.empty())
        return std::string(items[index].accessibleName);
    const ControlClass named = items[index].controlClass;
    if ((named != ControlClass::Edit && named != ControlClass::ComboBox) || index == 0 ||
        items[index - 1].controlClass != ControlClass::Static)
        return std::nullopt;
    constexpr std::string_view Blanks = " \t\n\r\f\v";
    const std::string_view text = staticText(index - 1);
    const auto first = text.find_first_not_of(Blanks);
    if (first == std::string_view::npos)
        return std::string();
    return std::string(text.substr(first, text.find_last_not_of(Blanks) - first + 1));
}

bool TakesDigitsOnly(const DialogItem& item)
{
    return item.controlClass == ControlClass::Edit && (item.style & ES_NUMBER);
}

bool AllDigits(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::vector<MenuEntry> StandardSystemMenu()
{
    return {{MF_STRING, SC_MOVE, "&Move"}, {MF_STRING, SC_CLOSE, "&Close"}};
}

void SendCommand(CWnd& owner, int id, UINT code)
{
    Message message{MessageKind::Command};
    message.id = static_cast<UINT>(id);
    message.code = code;
    owner.Dispatch(message);
}

bool SystemCommandWantsDefault(CWnd& owner, UINT_PTR id)
{
    Message message{MessageKind::SysCommand};
    message.wParam = id;
    const CWnd::DispatchResult outcome = owner.Dispatch(message);
    return !outcome.handled || outcome.useDefault;
}

bool DefaultSystemCommand(CWnd& owner, UINT_PTR id)
{
    if ((id & 0xFFF0) != SC_CLOSE)
        return false;
    SendCommand(owner, IDCANCEL, BN_CLICKED);
    return true;
}

}  // namespace common
