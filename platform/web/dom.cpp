// Thin calls into the page's script. Everything that touches the page lives
// in zenkel-dom.js; these only carry numbers and strings across.
#include "platform/web/dom.h"

#include <emscripten.h>

#include <vector>

// clang-format off
// Each call goes to the page's calls, which the page hands the program
// among its settings (zenkel-loader.js): `Module` is the program's own
// object, not a global.
EM_ASYNC_JS(void, zdom_wait_event, (webdom::Event* out), {
    const page = Module['page'];
    page.storeEvent(wasmMemory, out, await page.next(), _zenkel_event_texts);
});
// HEAP32 is indexed in 32-bit words while `out` is a byte address, hence the shift: an address of
// 4096 is word 1024, and the height goes to word 1025. `out` must have room for two ints.
EM_JS(void, zdom_measure_font, (int pointSize, const char* text, int length, int* out), {
    const size = Module['page'].measureFont(pointSize, UTF8ToString(text, length));
    HEAP32[out >> 2] = size[0];
    HEAP32[(out >> 2) + 1] = size[1];
});
EM_JS(void, zdom_use_dialog_units, (int baseX, int baseY), { Module['page'].useUnits(baseX, baseY); });
// `keys` arrives as a bare address, so the page's keyTable has to read the table out of HEAP32
// before createDialog can use it.
EM_JS(void, zdom_create_dialog, (int key, int parentKey, int templateId, const char* caption, int length, int width,
                                 int height, int flags, const webdom::KeyTable* keys, int lookKey), {
    const page = Module['page'];
    page.createDialog(key, parentKey, templateId, UTF8ToString(caption, length), width, height, flags,
                      page.keyTable(HEAP32, keys), lookKey);
});
EM_JS(void, zdom_destroy_dialog, (int key), { Module['page'].destroyDialog(key); });
// JavaScript receives a 32-bit argument as a signed number. `>>> 0` turns the style back into an
// unsigned one: with the top bit set, 0x80000000 would otherwise arrive as -2147483648 instead of
// 2147483648.
EM_JS(void, zdom_create_control, (int dialogKey, int key, int controlClass, int id, unsigned style, const char* text,
                                  int length, int x, int y, int width, int height, const char* name, int nameLength,
                                  int flags, const webdom::KeyTable* keys, int lookKey), {
    const page = Module['page'];
    page.createControl(dialogKey, key, controlClass, id, style >>> 0, UTF8ToString(text, length), x, y, width,
                       height, UTF8ToString(name, nameLength), flags, page.keyTable(HEAP32, keys), lookKey);
});
// slice copies the bytes out of the program's memory, where subarray would give a view of it. The
// page's image therefore stays intact when the caller frees or reuses `data` after the call.
EM_JS(void, zdom_set_image, (int key, const char* type, int typeLength, const unsigned char* data, int size,
                             const char* scaled, int scaledLength), {
    Module['page'].setImage(key, UTF8ToString(type, typeLength), HEAPU8.slice(data, data + size),
                            UTF8ToString(scaled, scaledLength));
});
EM_JS(void, zdom_set_image_file, (int key, const char* file, int fileLength, const char* scaled, int scaledLength), {
    Module['page'].setImageFile(key, UTF8ToString(file, fileLength), UTF8ToString(scaled, scaledLength));
});
EM_JS(void, zdom_set_favicon, (const unsigned char* data, int size), {
    Module['page'].setFavicon(HEAPU8.slice(data, data + size));
});
EM_JS(void, zdom_set_text, (int key, const char* text, int length), {
    Module['page'].setText(key, UTF8ToString(text, length));
});
EM_JS(void, zdom_combo_add, (int key, const char* text, int length), {
    Module['page'].comboAdd(key, UTF8ToString(text, length));
});
EM_JS(void, zdom_combo_select, (int key, int index), { Module['page'].comboSelect(key, index); });
// Passes the memory object and not a HEAP view, because the page goes on reading cells after this
// call returns. A view taken now would be detached if the memory grew, while the object gives the
// current buffer.
EM_JS(void, zdom_fill_list, (int key, const webdom::Grid* grid), { Module['page'].fillList(key, wasmMemory, grid); });
EM_JS(void, zdom_focus, (int key, int selectAll), { Module['page'].focus(key, selectAll); });
EM_JS(void, zdom_show_refusal_tip, (int key, int x, int y), { Module['page'].showRefusalTip(key, x, y); });
EM_JS(void, zdom_open_menu, (int dialogKey, const webdom::MenuEntry* entries, int count, int x, int y), {
    const page = Module['page'];
    const list = page.menuEntries(HEAP32, entries, count).map(function(entry) {
        // The text becomes a JavaScript string here, during the call, so the open menu does not
        // depend on the caller's entries or their text afterwards.
        return { command: entry.command, text: UTF8ToString(entry.text, entry.length) };
    });
    page.openMenu(dialogKey, list, x, y);
});
EM_JS(void, zdom_start_move, (int dialogKey), { Module['page'].startMove(dialogKey); });
EM_JS(void, zdom_program_ended, (int code), { Module['page'].programEnded(code); });
EM_JS(void, zdom_use_place_rule, (), {
    Module['page'].usePlaceRule(function(owner, width, height, screen) {
        // `owner` and `screen` must be arrays of four, in the order left, top, right, bottom.
        // Owner [100, 50, 500, 350], size 200 by 100 and screen [0, 0, 1280, 720] give the ten
        // arguments 100, 50, 500, 350, 200, 100, 0, 0, 1280, 720; a missing number would shift
        // those after it.
        const args = owner.concat([ width, height ], screen);
        return [ _zenkel_dialog_left.apply(null, args), _zenkel_dialog_top.apply(null, args) ];
    });
});
// clang-format on

