// Start-up baseline: the bare gradient window with one line of text, the top bar's title in the
// title's font. What it costs beyond bare_first_frame is what any text costs: the font database.

#include "bare_window.h"
#include "first_frame_subject.h"

#include "app/window_placement.h"

#include "design.h"
#include "probe.h"

#include <QApplication>
#include <QPainter>

namespace {

namespace topBar = quillora::design::topBar;

class TitleWindow final : public bare::GradientWindow {
protected:
    void paintEvent(QPaintEvent *event) override {
        GradientWindow::paintEvent(event);
        QPainter painter(this);
        QFont font(QApplication::font().family());
        font.setPixelSize(topBar::titleSize);
        font.setWeight(static_cast<QFont::Weight>(topBar::titleWeight));
        font.setLetterSpacing(QFont::AbsoluteSpacing, topBar::titleLetterSpacing);
        painter.setFont(font);
        painter.setPen(QColor::fromRgba(topBar::titleColour));
        painter.drawText(QRectF(0, 0, width(), topBar::height), Qt::AlignCenter, QString::fromLatin1(topBar::title));
    }
};

} // namespace

int main(int argc, char **argv) {
    bench::report("main_ns", static_cast<double>(bench::monotonicNs()));
    QApplication app(argc, argv);
    TitleWindow window;
    bare::FirstFrameSubject subject(&window);
    bench::measureFirstFrame(&subject);
    quillora::showPlaced(&window);
    return QApplication::exec();
}
