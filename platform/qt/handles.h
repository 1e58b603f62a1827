// What the opaque handles of the window layer point at in this backend: the
// dialog manager's records (platform/common) for windows, and this
// backend's own records for icons and painting.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <QImage>
#include <QString>

#include "platform/common/dialog_manager.h"
#include "platform/dialog_template.h"
#include "platform/wintypes.h"

class QPainter;
class QWidget;

namespace qtbackend {

class DialogWindow;

using common::MenuEntry;
using common::WindowRecord;

// The widget of a dialog or of one of its controls.
QWidget* WidgetOf(const WindowRecord& window);
// The dialog a window is or belongs to.
DialogWindow& DialogOf(const WindowRecord& window);

// An icon resource with all its images. An HICON points at one of these;
// like the platform's shared icons they live as long as the process.
struct IconResource {
    std::vector<QImage> images;  // in the order of the icon file
    // The image closest in size to `side` pixels, or nullptr.
    const QImage* BestFor(int side) const;
};
// The icon resource `id`, decoded once; nullptr when there is none.
const IconResource* LoadIconResource(int id);
// The bitmap resource `id` for a screen of `ratio` device pixels per pixel:
// the drawing of the nearest scale, its device pixel ratio set so that it
// shows at the size of scale 1. A null image when there is none.
QImage LoadBitmapResource(int id, double ratio = 1);

// Painting in progress between BeginPaint and EndPaint. An HDC points at one.
struct PaintContext {
    QWidget* widget;
    QPainter* painter;  // nullptr outside the widget's paint event
};

inline QString ToQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline WindowRecord* Resolve(HWND handle)
{
    return common::FindRecord(handle);
}
inline HWND HandleOf(WindowRecord& window)
{
    return common::DialogManager::HandleOf(window);
}

}  // namespace qtbackend
