// The window's size and place: worked out from a screen's available area and the frame's margins
// with no screen at all, then applied to a real window on the offscreen screen.

#include "app/window_placement.h"
#include "support/design.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

using namespace quillora;

class TestWindowPlacement : public QObject {
    Q_OBJECT

private slots:
    // The content has the design size (1280 × 720) on every screen. The frame's top-left corner is
    // where a 1280 × 720 rectangle centred in the available area has its own; an odd pixel left
    // over goes above and to the left. A frame's margins move the content right and down.
    void placement_data() {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QMargins>("margins");
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("content");

        QTest::newRow("full HD, no frame known")
            << QRect(0, 0, 1920, 1080) << QMargins() << QRect(320, 180, 1280, 720) << QRect(320, 180, 1280, 720);
        QTest::newRow("a 27 px top panel: 333 px left over, 167 above")
            << QRect(0, 27, 1920, 1053) << QMargins() << QRect(320, 194, 1280, 720) << QRect(320, 194, 1280, 720);
        QTest::newRow("second screen to the right, 1440p")
            << QRect(1920, 0, 2560, 1440) << QMargins() << QRect(2560, 360, 1280, 720) << QRect(2560, 360, 1280, 720);
        QTest::newRow("one pixel more each way than the design")
            << QRect(0, 0, 1281, 721) << QMargins() << QRect(1, 1, 1280, 720) << QRect(1, 1, 1280, 720);
        QTest::newRow("exactly the design")
            << QRect(0, 0, 1280, 720) << QMargins() << QRect(0, 0, 1280, 720) << QRect(0, 0, 1280, 720);
        QTest::newRow("a title bar and 1 px borders") << QRect(0, 0, 1920, 1080) << QMargins(1, 30, 1, 1)
                                                      << QRect(320, 180, 1282, 751) << QRect(321, 210, 1280, 720);
        QTest::newRow("a frame on a screen with a left dock")
            << QRect(64, 0, 1856, 1080) << QMargins(4, 24, 4, 4) << QRect(352, 180, 1288, 748)
            << QRect(356, 204, 1280, 720);
        // The window does not shrink to a smaller screen: it overhangs on every side.
        QTest::newRow("smaller than the design")
            << QRect(0, 0, 1024, 768) << QMargins() << QRect(-128, 24, 1280, 720) << QRect(-128, 24, 1280, 720);
    }

    void placement() {
        QFETCH(QRect, available);
        QFETCH(QMargins, margins);
        QFETCH(QRect, frame);
        QFETCH(QRect, content);
        const WindowPlacement placed = placeWindow(available, margins);
        QCOMPARE(placed.frame, frame);
        QCOMPARE(placed.content, content);
    }

    // On a real (offscreen) screen, whose windows have a frame of a few pixels: the content gets the
    // design size, and window and frame sit where placeWindow puts them for that screen and frame.
    void aShownWindowIsPlacedAsWorkedOut() {
        const QScreen *screen = QGuiApplication::primaryScreen();
        QVERIFY(screen);
        QWidget window;
        showPlaced(&window);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.size(), design::windowSize);
        const QRect content = window.geometry();
        const QRect frame = window.frameGeometry();
        const QMargins margins(content.left() - frame.left(), content.top() - frame.top(),
                               frame.right() - content.right(), frame.bottom() - content.bottom());
        const WindowPlacement placed = placeWindow(screen->availableGeometry(), margins);
        QCOMPARE(frame, placed.frame);
        QCOMPARE(content, placed.content);
    }
};

QTEST_MAIN(TestWindowPlacement)
#include "tst_window_placement.moc"
