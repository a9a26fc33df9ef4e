#include "platform/first_frame.h"

#include "platform/uncaught_errors.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>

#include <utility>
#include <vector>

namespace quillora {
namespace {

void runSoon(QObject *context, std::function<void()> callback) {
    QMetaObject::invokeMethod(context, guarded(std::move(callback)), Qt::QueuedConnection);
}

// Watches the whole application until the first paint event, which widgets only receive while
// their window is on screen.
class FirstFrameWatch final : public QObject {
public:
    explicit FirstFrameWatch(QCoreApplication *app) : QObject(app) { app->installEventFilter(this); }

    static FirstFrameWatch *of(QCoreApplication *app) {
        static QPointer<FirstFrameWatch> watch;
        if (!watch || watch->parent() != app)
            watch = new FirstFrameWatch(app);
        return watch;
    }

    bool painted = false;
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> waiting;

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Paint && !painted) {
            painted = true;
            QCoreApplication::instance()->removeEventFilter(this);
            // Queued: they run once the frame that this paint belongs to has been flushed.
            for (auto &[context, callback] : std::exchange(waiting, {}))
                if (context)
                    runSoon(context, std::move(callback));
        }
        return false;
    }
};

} // namespace

void afterFirstFrame(QObject *context, std::function<void()> callback) {
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    FirstFrameWatch *watch = app ? FirstFrameWatch::of(app) : nullptr;
    // Without a GUI there is no frame to wait for.
    if (!watch || watch->painted)
        runSoon(context, std::move(callback));
    else
        watch->waiting.emplace_back(context, std::move(callback));
}

} // namespace quillora
