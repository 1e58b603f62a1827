// The handle-level operations of the window layer in a web browser. The
// dialogs and their controls are DOM elements made by zenkel-dom.js; this
// file keeps what the window classes ask about (texts, list contents) and
// runs the modal loop, which sleeps until the page queues an event and then
// does what the dialog manager (platform/common) decides of it.
#include "platform/backend.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/common/dialog_manager.h"
#include "platform/dialog.h"
#include "platform/resources.h"
#include "platform/web/dom.h"
#include "platform/window.h"

namespace {

// A list view. The page gets it whole when its redraw resumes: once the
// handler changing it is done, or at once for a change outside handlers.
struct ListView final : common::ListControl {
    explicit ListView(int pageKey) : key(pageKey) {}
    void SetRedraw(bool redraw) override;
    void ShowLooks() override {}

    int key;
};

// An icon resource. An HICON points at one; icons live as long as the process.
struct Icon {
    int id;
};

// The image of an icon file that is `side` pixels square, as an icon file
// of its own: a browser draws an icon file's largest image, so a picture
// drawn at the system's icon size gets only that size's. The whole file
// when it has no such image.
std::vector<unsigned char> IconImageOf(std::span<const unsigned char> file, int side)
{
    const auto word = [&](std::size_t at) { return static_cast<unsigned>(file[at] | (file[at + 1] << 8)); };
    const auto dword = [&](std::size_t at) { return word(at) | (word(at + 2) << 16); };
    constexpr std::size_t Header = 6, Entry = 16;
    const std::size_t count = file.size() >= Header ? word(4) : 0;
    for (std::size_t i = 0; i < count && Header + (i + 1) * Entry <= file.size(); ++i) {
        const std::size_t entry = Header + i * Entry;
        const int width = file[entry] ? file[entry] : 256;
        const std::size_t size = dword(entry + 8), offset = dword(entry + 12);
        if (width != side || offset > file.size() || size > file.size() - offset)
            continue;
        std::vector<unsigned char> one(file.begin(), file.begin() + Header);
        one[4] = 1;
        one[5] = 0;
        one.insert(one.end(), file.begin() + static_cast<std::ptrdiff_t>(entry),
                   file.begin() + static_cast<std::ptrdiff_t>(entry + Entry - 4));
        const std::size_t at = Header + Entry;
        for (int shift = 0; shift < 32; shift += 8)
            one.push_back(static_cast<unsigned char>(at >> shift));
        one.insert(one.end(), file.begin() + static_cast<std::ptrdiff_t>(offset),
                   file.begin() + static_cast<std::ptrdiff_t>(offset + size));
        return one;
    }
    return std::vector<unsigned char>(file.begin(), file.end());
}

struct Dialog;
void HandleEvent(Dialog& dialog, const webdom::Event& event);
void OpenSystemMenu(Dialog& dialog, int x, int y);

// A running dialog. The page knows it by `key` and its controls by the keys
// after it, in template order.
struct Dialog final : common::DialogManager {
    Dialog(const DialogTemplate& tmpl, CDialog* owner, int firstKey) : DialogManager(tmpl, owner), key(firstKey)
    {
        for (std::size_t i = 0; i < tmpl.items.size(); ++i) {
            if (tmpl.items[i].controlClass == ControlClass::ListView)
                Control(i).list = lists.emplace_back(std::make_unique<ListView>(KeyOf(i))).get();
        }
    }

    int KeyOf(std::size_t index) const { return key + 1 + static_cast<int>(index); }
    std::optional<std::size_t> IndexOfKey(int control) const
    {
        const auto index = static_cast<std::size_t>(control - key - 1);
        return control > key && index < ControlCount() ? std::optional<std::size_t>(index) : std::nullopt;
    }
    void OnEnd(int) override {}
    void ShowCaption(std::string_view text) override { webdom::SetText(key, text); }
    void ShowText(std::size_t index, std::string_view text) override
    {
        texts[index] = std::string(text);
        webdom::SetText(KeyOf(index), text);
    }
    // Takes the fields' values an event carries (webdom::Event::texts).
    void TakeValues(const webdom::Event& event)
    {
        const unsigned char* at = event.texts;
        const unsigned char* end = at + (at ? event.textsLength : 0);
        constexpr std::ptrdiff_t head = 3 * sizeof(std::int32_t);
        while (end - at >= head) {
            std::int32_t words[3];
            std::memcpy(words, at, sizeof words);
            const auto length = static_cast<std::size_t>(words[2]);
            const std::size_t padded = (length + 3) & ~std::size_t{3};
            if (static_cast<std::size_t>(end - at - head) < padded)
                break;
            if (const auto index = IndexOfKey(words[0])) {
                if (Template().items[*index].controlClass == ControlClass::ComboBox)
                    selections[*index] = words[1];
                else
                    texts[*index].assign(reinterpret_cast<const char*>(at + head), length);
            }
            at += head + static_cast<std::ptrdiff_t>(padded);
        }
    }
    // An edit's text as the last event brought it, or as the program set it.
    std::string EditText(std::size_t index) const override
    {
        const auto text = texts.find(index);
        return text != texts.end() ? text->second : std::string(Template().items[index].text);
    }
    void AddComboEntry(std::size_t index, std::string_view text) override { webdom::ComboAdd(KeyOf(index), text); }
    void ShowComboSelection(std::size_t index, int entry) override
    {
        selections[index] = entry;
        webdom::ComboSelect(KeyOf(index), entry);
    }
    // A combo box's chosen entry as the last event brought it, or as the program set it.
    int ComboSelection(std::size_t index) const override
    {
        const auto entry = selections.find(index);
        return entry != selections.end() ? entry->second : -1;
    }

