// The handle-level operations of the window layer on Qt 6 Widgets.
#include "platform/backend.h"

#include <cstdlib>
#include <map>

#include <QApplication>
#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

#include "platform/common/dialog_rules.h"
#include "platform/common/handle_registry.h"
#include "platform/qt/accessible.h"
#include "platform/qt/dialog_window.h"
#include "platform/qt/handles.h"
#include "platform/qt/x11_events.h"
#include "platform/resources.h"
#include "platform/window.h"

namespace qtbackend {
namespace {

// One registry for the whole process, built on first use. BeginPaint adds a context and EndPaint
// removes it, so an HDC is looked up here before it is dereferenced.
common::HandleRegistry<PaintContext>& PaintContexts()
{
    static common::HandleRegistry<PaintContext> contexts;
    return contexts;
}

// The downcast is unchecked: it relies on the dialogs in the common registry being DialogWindow
// objects.
DialogWindow* DialogOf(HWND handle)
{
    return static_cast<DialogWindow*>(common::FindDialog(handle));
}

PaintContext* ResolvePaint(HDC handle)
{
    return PaintContexts().Find(handle);
}

// Unlike an HDC, an icon handle is not looked up: it is the address LoadIcon gave out, cast back.
// A null handle stays null.
const IconResource* ResolveIcon(HICON handle)
{
    return reinterpret_cast<const IconResource*>(handle);
}

// Wraps the bytes without copying them, so they must outlive the array and whatever still reads
// from it.
QByteArray BytesOf(std::span<const unsigned char> bytes)
{
    return QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

}  // namespace

// Picks the image whose width is nearest to `side`; on a tie the earlier one stays, because the
// comparison is strict. With widths 16, 32 and 48 in that order, a side of 40 gives 32. Null when
// there are no images.
const QImage* IconResource::BestFor(int side) const
{
    const QImage* best = nullptr;
    for (const QImage& image : images) {
        if (!best || std::abs(image.width() - side) < std::abs(best->width() - side))
            best = &image;
    }
    return best;
}

const IconResource* LoadIconResource(int id)
{
    // Loaded icons stay here until the program ends. A map does not move its entries when others
    // are added, so the pointers handed out as HICONs keep working. A failed load is not stored
    // and is tried again on the next call.
    static std::map<int, IconResource> icons;
    if (const auto found = icons.find(id); found != icons.end())
        return &found->second;
    QByteArray bytes = BytesOf(FindResourceData(ResourceKind::Icon, id));
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, "ICO");
    IconResource icon;
    for (int i = 0; i < reader.imageCount() && reader.jumpToImage(i); ++i) {
        if (QImage image = reader.read(); !image.isNull())
            icon.images.push_back(std::move(image));
    }
    if (icon.images.empty())
        return nullptr;
    return &icons.emplace(id, std::move(icon)).first->second;
}

QImage LoadBitmapResource(int id, double ratio)
{
    const int scale = PictureScale(ratio);
    std::span<const unsigned char> bytes = FindResourceData(ResourceKind::Bitmap, id, scale);
    QImage image = QImage::fromData(BytesOf(bytes.empty() ? FindResourceData(ResourceKind::Bitmap, id) : bytes), "BMP");
    // Set only when the picture made for this scale was found: at scale 2, one 96 pixels wide then
    // counts as 48 wide. The fallback picture keeps a ratio of 1.
    if (!bytes.empty())
        image.setDevicePixelRatio(scale);
    return image;
}

}  // namespace qtbackend

