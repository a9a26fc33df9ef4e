#pragma once

// The least a Qt program does to show the page: a window that paints a vertical gradient, the
// size of the application's window and centred like it.

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QWidget>

namespace bare {

class GradientWindow : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *event) override {
        QPainter painter(this);
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0.0, QColor(0xE0F2F1));
        gradient.setColorAt(1.0, QColor(0x80CBC4));
        painter.fillRect(event->rect(), gradient);
    }
};

inline void showCentred(QWidget *window) {
    const QSize size(1280, 720);
    window->resize(size);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size);
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
    }
    window->show();
}

} // namespace bare
