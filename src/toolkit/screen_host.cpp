#include "toolkit/screen_host.h"

#include "platform/motion_setting.h"
#include "platform/uncaught_errors.h"

#include <QEvent>
#include <QResizeEvent>
#include <QWindow>

namespace quillora {

ScreenHost::ScreenHost(std::unique_ptr<ScreenState> state, QWidget *parent)
    : QWidget(parent), screenState(std::move(state)) {
    screenState->host = this;
    screenState->initState();
    rebuild();
}

ScreenHost::~ScreenHost() {
    unmount();
    // The page may hold pointers into the state: it goes first.
    delete currentPage.data();
}

void ScreenHost::unmount() {
    if (!screenState || !screenState->host)
        return;
    screenState->host = nullptr;
    postFrameCallbacks.clear();
    try {
        screenState->dispose();
    } catch (...) {
        reportUncaughtError(std::current_exception());
    }
}

void ScreenHost::scheduleRebuild() {
    if (rebuildScheduled)
        return;
    rebuildScheduled = true;
    // Queued, so that several changes in one event make one rebuild, before the next frame.
    QMetaObject::invokeMethod(
        this,
        [this] {
            rebuildScheduled = false;
            if (screenState->mounted())
                rebuild();
        },
        Qt::QueuedConnection);
}

void ScreenHost::rebuild() {
    std::unique_ptr<QWidget> page = screenState->build();
    page->setParent(this);
    page->setGeometry(rect());
    page->installEventFilter(this);
    QWidget *old = currentPage.data();
    currentPage = page.release();
    currentPage->show();
    if (old) {
        old->hide();
        old->deleteLater();
    }
    emit pageBuilt(currentPage);
}

bool ScreenHost::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::Paint && watched == currentPage && !postFrameCallbacks.empty() &&
        !postFrameScheduled) {
        // The callbacks run once this frame has been painted and flushed.
        postFrameScheduled = true;
        QMetaObject::invokeMethod(this, &ScreenHost::runPostFrameCallbacks, Qt::QueuedConnection);
    } else if (watched == window()->windowHandle() && event->type() == QEvent::Expose) {
        updateWindowVisible();
    }
    return QWidget::eventFilter(watched, event);
}

void ScreenHost::runPostFrameCallbacks() {
    postFrameScheduled = false;
    auto callbacks = std::exchange(postFrameCallbacks, {});
    for (auto &callback : callbacks) {
        if (!screenState->mounted())
            return;
        guarded(std::move(callback))();
    }
}

void ScreenHost::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    if (currentPage)
        currentPage->setGeometry(rect());
}

void ScreenHost::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (!windowFilterInstalled && window()->windowHandle()) {
        window()->windowHandle()->installEventFilter(this);
        windowFilterInstalled = true;
    }
    updateWindowVisible();
}

void ScreenHost::hideEvent(QHideEvent *event) {
    QWidget::hideEvent(event);
    updateWindowVisible();
}

void ScreenHost::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        updateWindowVisible();
}

void ScreenHost::updateWindowVisible() {
    QWindow *handle = window()->windowHandle();
    windowIsVisible = isVisible() && !window()->isMinimized() && (!handle || handle->isExposed());
    applyTickerState();
}

void ScreenHost::tickerMade() {
    // Only something that moves needs the desktop's answer, and reading it may take a while (a
    // portal over D-Bus): asked here without waiting for it, it is read ahead on a worker while the
    // window is built. Whatever the ticker drives holds still until the answer is in.
    if (!motionAsked) {
        motionAsked = true;
        whenDesktopAnimationsOffKnown(this, [this](bool off) {
            noAnimations = off;
            applyTickerState();
        });
    }
    applyTickerState();
}

bool ScreenHost::tickerRuns() const {
    // Animations pause while nobody can see them (hidden, minimised or not exposed), and run only
    // once the desktop has said that it does not ask for none.
    return windowIsVisible && noAnimations == false;
}

void ScreenHost::applyTickerState() {
    // An unmounted state's ticker is left as it was: the screen has left for good.
    if (screenState && screenState->mounted() && screenState->ticker)
        screenState->ticker->setPaused(!tickerRuns());
}

} // namespace quillora
