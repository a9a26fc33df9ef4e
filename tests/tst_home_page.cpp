/*
 * Shows the home page in real windows, drives it with mouse, keys, sizes and rotation values, and
 * compares what it paints and reports with the design's values. Most tests build a page straight
 * from a HomePageModel, while those that need the screen's state and clock go through
 * HomeScreenFixture. Helpers map widget rectangles into page coordinates, then count pixels or box
 * the inked ones in a grab of the page. The drawn title and the pointer's position outlive a
 * single page, so the order of the slots and the clean-up at the end of a test matter.
 */
#include "screens/enter_button.h"
#include "screens/home_page.h"
#include "screens/logo_image.h"
#include "screens/logo_view.h"
#include "screens/page_background.h"
#include "screens/ready_face.h"
#include "screens/rotating_logo.h"
#include "screens/top_bar.h"
#include "screens/top_bar_title.h"
#include "support/console_capture.h"
#include "support/design.h"
#include "support/fake_time.h"
#include "support/home_screen_fixture.h"
#include "support/page_fixtures.h"
#include "support/page_points.h"
#include "toolkit/animation_controller.h"

#include <QAccessible>
#include <QApplication>
#include <QPainter>
#include <QScopeGuard>
#include <QTest>

#include <cmath>

using namespace quillora;
using namespace quillora::testing;
using namespace std::chrono_literals;

namespace {

// Maps the widget's origin up through its parents, so ancestor must be a direct or indirect parent
// of widget. The result is in logical pixels.
QRect geometryIn(const QWidget *widget, const QWidget *ancestor) {
    return QRect(widget->mapTo(ancestor, QPoint()), widget->size());
}

double distance(QPointF a, QPointF b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); }

// Null when the host's current page is not a HomePage. Callers ask again after a change of state
// rather than keep an old pointer.
HomePage *pageOf(const HomeScreenFixture &fixture) { return qobject_cast<HomePage *>(fixture.host()->page()); }

// Pixels of colour within tolerance inside a logical area of a grab.
int countNear(const QImage &grab, QRect logical, QColor colour, int tolerance) {
    const qreal ratio = grab.devicePixelRatio();
    // Rounds outwards to whole device pixels, then clips to the image so that no pixel outside it
    // is read. At a ratio of 1.25, x from 3 to 13 becomes 3.75 to 16.25, which gives the columns 3
    // to 16.
    const QRect device = QRectF(logical.topLeft() * ratio, logical.size() * ratio).toAlignedRect() & grab.rect();
    int count = 0;
    // QRect's bottom() and right() are the last row and column themselves, hence <=. For an empty
    // area they lie before top() and left(), so nothing is counted.
    for (int y = device.top(); y <= device.bottom(); ++y)
        for (int x = device.left(); x <= device.right(); ++x)
            count += channelDistance(grab.pixelColor(x, y), colour) <= tolerance;
    return count;
}

// Where a text's glyphs are inked: pixels whose every channel is at least 200, inside a logical
// area. Over the page's teal the white text is the only thing that bright.
struct Ink {
    int pixels = 0;
    QRect bounds;     // in device pixels of the image
    QColor brightest; // the most covered pixel
};

// Collects count, box and brightest pixel in one pass. With no ink, the count stays 0, the bounds
// stay null and brightest stays an invalid colour.
Ink inkIn(const QImage &image, QRect logical) {
    const qreal ratio = image.devicePixelRatio();
    const QRect device = QRectF(logical.topLeft() * ratio, logical.size() * ratio).toAlignedRect() & image.rect();
    Ink ink;
    // Below any channel value, so the first inked pixel is always taken. Among equally bright
    // pixels the first one found stays.
    int best = -1;
    for (int y = device.top(); y <= device.bottom(); ++y) {
        for (int x = device.left(); x <= device.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The darkest channel decides: (255, 255, 180) counts as 180 and is no ink, while
            // (210, 230, 220) counts as 210 and is.
            const int least = std::min({c.red(), c.green(), c.blue()});
            if (least < 200)
                continue;
            ++ink.pixels;
            // Uniting with a null rectangle gives the other one, so the first inked pixel starts
            // the box and later ones only widen it.
            ink.bounds |= QRect(x, y, 1, 1);
            if (least > best) {
                best = least;
                ink.brightest = c;
            }
        }
    }
    return ink;
}