namespace backend {

using namespace qtbackend;

void Initialise(const char* programName)
{
    // The QApplication must exist before this call, or none of the setup below happens.
    if (!qApp)
        return;
    // Every window ends through EndDialog; closing the last one must not
    // stop a modal run that is about to start.
    QApplication::setQuitOnLastWindowClosed(false);
    InstallAccessibleInterfaces();
    WatchForeignDestruction();
    if (programName && *programName)
        QCoreApplication::setApplicationName(QFileInfo(QString::fromLocal8Bit(programName)).fileName());
    // The desktop entry's name, without ".desktop": Wayland's app id. On X
    // the entry's StartupWMClass names the WM_CLASS Qt gives the windows
    // (the program's file name).
    QGuiApplication::setDesktopFileName(QStringLiteral(ZENKEL_APP_ID));
}

int RunModalDialog(const DialogTemplate& tmpl, HWND parent, CDialog* owner)
{
    if (!qApp || !owner)
        return -1;
    WindowRecord* window = Resolve(parent);
    // The dialog lives on this stack frame, so its window is gone once Run has returned its
    // result. A parent that does not resolve gives a dialog without one.
    DialogWindow dialog(tmpl, window ? &qtbackend::DialogOf(*window) : nullptr, owner);
    return dialog.Run();
}

bool IsIconic(HWND window)
{
    const WindowRecord* record = Resolve(window);
    return record && WidgetOf(*record)->isMinimized();
}

RECT GetClientRect(HWND window)
{
    const WindowRecord* record = Resolve(window);
    if (!record)
        return RECT{0, 0, 0, 0};
    const QWidget* widget = WidgetOf(*record);
    return RECT{0, 0, widget->width(), widget->height()};
}

void SetIcon(HWND window, HICON icon, bool big)
{
    if (DialogWindow* dialog = DialogOf(window))
        dialog->SetIcon(ResolveIcon(icon), big);
}

// Answers one message, the request to fill the background behind an icon, with the HDC in
// `wParam`. Returns 1 once the widget's area is filled, and 0 for other messages or a context that
// has no painter.
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM)
{
    const WindowRecord* record = Resolve(window);
    if (!record || message != WM_ICONERASEBKGND)
        return 0;
    PaintContext* context = ResolvePaint(reinterpret_cast<HDC>(wParam));
    if (!context || !context->painter)
        return 0;
    const QWidget* widget = WidgetOf(*record);
    context->painter->fillRect(widget->rect(), widget->palette().window());
    return 1;
}

HICON LoadIcon(int resourceId)
{
    return reinterpret_cast<HICON>(const_cast<IconResource*>(LoadIconResource(resourceId)));
}

HDC BeginPaint(HWND window)
{
    const WindowRecord* record = Resolve(window);
    if (!record)
        return nullptr;
    // Outside a paint event the caller still gets a handle, but its painter stays null and the
    // drawing calls check for that. EndPaint must follow in either case, as it frees the context.
    auto* context = new PaintContext{WidgetOf(*record), nullptr};
    // Drawing on a widget is only possible inside its paint event.
    if (record->IsDialog() && qtbackend::DialogOf(*record).InPaint())
        context->painter = new QPainter(context->widget);
    PaintContexts().Add(*context);
    return reinterpret_cast<HDC>(context);
}

void EndPaint(HWND, HDC dc)
{
    PaintContext* context = ResolvePaint(dc);
    if (!context)
        return;
    PaintContexts().Remove(*context);
    // Deleting the painter ends the painting, which has to happen before the widget's paint event
    // returns.
    delete context->painter;
    delete context;
}

bool DrawIcon(HDC dc, int x, int y, HICON icon)
{
    PaintContext* context = ResolvePaint(dc);
    const IconResource* resource = ResolveIcon(icon);
    // An icon is drawn at the system's icon size, as the dialog rules give it.
    const int width = common::SystemMetric(SM_CXICON);
    const int height = common::SystemMetric(SM_CYICON);
    // The image with the device pixels of that size, on a finer screen too.
    const double ratio = context ? context->widget->devicePixelRatioF() : 1.0;
    // Adding 0.5 rounds to the nearest pixel: a width of 32 at ratio 1.25 looks for 40. The image
    // found may differ in size, as drawImage scales it to the target rectangle.
    const QImage* image = resource ? resource->BestFor(static_cast<int>(width * ratio + 0.5)) : nullptr;
    if (!context || !context->painter || !image)
        return false;
    context->painter->drawImage(QRect(x, y, width, height), *image);
    return true;
}

}  // namespace backend
