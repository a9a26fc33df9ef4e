#include "toolkit/animation_controller.h"
#include "screens/enter_button.h"
#include "screens/home_page.h"
#include "screens/home_screen.h"
#include "screens/home_screen_state.h"
#include "screens/logo_image.h"
#include "screens/logo_view.h"
#include "screens/page_background.h"
#include "screens/ready_face.h"
#include "screens/rotating_logo.h"
#include "screens/top_bar.h"
#include "support/console_capture.h"
#include "support/fake_audio_player.h"
#include "support/fake_time.h"
#include "support/page_fixtures.h"
#include "support/page_points.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>

using namespace quillora;
using namespace quillora::testing;
using namespace std::chrono_literals;

namespace {

QRect geometryIn(const QWidget *widget, const QWidget *ancestor) {
    return QRect(widget->mapTo(ancestor, QPoint()), widget->size());
}

double distance(QPointF a, QPointF b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); }

detail::HomeScreenState *stateOf(ScreenHost &host) { return static_cast<detail::HomeScreenState *>(host.state()); }

HomePage *pageOf(ScreenHost &host) { return qobject_cast<HomePage *>(host.page()); }

// Pixels of colour within tolerance inside a logical area of a grab.
int countNear(const QImage &grab, QRect logical, QColor colour, int tolerance) {
    const qreal ratio = grab.devicePixelRatio();
    const QRect device = QRectF(logical.topLeft() * ratio, logical.size() * ratio).toAlignedRect() & grab.rect();
    int count = 0;
    for (int y = device.top(); y <= device.bottom(); ++y)
        for (int x = device.left(); x <= device.right(); ++x)
            count += channelDistance(grab.pixelColor(x, y), colour) <= tolerance;
    return count;
}

} // namespace

class TestHomePage : public QObject {
    Q_OBJECT

private slots:
    void pagePoints_data() { addPagePointRows(); }
    void pagePoints() { checkPagePoint(); }
    void titleAndLabelArePainted();
    void buttonShadowIsSoftTeal();
    void rotation_data();
    void rotation();
    void readyFaceWhateverTheRotation_data();
    void readyFaceWhateverTheRotation();
    void framesRepaintOnlyTheLogo();
    void buttonElevation_data();
    void buttonElevation();
    void buttonPress_data();
    void buttonPress();
    void buttonIsReachedWithTab();
    void brokenLogo_data();
    void brokenLogo();
    void resize_data();
    void resize();
};

void TestHomePage::titleAndLabelArePainted() {
    HomePage page(HomePageModel{true, nullptr, [] {}});
    page.resize(800, 600);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    const QImage grab = page.grab().toImage();
    const QColor white(Qt::white);

    // The title, white and centred in the bar; nothing white in the bar's outer parts.
    QVERIFY(countNear(grab, QRect(350, 10, 100, 36), white, 40) > 40);
    QCOMPARE(countNear(grab, QRect(0, 0, 300, 56), white, 40), 0);
    QCOMPARE(countNear(grab, QRect(500, 0, 300, 56), white, 40), 0);

    EnterButton *button = page.enterButton();
    QCOMPARE(button->text(), QStringLiteral("Click to Enter"));
    const QRect fill = button->fillRect().translated(button->mapTo(&page, QPoint()));
    QVERIFY(countNear(grab, fill.adjusted(EnterButton::paddingX, 0, -EnterButton::paddingX, 0), white, 40) > 100);
    // The inner spacing around the label stays bare.
    QCOMPARE(countNear(grab, QRect(fill.left() + 8, fill.top(), EnterButton::paddingX - 12, fill.height()), white, 40),
             0);
    QCOMPARE(fill.width(), qCeil(QFontMetricsF(EnterButton::labelFont()).horizontalAdvance(button->text())) +
                               2 * EnterButton::paddingX);
}

void TestHomePage::buttonShadowIsSoftTeal() {
    HomePage page(HomePageModel{true, nullptr, [] {}});
    page.resize(800, 600);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    const QImage grab = page.grab().toImage();
    EnterButton *button = page.enterButton();
    const QRect fill = button->fillRect().translated(button->mapTo(&page, QPoint()));

    // Just below the fill the shadow darkens the body towards teal; further down it has gone.
    const double x = fill.center().x() + 0.5;
    const QColor body = sample(grab, QPointF(40.5, fill.bottom() + 2.5));
    const QColor shadowed = sample(grab, QPointF(x, fill.bottom() + 2.5));
    QVERIFY2(shadowed.red() < body.red() - 25, qPrintable(shadowed.name() + " over " + body.name()));
    QVERIFY(shadowed.green() < body.green() && shadowed.blue() < body.blue());
    // Tinted, not grey: red drops the most, as in the shadow's colour 0x99009688.
    QVERIFY(body.red() - shadowed.red() > body.green() - shadowed.green());
    const int reach = button->height() - button->fillRect().bottom();
    QVERIFY(channelDistance(sample(grab, QPointF(x, fill.bottom() + reach + 1.5)),
                            sample(grab, QPointF(40.5, fill.bottom() + reach + 1.5))) <= 2);
    // Soft: it fades step by step rather than ending at an edge.
    const QColor lighter = sample(grab, QPointF(x, fill.bottom() + 10.5));
    QVERIFY(lighter.red() > shadowed.red() && lighter.red() < body.red());
}

