// The page's side of the browser backend, as the program calls it. Each
// function forwards to the DOM script (zenkel-dom.js); a window or control
// is known there by its key, a small integer the backend hands out.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace webdom {

// What a DOM handler queued for the modal loop.
enum class EventKind { Command = 1, Key = 2, Menu = 3, SysCommand = 4 };
// The keys the dialog manager may take; the page forwards only these.
enum class KeyCode {
    Enter = 1,
    Escape = 2,
    Tab = 3,
    F1 = 4,
    ArrowBack = 5,
    ArrowForward = 6,
    Space = 7,
    F10 = 8,
    Menu = 9
};

struct Event {
    EventKind kind;
    int dialog;  // key of the dialog the event belongs to
    int a;       // command: control id; key: KeyCode; menu: x; system command: id
    int b;       // command: notification code; key: key of the focused control; menu: y
    int c;       // key: the modifiers held, common::KeyModifier bits
};

// Waits until the page has an event and takes it; the program sleeps meanwhile.
Event WaitEvent();

// The advance of `text` and the line height, in pixels, in the dialog font.
void MeasureFont(int pointSize, std::string_view text, int* width, int* height);

void CreateDialog(int key, int parentKey, int templateId, std::string_view caption, int width, int height,
                  bool closeButton, bool appWindow);
void DestroyDialog(int key);
void CreateControl(int dialogKey, int key, int controlClass, int id, unsigned style, std::string_view text, int x,
                   int y, int width, int height, std::string_view name, bool isDefault, bool digitsOnly);
void SetImage(int key, std::string_view mimeType, const unsigned char* data, std::size_t size);
void SetFavicon(const unsigned char* data, std::size_t size);
void SetText(int key, std::string_view text);
// The text of an edit as the user left it.
std::string GetText(int key);
void ComboAdd(int key, std::string_view text);
void ComboSelect(int key, int index);
int ComboSelection(int key);
// columns: "format\x1fwidth\x1fheading\x1e" each; rows: cells split by \x1f, rows ended by \x1e.
void FillList(int key, std::string_view columns, std::string_view rows, bool gridLines, unsigned background,
              unsigned textBackground, unsigned textColour);
void Focus(int key, bool selectAll);
// entries: "id\x1ftext\x1e" each, a separator with an empty text; x < 0 opens it under the caption.
void OpenMenu(int dialogKey, std::string_view entries, int x, int y);
void StartMove(int dialogKey);
void ProgramEnded(int code);

}  // namespace webdom
