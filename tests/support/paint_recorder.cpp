/*
 * Sits as an event filter on the root and, if asked, its descendants, and appends an entry for
 * each paint event it sees. Filters are installed only in the constructor.
 */
#include "paint_recorder.h"

#include <QPaintEvent>

namespace quillora::testing {

PaintRecorder::PaintRecorder(QWidget *root, Scope scope) : QObject(root), root(root) {
    root->installEventFilter(this);
    if (scope == Scope::WithChildren)
        for (QWidget *child : root->findChildren<QWidget *>())
            child->installEventFilter(this);
}

double PaintRecorder::area() const {
    double total = 0;
    for (const Paint &paint : paints)
        total += paint.area;
    return total;
}

bool PaintRecorder::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::Paint) {
        auto *widget = static_cast<QWidget *>(watched);
        const auto *paint = static_cast<QPaintEvent *>(event);
        double area = 0;
        // A region's rectangles do not overlap, so two separate 10 x 10 patches count 200, however
        // large their bounding rectangle.
        for (const QRect &rect : paint->region())
            area += static_cast<double>(rect.width()) * rect.height();
        const QRect rect = paint->rect();
        paints.append(Paint{widget, QRect(widget->mapTo(root, rect.topLeft()), rect.size()), area});
    }
    // Lets the event go on, so the widget still paints.
    return false;
}

} // namespace quillora::testing
