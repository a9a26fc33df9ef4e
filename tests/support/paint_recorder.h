#pragma once

// Plain Qt, so that the benchmarks' bare baselines can use it as well as the tests.

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QVector>
#include <QWidget>

namespace quillora::testing {

// Records the paint events of a widget, and of the widgets below it that exist when it starts
// unless told otherwise, with what each repainted in the widget's own coordinates. It belongs to
// the widget and goes with it.
class PaintRecorder : public QObject {
public:
    enum class Scope { WithChildren, WidgetOnly };
    explicit PaintRecorder(QWidget *root, Scope scope = Scope::WithChildren);

    struct Paint {
        QPointer<QWidget> widget;
        QRect rect;      // the bounding rectangle, in the root widget's coordinates
        double area = 0; // the repainted region's area, in logical pixels
    };
    QVector<Paint> paints;

    // The area of every paint so far, added up.
    double area() const;
    void clear() { paints.clear(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *root;
};

} // namespace quillora::testing
