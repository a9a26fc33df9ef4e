// The window's size and place: worked out from a screen's available area and the frame's margins
// with no screen at all, then applied to a real window on the offscreen screen.

#include "app/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

using namespace quillora;

class TestWindowPlacement : public QObject {
    Q_OBJECT

private slots:
    // The content has the design size (1280 × 720) where that fits with the frame, else the largest
    // that does, but never less than 640 × 400. The frame's top-left corner is where a rectangle of
    // the content's size centred in the available area has its own (an odd pixel left over goes
    // above and to the left), so a frame's margins move the content right and down; then the frame
    // is moved back inside the area, and one larger than the area keeps its title bar on screen.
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
        QTest::newRow("1024 × 768, no frame known: the width shrinks")
            << QRect(0, 0, 1024, 768) << QMargins() << QRect(0, 24, 1024, 720) << QRect(0, 24, 1024, 720);
        QTest::newRow("1366 × 768 above a 48 px panel: the frame fills the height")
            << QRect(0, 0, 1366, 720) << QMargins(1, 30, 1, 1) << QRect(43, 0, 1282, 720) << QRect(44, 30, 1280, 689);
        // 1920 × 1080 at 150 % is 1280 × 720 logical pixels; a 48 px task bar leaves 688, and a
        // frame of 8 px with a 31 px title bar takes the rest.
        QTest::newRow("a laptop at 150 %, a frame and a task bar")
            << QRect(0, 0, 1280, 688) << QMargins(8, 31, 8, 8) << QRect(0, 0, 1280, 688) << QRect(8, 31, 1264, 649);
        QTest::newRow("1024 × 600 above a 48 px panel")
            << QRect(0, 0, 1024, 552) << QMargins(1, 30, 1, 1) << QRect(0, 0, 1024, 552) << QRect(1, 30, 1022, 521);
        QTest::newRow("a work area that starts below a top panel")
            << QRect(0, 28, 1024, 572) << QMargins(1, 30, 1, 1) << QRect(0, 28, 1024, 572) << QRect(1, 58, 1022, 541);
        // Below the minimum the window overhangs, at the right and the bottom only.
        QTest::newRow("smaller than the minimum")
            << QRect(0, 0, 600, 380) << QMargins() << QRect(0, 0, 640, 400) << QRect(0, 0, 640, 400);
        QTest::newRow("smaller than the minimum, with a frame, on a second screen")
            << QRect(1920, 100, 600, 380) << QMargins(1, 30, 1, 1) << QRect(1920, 100, 642, 431)
            << QRect(1921, 130, 640, 400);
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

    // On a real (offscreen) screen of 800 × 600, smaller than the design, whose windows have a
    // frame of a few pixels: window and frame sit where placeWindow puts them for that screen and
    // frame, inside the screen, and the window cannot be made smaller than 640 × 400.
    void aShownWindowIsPlacedAsWorkedOut() {
        const QScreen *screen = QGuiApplication::primaryScreen();
        QVERIFY(screen);
        QWidget window;
        showPlaced(&window);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.minimumSize(), QSize(640, 400));
        QVERIFY2(screen->availableGeometry().contains(window.frameGeometry()),
                 qPrintable(QStringLiteral("%1 %2 %3 %4")
                                .arg(window.frameGeometry().x())
                                .arg(window.frameGeometry().y())
                                .arg(window.frameGeometry().width())
                                .arg(window.frameGeometry().height())));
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
