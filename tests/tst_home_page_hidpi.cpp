// The home page on a high-density screen. The pixel ratio is 2 unless QT_SCALE_FACTOR says
// otherwise, so the same checks can be run by hand at 1.5 or 3.

#include "screens/home_page.h"
#include "screens/logo_image.h"
#include "screens/logo_view.h"
#include "screens/rotating_logo.h"
#include "support/design.h"
#include "support/page_fixtures.h"
#include "support/page_points.h"

#include <QApplication>
#include <QTest>

#include <cmath>

using namespace quillora;
using namespace quillora::testing;

namespace {

// The mean difference per channel between two images of one size, the second moved by offset.
double meanDifference(const QImage &a, const QImage &b, QPoint offset) {
    double sum = 0;
    int count = 0;
    // The outermost row and column on each side are skipped so that an offset of up to one pixel
    // either way still reads inside b.
    for (int y = 1; y < a.height() - 1; ++y) {
        for (int x = 1; x < a.width() - 1; ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x + offset.x(), y + offset.y());
            // Counting three per pixel keeps the result on the 0 to 255 scale of one channel:
            // channel differences of 10, 0 and 2 in a lone pixel give 12 / 3 = 4.
            sum += std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) + std::abs(p.blue() - q.blue());
            count += 3;
        }
    }
    return sum / count;
}

// Tries the nine shifts of up to one pixel and keeps the smallest difference, so a logo that lands
// one device pixel off is not taken for a blurred one. The start value 255 is the largest mean
// possible.
double bestMatch(const QImage &actual, const QImage &expected) {
    double best = 255;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            best = std::min(best, meanDifference(actual, expected, QPoint(dx, dy)));
    return best;
}

} // namespace

class TestHomePageHiDpi : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void pagePoints_data() { addPagePointRows(); }
    void pagePoints() { checkPagePoint(); }
    void barShadowSoftness() { checkBarShadowSoftness(); }
    void logoIsDrawnFromTheFullSource_data();
    void logoIsDrawnFromTheFullSource();
};

// A failed check here makes QTest skip the test functions, so none of them runs at a ratio of 1,
// where they would prove little.
void TestHomePageHiDpi::initTestCase() {
    QWidget probe;
    probe.show();
    QVERIFY(QTest::qWaitForWindowExposed(&probe));
    QVERIFY2(probe.devicePixelRatioF() > 1.0, "this test needs a pixel ratio above 1");
    qInfo("device pixel ratio %g", probe.devicePixelRatioF());
}

// The flag also picks the widget to measure: rotatingLogo() when false, the LogoView child when
// true.
void TestHomePageHiDpi::logoIsDrawnFromTheFullSource_data() {
    QTest::addColumn<bool>("ready");
    QTest::newRow("splash face, turning logo at rest") << false;
    QTest::newRow("ready face, still logo") << true;
}

void TestHomePageHiDpi::logoIsDrawnFromTheFullSource() {
    QFETCH(bool, ready);
    TestLogos logos;
    const QString checkered = logos.checkered();
    // Declared before the page, so the override and the checkered file outlive it.
    LogoSourceOverride source(checkered);

    HomePage page(HomePageModel{ready, nullptr, [] {}});
    page.resize(800, 600);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    const QImage grab = page.grab().toImage();
    const qreal ratio = grab.devicePixelRatio();

    // The logo's box in device pixels.
    QWidget *view = ready ? static_cast<QWidget *>(page.findChild<LogoView *>()) : page.rotatingLogo();
    // A square of side logoBox around the view's centre, in page coordinates, whatever the size of
    // the view itself.
    const QRectF box(QRectF(view->mapTo(&page, QPoint()), view->size()).center() -
                         QPointF(design::logoBox, design::logoBox) / 2.0,
                     QSizeF(design::logoBox, design::logoBox));
    // Rounding to whole pixels can shift the box: at ratio 1.5 a left edge of 101 becomes 151.5.
    // bestMatch absorbs this.
    const QRect device = QRectF(box.topLeft() * ratio, box.size() * ratio).toRect();
    const QImage shown = grab.copy(device).convertToFormat(QImage::Format_RGB32);

    const QImage full(checkered);
    const QImage fromSource = full.scaled(device.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The failure to detect: a logo reduced to logical size first and then stretched to device
    // pixels, which loses detail.
    const QImage enlarged =
        full.scaled(design::logoBox, design::logoBox, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .scaled(device.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // At a ratio like 1.5 the squares blur into grey either way and the fixture proves nothing.
    if (bestMatch(enlarged, fromSource) < 30)
        QSKIP("the checkered logo cannot tell an enlarged logo apart at this pixel ratio");
    const double difference = bestMatch(shown, fromSource);
    QVERIFY2(difference < 3, qPrintable(QString::number(difference)));
}

int main(int argc, char **argv) {
    // Qt reads this variable while the application object is being built, so it must be set before
    // that.
    if (!qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
        qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestHomePageHiDpi test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_home_page_hidpi.moc"
