#include "platform/qt/x11_events.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>

#include "platform/qt/dialog_window.h"
#include "platform/wintypes.h"

namespace qtbackend {
namespace {

// The X protocol's own codes and event layout; the backend needs no X headers for them.
constexpr std::uint8_t XDestroyNotify = 17;
constexpr std::size_t DestroyedWindowOffset = 8;

class ForeignDestructionFilter final : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const unsigned char*>(message);
        if ((event[0] & 0x7f) == XDestroyNotify) {
            std::uint32_t window = 0;
            std::memcpy(&window, event + DestroyedWindowOffset, sizeof window);
            Destroyed(window);
        }
        return false;
    }

private:
    // A dialog whose window is gone ends as if cancelled, and so does every
    // dialog running above it: it can no longer be seen or closed. The main
    // window's run ending ends the program.
    void Destroyed(std::uint32_t window)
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