// The text as the design describes it, in the theme's font family, drawn centred in area
// over black: where its glyphs should be inked.
Ink referenceInk(const QString &text, int pixelSize, int weight, double letterSpacing, QRgb colour, QRect area) {
    // Only the family comes from the application. Size, weight and spacing come from the
    // arguments, so a wrong font on the widget cannot leak into the reference.
    QFont font(QApplication::font().family());
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Weight(weight));
    font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
    // Black keeps the background far below the threshold of 200. Glyph edges come out darker here
    // than over the page: white at 75 % gives 191 on black, but 216 over a channel of 100. Counts
    // can therefore differ a little, which the caller's tolerance allows for.
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(QColor::fromRgba(colour));
    painter.drawText(QRectF(QPointF(), QSizeF(area.size())), Qt::AlignCenter, text);
    // Painting has to be finished before the pixels are read.
    painter.end();
    Ink ink = inkIn(image, image.rect());
    // The image starts at (0, 0) but stands for area, so the box is moved to where the same ink
    // lies in the grab of the page.
    ink.bounds.translate(area.topLeft());
    return ink;
}

} // namespace

// Qt Test runs the slots in the order of their declaration and calls a slot's _data partner first
// to get its rows. Adding a slot that shows a page above texts() would take away the first drawing
// of the title.
class TestHomePage : public QObject {
    Q_OBJECT

private slots:
    // First of all: its first row draws the title ahead, which only a process that has not drawn
    // it yet does.
    void texts_data();
    void texts();
    void pagePoints_data() { addPagePointRows(); }
    void pagePoints() { checkPagePoint(); }
    void barShadowSoftness() { checkBarShadowSoftness(); }
    void buttonShadowPerElevation_data();
    void buttonShadowPerElevation();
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
    void focusComesBackOnlyAsTheKeyboardLeftIt_data();
    void focusComesBackOnlyAsTheKeyboardLeftIt();
    void brokenLogo_data();
    void brokenLogo();
    void resize_data();
    void resize();
};

void TestHomePage::texts_data() {
    // QFETCH finds a column by its name and wants its exact type, and the values of a row are
    // streamed in the order of these calls. Change columns, rows and QFETCH lines together.
    QTest::addColumn<bool>("title");      // false: the button's label
    QTest::addColumn<bool>("drawnAhead"); // the title drawn on a worker, as at start-up
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<int>("weight");
    QTest::addColumn<double>("letterSpacing");
    QTest::addColumn<QRgb>("colour");
    // First: the title is drawn once per process, and the rows after it take that drawing. Drawn
    // ahead, it is drawn on a worker thread, as at start-up.
    QTest::newRow("title drawn ahead") << true << true << design::topBar::title << design::topBar::titleSize
                                       << design::topBar::titleWeight << design::topBar::titleLetterSpacing
                                       << design::topBar::titleColour;
    QTest::newRow("title") << true << false << design::topBar::title << design::topBar::titleSize
                           << design::topBar::titleWeight << design::topBar::titleLetterSpacing
                           << design::topBar::titleColour;
    QTest::newRow("label") << false << false << design::button::label << design::button::labelSize
                           << design::button::labelWeight << design::button::labelLetterSpacing
                           << design::button::labelColour;
}

