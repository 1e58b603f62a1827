// The page's geometry and first window, made from the templates, the dialog
// rules and the program's own first table (see page_geometry.h). The markup
// is what zenkel-dom.js and zenkel-grid.js make of the main window when it
// opens, element for element, so the program can take these elements over.
#include "platform/web/protocol/page_geometry.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue.h"
#include "core/progress_table.h"
#include "platform/common/dialog_rules.h"
#include "platform/dialog_template.h"
#include "platform/web/dom.h"
#include "platform/wintypes.h"
#include "res/program_resources.h"
#include "res/resource.h"

namespace pagegeometry {
namespace {

// The main window is the first the program opens, so the page knows it by
// the first key the backend hands out, and its controls by the keys after it.
constexpr int MainKey = 1;
// What the main window shows as it opens: the first skill of the list at
// 0 XP, its report list in grid lines on a light grey (RGB 240, 240, 240),
// in black.
constexpr std::size_t FirstSkill = 0;
constexpr int FirstXp = 0;
constexpr const char* ListBackground = "rgb(240, 240, 240)";
constexpr const char* ListText = "rgb(0, 0, 0)";
constexpr bool ListGridLines = true;

std::string Number(long long value)
{
    return std::to_string(value);
}

std::string Escaped(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// A control's text as the page shows it: "&&" is one ampersand, a single
// one underlines the letter after it.
std::string WithMnemonic(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size() && text[i + 1] != '&') {
            out += "<u>" + Escaped(text.substr(++i, 1)) + "</u>";
        } else {
            if (text[i] == '&')
                ++i;
            if (i < text.size())
                out += Escaped(text.substr(i, 1));
        }
    }
    return out;
}

const DialogTemplate& Template(int id)
{
    for (const DialogTemplate& tmpl : DialogTemplates()) {
        if (tmpl.id == id)
            return tmpl;
    }
    std::abort();
}

// The first bytes of a .bmp file, as far as its size: carried by the
// resources, or read from the file they name.
std::vector<unsigned char> BitmapHeader(const ResourceData& data, const std::string& pageFolder)
{
    constexpr std::size_t HeaderSize = 26;
    if (!data.bytes.empty())
        return {data.bytes.begin(),
                data.bytes.begin() + static_cast<std::ptrdiff_t>(std::min(HeaderSize, data.bytes.size()))};
    std::vector<unsigned char> header(HeaderSize);
    std::FILE* file = std::fopen((pageFolder + "/" + std::string(data.file)).c_str(), "rb");
    const std::size_t read = file ? std::fread(header.data(), 1, header.size(), file) : 0;
    if (file)
        std::fclose(file);
    header.resize(read);
    return header;
}

// The size in a .bmp file's header.
std::optional<std::pair<int, int>> BitmapSize(int id, const std::string& pageFolder)
{
    for (const ResourceData& data : EmbeddedResourceData()) {
        if (data.kind != ResourceKind::Bitmap || data.id != id || data.scale != 1)
            continue;
        const std::vector<unsigned char> header = BitmapHeader(data, pageFolder);
        if (header.size() < 26)
            continue;
        const auto word = [&](std::size_t at) {
            std::uint32_t value = 0;
            for (std::size_t i = 0; i < 4; ++i)
                value |= static_cast<std::uint32_t>(header[at + i]) << (8 * i);
            return static_cast<std::int32_t>(value);
        };
        return std::pair<int, int>{word(18), std::abs(word(22))};
    }
    return std::nullopt;
}

// The file the page shows a bitmap from on a plain screen.
std::string BitmapFile(int id)
{
    for (const ResourceData& data : EmbeddedResourceData()) {
        if (data.kind == ResourceKind::Bitmap && data.id == id && data.scale == 1 && !data.file.empty())
            return std::string(data.file);
    }
    return "zenkel-logo.bmp";
}

// The files of a bitmap's finer drawings, for a screen of more device pixels
// (a srcset), as the program gives them.
std::string ScaledFiles(int id)
{
    std::string scaled;
    for (const int scale : {2, 3}) {
        for (const ResourceData& data : EmbeddedResourceData()) {
            if (data.kind == ResourceKind::Bitmap && data.id == id && data.scale == scale && !data.file.empty())
                scaled += (scaled.empty() ? "" : ", ") + std::string(data.file) + " " + Number(scale) + "x";
        }
    }
    return scaled;
}

// The size a picture static is drawn at, or nothing for other controls.
std::optional<std::pair<int, int>> PictureSize(const DialogItem& item, const std::string& pageFolder)
{
    const common::ControlTraits traits = common::TraitsOf(item);
    switch (traits.picture) {
        case common::Picture::None:
            return std::nullopt;
        case common::Picture::Icon:
            return std::pair<int, int>{traits.pictureWidth, traits.pictureHeight};
        case common::Picture::Bitmap:
            return BitmapSize(item.imageId, pageFolder);
    }
    return std::nullopt;
}

// The first grid, and the part of it the page's windowed grid writes first:
// the list scrolled to its top left, its view within GridLeastRows rows and
// GridLeastWidth pixels.
struct FirstGrid {
    ProgressTable table;
    std::vector<int> aligns;  // common::ColumnAlign, per column
    std::size_t rows;         // rows written, from the first
    std::vector<std::size_t> columns;
};

FirstGrid MakeFirstGrid()
{
    FirstGrid grid{BuildProgressTable(SkillCatalogue[FirstSkill], FirstXp), {}, 0, {}};
    const std::vector<ProgressColumn>& columns = grid.table.columns;
    // The main window gives each column the format its alignment asks for.
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const int format = columns[i].align == ColumnAlign::Center ? LVCFMT_CENTER : LVCFMT_LEFT;
        grid.aligns.push_back(static_cast<int>(common::ColumnAlignment(static_cast<int>(i), format)));
    }
    grid.rows = std::min<std::size_t>(grid.table.rows.size(), webdom::GridLeastRows);
    if (columns.empty())
        return grid;
    // The columns after the first that lie in the view, with the margin either side.
    const int left = columns[0].width;
    const int right = webdom::GridLeastWidth;
    std::size_t from = columns.size();
    std::size_t to = 0;
    int at = 0;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        if (c > 0 && at < right && at + columns[c].width > left) {
            from = std::min(from, c);
            to = c + 1;
        }
        at += columns[c].width;
    }
    grid.columns.push_back(0);
    const std::size_t margin = webdom::GridMarginColumns;
    for (std::size_t c = std::max<std::size_t>(1, from > margin ? from - margin : 1);
         c < std::min(columns.size(), to + margin); ++c)
        grid.columns.push_back(c);
    return grid;
}

