// Linked into a program, ends its process as soon as its first window has
// painted, so that timing the whole process times start-up to the first
// painted window. Installed when the application object is constructed; the
// program's own code is unchanged.
#include <QCoreApplication>
#include <QEvent>

#include <cstdio>
#include <cstdlib>

namespace {

class FirstPaintExit final : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            // The rest of the window paints in the same pass; the queued
            // call runs once that pass is over.
            QMetaObject::invokeMethod(
                qApp,
                [] {
                    std::fflush(nullptr);
                    std::_Exit(0);
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    bool m_seen = false;
};

void Install()
{
    qApp->installEventFilter(new FirstPaintExit);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(Install)