// Each text as the design gives it: its words, its font, and the glyphs painted with them
// (as many inked pixels, as wide and as centred as the same text drawn from the design's
// values), in its colour, where the design puts it.
void TestHomePage::texts() {
    QFETCH(bool, title);
    QFETCH(bool, drawnAhead);
    QFETCH(QString, text);
    QFETCH(int, pixelSize);
    QFETCH(int, weight);
    QFETCH(double, letterSpacing);
    QFETCH(QRgb, colour);

    // Has to come before the page is made, and for the screen's own ratio, so that the drawing is
    // under way when the bar first needs it.
    if (drawnAhead)
        topbartitle::preload(QGuiApplication::primaryScreen()->devicePixelRatio());
    // The true asks for the face with the button, which needs no rotation controller. The callback
    // is what a press of the button runs.
    HomePage page(HomePageModel{true, nullptr, [] {}});
    page.resize(800, 600);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    const QImage grab = page.grab().toImage();

    // The cast gives both branches a common type, as the conditional operator does not look for a
    // shared base class of two different pointers.
    QWidget *widget = title ? static_cast<QWidget *>(page.topBar()) : page.enterButton();
    QCOMPARE(widget->accessibleName(), text);
    if (!title)
        QCOMPARE(page.enterButton()->text(), text);
    const QFont font = widget->font();
    // pixelSize() is -1 for a font that was set in points, so this checks the unit as well as the
    // number.
    QCOMPARE(font.pixelSize(), pixelSize);
    QCOMPARE(int(font.weight()), weight);
    QCOMPARE(font.letterSpacingType(), QFont::AbsoluteSpacing);
    // Qt keeps letter spacing in 64ths of a pixel.
    QVERIFY2(std::abs(font.letterSpacing() - letterSpacing) <= 1.0 / 64,
             qPrintable(QString::number(font.letterSpacing())));

    // The title centred in the bar; the label centred in the button's fill, inside its spacing.
    QRect area(0, 0, 800, design::topBar::height);
    if (!title) {
        EnterButton *button = page.enterButton();
        // fillRect() is in the button's own coordinates, and the widget is larger than its fill
        // because of the room for the shadow. The translation puts the fill into the page's
        // coordinates.
        area = button->fillRect().translated(button->mapTo(&page, QPoint()));
    }
    const Ink painted = inkIn(grab, area);
    const Ink expected = referenceInk(text, pixelSize, weight, letterSpacing, colour, area);
    // Without this, a reference that drew nothing would match a page that drew nothing, since all
    // the comparisons below would then be of zeros.
    QVERIFY(expected.pixels > 100);
    // Integer arithmetic, rounded down: 1000 expected pixels allow a difference of 30, and 150
    // allow 4.
    QVERIFY2(std::abs(painted.pixels - expected.pixels) <= expected.pixels * 3 / 100,
             qPrintable(QStringLiteral("%1 inked pixels, expected %2").arg(painted.pixels).arg(expected.pixels)));
    QVERIFY2(std::abs(painted.bounds.width() - expected.bounds.width()) <= 1 &&
                 std::abs(painted.bounds.height() - expected.bounds.height()) <= 1,
             qPrintable(QStringLiteral("ink %1 x %2, expected %3 x %4")
                            .arg(painted.bounds.width())
                            .arg(painted.bounds.height())
                            .arg(expected.bounds.width())
                            .arg(expected.bounds.height())));
    // The size alone would not notice a text in the wrong place: shifted by two pixels, it keeps
    // its width and height but fails here.
    QVERIFY(std::abs(painted.bounds.center().x() - expected.bounds.center().x()) <= 1);
    QVERIFY(std::abs(painted.bounds.center().y() - expected.bounds.center().y()) <= 1);
    // Edge pixels are blends with the background, so only the most covered pixel comes close to
    // the pure text colour.
    QVERIFY2(channelDistance(painted.brightest, QColor::fromRgba(colour)) <= 8, qPrintable(painted.brightest.name()));
    // Nothing else in the bar is that bright.
    if (title)
        QCOMPARE(inkIn(grab, QRect(0, 0, 800, design::topBar::height)).pixels, painted.pixels);

    // The button's fill: the label with the design's spacing around it.
    if (!title) {
        // The font is the widget's own, so the advance already includes the letter spacing.
        // Fractions are rounded up before the padding is added: an advance of 83.2 counts as 84.
        const QFontMetricsF metrics(font);
        QCOMPARE(area.width(), qCeil(metrics.horizontalAdvance(text)) + 2 * design::button::paddingX);
        QCOMPARE(area.height(), qCeil(metrics.height()) + 2 * design::button::paddingY);
    }
}