std::string AlignClass(int align)
{
    if (align == static_cast<int>(common::ColumnAlign::Center))
        return "zk-center";
    if (align == static_cast<int>(common::ColumnAlign::Right))
        return "zk-right";
    return "";
}

std::string ClassAttribute(const std::string& names)
{
    return names.empty() ? std::string() : " class=\"" + names + "\"";
}

std::string GridHtml(const FirstGrid& grid, const std::string& tableId, const std::string& name)
{
    const ProgressTable& table = grid.table;
    std::string out = "<div class=\"zk-grid" + std::string(ListGridLines ? " zk-grid-lines" : "") +
                      "\" role=\"grid\" aria-readonly=\"true\" tabindex=\"-1\" id=\"" + tableId + "\"";
    if (!name.empty())
        out += " aria-label=\"" + Escaped(name) + "\"";
    out += " aria-colcount=\"" + Number(static_cast<long long>(table.columns.size())) + "\" aria-rowcount=\"" +
           Number(static_cast<long long>(table.rows.size() + 1)) + "\">";
    out += "<div class=\"zk-grid-head\" role=\"rowgroup\"><div class=\"zk-row\" role=\"row\" aria-rowindex=\"1\">";
    for (const std::size_t c : grid.columns) {
        out += "<div" + ClassAttribute(AlignClass(grid.aligns[c])) + " role=\"columnheader\" aria-colindex=\"" +
               Number(static_cast<long long>(c + 1)) + "\" id=\"" + tableId + "-h" + Number(static_cast<long long>(c)) +
               "\">" + Escaped(table.columns[c].header) + "</div>";
    }
    out += "</div></div><div class=\"zk-grid-body\" role=\"rowgroup\">";
    for (std::size_t r = 0; r < grid.rows; ++r) {
        const std::string rowIndex = Number(static_cast<long long>(r + 2));
        out += "<div class=\"zk-row\" role=\"row\" aria-rowindex=\"" + rowIndex + "\">";
        for (const std::size_t c : grid.columns) {
            const std::string classes = ClassAttribute(AlignClass(grid.aligns[c]));
            const std::string column = Number(static_cast<long long>(c + 1));
            // The cell cursor starts on the first row's first number.
            const std::string tabIndex = r == 0 && c == 1 ? "0" : "-1";
            if (c == 0) {
                out += "<div" + classes + " role=\"rowheader\" aria-colindex=\"1\" id=\"" + tableId + "-r" + rowIndex +
                       "\" tabindex=\"-1\">";
            } else {
                // What describes the cell is written as the page takes the grid over.
                out += "<div" + classes + " role=\"gridcell\" aria-colindex=\"" + column + "\" tabindex=\"" + tabIndex +
                       "\">";
            }
            out += Escaped(table.rows[r].cells[c]) + "</div>";
        }
        out += "</div>";
    }
    return out + "</div></div>";
}