    void FocusControl(std::size_t index, bool, bool selectAll) override
    {
        webdom::Focus(KeyOf(index), selectAll);
        focused = index;
    }
    std::optional<std::size_t> FocusedControl() const override { return focused; }
    // The page changes the look as the focus moves, from the buttons it was
    // given with each control (CreateDom).
    void ShowDefaultButtonLook(std::optional<std::size_t>) override {}
    // Opened by keyboard: under the caption, its first entry selected.
    void OpenWindowMenu() override { OpenSystemMenu(*this, -1, -1); }
    void StartMove() override { webdom::StartMove(key); }
    // The page has drawn the dialog; the window object paints once, then
    // events are handled until the dialog ends.
    void RunModal() override
    {
        Owner()->Dispatch(Message{MessageKind::Paint});
        while (!Ended()) {
            const webdom::Event event = webdom::WaitEvent();
            // Events queued for a window that a modal one now covers are dropped.
            if (event.dialog == key) {
                TakeValues(event);
                HandleEvent(*this, event);
            }
        }
    }

    int key;
    std::vector<std::unique_ptr<ListView>> lists;
    // The control last given the focus.
    std::optional<std::size_t> focused;
    // The edits' texts and the combo boxes' chosen entries, by index, as the
    // page last told them or the program set them.
    std::map<std::size_t, std::string> texts;
    std::map<std::size_t, int> selections;
};

int g_nextKey = 1;
common::DialogUnits g_units{6, 13};

Dialog* DialogOf(HWND handle)
{
    return static_cast<Dialog*>(common::FindDialog(handle));
}

int PixelsX(int dialogUnits)
{
    return g_units.X(dialogUnits);
}

int PixelsY(int dialogUnits)
{
    return g_units.Y(dialogUnits);
}

// The keys the dialog manager takes while control `focused` (nothing: the
// dialog itself) has the focus, as common::DecideKey decides: every key it
// does not pass to the control. The page must know at once, inside the
// browser's key event, while the program sleeps in its modal loop. The
// decision to take a key depends only on the template and which control has
// the focus (the default button changes which command Enter sends, not
// whether Enter is taken), so the table made with the control stays right.
// Alt+F4 is left out: it closes the browser's window, not a box in the page.
webdom::KeyTable KeysTaken(std::span<const DialogItem> items, std::optional<std::size_t> focused)
{
    webdom::KeyTable table{};
    for (std::size_t code = 0; code < webdom::KeyCount; ++code) {
        const auto key = static_cast<common::Key>(code);
        if (key == common::Key::F4)
            continue;
        for (unsigned modifiers = 0; modifiers < webdom::ModifierCombinations; ++modifiers) {
            if (common::DecideKey(items, focused, key, modifiers).action != common::KeyDecision::Action::Pass)
                table.taken[code] |= 1u << modifiers;
        }
    }
    return table;
}

void CreateDom(Dialog& dialog, const Dialog* parent)
{
    const DialogTemplate& tmpl = dialog.Template();
    const std::size_t defaultButton = common::DefaultButton(tmpl.items).value_or(tmpl.items.size());
    // The button that looks like the default one while `focused` has the focus, by its key.
    const auto lookKey = [&](std::optional<std::size_t> focused) {
        const auto button = common::DefaultButtonLook(tmpl.items, focused);
        return button ? dialog.KeyOf(*button) : 0;
    };
    webdom::CreateDialog(dialog.key, parent ? parent->key : 0, tmpl.id, tmpl.caption, PixelsX(tmpl.cx),
                         PixelsY(tmpl.cy), (tmpl.style & WS_SYSMENU) != 0, (tmpl.exStyle & WS_EX_APPWINDOW) != 0,
                         KeysTaken(tmpl.items, std::nullopt), lookKey(std::nullopt));
    const auto templateText = [&](std::size_t label) { return tmpl.items[label].text; };
    const std::vector<common::NarrowPlace> rows = common::NarrowRows(tmpl.items);
    // A control's far edges are mapped like its near ones, so controls that
    // meet in the template meet on the page instead of overlapping a pixel.
    for (std::size_t i = 0; i < tmpl.items.size(); ++i) {
        const DialogItem& item = tmpl.items[i];
        const std::string name = common::AccessibleName(tmpl.items, i, templateText).value_or(std::string());
        const common::RightClick rightClick = common::RightClickOn(&item);
        const common::ControlTraits traits = common::TraitsOf(item);
        const bool icon = traits.picture == common::Picture::Icon;
        const unsigned flags =
            (i == defaultButton ? webdom::ControlDefault : 0) |
            (common::TakesDigitsOnly(item) ? webdom::ControlDigitsOnly : 0) |
            (rightClick == common::RightClick::WindowMenu ? webdom::ControlWindowMenu : 0) |
            (rightClick == common::RightClick::OwnMenu ? webdom::ControlOwnMenu : 0) |
            (icon ? webdom::ControlIcon : 0) | (traits.picture == common::Picture::Bitmap ? webdom::ControlBitmap : 0) |
            (rows[i].startsRow ? webdom::ControlStartsRow : 0) | (rows[i].sharesRow ? webdom::ControlSharesRow : 0);
        // A drop-down list is as high as the page draws its closed box.
        const int height = traits.heightIncludesList ? 0 : PixelsY(item.y + item.cy) - PixelsY(item.y);
        webdom::CreateControl(dialog.key, dialog.KeyOf(i), static_cast<int>(item.controlClass), item.id, item.style,
                              item.text, PixelsX(item.x), PixelsY(item.y), PixelsX(item.x + item.cx) - PixelsX(item.x),
                              height, name, flags, KeysTaken(tmpl.items, i), lookKey(i));
        if (traits.picture != common::Picture::None) {
            const auto bytes = FindResourceData(icon ? ResourceKind::Icon : ResourceKind::Bitmap, item.imageId);
            if (!bytes.empty() && icon) {
                const std::vector<unsigned char> image = IconImageOf(bytes, traits.pictureWidth);
                webdom::SetImage(dialog.KeyOf(i), "image/x-icon", image.data(), image.size());
            } else if (!icon) {
                // The finer drawings, for a screen of more device pixels.
                std::string scaled;
                for (int scale : {2, 3}) {
                    const std::string_view file = FindResourceFile(ResourceKind::Bitmap, item.imageId, scale);
                    if (!file.empty())
                        scaled += (scaled.empty() ? "" : ", ") + std::string(file) + " " + std::to_string(scale) + "x";
                }
                // The logo is a file of the page, which its first window has already shown.
                const std::string_view file = FindResourceFile(ResourceKind::Bitmap, item.imageId, 1);
                if (!bytes.empty())
                    webdom::SetImage(dialog.KeyOf(i), "image/bmp", bytes.data(), bytes.size(), scaled);
                else if (!file.empty())
                    webdom::SetImageFile(dialog.KeyOf(i), file, scaled);
            }
        }
    }
}

// The page gets a list whole: it lays the grid out and paints it once.
void ListView::SetRedraw(bool redraw)
{
    if (!redraw)
        return;
    const common::ListStore& cells = Cells();
    std::vector<webdom::GridColumn> columns;
    columns.reserve(cells.Columns().size());
    for (const common::ListStore::Column& column : cells.Columns()) {
        const int align = static_cast<int>(common::ColumnAlignment(static_cast<int>(columns.size()), column.format));
        columns.push_back(webdom::GridColumn{column.format, align, column.width, column.heading.data(),
                                             static_cast<int>(column.heading.size())});
    }
    const std::string_view text = cells.Text();
    const webdom::Grid grid{columns.data(),
                            static_cast<int>(columns.size()),
                            cells.Cells().data(),
                            static_cast<int>(cells.Rows()),
                            static_cast<int>(cells.Stride()),
                            text.data(),
                            static_cast<int>(text.size()),
                            (looks.extendedStyle & LVS_EX_GRIDLINES) != 0 ? 1 : 0,
                            looks.background,
                            looks.textBackground,
                            looks.textColour};
    webdom::FillList(key, grid);
}

void OpenSystemMenu(Dialog& dialog, int x, int y)
{
    std::vector<webdom::MenuEntry> entries;
    for (const common::MenuEntry& entry : dialog.SystemMenu()) {
        if (entry.flags & MF_SEPARATOR)
            entries.push_back(webdom::MenuEntry{0, nullptr, 0});
        else
            entries.push_back(
                webdom::MenuEntry{static_cast<int>(entry.id), entry.text.data(), static_cast<int>(entry.text.size())});
    }
    webdom::OpenMenu(dialog.key, entries.data(), static_cast<int>(entries.size()), x, y);
}

void HandleEvent(Dialog& dialog, const webdom::Event& event)
{
    switch (event.kind) {
        case webdom::EventKind::Command:
            dialog.SendCommand(event.id, static_cast<UINT>(event.notification));
            break;
        case webdom::EventKind::Key:
            dialog.CarryOut(common::DecideKey(dialog.Items(), dialog.IndexOfKey(event.control), event.key,
                                              static_cast<unsigned>(event.modifiers)));
            break;
        case webdom::EventKind::Menu:
            OpenSystemMenu(dialog, event.x, event.y);
            break;
        case webdom::EventKind::SysCommand:
            dialog.DoSystemCommand(static_cast<UINT_PTR>(event.command));
            break;
        case webdom::EventKind::Refusal:
            // The page measured the field and its caret; where the tip goes is the dialog manager's rule.
            if (dialog.IndexOfKey(event.control)) {
                const common::TipPlace place = common::RefusalTipPlace(event.width, event.height, event.x);
                webdom::ShowRefusalTip(event.control, place.x, place.y);
            }
            break;
    }
}

}  // namespace

