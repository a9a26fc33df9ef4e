#include "app/window_placement.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <cmath>

namespace quillora {
namespace {

QMargins frameMarginsOf(const QWidget *window) {
    const QWindow *native = window->windowHandle();
    if (!native)
        return {};
    QMargins margins = native->frameMargins();
    // At a fractional scale the frame's device pixels come rounded to logical ones, maybe down:
    // a pixel more on each framed side keeps a frame that fits from overhanging by one.
    const qreal ratio = native->devicePixelRatio();
    if (ratio != std::floor(ratio))
        margins += QMargins(margins.left() > 0, margins.top() > 0, margins.right() > 0, margins.bottom() > 0);
    return margins;
}

void applyPlacement(QWidget *window, const QScreen *screen, const QMargins &margins) {
    // The content's rectangle, not the frame's position: QWidget::move compares with a frame that
    // QWidget may not yet know (on X11 it learns it late), and then skips the move.
    window->setGeometry(placeWindow(screen->availableGeometry(), margins).content);
}

// Places the window once more when the window manager's frame turns out to differ from the margins
// it was first placed with, then goes. On X11 the window manager frames the window as it maps it,
// so the margins are known by the window's first exposure and not before; nothing else tells.
class FramePlacer final : public QObject {
public:
    FramePlacer(QWidget *window, QScreen *screen, const QMargins &assumed)
        : QObject(window), window(window), screen(screen), assumed(assumed) {
        window->windowHandle()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::Expose || !window->isVisible())
            return false;
        watched->removeEventFilter(this);
        // Deleted later: this runs inside the window's event delivery.
        deleteLater();
        const QMargins margins = frameMarginsOf(window);
        if (margins != assumed && screen && !window->isMaximized() && !window->isFullScreen())
            applyPlacement(window, screen, margins);
        return false;
    }

private:
    QWidget *window;
    QPointer<QScreen> screen;
    QMargins assumed;
};

} // namespace

WindowPlacement placeWindow(const QRect &available, const QMargins &frameMargins) {
    const QSize room = available.size().shrunkBy(frameMargins);
    const QSize content = designWindowSize.boundedTo(room).expandedTo(minimumWindowSize);
    QRect frame(QPoint(), content);
    frame.moveCenter(available.center());
    frame.setSize(content.grownBy(frameMargins));
    if (frame.right() > available.right())
        frame.moveRight(available.right());
    if (frame.bottom() > available.bottom())
        frame.moveBottom(available.bottom());
    if (frame.left() < available.left())
        frame.moveLeft(available.left());
    if (frame.top() < available.top())
        frame.moveTop(available.top());
    return {frame, frame.marginsRemoved(frameMargins)};
}

QScreen *screenForNewWindow() {
    if (QScreen *underPointer = QGuiApplication::screenAt(QCursor::pos()))
        return underPointer;
    return QGuiApplication::primaryScreen();
}

void showPlaced(QWidget *window) {
    // Qt 6.4's Wayland plug-in holds the surface at its minimum size whatever the compositor
    // configures, and a tiling compositor then cuts the window at its tile's edge. Without a
    // minimum, the page lays itself out in the width it is given; elsewhere the window manager
    // decides as the window resizes, so there the minimum stays as a hint.
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        window->setMinimumSize(minimumWindowSize);
    window->resize(designWindowSize);
    QScreen *screen = screenForNewWindow();
    if (screen) {
        // Where the platform knows the frame once the native window exists (Windows), the first
        // place is already the right one.
        window->setScreen(screen);
        window->winId();
        const QMargins margins = frameMarginsOf(window);
        applyPlacement(window, screen, margins);
        new FramePlacer(window, screen, margins);
    }
    window->show();
}

} // namespace quillora
