#pragma once

// The least a Qt program does to show the page: a window that paints a vertical gradient. It is
// shown with the application's own showPlaced, so it has the application window's size and place.

#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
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

} // namespace bare
