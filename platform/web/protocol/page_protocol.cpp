// Writes the one place the page and its tests take the program's numbers
// and words from, as an ES module of exported constants (zenkel-protocol.js,
// which the page's modules import) and as JSON (zenkel-protocol.json, which
// the page's tests read): styles, notification codes, control
// kinds by name, the event and key codes, template and control ids, system
// commands, column alignments, the icon size, the words and time of the tip that tells a refused character,
// and the layout of every record the page reads from or writes into the
// program's memory (among them the key table that says which keys the
// dialog manager takes). Built with the page's compiler and run at build
// time, so each number and offset is the one the program itself was built
// with.
// It writes the page's geometry and first window too (page_geometry.h).
// Usage: page_protocol OUTPUT.js OUTPUT.json GEOMETRY.css FIRST_WINDOW.html PAGE_FOLDER
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/common/dialog_rules.h"
#include "platform/dialog_template.h"
#include "platform/web/dom.h"
#include "platform/web/protocol/page_geometry.h"
#include "platform/wintypes.h"
#include "res/resource.h"

namespace {

struct Constant {
    std::string_view name;
    long long value;
    bool hex;
};

// A text the page shows or speaks, written as a JavaScript string.
struct Text {
    std::string_view name;
    std::string_view value;
};

struct Group {
    std::string_view name;
    std::vector<Constant> constants;
    std::vector<Text> texts = {};
};

// A record field the page reads or writes as one 32-bit word, or the first
// word of an array of them.
struct Field {
    std::string_view name;
    std::size_t offset;
};

struct Record {
    std::string_view name;
    std::size_t size;
    std::vector<Field> fields;
};

template <std::size_t Size>
constexpr bool IsWord()
{
    static_assert(Size == 4, "the page reads and writes record fields as 32-bit words");
    return true;
}

// clang-format off
#define ZENKEL_FIELD(type, member) Field{#member, (IsWord<sizeof(type::member)>(), offsetof(type, member))}
#define ZENKEL_ARRAY(type, member) Field{#member, (IsWord<sizeof(type::member[0])>(), offsetof(type, member))}
#define ZENKEL_HEX(name) Constant{#name, static_cast<long long>(name), true}
#define ZENKEL_NUMBER(name) Constant{#name, static_cast<long long>(name), false}
// clang-format on

// A switch without a default: the compiler names a kind missing here.
const char* ControlClassName(ControlClass kind)
{
    switch (kind) {
        case ControlClass::Button:
            return "Button";
        case ControlClass::Edit:
            return "Edit";
        case ControlClass::Static:
            return "Static";
        case ControlClass::ComboBox:
            return "ComboBox";
        case ControlClass::ListView:
            return "ListView";
    }
    return nullptr;
}

const char* EventKindName(webdom::EventKind kind)
{
    switch (kind) {
        case webdom::EventKind::Command:
            return "Command";
        case webdom::EventKind::Key:
            return "Key";
        case webdom::EventKind::Menu:
            return "Menu";
        case webdom::EventKind::SysCommand:
            return "SysCommand";
        case webdom::EventKind::Refusal:
            return "Refusal";
    }
    return nullptr;
}

const char* KeyName(common::Key key)
{
    switch (key) {
        case common::Key::Other:
            return "Other";
        case common::Key::Enter:
            return "Enter";
        case common::Key::Escape:
            return "Escape";
        case common::Key::Tab:
            return "Tab";
        case common::Key::F1:
            return "F1";
        case common::Key::F4:
            return "F4";
        case common::Key::F10:
            return "F10";
        case common::Key::Space:
            return "Space";
        case common::Key::Menu:
            return "Menu";
        case common::Key::Up:
            return "Up";
        case common::Key::Down:
            return "Down";
        case common::Key::Left:
            return "Left";
        case common::Key::Right:
            return "Right";
    }
    return nullptr;
}

const char* ColumnAlignName(common::ColumnAlign align)
{
    switch (align) {
        case common::ColumnAlign::Left:
            return "Left";
        case common::ColumnAlign::Right:
            return "Right";
        case common::ColumnAlign::Center:
            return "Center";
    }
    return nullptr;
}

// Every value of an enumeration from `first` on that `name` knows, up to
// the first gap.
template <typename Enum>
Group Enumeration(std::string_view groupName, int first, const char* (*name)(Enum))
{
    Group group{groupName, {}};
    for (int value = first;; ++value) {
        const char* text = name(static_cast<Enum>(value));
        if (!text)
            return group;
        group.constants.push_back(Constant{text, value, false});
    }
}

std::vector<Group> Groups()
{
    return {
        Enumeration<ControlClass>("ControlClass", 0, ControlClassName),
        Enumeration<webdom::EventKind>("EventKind", 1, EventKindName),
        Enumeration<common::Key>("KeyCode", 0, KeyName),
        {"Modifier",
         {{"Shift", common::Shift, false},
          {"Control", common::Control, false},
          {"Alt", common::Alt, false},
          {"Meta", common::Meta, false}}},
        {"DialogFlag",
         {{"CloseButton", webdom::DialogCloseButton, false}, {"AppWindow", webdom::DialogAppWindow, false}}},
        {"ControlFlag",
         {{"Default", webdom::ControlDefault, false},
          {"DigitsOnly", webdom::ControlDigitsOnly, false},
          {"WindowMenu", webdom::ControlWindowMenu, false},
          {"OwnMenu", webdom::ControlOwnMenu, false},
          {"Icon", webdom::ControlIcon, false},
          {"Bitmap", webdom::ControlBitmap, false},
          {"StartsRow", webdom::ControlStartsRow, false},
          {"SharesRow", webdom::ControlSharesRow, false}}},
        {"GridWindow",
         {{"MarginRows", webdom::GridMarginRows, false},
          {"MarginColumns", webdom::GridMarginColumns, false},
          {"LeastRows", webdom::GridLeastRows, false},
          {"LeastWidth", webdom::GridLeastWidth, false}}},
        {"Style",
         {ZENKEL_HEX(WS_BORDER), ZENKEL_HEX(WS_SYSMENU), ZENKEL_HEX(WS_TABSTOP), ZENKEL_HEX(ES_READONLY),
          ZENKEL_HEX(ES_NUMBER), ZENKEL_HEX(SS_NOPREFIX), ZENKEL_HEX(SS_SUNKEN), ZENKEL_HEX(LVS_EX_GRIDLINES)}},
        {"ColumnFormat", {ZENKEL_NUMBER(LVCFMT_LEFT), ZENKEL_NUMBER(LVCFMT_RIGHT), ZENKEL_NUMBER(LVCFMT_CENTER)}},
        // How a grid column is aligned, as the program decides it for each (GridColumn.align).
        Enumeration<common::ColumnAlign>("ColumnAlign", 0, ColumnAlignName),
        {"Metric",
         {{"SM_CXICON", common::SystemMetric(SM_CXICON), false},
          {"SM_CYICON", common::SystemMetric(SM_CYICON), false}}},
        {"Limit", {{"EditText", common::EditTextLimit, false}}},
        {"Refusal",
         {{"TipMilliseconds", common::RefusalTipMilliseconds, false}},
         {{"Title", common::RefusalTitle}, {"Text", common::RefusalText}, {"Spoken", common::RefusalSpoken}}},
        {"Notification", {ZENKEL_NUMBER(BN_CLICKED), ZENKEL_NUMBER(CBN_SELCHANGE)}},
        {"SysCommand", {ZENKEL_HEX(SC_MOVE), ZENKEL_HEX(SC_CLOSE), ZENKEL_HEX(IDM_ABOUTBOX)}},
        {"Template", {ZENKEL_NUMBER(IDD_ABOUTBOX), ZENKEL_NUMBER(IDD_MAIN), ZENKEL_NUMBER(IDD_COMBAT_LEVEL)}},
        {"Control",
         {ZENKEL_NUMBER(IDOK), ZENKEL_NUMBER(IDCANCEL), ZENKEL_NUMBER(IDC_XP_EDIT), ZENKEL_NUMBER(IDC_PROGRESS_LIST),
          ZENKEL_NUMBER(IDC_RECALC), ZENKEL_NUMBER(IDC_SKILL_COMBO), ZENKEL_NUMBER(IDC_LEVEL_LABEL),
          ZENKEL_NUMBER(IDC_COMBAT_LEVEL), ZENKEL_NUMBER(IDC_ATTACK), ZENKEL_NUMBER(IDC_STRENGTH),
          ZENKEL_NUMBER(IDC_DEFENSE), ZENKEL_NUMBER(IDC_RANGER), ZENKEL_NUMBER(IDC_PRAYER), ZENKEL_NUMBER(IDC_MAGIC),
          ZENKEL_NUMBER(IDC_HITPOINT), ZENKEL_NUMBER(IDC_CLOSE_COMBAT), ZENKEL_NUMBER(IDC_RANGER_COMBAT),
          ZENKEL_NUMBER(IDC_MAGIC_COMBAT)}},
    };
}

std::vector<Record> Records()
{
    using webdom::Event;
    using webdom::Grid;
    using webdom::GridColumn;
    using webdom::KeyTable;
    using webdom::MenuEntry;
    using Cell = common::ListStore::Cell;
    return {
        {"Event",
         sizeof(Event),
         {ZENKEL_FIELD(Event, kind), ZENKEL_FIELD(Event, dialog), ZENKEL_FIELD(Event, id),
          ZENKEL_FIELD(Event, notification), ZENKEL_FIELD(Event, key), ZENKEL_FIELD(Event, control),
          ZENKEL_FIELD(Event, modifiers), ZENKEL_FIELD(Event, x), ZENKEL_FIELD(Event, y), ZENKEL_FIELD(Event, command),
          ZENKEL_FIELD(Event, width), ZENKEL_FIELD(Event, height), ZENKEL_FIELD(Event, texts),
          ZENKEL_FIELD(Event, textsLength)}},
        {"MenuEntry",
         sizeof(MenuEntry),
         {ZENKEL_FIELD(MenuEntry, command), ZENKEL_FIELD(MenuEntry, text), ZENKEL_FIELD(MenuEntry, length)}},
        {"GridColumn",
         sizeof(GridColumn),
         {ZENKEL_FIELD(GridColumn, format), ZENKEL_FIELD(GridColumn, align), ZENKEL_FIELD(GridColumn, width),
          ZENKEL_FIELD(GridColumn, heading), ZENKEL_FIELD(GridColumn, headingLength)}},
        {"Grid",
         sizeof(Grid),
         {ZENKEL_FIELD(Grid, columns), ZENKEL_FIELD(Grid, columnCount), ZENKEL_FIELD(Grid, cells),
          ZENKEL_FIELD(Grid, rows), ZENKEL_FIELD(Grid, stride), ZENKEL_FIELD(Grid, text),
          ZENKEL_FIELD(Grid, textLength), ZENKEL_FIELD(Grid, gridLines), ZENKEL_FIELD(Grid, background),
          ZENKEL_FIELD(Grid, textBackground), ZENKEL_FIELD(Grid, textColour)}},
        {"Cell", sizeof(Cell), {ZENKEL_FIELD(Cell, offset), ZENKEL_FIELD(Cell, length)}},
        // One word a key code, indexed by KeyCode.
        {"KeyTable", sizeof(KeyTable), {ZENKEL_ARRAY(KeyTable, taken)}},
    };
}

std::string Number(const Constant& constant)
{
    char text[32];
    std::snprintf(text, sizeof text, constant.hex ? "0x%llx" : "%lld", constant.value);
    return text;
}

// `text` (UTF-8) as a JavaScript string literal: quotes, backslashes and
// control characters escaped, everything else as it is.
std::string Quoted(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte == 0x7f) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", byte);
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// The protocol in one of its two forms: as an ES module of exported,
// frozen constants (`module`), which the page's modules import, or as JSON,
// which the page's tests in node read.
std::string Script(bool module)
{
    std::string out = module ? "// Generated at build time from the window layer's and the program's headers\n"
                               "// (platform/web/protocol/page_protocol.cpp); edit those, not this file.\n"
                             : "{\n";
    const auto open = [&](std::string_view name) {
        return module ? "export const " + std::string(name) + " = Object.freeze({" : "  " + Quoted(name) + ": {";
    };
    const auto key = [&](std::string_view name) { return module ? std::string(name) : Quoted(name); };
    const char* close = module ? " });\n" : " }";
    const char* between = module ? "" : ",\n";
    const char* groupSeparator = "";
    for (const Group& group : Groups()) {
        out += groupSeparator + open(group.name);
        groupSeparator = between;
        const char* separator = " ";
        for (const Constant& constant : group.constants) {
            // JSON has no hexadecimal numbers.
            out += separator + key(constant.name) + ": " + (module ? Number(constant) : std::to_string(constant.value));
            separator = ", ";
        }
        for (const Text& text : group.texts) {
            out += separator + key(text.name) + ": " + Quoted(text.value);
            separator = ", ";
        }
        out += close;
    }
    // A record: its size and each field's byte offset.
    for (const Record& record : Records()) {
        out += groupSeparator + open(record.name) + " " + key("size") + ": " + std::to_string(record.size) + ", " +
               key("fields") + ": " + (module ? "Object.freeze({" : "{");
        for (std::size_t i = 0; i < record.fields.size(); ++i)
            out += (i ? ", " : " ") + key(record.fields[i].name) + ": " + std::to_string(record.fields[i].offset);
        out += module ? " })" : " }";
        out += close;
    }
    if (!module)
        out += "\n}\n";
    return out;
}

bool Write(const char* path, const std::string& text)
{
    std::FILE* file = std::fopen(path, "wb");
    if (!file || std::fwrite(text.data(), 1, text.size(), file) != text.size() || std::fclose(file) != 0) {
        std::perror(path);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 6) {
        std::fputs("usage: page_protocol OUTPUT.js OUTPUT.json GEOMETRY.css FIRST_WINDOW.html PAGE_FOLDER\n", stderr);
        return 2;
    }
    // The page reads a key table by KeyCode: a code with no word in it would read past its end.
    if (Enumeration<common::Key>("KeyCode", 0, KeyName).constants.size() != webdom::KeyCount) {
        std::fputs("page_protocol: webdom::KeyCount is not the number of common::Key codes\n", stderr);
        return 1;
    }
    return Write(argv[1], Script(true)) && Write(argv[2], Script(false)) &&
                   Write(argv[3], pagegeometry::GeometryCss(argv[5])) &&
                   Write(argv[4], pagegeometry::FirstWindowHtml(argv[5]))
               ? 0
               : 1;
}