// The test compares these state names as strings, and a name it does not know would leave the
// button at rest.
void TestHomePage::buttonShadowPerElevation_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("elevation");
    QTest::newRow("at rest") << "rest" << design::button::restElevation;
    QTest::newRow("hovered") << "hovered" << design::button::raisedElevation;
    QTest::newRow("focused") << "focused" << design::button::raisedElevation;
    QTest::newRow("pressed") << "pressed" << design::button::pressedElevation;
}

// Below the middle of the fill, the shadow of the elevation in the design's colour: a
// Gaussian edge, moved down and blurred as that elevation says, over the page's gradient.
void TestHomePage::buttonShadowPerElevation() {
    QFETCH(QString, state);
    QFETCH(int, elevation);
    HomePage page(HomePageModel{true, nullptr, [] {}});
    page.resize(pagePointSize);
    page.show();
    // Active and not merely exposed, because the Tab key moves the focus only in an active window.
    QVERIFY(QTest::qWaitForWindowActive(&page));
    EnterButton *button = page.enterButton();
    const QPoint centre = button->fillRect().center();
    // Whatever the outcome, the mouse is let go and leaves the button: later windows open under it.
    const auto release = qScopeGuard([&] {
        // Runs on each way out, including the early return of a failed check, and before the page
        // is destroyed, because the guard was declared after it. Only a button that is still held
        // gets a release.
        if (button->isDown())
            QTest::mouseRelease(button, Qt::LeftButton, {}, centre);
        QTest::mouseMove(&page, QPoint(1, 1));
    });
    if (state == "hovered" || state == "pressed")
        QTest::mouseMove(button, centre);
    if (state == "pressed")
        QTest::mousePress(button, Qt::LeftButton, {}, centre);
    if (state == "focused")
        QTest::keyClick(page.windowHandle(), Qt::Key_Tab);
    // Checked before the pixels, so that a wrong state is told apart from a wrongly painted
    // shadow.
    QCOMPARE(button->elevation(), elevation);

    const QImage grab = page.grab().toImage();
    const QRect fill = button->fillRect().translated(button->mapTo(&page, QPoint()));
    // The lower edge of the unblurred shadow: the fill's lower edge moved down by the offset.
    // QRect's bottom() would be one pixel short, so top plus height is used.
    const double edge = fill.top() + fill.height() + design::button::shadowOffsetY(elevation);
    const double sigma = design::blurSigma(design::button::shadowBlur(elevation));
    const QColor shadow = QColor::fromRgba(design::button::shadowColour);
    for (const int below : {1, 4, 8, 14}) {
        // The centre of a pixel row: for a fill that ends at 400, one pixel below means 401.5.
        const double y = fill.top() + fill.height() + below + 0.5;
        // The share of the shadow left at y after a Gaussian blur: 0.5 at the edge itself, about
        // 0.16 one sigma below it and 0.84 one sigma above. Looking at one edge only is enough in
        // the middle of the fill, away from its ends.
        const double coverage = 0.5 * std::erfc((y - edge) / (sigma * std::sqrt(2.0)));
        // The shadow's own alpha is multiplied by the coverage, and rgb() drops it from the colour
        // so that it is not applied twice.
        const QColor expected = mix(bodyColourAt(y - 0.5), QColor(shadow.rgb()), shadow.alphaF() * coverage);
        const QColor actual = sample(grab, QPointF(fill.center().x() + 0.5, y));
        QVERIFY2(
            channelDistance(actual, expected) <= 5,
            qPrintable(
                QStringLiteral("%1 below the fill: %2, expected %3").arg(below).arg(actual.name(), expected.name())));
    }
}

