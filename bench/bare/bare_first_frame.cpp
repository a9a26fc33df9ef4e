// Start-up baseline: a bare Qt window painting a gradient, and nothing else.

#include "bare_window.h"

#include "app/window_placement.h"

#include "probe.h"
#include "scenarios.h"

#include <QApplication>

namespace {

class FirstFrameSubject final : public bench::Subject {
public:
    explicit FirstFrameSubject(QWidget *window) : shown(window) {
        new bench::FirstPaintWatch([window](QObject *watched) { return watched == window; },
                                   [this] { emit firstFrame(); }, this);
    }
    QWidget *window() const override { return shown; }
    QWidget *turningWidget() const override { return nullptr; }
    double turns() const override { return 0.0; }
    bool animating() const override { return false; }

private:
    QWidget *shown;
};

} // namespace

int main(int argc, char **argv) {
    bench::report("main_ns", static_cast<double>(bench::monotonicNs()));
    QApplication app(argc, argv);
    bare::GradientWindow window;
    FirstFrameSubject subject(&window);
    bench::measureFirstFrame(&subject);
    quillora::showPlaced(&window);
    return QApplication::exec();
}
