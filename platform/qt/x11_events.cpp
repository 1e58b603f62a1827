#include "platform/qt/x11_events.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>

#include "platform/dialog.h"
#include "platform/qt/dialog_window.h"
#include "platform/wintypes.h"

namespace qtbackend {
namespace {

// The X protocol's own codes and event layout; the backend needs no X headers for them.
constexpr std::uint8_t XDestroyNotify = 17;

std::uint32_t Word(const void* event, std::size_t offset)
{
    std::uint32_t value = 0;
    std::memcpy(&value, static_cast<const unsigned char*>(event) + offset, sizeof value);
    return value;
}

class ForeignDestructionFilter final : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto type = static_cast<std::uint8_t>(*static_cast<const unsigned char*>(message) & 0x7f);
        if (type == XDestroyNotify)
            Destroyed(Word(message, 8));
        return false;
    }

private:
    // A dialog whose window is gone ends as if cancelled, and so does every
    // dialog running above it: it can no longer be seen or closed. The main
    // window's run ending ends the program.
    void Destroyed(std::uint32_t window)
    {
        std::vector<DialogWindow*> running;
        for (CDialog* dialog : RunningDialogs()) {
            if (const WindowRecord* record = Resolve(dialog->m_hWnd); record && record->isDialog)
                running.push_back(record->dialog);
        }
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
