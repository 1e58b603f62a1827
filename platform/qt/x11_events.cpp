#include "platform/qt/x11_events.h"

#include <algorithm>
#include <vector>

#include <xcb/xproto.h>
#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>

#include "platform/qt/dialog_window.h"
#include "platform/wintypes.h"

namespace qtbackend {
namespace {

class ForeignDestructionFilter final : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The top bit tells an event sent by another client from one of the server's.
        if ((event->response_type & 0x7f) == XCB_DESTROY_NOTIFY)
            Destroyed(reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window);
        return false;
    }

private:
    // A dialog whose window is gone ends as if cancelled, and so does every
    // dialog running above it: it can no longer be seen or closed. The main
    // window's run ending ends the program.
    void Destroyed(xcb_window_t window)
    {
        const std::vector<DialogWindow*> running = RunningDialogWindows();
        const auto found = std::find_if(running.begin(), running.end(), [window](const DialogWindow* dialog) {
            return dialog->internalWinId() == static_cast<WId>(window);
        });
        for (auto inner = running.end(); inner != found;)
            (*--inner)->End(IDCANCEL);
    }
};

}  // namespace

void WatchForeignDestruction()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    static ForeignDestructionFilter filter;
    QCoreApplication::instance()->installNativeEventFilter(&filter);
}

}  // namespace qtbackend
