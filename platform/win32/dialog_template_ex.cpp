#include "platform/win32/dialog_template_ex.h"

#include <cstring>
#include <string_view>

#include "platform/common/dialog_rules.h"
#include "platform/win32/list_view.h"

namespace win32 {
namespace {

// Predefined window classes are named in a template by these atoms.
constexpr WORD ButtonAtom = 0x0080;
constexpr WORD EditAtom = 0x0081;
constexpr WORD StaticAtom = 0x0082;
constexpr WORD ComboBoxAtom = 0x0085;

// The system's text size (Settings, Accessibility, Text size), in percent
// of the normal size; 100 where it was never set.
int TextScalePercent()
{
    DWORD percent = 100;
    DWORD size = sizeof percent;
    HKEY key = nullptr;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Microsoft\\Accessibility", 0, KEY_QUERY_VALUE, &key) ==
        ERROR_SUCCESS) {
        DWORD type = 0;
        if (::RegQueryValueExA(key, "TextScaleFactor", nullptr, &type, reinterpret_cast<BYTE*>(&percent), &size) !=
                ERROR_SUCCESS ||
            type != REG_DWORD)
            percent = 100;
        ::RegCloseKey(key);
    }
    return percent >= 100 && percent <= 225 ? static_cast<int>(percent) : 100;
}

class TemplateWriter {
public:
    void Word(WORD value) { m_words.push_back(value); }
    void Dword(DWORD value)
    {
        Word(static_cast<WORD>(value & 0xFFFF));
        Word(static_cast<WORD>(value >> 16));
    }
    void Short(short value) { Word(static_cast<WORD>(value)); }
    // Template strings are UTF-16; ours are ASCII, so widening is enough.
    void String(std::string_view text)
    {
        for (char c : text)
            Word(static_cast<WORD>(static_cast<unsigned char>(c)));
        Word(0);
    }
    void Ordinal(WORD value)
    {
        Word(0xFFFF);
        Word(value);
    }
    void AlignToDword()
    {
        if (m_words.size() % 2 != 0)
            Word(0);
    }
    std::vector<WORD> Take() { return std::move(m_words); }

private:
    std::vector<WORD> m_words;
};

void WriteClass(TemplateWriter& out, ControlClass controlClass)
{
    switch (controlClass) {
        case ControlClass::Button:
            out.Ordinal(ButtonAtom);
            break;
        case ControlClass::Edit:
            out.Ordinal(EditAtom);
            break;
        case ControlClass::Static:
            out.Ordinal(StaticAtom);
            break;
        case ControlClass::ComboBox:
            out.Ordinal(ComboBoxAtom);
            break;
        case ControlClass::ListView:
            out.String("SysListView32");
            break;
    }
}

bool IsImageStatic(const DialogItem& item)
{
    return item.imageId != 0 && common::TraitsOf(item).picture != common::Picture::None;
}

}  // namespace

std::vector<WORD> BuildDialogTemplateEx(const DialogTemplate& tmpl)
{
    TemplateWriter out;
    out.Word(1);       // version of the extended template
    out.Word(0xFFFF);  // marks the extended form
    out.Dword(0);      // help context
    out.Dword(tmpl.exStyle);
    out.Dword(tmpl.style);
    out.Word(static_cast<WORD>(tmpl.items.size()));
    out.Short(tmpl.x);
    out.Short(tmpl.y);
    out.Short(tmpl.cx);
    out.Short(tmpl.cy);
    out.Word(0);  // no menu
    out.Word(0);  // the dialog manager's own window class
    out.String(tmpl.caption);
    if (tmpl.style & (DS_SETFONT | DS_SHELLFONT)) {
        // The templates' size, grown with the system's text size as the
        // dialogs of the system's own programs are.
        const double points = common::DesktopPointSize(tmpl.pointSize, TextScalePercent(), 100);
        out.Word(static_cast<WORD>(points + 0.5));
        out.Word(FW_NORMAL);
        out.Word(static_cast<WORD>(DEFAULT_CHARSET << 8));  // italic = 0 in the low byte, then the charset
        out.String(tmpl.fontName);
    }

    for (const DialogItem& item : tmpl.items) {
        out.AlignToDword();
        out.Dword(0);  // help context
        out.Dword(item.exStyle);
        const DWORD style = item.controlClass == ControlClass::ListView ? ListViewStyle(item.style) : item.style;
        out.Dword(WS_CHILD | WS_VISIBLE | style);
        out.Short(item.x);
        out.Short(item.y);
        out.Short(item.cx);
        out.Short(item.cy);
        out.Dword(static_cast<DWORD>(item.id));
        WriteClass(out, item.controlClass);
        // An icon or bitmap static names its image resource by ordinal; the
        // static control loads it from the module that owns the dialog.
        if (IsImageStatic(item))
            out.Ordinal(static_cast<WORD>(item.imageId));
        else
            out.String(item.text);
        out.Word(0);  // no creation data
    }
    return out.Take();
}

}  // namespace win32
