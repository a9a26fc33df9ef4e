// Start-up baseline: a bare Qt window painting a gradient, and nothing else.

#include "bare_window.h"
#include "first_frame_subject.h"

#include "app/window_placement.h"

#include "probe.h"

#include <QApplication>

int main(int argc, char **argv) {
    bench::report("main_ns", static_cast<double>(bench::monotonicNs()));
    QApplication app(argc, argv);
    bare::GradientWindow window;
    bare::FirstFrameSubject subject(&window);
    bench::measureFirstFrame(&subject);
    quillora::showPlaced(&window);
    return QApplication::exec();
}