// Room for `size` bytes of the fields' values an event carries, which the page
// writes there as the program takes the event; it stays until the next.
extern "C" EMSCRIPTEN_KEEPALIVE unsigned char* zenkel_event_texts(int size)
{
    static std::vector<unsigned char> buffer;
    // Resizing may move the buffer, which ends the use of a pointer returned earlier, and may grow
    // the program's memory, so the page needs a fresh view before it writes. `size` must not be
    // negative: the cast would make it a huge count.
    buffer.resize(static_cast<std::size_t>(size));
    return buffer.data();
}

// The dialog rules' place of a window over its owner, for the page's layout,
// which measures the owner and the viewport whenever it lays windows out.
extern "C" {
EMSCRIPTEN_KEEPALIVE int zenkel_dialog_left(int ownerLeft, int ownerTop, int ownerRight, int ownerBottom, int width,
                                            int height, int screenLeft, int screenTop, int screenRight,
                                            int screenBottom)
{
    return common::DialogPlace({ownerLeft, ownerTop, ownerRight, ownerBottom}, width, height,
                               {screenLeft, screenTop, screenRight, screenBottom})
        .x;
}

// Takes its parameters in the same order as zenkel_dialog_left, since the page's callback applies
// one argument list to both. A change to one signature has to be made in the other and in the
// callback.
EMSCRIPTEN_KEEPALIVE int zenkel_dialog_top(int ownerLeft, int ownerTop, int ownerRight, int ownerBottom, int width,
                                           int height, int screenLeft, int screenTop, int screenRight, int screenBottom)
{
    return common::DialogPlace({ownerLeft, ownerTop, ownerRight, ownerBottom}, width, height,
                               {screenLeft, screenTop, screenRight, screenBottom})
        .y;
}
}

namespace webdom {
namespace {

// Counts bytes, not characters, which is the limit UTF8ToString expects: an "é" in UTF-8 counts as
// 2. Passing it lets a string_view cross without a terminating zero, though a zero byte inside the
// text still ends it early.
int Length(std::string_view text)
{
    return static_cast<int>(text.size());
}

}  // namespace

void UsePlaceRule()
{
    zdom_use_place_rule();
}

Event WaitEvent()
{
    // The page fills this local while the program is suspended; its address stays valid because
    // the stack frame is kept until the wait ends. Fields the page leaves alone read as zero. The
    // returned copy still points at the shared texts buffer, so a handler must finish with `texts`
    // before the next wait.
    Event event{};
    zdom_wait_event(&event);
    return event;
}

void MeasureFont(int pointSize, std::string_view text, int* width, int* height)
{
    int size[2] = {};
    zdom_measure_font(pointSize, text.data(), Length(text), size);
    *width = size[0];
    *height = size[1];
}

void UseDialogUnits(int baseX, int baseY)
{
    zdom_use_dialog_units(baseX, baseY);
}

void CreateDialog(int key, int parentKey, int templateId, std::string_view caption, int width, int height,
                  bool closeButton, bool appWindow, const KeyTable& keys, int lookKey)
{
    // The two choices travel as one number, the DialogFlag bits: a close button on an application
    // window gives 1 | 2 = 3.
    zdom_create_dialog(key, parentKey, templateId, caption.data(), Length(caption), width, height,
                       (closeButton ? DialogCloseButton : 0) | (appWindow ? DialogAppWindow : 0), &keys, lookKey);
}

void DestroyDialog(int key)
{
    zdom_destroy_dialog(key);
}

void CreateControl(int dialogKey, int key, int controlClass, int id, unsigned style, std::string_view text, int x,
                   int y, int width, int height, std::string_view name, unsigned flags, const KeyTable& keys,
                   int lookKey)
{
    // The cast keeps the flag bits as they are; ControlDefault with ControlStartsRow crosses as 1
    // + 64 = 65.
    zdom_create_control(dialogKey, key, controlClass, id, style, text.data(), Length(text), x, y, width, height,
                        name.data(), Length(name), static_cast<int>(flags), &keys, lookKey);
}

void SetImage(int key, std::string_view mimeType, const unsigned char* data, std::size_t size, std::string_view scaled)
{
    zdom_set_image(key, mimeType.data(), Length(mimeType), data, static_cast<int>(size), scaled.data(), Length(scaled));
}

void SetImageFile(int key, std::string_view file, std::string_view scaled)
{
    zdom_set_image_file(key, file.data(), Length(file), scaled.data(), Length(scaled));
}

void SetFavicon(const unsigned char* data, std::size_t size)
{
    zdom_set_favicon(data, static_cast<int>(size));
}

void SetText(int key, std::string_view text)
{
    zdom_set_text(key, text.data(), Length(text));
}

void ComboAdd(int key, std::string_view text)
{
    zdom_combo_add(key, text.data(), Length(text));
}

void ComboSelect(int key, int index)
{
    zdom_combo_select(key, index);
}

void FillList(int key, const Grid& grid)
{
    zdom_fill_list(key, &grid);
}

void Focus(int key, bool selectAll)
{
    zdom_focus(key, selectAll ? 1 : 0);
}

void ShowRefusalTip(int key, int x, int y)
{
    zdom_show_refusal_tip(key, x, y);
}

void OpenMenu(int dialogKey, const MenuEntry* entries, int count, int x, int y)
{
    // `count` is the number of entries, not bytes; the page steps through the array by the layout
    // of MenuEntry.
    zdom_open_menu(dialogKey, entries, count, x, y);
}

void StartMove(int dialogKey)
{
    zdom_start_move(dialogKey);
}

void ProgramEnded(int code)
{
    // main calls this once the application has returned but before it returns itself, so the page
    // gets the exit code while the program can still make calls.
    zdom_program_ended(code);
}

}  // namespace webdom
