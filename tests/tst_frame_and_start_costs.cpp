// What keeps start-up and the turning logo cheap must not change what the user gets: work put off
// until the first frame still happens, the logo decoded on a worker thread is the same logo, a
// timer whose owner went does nothing more, and the turning logo never paints outside the bounds
// that each frame repaints.

#include "platform/first_frame.h"
#include "platform/time_source.h"
#include "screens/logo_image.h"
#include "screens/rotating_logo.h"
#include "support/console_capture.h"
#include "support/design.h"
#include "support/fake_time.h"
#include "support/page_fixtures.h"
#include "toolkit/animation_controller.h"

#include <QImageReader>
#include <QPointer>
#include <QTest>
#include <QTimer>

using namespace quillora;
using namespace quillora::testing;
using namespace std::chrono_literals;

class FrameAndStartCostsTest : public QObject {
    Q_OBJECT

private slots:
    // Runs first: nothing has been painted in this process yet.
    void workWaitsForTheFirstFrame() {
        int ran = 0;
        QObject context;
        afterFirstFrame(&context, [&] { ++ran; });
        auto *gone = new QObject;
        afterFirstFrame(gone, [&] { ran += 100; });
        delete gone;
        QCoreApplication::processEvents();
        QCOMPARE(ran, 0);

        QWidget window;
        window.resize(120, 80);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE(ran, 1);
        // Once the first frame is out, work runs on the next turn of the event loop.
        afterFirstFrame(&context, [&] { ++ran; });
        QCOMPARE(ran, 1);
        QTRY_COMPARE(ran, 2);
    }

    void timersGoWithTheirContext() {
        QtTimeSource time;
        int fired = 0;
        QObject kept;
        auto *gone = new QObject;
        time.singleShot(20ms, &kept, [&] { ++fired; });
        time.singleShot(20ms, gone, [&] { fired += 100; });
        delete gone;
        QTest::qWait(120);
        QCOMPARE(fired, 1);
        // A timer that has fired leaves nothing behind that could wake the process.
        QVERIFY(kept.findChildren<QTimer *>().isEmpty());
    }

    // The durations a user sees are kept to the millisecond: the real time source's timers are
    // precise, whatever their length (a coarse timer may fire 5 % early or late).
    void timersArePrecise_data() {
        QTest::addColumn<int>("delayMs");
        QTest::newRow("the splash's fallback") << int(design::splashFallback.count());
        QTest::newRow("the failure message's display time") << int(design::failureDisplayTime.count());
        QTest::newRow("the sound's start limit") << int(design::soundStartLimit.count());
        QTest::newRow("a short delay") << 100;
    }

    void timersArePrecise() {
        QFETCH(int, delayMs);
        QtTimeSource time;
        QObject context;
        time.singleShot(std::chrono::milliseconds(delayMs), &context, [] {});
        const QList<QTimer *> timers = context.findChildren<QTimer *>();
        QCOMPARE(timers.size(), 1);
        QCOMPARE(timers.first()->timerType(), Qt::PreciseTimer);
        QCOMPARE(timers.first()->interval(), delayMs);
    }

    void preloadedLogoIsTheSameLogo_data() {
        QTest::addColumn<qreal>("ratio");
        QTest::newRow("1x") << 1.0;
        QTest::newRow("2x") << 2.0;
    }

    void preloadedLogoIsTheSameLogo() {
        QFETCH(qreal, ratio);
        forgetDecodedLogo();
        const QImage direct = logo::pixmap(ratio).toImage();
        forgetDecodedLogo();
        logo::preload(ratio);
        QCOMPARE(logo::pixmap(ratio).toImage(), direct);
        QCOMPARE(logo::displaySize(), QSizeF(150, 150));
        // Another ratio than the preloaded one is still made, from the file for that ratio.
        const QImage other = logo::pixmap(ratio * 1.5).toImage();
        forgetDecodedLogo();
        QCOMPARE(other, logo::pixmap(ratio * 1.5).toImage());
    }