void TestHomePage::rotation_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QPointF>("markerAt"); // from the logo's centre
    // y grows downwards, so the upright marker is at -r and a quarter turn clockwise takes it to
    // +r on x. The value 0.999 is 0.36 degrees short of a full turn, which moves the marker
    // sideways by about 0.6 % of r, well within the tolerance of one pixel.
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
    // Declared before the page, and so destroyed after it: the page's model holds a plain pointer
    // to the controller.
    AnimationController controller(4000ms, time.createTicker());

    HomePage page(HomePageModel{false, &controller, {}});
    page.resize(800, 600);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // Set only once the page is on screen, so the logo has to follow a change and not just start
    // from the right value.
    controller.setValue(value);

    RotatingLogo *logo = page.rotatingLogo();
    QVERIFY(logo);
    const QRect area = geometryIn(logo, &page);
    // The logo's centre is the body's centre.
    QCOMPARE(QRectF(area).center(), QRectF(geometryIn(page.body(), &page)).center());
    const QPointF found = markerCentre(page.grab().toImage(), area);
    // The QRectF centre is exact: a 150-pixel logo at x = 325 has its centre at 400, where QRect's
    // would say 399.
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
    HomeScreenFixture screen({.size = {800, 600}, .waitForPlay = false});

    screen.state().showButtonWithRotationAt(value);
    // The page is looked up again on each try, because the new state reaches the widgets only
    // through the event loop.
    QTRY_VERIFY(pageOf(screen)->enterButton());

    HomePage *page = pageOf(screen);
    QVERIFY(!page->rotatingLogo());
    QVERIFY(page->enterButton()->isEnabled());
    auto *logo = page->findChild<LogoView *>();
    QVERIFY(logo);
    const QRect box = geometryIn(logo, page);
    const QPointF found = markerCentre(page->grab().toImage(), box);
    // The marker is expected straight above the centre for each row: the ready face shows the logo
    // upright and takes nothing over from the rotation value.
    QVERIFY(distance(found, QRectF(box).center() - QPointF(0, TestLogos::markerOffset)) < 1.0);
}

void TestHomePage::framesRepaintOnlyTheLogo() {
    HomeScreenFixture screen({.size = {800, 600}, .waitForPlay = false});
    // The first frame has been drawn: the splash sequence starts the rotation.
    QTRY_VERIFY(screen.state().rotation()->isAnimating());

    HomePage *page = pageOf(screen);
    RotatingLogo *logo = page->rotatingLogo();
    QVERIFY(logo);
    // Taken once the rotation runs. The same count and the same page afterwards show that frames
    // move the logo without building anything again.
    const int builds = screen.state().buildCount();
    PaintRecorder recorder(page);
    const QRect logoArea = geometryIn(logo, page);

    const int frames = 90;
    for (int frame = 0; frame < frames; ++frame) {
        screen.time().advance(16ms);
        // Delivers the repaint of this frame. Without it the updates of all frames would merge
        // into a single paint at the end.
        QCoreApplication::processEvents();
    }

    QCOMPARE(screen.state().buildCount(), builds);
    QCOMPARE(pageOf(screen), page);
    // Shows that the animation really moved: 90 frames of 16 ms are 1440 ms, which is 0.36 of a
    // turn that takes 4000 ms.
    QVERIFY(screen.state().rotation()->value() > 0.3);
    const auto logoPaints = std::count_if(recorder.paints.begin(), recorder.paints.end(),
                                          [logo](const PaintRecorder::Paint &p) { return p.widget == logo; });
    // Half is enough, as Qt may merge repaint requests. The check also keeps the loop below from
    // passing on an empty record.
    QVERIFY2(logoPaints >= frames / 2, qPrintable(QString::number(logoPaints)));
    for (const PaintRecorder::Paint &paint : recorder.paints) {
        // Holds for each recorded widget, not just the logo: what lies under it may repaint too,
        // but only within the logo's rectangle.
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
    // The elevations are written as numbers here, so a changed design constant shows up as a
    // failure. A press wins over hover and focus, which do not add up.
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
        // As the window delivers it: Tab moves the focus to the button.
        QTest::keyClick(page.windowHandle(), Qt::Key_Tab);
        QVERIFY(button->hasFocus());
    }
    if (hover)
        QTest::mouseMove(button, centre);
    if (mouseDown)
        QTest::mousePress(button, Qt::LeftButton, {}, centre);
    if (keyDown)
        QTest::keyPress(button, Qt::Key_Space);

    // Read by name through the meta-object here and through the getter further down, so both ways
    // are covered.
    QCOMPARE(button->property("elevation").toInt(), elevation);
    // The hand belongs to the pointer being over the pill. Focus or a press with Space leaves the
    // arrow.
    QCOMPARE(button->cursor().shape(), hover ? Qt::PointingHandCursor : Qt::ArrowCursor);

    if (mouseDown)
        QTest::mouseRelease(button, Qt::LeftButton, {}, centre);
    if (keyDown)
        QTest::keyRelease(button, Qt::Key_Space);
    // Letting go does not always lead back to rest: after the mouse press the pointer is still
    // over the pill, and after Space the focus is still there, so both end raised.
    QCOMPARE(button->elevation(), hover || focus ? design::button::raisedElevation : design::button::restElevation);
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
        // Keys go to the window and not to the button, so they arrive only if Tab has really given
        // the button the focus.
        QTest::keyClick(page.windowHandle(), Qt::Key_Tab);
        QTest::keyClick(page.windowHandle(), Qt::Key(key));
    }
    // Exactly one: a key must not count on both press and release, and the click outside the pill
    // must add nothing.
    QCOMPARE(entered, 1);
    QTest::mouseMove(&page, QPoint(1, 1));
}