void TestHomePage::rotation_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QPointF>("markerAt"); // from the logo's centre
    const double r = TestLogos::markerOffset;
    QTest::newRow("0.0: upright") << 0.0 << QPointF(0, -r);
    QTest::newRow("0.25: a quarter turn clockwise") << 0.25 << QPointF(r, 0);
    QTest::newRow("0.5: upside down") << 0.5 << QPointF(0, r);
    QTest::newRow("0.75: three quarters") << 0.75 << QPointF(-r, 0);
    QTest::newRow("0.999: no jump before the wrap to 0.0") << 0.999 << QPointF(0, -r);
}

void TestHomePage::rotation() {
    QFETCH(double, value);
    QFETCH(QPointF, markerAt);
    TestLogos logos;
    LogoSourceOverride source(logos.marked());
    FakeTimeSource time;
    AnimationController controller(4000ms, time.createTicker());

    HomePage page(HomePageModel{false, &controller, {}});
    page.resize(800, 600);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    controller.setValue(value);

    RotatingLogo *logo = page.rotatingLogo();
    QVERIFY(logo);
    const QRect area = geometryIn(logo, &page);
    // The logo's centre is the body's centre.
    QCOMPARE(QRectF(area).center(), QRectF(geometryIn(page.body(), &page)).center());
    const QPointF found = markerCentre(page.grab().toImage(), area);
    const QPointF expected = QRectF(area).center() + markerAt;
    QVERIFY2(distance(found, expected) < 1.0, qPrintable(QStringLiteral("marker at (%1, %2), expected (%3, %4)")
                                                             .arg(found.x())
                                                             .arg(found.y())
                                                             .arg(expected.x())
                                                             .arg(expected.y())));
}

void TestHomePage::readyFaceWhateverTheRotation_data() {
    QTest::addColumn<double>("value");
    QTest::newRow("0.0") << 0.0;
    QTest::newRow("0.37") << 0.37;
    QTest::newRow("0.999") << 0.999;
}

void TestHomePage::readyFaceWhateverTheRotation() {
    QFETCH(double, value);
    TestLogos logos;
    LogoSourceOverride source(logos.marked());
    FakeTimeSource time;
    FakeAudioService audio;
    ScreenHost host(HomeScreen().createState());
    host.resize(800, 600);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));

    auto *state = stateOf(host);
    state->_animationController->setValue(value);
    state->setState([state] { state->_showButton = true; });
    QTRY_VERIFY(pageOf(host)->enterButton());

    HomePage *page = pageOf(host);
    QVERIFY(!page->rotatingLogo());
    QVERIFY(page->enterButton()->isEnabled());
    auto *logo = page->findChild<LogoView *>();
    QVERIFY(logo);
    const QRect box = geometryIn(logo, page);
    const QPointF found = markerCentre(page->grab().toImage(), box);
    QVERIFY(distance(found, QRectF(box).center() - QPointF(0, TestLogos::markerOffset)) < 1.0);
}

void TestHomePage::framesRepaintOnlyTheLogo() {
    FakeTimeSource time;
    FakeAudioService audio;
    ScreenHost host(HomeScreen().createState());
    host.resize(800, 600);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    auto *state = stateOf(host);
    // The first frame has been drawn: the splash sequence starts the rotation.
    QTRY_VERIFY(state->_animationController->isAnimating());

    HomePage *page = pageOf(host);
    RotatingLogo *logo = page->rotatingLogo();
    QVERIFY(logo);
    const int builds = state->buildCount();
    PaintRecorder recorder(page);
    const QRect logoArea = geometryIn(logo, page);

    const int frames = 90;
    for (int frame = 0; frame < frames; ++frame) {
        time.advance(16ms);
        QCoreApplication::processEvents();
    }

    QCOMPARE(state->buildCount(), builds);
    QCOMPARE(pageOf(host), page);
    QVERIFY(state->_animationController->value() > 0.3);
    const auto logoPaints = std::count_if(recorder.paints.begin(), recorder.paints.end(),
                                          [logo](const PaintRecorder::Paint &p) { return p.widget == logo; });
    QVERIFY2(logoPaints >= frames / 2, qPrintable(QString::number(logoPaints)));
    for (const PaintRecorder::Paint &paint : recorder.paints) {
        QVERIFY2(logoArea.contains(paint.rect),
                 qPrintable(QStringLiteral("%1 painted (%2, %3 %4x%5)")
                                .arg(QString::fromLatin1(paint.widget ? paint.widget->metaObject()->className() : "?"))
                                .arg(paint.rect.x())
                                .arg(paint.rect.y())
                                .arg(paint.rect.width())
                                .arg(paint.rect.height())));
    }
}

