#include "platform/qt/x11_events.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <xcb/xcb.h>
#include <xcb/xproto.h>
#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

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

bool StartKeyboardMove(QWindow* window)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!window || !x11 || !x11->connection())
        return false;
    xcb_connection_t* connection = x11->connection();
    const auto atom = [connection](const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t found = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return found;
    };
    // _NET_WM_MOVERESIZE as window managers read it: a move started from
    // the keyboard (direction 10), asked by the application (source 1).
    constexpr std::uint32_t MoveKeyboard = 10;
    const QPoint at = QCursor::pos(window->screen()) * window->devicePixelRatio();
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = static_cast<xcb_window_t>(window->winId());
    request.type = atom("_NET_WM_MOVERESIZE");
    request.data.data32[0] = static_cast<std::uint32_t>(at.x());
    request.data.data32[1] = static_cast<std::uint32_t>(at.y());
    request.data.data32[2] = MoveKeyboard;
    request.data.data32[3] = 0;
    request.data.data32[4] = 1;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(connection);
    return true;
}

}  // namespace qtbackend
