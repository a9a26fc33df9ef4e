#include "app/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace quillora {

WindowPlacement placeWindow(const QRect &available, const QMargins &frameMargins) {
    QRect frame(QPoint(), designWindowSize);
    frame.moveCenter(available.center());
    const QRect content(frame.topLeft() + QPoint(frameMargins.left(), frameMargins.top()), designWindowSize);
    return {content.marginsAdded(frameMargins), content};
}

void showPlaced(QWidget *window) {
    window->resize(designWindowSize);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect content = window->geometry();
        const QRect frame = window->frameGeometry();
        const QMargins margins(content.left() - frame.left(), content.top() - frame.top(),
                               frame.right() - content.right(), frame.bottom() - content.bottom());
        window->move(placeWindow(screen->availableGeometry(), margins).frame.topLeft());
    }
    window->show();
}

} // namespace quillora
