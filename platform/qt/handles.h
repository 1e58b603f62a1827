// What the opaque handles of the window layer point at in this backend, and
// the registry that tells a live handle from a stale or foreign one.
#pragma once

#include <string>
#include <vector>

#include <QImage>

#include "platform/common/dialog_rules.h"
#include "platform/dialog_template.h"
#include "platform/wintypes.h"

class QPainter;
class QWidget;

namespace qtbackend {

class DialogWindow;

// A dialog or one of its controls. An HWND points at one of these.
struct WindowRecord {
    DialogWindow* dialog;  // the dialog this window is or belongs to
    QWidget* widget;
    bool isDialog;
    int id;  // control id; 0 for the dialog
    ControlClass controlClass;
    DWORD style;
    std::string text;  // window text of statics, buttons and list views
};

using common::MenuEntry;

// A window's system menu. An HMENU points at one of these.
struct SystemMenu {
    std::vector<MenuEntry> entries;
};

// An icon resource with all its images. An HICON points at one of these;
// like the platform's shared icons they live as long as the process.
struct IconResource {
    std::vector<QImage> images;  // in the order of the icon file
    // The image closest in size to `side` pixels, or nullptr.
    const QImage* BestFor(int side) const;
};
// The icon resource `id`, decoded once; nullptr when there is none.
const IconResource* LoadIconResource(int id);
// The bitmap resource `id`; a null image when there is none.
QImage LoadBitmapResource(int id);

// Painting in progress between BeginPaint and EndPaint. An HDC points at one.
struct PaintContext {
    QWidget* widget;
    QPainter* painter;  // nullptr outside the widget's paint event
};

void Register(WindowRecord& window);
void Unregister(WindowRecord& window);
WindowRecord* Resolve(HWND handle);
WindowRecord* RecordOf(const QWidget* widget);
inline HWND HandleOf(WindowRecord& window)
{
    return reinterpret_cast<HWND>(&window);
}

}  // namespace qtbackend