namespace backend {

void Initialise(const char*)
{
    webdom::UsePlaceRule();
}

int RunModalDialog(const DialogTemplate& tmpl, HWND parent, CDialog* owner)
{
    if (!owner)
        return -1;
    static bool measured = false;
    if (!measured) {
        int alphabetWidth = 0;
        int fontHeight = 0;
        webdom::MeasureFont(tmpl.pointSize, common::Alphabet, &alphabetWidth, &fontHeight);
        g_units = common::DialogUnits::ForFont(alphabetWidth, fontHeight);
        webdom::UseDialogUnits(g_units.baseX, g_units.baseY);
        measured = true;
    }

    Dialog dialog(tmpl, owner, g_nextKey);
    g_nextKey += 1 + static_cast<int>(tmpl.items.size());
    // The page keeps the parent disabled while this dialog is open.
    CreateDom(dialog, DialogOf(parent));
    const int result = dialog.Open();
    dialog.Close();
    webdom::DestroyDialog(dialog.key);
    return result;
}

bool IsIconic(HWND)
{
    // A page is never minimised on its own; the browser's window is.
    return false;
}

RECT GetClientRect(HWND window)
{
    const Dialog* dialog = DialogOf(window);
    if (!dialog)
        return RECT{0, 0, 0, 0};
    return RECT{0, 0, PixelsX(dialog->Template().cx), PixelsY(dialog->Template().cy)};
}

void SetIcon(HWND window, HICON icon, bool big)
{
    // The application window's icon is the page's: the browser shows it on the tab.
    const Dialog* dialog = DialogOf(window);
    const auto* resource = reinterpret_cast<const Icon*>(icon);
    if (!dialog || !resource || !big || !(dialog->Template().exStyle & WS_EX_APPWINDOW))
        return;
    const auto bytes = FindResourceData(ResourceKind::Icon, resource->id);
    webdom::SetFavicon(bytes.data(), bytes.size());
}

LRESULT SendMessage(HWND, UINT, WPARAM, LPARAM)
{
    return 0;
}

HICON LoadIcon(int resourceId)
{
    static std::vector<std::unique_ptr<Icon>> icons;
    for (const auto& icon : icons) {
        if (icon->id == resourceId)
            return reinterpret_cast<HICON>(icon.get());
    }
    if (FindResourceData(ResourceKind::Icon, resourceId).empty())
        return nullptr;
    icons.push_back(std::make_unique<Icon>(Icon{resourceId}));
    return reinterpret_cast<HICON>(icons.back().get());
}

// The page draws itself; painting through a device context draws nothing.
HDC BeginPaint(HWND)
{
    return nullptr;
}

void EndPaint(HWND, HDC) {}

bool DrawIcon(HDC, int, int, HICON)
{
    return false;
}

}  // namespace backend