std::string ControlHtml(const DialogTemplate& tmpl, std::size_t i, const FirstGrid& grid,
                        const common::NarrowPlace& narrow, const std::string& pageFolder)
{
    const DialogItem& item = tmpl.items[i];
    const int key = MainKey + 1 + static_cast<int>(i);
    const std::string id = "zk-" + Number(key);
    const auto templateText = [&](std::size_t label) { return tmpl.items[label].text; };
    const std::string name = common::AccessibleName(tmpl.items, i, templateText).value_or(std::string());
    std::string classes;
    std::string attributes;
    std::string inner;
    std::string tag;
    switch (item.controlClass) {
        case ControlClass::Button:
            tag = "button";
            classes = "zk-button";
            if (common::DefaultButton(tmpl.items) == i)
                classes += " zk-default";
            attributes = " type=\"button\"";
            inner = WithMnemonic(item.text);
            break;
        case ControlClass::Edit: {
            tag = "input";
            classes = "zk-edit";
            if (!(item.style & WS_BORDER))
                classes += " zk-flat";
            const std::string value = item.id == IDC_XP_EDIT ? Number(FirstXp) : std::string(item.text);
            attributes = " type=\"text\" value=\"" + Escaped(value) + "\" maxlength=\"" +
                         Number(common::EditTextLimit) + "\" spellcheck=\"false\" autocomplete=\"off\"";
            // Enter in a field that takes text presses the window's default button.
            if (item.style & ES_READONLY)
                attributes += " readonly";
            else
                attributes += " enterkeyhint=\"go\"";
            if (common::TakesDigitsOnly(item))
                attributes += " inputmode=\"numeric\"";
            if (!name.empty())
                attributes += " aria-label=\"" + Escaped(name) + "\"";
            break;
        }
        case ControlClass::Static:
            if (const auto size = PictureSize(item, pageFolder)) {
                tag = "img";
                classes = "zk-picture";
                attributes = " alt=\"" + Escaped(name) + "\"";
                // A bitmap is the logo, a file of the page; an icon is drawn at the system's size.
                if (common::TraitsOf(item).picture == common::Picture::Bitmap) {
                    const std::string scaled = ScaledFiles(item.imageId);
                    if (!scaled.empty())
                        attributes += " srcset=\"" + Escaped(scaled) + "\"";
                    attributes += " src=\"" + Escaped(BitmapFile(item.imageId)) + "\"";
                } else
                    attributes += " width=\"" + Number(size->first) + "\" height=\"" + Number(size->second) + "\"";
            } else {
                tag = "label";
                classes = "zk-static";
                const std::string_view text =
                    item.id == IDC_LEVEL_LABEL ? std::string_view(grid.table.levelLabel) : item.text;
                inner = (item.style & SS_NOPREFIX) ? Escaped(text) : WithMnemonic(text);
                // A text static names the edit or combo box that follows it.
                if (i + 1 < tmpl.items.size()) {
                    const DialogItem& next = tmpl.items[i + 1];
                    const bool named =
                        !common::AccessibleName(tmpl.items, i + 1, templateText).value_or(std::string()).empty();
                    if ((next.controlClass == ControlClass::Edit || next.controlClass == ControlClass::ComboBox) &&
                        !named)
                        attributes = " for=\"zk-" + Number(key + 1) + "\"";
                }
            }
            if (item.style & SS_SUNKEN)
                classes += " zk-sunken";
            break;
        case ControlClass::ComboBox:
            tag = "select";
            classes = "zk-combo";
            if (!name.empty())
                attributes = " aria-label=\"" + Escaped(name) + "\"";
            if (item.id == IDC_SKILL_COMBO) {
                for (std::size_t s = 0; s < SkillCatalogue.size(); ++s) {
                    inner += "<option value=\"" + Number(static_cast<long long>(s)) + "\"" +
                             (s == FirstSkill ? " selected" : "") + ">" + Escaped(SkillCatalogue[s].listLabel) +
                             "</option>";
                }
            }
            break;
        case ControlClass::ListView:
            tag = "div";
            classes = "zk-list";
            if (item.style & WS_BORDER)
                classes += " zk-sunken";
            inner = GridHtml(grid, "zk-table-" + Number(key), name);
            break;
    }
    if (narrow.sharesRow)
        classes += " zk-in-row";
    std::string out;
    if (narrow.startsRow)
        out += "<span class=\"zk-row-break\" aria-hidden=\"true\"></span>";
    out += "<" + tag + " class=\"" + classes + "\" id=\"" + id + "\" data-item=\"" + Number(static_cast<long long>(i)) +
           "\"";
    if (item.id > 0)
        out += " data-id=\"" + Number(item.id) + "\"";
    out += attributes + ">";
    if (tag != "input" && tag != "img")
        out += inner + "</" + tag + ">";
    return out;
}

}  // namespace