void TestHomePage::buttonIsReachedWithTab() {
    HomePage page(HomePageModel{true, nullptr, [] {}});
    page.resize(800, 600);
    page.show();
    QVERIFY(QTest::qWaitForWindowActive(&page));
    EnterButton *button = page.enterButton();
    // An active window alone must not raise the button. Only the Tab below does.
    QCOMPARE(button->elevation(), design::button::restElevation);
    QTest::keyClick(page.windowHandle(), Qt::Key_Tab);
    QVERIFY(button->hasFocus());
    QCOMPARE(button->elevation(), design::button::raisedElevation);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(button);
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), QString::fromLatin1(design::button::label));
    QCOMPARE(accessible->role(), QAccessible::Button);
}

void TestHomePage::focusComesBackOnlyAsTheKeyboardLeftIt_data() {
    QTest::addColumn<bool>("tabbed");
    QTest::newRow("never focused") << false;
    QTest::newRow("focused with Tab") << true;
}

// The window loses and regains activation. Qt then hands the first focusable widget the focus:
// the button takes it back only when the keyboard had given it, and then it shows it. A focus
// that does not show never waits for a stray Return or Space.
void TestHomePage::focusComesBackOnlyAsTheKeyboardLeftIt() {
    QFETCH(bool, tabbed);
    int entered = 0;
    HomePage page(HomePageModel{true, nullptr, [&entered] { ++entered; }});
    page.resize(800, 600);
    page.show();
    QVERIFY(QTest::qWaitForWindowActive(&page));
    EnterButton *button = page.enterButton();
    if (tabbed) {
        QTest::keyClick(page.windowHandle(), Qt::Key_Tab);
        QVERIFY(button->hasFocus());
    }

    // The second round starts from what the first one left, so a focus state that survives only
    // one change of windows is caught.
    for (int round = 0; round < 2; ++round) {
        QWidget other;
        other.resize(200, 100);
        other.show();
        other.activateWindow();
        // The page has truly lost activation only when the other window has it. Going on earlier
        // could skip the change under test.
        QVERIFY(QTest::qWaitForWindowActive(&other));
        other.close();
        page.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        // Lets focus changes that are still queued after the activation happen before the focus is
        // checked.
        QCoreApplication::processEvents();

        QCOMPARE(button->hasFocus(), tabbed);
        QCOMPARE(button->elevation(), tabbed ? design::button::raisedElevation : design::button::restElevation);
        QTest::keyClick(page.windowHandle(), Qt::Key_Return);
        QTest::keyClick(page.windowHandle(), Qt::Key_Space);
        // Two keys a round when the button has the focus, so 2 after the first round and 4 after
        // the second. Without focus both keys must go nowhere.
        QCOMPARE(entered, tabbed ? 2 * (round + 1) : 0);
    }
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
    // Has to exist before the logo is first decoded, or the message about it would be missed.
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
    // The box has 150 x 150 = 22500 pixels at a ratio of 1, so 500 is a little over 2 % of it:
    // enough to prove that a mark is there, whatever its exact shape.
    QVERIFY(countNear(grab, geometryIn(logo, &page), QColor::fromRgba(design::teal500), 2) > 500);
    // The rest of the page is as always.
    QVERIFY(channelDistance(sample(grab, {0.5, 0.5}), QColor::fromRgba(design::topBar::gradientTopLeft)) <= 2);
    QVERIFY(channelDistance(sample(grab, {799.5, 599.5}), QColor::fromRgba(design::body::gradientBottom)) <= 3);
    EnterButton *button = page.enterButton();
    QVERIFY(button);
    const QRect fill = button->fillRect().translated(button->mapTo(&page, QPoint()));
    // Halfway down, where the pill has its full width, so the point is on the fill and not in a
    // rounded corner.
    QVERIFY(channelDistance(sample(grab, fill.topLeft() + QPointF(16.5, fill.height() / 2.0)),
                            QColor::fromRgba(design::button::fill)) <= 2);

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
    // The window system may apply a new size later, so the size is waited for before any geometry
    // is read.
    QTRY_COMPARE(page.size(), size);

    const int w = size.width(), h = size.height();
    const int bar = design::topBar::height;
    QCOMPARE(geometryIn(page.topBar(), &page), QRect(0, 0, w, bar));
    // Together with the check above, bar and body cover the page with no gap and no overlap.
    QCOMPARE(geometryIn(page.body(), &page), QRect(0, bar, w, h - bar));

    const QImage grab = page.grab().toImage();
    QVERIFY(channelDistance(sample(grab, {0.5, 0.5}), QColor::fromRgba(design::topBar::gradientTopLeft)) <= 2);
    QVERIFY(channelDistance(sample(grab, {w - 0.5, bar - 0.5}),
                            QColor::fromRgba(design::topBar::gradientBottomRight)) <= 2);
    QVERIFY(channelDistance(sample(grab, {0.5, h - 0.5}), QColor::fromRgba(design::body::gradientBottom)) <= 3);
    // Nothing of the face covers the bar, even when the body is too low for it.
    const QRect barPixels = QRectF(0, 0, w * grab.devicePixelRatio(), bar * grab.devicePixelRatio()).toRect();
    // The bar's part of the page must equal the bar grabbed alone. RGB32 on both sides gives one
    // format and leaves alpha out of the comparison.
    QCOMPARE(grab.copy(barPixels).convertToFormat(QImage::Format_RGB32),
             page.topBar()->grab().toImage().copy(barPixels).convertToFormat(QImage::Format_RGB32));

    // The group stays centred in the body.
    auto *face = qobject_cast<ReadyFace *>(page.body()->face());
    QVERIFY(face);
    EnterButton *button = page.enterButton();
    const QRect logo = geometryIn(page.findChild<LogoView *>(), page.body());
    const QRect fill = button->fillRect().translated(button->mapTo(page.body(), QPoint()));
    QVERIFY(std::abs(QRectF(logo).center().x() - w / 2.0) <= 0.5);
    // Half a pixel is allowed because widgets sit on whole pixels: a fill 121 wide in a body of
    // 500 starts at 189 or 190, which puts its centre at 249.5 or 250.5.
    QVERIFY(std::abs(QRectF(fill).center().x() - w / 2.0) <= 0.5);
    QCOMPARE(logo.size(), QSize(design::logoBox, design::logoBox));
    // bottom() is the last row inside, so + 1 gives the edge: a logo from 20 with a height of 150
    // has bottom() 169 and ends at 170.
    QCOMPARE(fill.top() - (logo.bottom() + 1), design::logoButtonGap);
    // From the logo's top to the fill's lower edge. When the group is taller than the body, the
    // logo's top is negative by half the excess and the middle still has to match.
    const double groupMiddle = (logo.top() + fill.bottom() + 1) / 2.0;
    QVERIFY(std::abs(groupMiddle - (h - bar) / 2.0) <= 0.5);
}

// Makes a QApplication, which widgets, fonts and the palette need, before the test object runs.
QTEST_MAIN(TestHomePage)
#include "tst_home_page.moc"