    // The logo's box is 150 logical pixels. At 1, 2 and 3 device pixels per logical pixel the
    // logo comes from a file of exactly the box's device size, shown as it was decoded; between
    // them, from the next larger file, scaled down smoothly; at 4, from the 600-pixel drawing,
    // which is the box's size there too.
    void logoIsDecodedAtItsSize_data() {
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<int>("fileSide");
        QTest::addColumn<int>("shownSide");
        QTest::newRow("1x: a 150-pixel file, as it is") << 1.0 << 150 << 150;
        QTest::newRow("1.25x: the 300-pixel file, down to 187.5 rounded") << 1.25 << 300 << 188;
        QTest::newRow("2x: a 300-pixel file, as it is") << 2.0 << 300 << 300;
        QTest::newRow("3x: a 450-pixel file, as it is") << 3.0 << 450 << 450;
        QTest::newRow("4x: the 600-pixel drawing, as it is") << 4.0 << 600 << 600;
    }

    void logoIsDecodedAtItsSize() {
        QFETCH(qreal, ratio);
        QFETCH(int, fileSide);
        QFETCH(int, shownSide);
        const logo::detail::File file = logo::detail::fileFor(QString::fromLatin1(logo::defaultSource), ratio);
        QImageReader reader(file.key);
        QCOMPARE(reader.size(), QSize(fileSide, fileSide));
        QImage expected = reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (shownSide != fileSide)
            expected = expected.scaled(shownSide, shownSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        expected.setDevicePixelRatio(ratio);

        // Made on the first frame's path (decoded on a worker while the window is built) and
        // without it.
        for (const bool preloaded : {true, false}) {
            forgetDecodedLogo();
            if (preloaded)
                logo::preload(ratio);
            const QImage shown = logo::pixmap(ratio).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
            QCOMPARE(shown.size(), QSize(shownSide, shownSide));
            QCOMPARE(shown.devicePixelRatio(), ratio);
            QCOMPARE(logo::displaySize(), QSizeF(design::logoBox, design::logoBox));
            QVERIFY2(shown == expected, preloaded ? "preloaded" : "not preloaded");
        }
        forgetDecodedLogo();
    }

    void preloadOfAnOldSourceIsDropped() {
        TestLogos logos;
        ConsoleCapture console;
        forgetDecodedLogo();
        logo::preload(1.0);
        {
            LogoSourceOverride missing(logos.missing());
            QVERIFY(logo::isPlaceholder());
            QCOMPARE(console.debug.size(), 1);
        }
        QVERIFY(!logo::isPlaceholder());
    }

    void turnedLogoStaysInsideItsBounds_data() {
        QTest::addColumn<bool>("round");
        QTest::addColumn<double>("value");
        for (double value : {0.02, 0.125, 0.3, 0.77}) {
            QTest::addRow("bundled, round, %g", value) << true << value;
            QTest::addRow("opaque to its corners, %g", value) << false << value;
        }
    }

    void turnedLogoStaysInsideItsBounds() {
        QFETCH(bool, round);
        QFETCH(double, value);
        TestLogos logos;
        LogoSourceOverride source(round ? QString() : logos.checkered());
        FakeTimeSource time;
        AnimationController controller(4000ms, time.createTicker());
        controller.setValue(value);
        RotatingLogo turning(&controller);

        // Only what the logo paints, on a transparent image: no window background under it.
        const qreal ratio = turning.devicePixelRatioF();
        QImage painted((QSizeF(turning.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        painted.setDevicePixelRatio(ratio);
        painted.fill(Qt::transparent);
        turning.render(&painted, QPoint(), QRegion(), QWidget::DrawChildren);
        const QRect bounds = turning.turnedBounds(value);
        QVERIFY(bounds.isValid());
        for (int y = 0; y < painted.height(); ++y) {
            for (int x = 0; x < painted.width(); ++x) {
                if (bounds.contains(QPointF(x / ratio, y / ratio).toPoint()))
                    continue;
                QVERIFY2(
                    qAlpha(painted.pixel(x, y)) == 0,
                    qPrintable(QStringLiteral("logo pixel at (%1, %2) outside the repainted bounds").arg(x).arg(y)));
            }
        }
        // The round logo's bounds hardly grow as it turns; a square one's reach its corners.
        const double diagonal = 150.0 * std::sqrt(2.0);
        if (round)
            QVERIFY2(bounds.width() <= 152, qPrintable(QString::number(bounds.width())));
        else if (std::abs(value - 0.125) < 1e-9)
            QVERIFY(bounds.width() >= diagonal);
    }
};

QTEST_MAIN(FrameAndStartCostsTest)
#include "tst_frame_and_start_costs.moc"