std::string GeometryCss(const std::string& pageFolder)
{
    std::string out =
        "/* Generated at build time from the dialog templates and the first grid\n"
        "   (platform/web/protocol/page_geometry.cpp); edit those, not this part. */\n";
    const DialogTemplate& main = Template(IDD_MAIN);
    out += ":root { --zk-main-cx: " + Number(main.cx) + "; }\n";
    for (const DialogTemplate& tmpl : DialogTemplates()) {
        const std::string dialog = ".zk-dialog[data-template=\"" + Number(tmpl.id) + "\"]";
        out += dialog + " { --zk-dcx: " + Number(tmpl.cx) + "; --zk-dcy: " + Number(tmpl.cy) + "; }\n";
        const std::vector<common::NarrowPlace> rows = common::NarrowRows(tmpl.items);
        for (std::size_t i = 0; i < tmpl.items.size(); ++i) {
            const DialogItem& item = tmpl.items[i];
            out += dialog + " > .zk-client > [data-item=\"" + Number(static_cast<long long>(i)) +
                   "\"] { --zk-dx: " + Number(item.x) + "; --zk-dy: " + Number(item.y) + ";";
            const common::ControlTraits traits = common::TraitsOf(item);
            if (const auto size = PictureSize(item, pageFolder)) {
                out += " --zk-w: " + Number(size->first) + "px; --zk-h: " + Number(size->second) + "px;";
            } else if (traits.picture == common::Picture::None) {
                out += " --zk-dw: " + Number(item.cx) + ";";
                // A drop-down list's template height takes in its list: the box is as high as the page draws it.
                if (!traits.heightIncludesList)
                    out += " --zk-dh: " + Number(item.cy) + ";";
            }
            out += " --zk-grow: " + Number(rows[i].grow) + "; }\n";
        }
    }
    // The first window's font measure, in the main template's point size.
    out += "#zenkel-measure .zk-measure-x, #zenkel-measure .zk-measure-y { font-size: " + Number(main.pointSize) +
           "pt; }\n";
    // The first grid's columns, rows and looks, which the program sets on its own grids.
    const FirstGrid grid = MakeFirstGrid();
    std::size_t listIndex = 0;
    while (listIndex < main.items.size() && main.items[listIndex].controlClass != ControlClass::ListView)
        ++listIndex;
    const std::string list = "#zk-" + Number(MainKey + 1 + static_cast<long long>(listIndex));
    const std::string table = "#zk-table-" + Number(MainKey + 1 + static_cast<long long>(listIndex));
    std::string columns;
    long long total = 0;
    for (const ProgressColumn& column : grid.table.columns) {
        columns += "calc(" + Number(column.width) + "px * var(--zk-grid-scale, 1)) ";
        total += column.width;
    }
    if (!columns.empty())
        columns.pop_back();
    out += list + " { background-color: " + ListBackground + "; }\n";
    out += table + " { --zk-columns: " + (columns.empty() ? "none" : columns) + "; width: calc(" + Number(total) +
           "px * var(--zk-grid-scale, 1)); background-color: " + ListBackground + "; color: " + ListText + "; }\n";
    out += table + " > .zk-grid-body { height: calc(" + Number(static_cast<long long>(grid.table.rows.size())) +
           " * var(--zk-row-height)); }\n";
    for (std::size_t r = 0; r < grid.rows; ++r) {
        out += table + " > .zk-grid-body > [aria-rowindex=\"" + Number(static_cast<long long>(r + 2)) +
               "\"] { top: calc(" + Number(static_cast<long long>(r)) + " * var(--zk-row-height)); }\n";
    }
    return out;
}

