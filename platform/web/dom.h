// The page's side of the browser backend, as the program calls it. Each
// function forwards to the DOM script (zenkel-dom.js); a window or control
// is known there by its key, a small integer the backend hands out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/common/dialog_rules.h"
#include "platform/common/list_store.h"
#include "platform/wintypes.h"

namespace webdom {

// What a DOM handler queued for the modal loop. The page writes an event
// into the program's memory field by field, at the offsets the generated
// protocol file gives (see page_protocol.cpp). A refusal is a typed
// character a digits-only edit refused, for the program to say where its
// tip goes: `control` is the edit, `x` the caret's, from the edit's left
// edge, and `width` and `height` the edit's size, all in its own pixels.
// Every event carries the values of its dialog's fields as they are when
// the program takes it, so a handler reading a field (Recalc, Enter, a
// choice in a drop-down list) finds its value without asking the page:
// `texts` holds one entry a field, three 32-bit words (the control's key,
// the chosen entry of a combo box, the length in bytes of an edit's text)
// and then the text in UTF-8, padded to a whole word; `textsLength` is
// their size.
enum class EventKind { Command = 1, Key = 2, Menu = 3, SysCommand = 4, Refusal = 5 };

struct Event {
    EventKind kind;
    int dialog;        // key of the dialog the event belongs to
    int id;            // command: the control's id
    int notification;  // command: the notification code
    common::Key key;   // key: which key, as the dialog manager tells keys apart
    int control;       // key: key of the focused control, 0 for none; refusal: the edit
    int modifiers;     // key: the modifiers held, common::KeyModifier bits
    int x, y;          // menu: where it opens, in page pixels; -1, -1 under the caption
    int command;       // system command: its id
    int width;         // refusal: the edit's size
    int height;
    const unsigned char* texts;  // the fields' values (see above), in a buffer of the program's
    int textsLength;
};

// Flags of CreateDialog and CreateControl as the page reads them.
enum DialogFlag { DialogCloseButton = 1, DialogAppWindow = 2 };
// A right click on a control opens the window menu (ControlWindowMenu), the
// control's own menu (ControlOwnMenu) or nothing. A picture static shows an
// icon (drawn at the system's icon size) or a bitmap (at its own size).
enum ControlFlag {
    ControlDefault = 1,
    ControlDigitsOnly = 2,
    ControlWindowMenu = 4,
    ControlOwnMenu = 8,
    ControlIcon = 16,
    ControlBitmap = 32,
    // On a narrow screen (common::NarrowRows): a row break goes before the
    // control, and its row holds others too.
    ControlStartsRow = 64,
    ControlSharesRow = 128,
};

// Which keys the dialog manager takes from the browser while one control
// (or the dialog itself) has the focus: bit m of `taken[k]` is set when key
// k (common::Key) with the modifier bits m (common::KeyModifier) is the
// manager's. The page keeps those keys from the browser and sends them to
// the program; every other key is left to the browser and the control.
inline constexpr std::size_t KeyCount = static_cast<std::size_t>(common::Key::Right) + 1;
inline constexpr unsigned ModifierCombinations = (common::Shift | common::Control | common::Alt | common::Meta) + 1;
struct KeyTable {
    std::uint32_t taken[KeyCount];
};
static_assert(ModifierCombinations <= 32, "a key's modifier combinations fit one word");

// Hands the page the dialog rules' place of a window over its owner
// (common::DialogPlace), which its layout calls as it measures.
void UsePlaceRule();

// Waits until the page has an event and takes it; the program sleeps meanwhile.
Event WaitEvent();

// The advance of `text` and the line height, in pixels, in the dialog font.
void MeasureFont(int pointSize, std::string_view text, int* width, int* height);
// The base units the page's style sheet maps dialog units with.
void UseDialogUnits(int baseX, int baseY);

// `lookKey` is the button that looks like the default one while the dialog
// itself, or the control, has the focus (common::DefaultButtonLook; 0:
// none): worked out in advance, as the key tables are, so the page changes
// the look as the focus moves without asking the program.
void CreateDialog(int key, int parentKey, int templateId, std::string_view caption, int width, int height,
                  bool closeButton, bool appWindow, const KeyTable& keys, int lookKey);
void DestroyDialog(int key);
// A height of 0 leaves the control the height the page draws it at.
void CreateControl(int dialogKey, int key, int controlClass, int id, unsigned style, std::string_view text, int x,
                   int y, int width, int height, std::string_view name, unsigned flags, const KeyTable& keys,
                   int lookKey);
// `scaled` lists the files the page shows the image from on screens of
// more device pixels per pixel, as an <img>'s srcset does ("file 2x, file
// 3x"); the image is chosen once, with them.
void SetImage(int key, std::string_view mimeType, const unsigned char* data, std::size_t size,
              std::string_view scaled = {});
// The same, for an image the page holds as a file of its own.
void SetImageFile(int key, std::string_view file, std::string_view scaled);
void SetFavicon(const unsigned char* data, std::size_t size);
void SetText(int key, std::string_view text);
void ComboAdd(int key, std::string_view text);
void ComboSelect(int key, int index);
// The whole grid as the list store keeps it: one UTF-8 buffer and where
// each cell's text lies in it. The page reads the record during the call,
// and the cells in place as they come into view, until the next FillList of
// the list: the store's cells and buffer must stay put until then.
struct GridColumn {
    int format;
    int align;  // common::ColumnAlign, for heading and cells
    int width;  // pixels
    const char* heading;
    int headingLength;
};
struct Grid {
    const GridColumn* columns;
    int columnCount;
    const common::ListStore::Cell* cells;  // row by row, `stride` cells a row
    int rows;
    int stride;
    const char* text;
    int textLength;
    int gridLines;
    COLORREF background;
    COLORREF textBackground;
    COLORREF textColour;
};
void FillList(int key, const Grid& grid);
// How much of a grid the page writes into the document: the rows and columns
// in view and a margin of these on each side, and at least GridLeastRows
// rows and GridLeastWidth pixels of columns (at their widths), more than any
// list shows at first; so the window drawn before the program runs, made at
// build time, holds the cells the program's first frame shows.
inline constexpr int GridMarginRows = 4;
inline constexpr int GridMarginColumns = 2;
inline constexpr int GridLeastRows = 30;
inline constexpr int GridLeastWidth = 1200;
void Focus(int key, bool selectAll);
// Shows the tip that tells edit `key` refused a typed character, its
// top-left corner at (x, y) in the edit's own pixels (common::RefusalTipPlace).
// The page takes its words and how long it stays from the generated
// protocol, where common::RefusalTitle and the rest are written.
void ShowRefusalTip(int key, int x, int y);
// One entry of the window menu; a separator has no text.
struct MenuEntry {
    int command;
    const char* text;
    int length;
};
// x < 0 opens the menu under the caption.
void OpenMenu(int dialogKey, const MenuEntry* entries, int count, int x, int y);
void StartMove(int dialogKey);
void ProgramEnded(int code);

}  // namespace webdom