void TestHomePage::buttonElevation_data() {
    QTest::addColumn<bool>("hover");
    QTest::addColumn<bool>("focus");
    QTest::addColumn<bool>("mouseDown");
    QTest::addColumn<bool>("keyDown");
    QTest::addColumn<int>("elevation");
    QTest::newRow("at rest") << false << false << false << false << 8;
    QTest::newRow("hovered") << true << false << false << false << 10;
    QTest::newRow("focused") << false << true << false << false << 10;
    QTest::newRow("hovered and focused") << true << true << false << false << 10;
    QTest::newRow("pressed with Space") << false << true << false << true << 14;
    QTest::newRow("pressed by the mouse, so hovered too") << true << false << true << false << 14;
}

void TestHomePage::buttonElevation() {
    QFETCH(bool, hover);
    QFETCH(bool, focus);
    QFETCH(bool, mouseDown);
    QFETCH(bool, keyDown);
    QFETCH(int, elevation);

    HomePage page(HomePageModel{true, nullptr, [] {}});
    page.resize(800, 600);
    page.show();
    QVERIFY(QTest::qWaitForWindowActive(&page));
    EnterButton *button = page.enterButton();
    const QPoint centre = button->fillRect().center();
    // Off the pill but inside the widget: the room left for the shadow does not count.
    QTest::mouseMove(button, QPoint(2, 2));

    if (focus) {
        // As the window delivers it: to the focused widget, which the button already is once
        // the window is active, without showing it until the keyboard is used.
        QTest::keyClick(page.windowHandle(), Qt::Key_Tab);
        QVERIFY(button->hasFocus());
    }
    if (hover)
        QTest::mouseMove(button, centre);
    if (mouseDown)
        QTest::mousePress(button, Qt::LeftButton, {}, centre);
    if (keyDown)
        QTest::keyPress(button, Qt::Key_Space);

    QCOMPARE(button->property("elevation").toInt(), elevation);
    QCOMPARE(button->cursor().shape(), hover ? Qt::PointingHandCursor : Qt::ArrowCursor);

    if (mouseDown)
        QTest::mouseRelease(button, Qt::LeftButton, {}, centre);
    if (keyDown)
        QTest::keyRelease(button, Qt::Key_Space);
    QCOMPARE(button->elevation(), hover || focus ? 10 : 8);
    // Later windows open under the pointer: leave it over the bar.
    QTest::mouseMove(&page, QPoint(1, 1));
}

void TestHomePage::buttonPress_data() {
    QTest::addColumn<int>("key"); // 0: the mouse
    QTest::newRow("mouse click") << 0;
    QTest::newRow("Enter") << int(Qt::Key_Enter);
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Space") << int(Qt::Key_Space);
}

void TestHomePage::buttonPress() {
    QFETCH(int, key);
    int entered = 0;
    HomePage page(HomePageModel{true, nullptr, [&entered] { ++entered; }});
    page.resize(800, 600);
    page.show();
    QVERIFY(QTest::qWaitForWindowActive(&page));
    EnterButton *button = page.enterButton();
    if (key == 0) {
        QTest::mouseClick(button, Qt::LeftButton, {}, button->fillRect().center());
        // Outside the pill nothing happens.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(2, 2));
    } else {
        QTest::keyClick(page.windowHandle(), Qt::Key_Tab);
        QTest::keyClick(page.windowHandle(), Qt::Key(key));
    }
    QCOMPARE(entered, 1);
    QTest::mouseMove(&page, QPoint(1, 1));
}

void TestHomePage::buttonIsReachedWithTab() {
    HomePage page(HomePageModel{true, nullptr, [] {}});
    page.resize(800, 600);
    page.show();
    QVERIFY(QTest::qWaitForWindowActive(&page));
    EnterButton *button = page.enterButton();
    QCOMPARE(button->elevation(), EnterButton::restElevation);
    QTest::keyClick(page.windowHandle(), Qt::Key_Tab);
    QVERIFY(button->hasFocus());
    QCOMPARE(button->elevation(), EnterButton::raisedElevation);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(button);
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Click to Enter"));
    QCOMPARE(accessible->role(), QAccessible::Button);
}