std::string FirstWindowHtml(const std::string& pageFolder)
{
    const DialogTemplate& main = Template(IDD_MAIN);
    const FirstGrid grid = MakeFirstGrid();
    const std::string title = "zk-title-" + Number(MainKey);
    std::string out =
        "<div class=\"zk-measure\" id=\"zenkel-measure\" aria-hidden=\"true\"><span class=\"zk-measure-x\">" +
        std::string(common::Alphabet) + "</span><div class=\"zk-units-x\"><span class=\"zk-measure-y\">" +
        std::string(common::Alphabet) + "</span><div class=\"zk-units-y\"></div></div></div>\n";
    // The page's first script, between the measure and the window: it
    // measures the font before the window is laid out, and holds what the
    // user does in the window until the program takes it over.
    out += "<script src=\"zenkel-start.js\"></script>\n";
    out += "<div class=\"zk-dialog\" id=\"zenkel-first\" role=\"dialog\" aria-modal=\"true\" aria-labelledby=\"" +
           title + "\" data-template=\"" + Number(main.id) +
           "\"><div class=\"zk-caption\"><span class=\"zk-title\" id=\"" + title + "\">" + Escaped(main.caption) +
           "</span><button class=\"zk-bar-button zk-menu-button\" type=\"button\" tabindex=\"-1\" "
           "aria-label=\"Window menu\" aria-haspopup=\"menu\">\xe2\x98\xb0</button>";
    if (main.style & WS_SYSMENU)
        out +=
            "<button class=\"zk-bar-button\" type=\"button\" tabindex=\"-1\" "
            "aria-label=\"Close\">\xe2\x9c\x95</button>";
    out += "</div><div class=\"zk-client\">";
    const std::vector<common::NarrowPlace> rows = common::NarrowRows(main.items);
    for (std::size_t i = 0; i < main.items.size(); ++i)
        out += ControlHtml(main, i, grid, rows[i], pageFolder);
    return out + "</div></div>\n";
}

}  // namespace pagegeometry