void TestHomePage::brokenLogo_data() {
    QTest::addColumn<bool>("missing");
    QTest::newRow("missing") << true;
    QTest::newRow("not an image") << false;
}

void TestHomePage::brokenLogo() {
    QFETCH(bool, missing);
    TestLogos logos;
    const QString key = missing ? logos.missing() : logos.corrupt();
    ConsoleCapture console;
    LogoSourceOverride source(key);

    HomePage page(HomePageModel{true, nullptr, [] {}});
    page.resize(800, 600);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    const QImage grab = page.grab().toImage();

    QVERIFY(logo::isPlaceholder());
    QCOMPARE(console.debug.size(), 1);
    QVERIFY2(console.debug.first().contains(key), qPrintable(console.debug.first()));
    // The box shows our own mark in the primary colour.
    auto *logo = page.findChild<LogoView *>();
    QVERIFY(countNear(grab, geometryIn(logo, &page), QColor::fromRgba(theme::primary), 2) > 500);
    // The rest of the page is as always.
    QVERIFY(channelDistance(sample(grab, {0.5, 0.5}), QColor::fromRgba(TopBar::gradientStart)) <= 2);
    QVERIFY(channelDistance(sample(grab, {799.5, 599.5}), QColor::fromRgba(PageBackground::gradientBottom)) <= 3);
    EnterButton *button = page.enterButton();
    QVERIFY(button);
    const QRect fill = button->fillRect().translated(button->mapTo(&page, QPoint()));
    QVERIFY(channelDistance(sample(grab, fill.topLeft() + QPointF(16.5, fill.height() / 2.0)),
                            QColor::fromRgba(EnterButton::fillColour)) <= 2);

    // Decoded once per process: another page says nothing more.
    HomePage again(HomePageModel{false, nullptr, {}});
    again.resize(400, 300);
    again.show();
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    QCOMPARE(console.debug.size(), 1);
}

void TestHomePage::resize_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("larger") << QSize(1280, 720);
    QTest::newRow("smaller") << QSize(500, 400);
    QTest::newRow("narrow and tall") << QSize(320, 900);
    QTest::newRow("body lower than the group") << QSize(300, 200);
}

void TestHomePage::resize() {
    QFETCH(QSize, size);
    HomePage page(HomePageModel{true, nullptr, [] {}});
    page.resize(800, 600);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.resize(size);
    QTRY_COMPARE(page.size(), size);

    const int w = size.width(), h = size.height();
    QCOMPARE(geometryIn(page.topBar(), &page), QRect(0, 0, w, TopBar::barHeight));
    QCOMPARE(geometryIn(page.body(), &page), QRect(0, TopBar::barHeight, w, h - TopBar::barHeight));

    const QImage grab = page.grab().toImage();
    QVERIFY(channelDistance(sample(grab, {0.5, 0.5}), QColor::fromRgba(TopBar::gradientStart)) <= 2);
    QVERIFY(channelDistance(sample(grab, {w - 0.5, TopBar::barHeight - 0.5}), QColor::fromRgba(TopBar::gradientEnd)) <=
            2);
    QVERIFY(channelDistance(sample(grab, {0.5, h - 0.5}), QColor::fromRgba(PageBackground::gradientBottom)) <= 3);
    // Nothing of the face covers the bar, even when the body is too low for it.
    const QRect barPixels =
        QRectF(0, 0, w * grab.devicePixelRatio(), TopBar::barHeight * grab.devicePixelRatio()).toRect();
    QCOMPARE(grab.copy(barPixels).convertToFormat(QImage::Format_RGB32),
             page.topBar()->grab().toImage().copy(barPixels).convertToFormat(QImage::Format_RGB32));

    // The group stays centred in the body.
    auto *face = qobject_cast<ReadyFace *>(page.body()->face());
    QVERIFY(face);
    EnterButton *button = page.enterButton();
    const QRect logo = geometryIn(page.findChild<LogoView *>(), page.body());
    const QRect fill = button->fillRect().translated(button->mapTo(page.body(), QPoint()));
    QVERIFY(std::abs(QRectF(logo).center().x() - w / 2.0) <= 0.5);
    QVERIFY(std::abs(QRectF(fill).center().x() - w / 2.0) <= 0.5);
    QCOMPARE(fill.top() - (logo.bottom() + 1), ReadyFace::gap);
    const double groupMiddle = (logo.top() + fill.bottom() + 1) / 2.0;
    QVERIFY(std::abs(groupMiddle - (h - TopBar::barHeight) / 2.0) <= 0.5);
}

QTEST_MAIN(TestHomePage)
#include "tst_home_page.moc"
