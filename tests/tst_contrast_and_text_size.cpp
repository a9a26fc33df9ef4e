// The page as people who need more contrast or larger text see it, from its pixels: a contrast
// theme's colours and nothing else, larger text that keeps the layout at the smallest window, and
// a keyboard focus that stands out.

#include "screens/enter_button.h"
#include "screens/home_page.h"
#include "screens/logo_view.h"
#include "screens/rotating_logo.h"
#include "screens/top_bar.h"
#include "support/design.h"
#include "support/home_screen_fixture.h"
#include "support/page_fixtures.h"
#include "toolkit/message_bar.h"
#include "toolkit/message_host.h"
#include "toolkit/theme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QScopeGuard>
#include <QTest>

#include <cmath>

using namespace quillora;
using namespace quillora::testing;

namespace {

// The contrast ratio as WCAG 2.1 defines it, from sRGB.
double luminance(QColor colour) {
    const auto linear = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

double contrast(QColor a, QColor b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Puts a look in place for the page built while it lives, then the design's look back.
struct LookScope {
    explicit LookScope(theme::Look look) { theme::setLook(std::move(look)); }
    ~LookScope() { theme::setLook({}); }
};

// Contrast themes as desktops give them: a dark one with chromatic highlight colours, and a light
// one whose window and button differ.
QPalette contrastTheme(QRgb window, QRgb text, QRgb button, QRgb buttonText, QRgb highlight, QRgb highlightedText) {
    QPalette palette;
    palette.setColor(QPalette::Window, QColor::fromRgb(window));
    palette.setColor(QPalette::WindowText, QColor::fromRgb(text));
    palette.setColor(QPalette::Button, QColor::fromRgb(button));
    palette.setColor(QPalette::ButtonText, QColor::fromRgb(buttonText));
    palette.setColor(QPalette::Highlight, QColor::fromRgb(highlight));
    palette.setColor(QPalette::HighlightedText, QColor::fromRgb(highlightedText));
    return palette;
}

const QPalette aquatic = contrastTheme(0x202020, 0xFFFFFF, 0x202020, 0xFFFFFF, 0x8EE3F0, 0x263B50);
const QPalette desert = contrastTheme(0xFFFAEF, 0x3D3D3D, 0xE6DFCF, 0x202020, 0x903909, 0xFFF5E3);

// How far colour lies from the nearest mix of two of the palette's colours (antialiased edges
// are such mixes), as the largest channel difference.
int distanceFromMixes(QColor colour, const QList<QColor> &palette) {
    int best = 255;
    for (const QColor &a : palette)
        for (const QColor &b : palette) {
            const double da[3] = {double(b.red() - a.red()), double(b.green() - a.green()),
                                  double(b.blue() - a.blue())};
            const double dc[3] = {double(colour.red() - a.red()), double(colour.green() - a.green()),
                                  double(colour.blue() - a.blue())};
            const double length = da[0] * da[0] + da[1] * da[1] + da[2] * da[2];
            const double t =
                length > 0 ? std::clamp((dc[0] * da[0] + dc[1] * da[1] + dc[2] * da[2]) / length, 0.0, 1.0) : 0.0;
            int worst = 0;
            for (int c = 0; c < 3; ++c)
                worst = std::max(worst, int(std::lround(std::abs(dc[c] - t * da[c]))));
            best = std::min(best, worst);
        }
    return best;
}

QRect geometryInWindow(const QWidget *widget, const QWidget *window) {
    return QRect(widget->mapTo(window, QPoint()), widget->size());
}

bool near(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) <= 3 && std::abs(a.green() - b.green()) <= 3 &&
           std::abs(a.blue() - b.blue()) <= 3;
}

// Text as people see it on a background: the background where the text is not (at beside), ink
// of the text's own colour across band (the text's middle rows), and the two apart. Empty when
// it holds; else what was seen.
QString textStandsOut(const QImage &grab, QPoint beside, QRect band, QColor background, QColor text) {
    if (!near(grab.pixelColor(beside), background))
        return QStringLiteral("beside the text %1, not %2").arg(grab.pixelColor(beside).name(), background.name());
    int ink = 0;
    for (int y = band.top(); y <= band.bottom(); ++y)
        for (int x = band.left(); x <= band.right(); ++x)
            ink += near(grab.pixelColor(x, y), text);
    // A word's strokes across a few rows: tens of pixels at the least.
    if (ink < 20)
        return QStringLiteral("%1 pixels of %2 in the text's rows").arg(ink).arg(text.name());
    if (contrast(text, background) < 3.0)
        return QStringLiteral("%1 on %2").arg(text.name(), background.name());
    return {};
}

// The application's shell at a size, past its splash, with time and the opener under the test.
struct ReadyShell : HomeScreenFixture {
    explicit ReadyShell(QSize size) : HomeScreenFixture({.window = Window::Shell, .size = size}) {
        audio().player()->start();
        state().endSplash();
        QTRY_VERIFY(enterButton());
    }
    // One press that fails, and its message fully in.
    void failOnce() {
        enterButton()->click();
        opener().answer(false);
        time().advanceUntil([&] { return messages()->shownFraction() == 1.0; });
    }
};

} // namespace

class ContrastAndTextSizeTest : public QObject {
    Q_OBJECT

private slots:
    // With a contrast theme on, every pixel outside the logo is one of the theme's colours or an
    // antialiased mix of two: no teal, no gradient, no shadow. The logo stays as drawn.
    void contrastThemeColoursOnly_data() {
        QTest::addColumn<QPalette>("palette");
        QTest::addColumn<bool>("ready");
        QTest::newRow("dark theme, splash") << aquatic << false;
        QTest::newRow("dark theme, ready, with the message") << aquatic << true;
        QTest::newRow("light theme, ready, with the message") << desert << true;
    }

    void contrastThemeColoursOnly() {
        QFETCH(QPalette, palette);
        QFETCH(bool, ready);
        LookScope look({palette, 1.0});
        std::optional<HomeScreenFixture> splash;
        std::optional<ReadyShell> shell;
        QWidget *window = nullptr;
        QRect logo;
        if (ready) {
            shell.emplace(QSize(800, 600));
            shell->failOnce();
            window = shell->window();
            logo = geometryInWindow(window->findChild<LogoView *>(), window);
        } else {
            splash.emplace(HomeScreenFixture::Options{.window = HomeScreenFixture::Window::Shell, .size = {800, 600}});
            window = splash->window();
            logo = geometryInWindow(window->findChild<RotatingLogo *>(), window);
        }
        const QImage grab = window->grab().toImage();
        QCOMPARE(grab.size(), QSize(800, 600));
        const QList<QColor> colours = {palette.color(QPalette::Window),    palette.color(QPalette::WindowText),
                                       palette.color(QPalette::Button),    palette.color(QPalette::ButtonText),
                                       palette.color(QPalette::Highlight), palette.color(QPalette::HighlightedText)};
        int offColour = 0;
        QPoint firstOff;
        for (int y = 0; y < grab.height(); ++y)
            for (int x = 0; x < grab.width(); ++x) {
                if (logo.contains(x, y))
                    continue;
                if (distanceFromMixes(grab.pixelColor(x, y), colours) > 3 && offColour++ == 0)
                    firstOff = QPoint(x, y);
            }
        QVERIFY2(offColour == 0, qPrintable(QStringLiteral("%1 pixels of other colours, the first at (%2, %3): %4")
                                                .arg(offColour)
                                                .arg(firstOff.x())
                                                .arg(firstOff.y())
                                                .arg(grab.pixelColor(firstOff).name())));
        // No shadow under the bar: the row below it is the window's colour.
        QCOMPARE(grab.pixelColor(400, design::topBar::height + 2), palette.color(QPalette::Window));
        if (ready) {
            // The message's text and the button's label are in the theme's text colours, on the
            // colours those go with.
            const MessageBar *bar = shell->messages()->bar();
            QVERIFY(bar->isVisible());
            const QRect message = geometryInWindow(bar, window);
            QCOMPARE(grab.pixelColor(message.center().x(), message.bottom()), palette.color(QPalette::Window));
            const int textLeft = message.left() + design::message::sidePadding;
            const QString messageText = textStandsOut(
                grab, QPoint(textLeft - 4, message.center().y()),
                QRect(textLeft, message.center().y() - 3,
                      QFontMetrics(bar->font()).horizontalAdvance(QString::fromLatin1(design::failureMessage)), 7),
                palette.color(QPalette::Window), palette.color(QPalette::WindowText));
            QVERIFY2(messageText.isEmpty(), qPrintable(QStringLiteral("the message: ") + messageText));

            const auto *button = qobject_cast<const EnterButton *>(shell->enterButton());
            const QRect fill(button->mapTo(window, button->fillRect().topLeft()), button->fillRect().size());
            const QPoint besideLabel(fill.left() + design::button::paddingX - 4, fill.center().y());
            // At rest the theme's button colours; hovered, focused or pressed its highlight's.
            const bool highlighted = near(grab.pixelColor(besideLabel), palette.color(QPalette::Highlight));
            const QString label =
                textStandsOut(grab, besideLabel,
                              QRect(fill.left() + design::button::paddingX, fill.center().y() - 4,
                                    fill.width() - 2 * design::button::paddingX, 9),
                              palette.color(highlighted ? QPalette::Highlight : QPalette::Button),
                              palette.color(highlighted ? QPalette::HighlightedText : QPalette::ButtonText));
            QVERIFY2(label.isEmpty(), qPrintable(QStringLiteral("the label: ") + label));
        }
    }

    // A platform that reports no contrast theme's colours while the desktop has one on gets black
    // on white; one that does keeps its own.
    void contrastPalette() {
        const QPalette light = contrastTheme(0xEFEFEF, 0x777777, 0xEFEFEF, 0x777777, 0x308CC6, 0xFFFFFF);
        const QPalette fallback = theme::contrastPalette(light);
        QCOMPARE(fallback.color(QPalette::Window), QColor(Qt::white));
        QCOMPARE(fallback.color(QPalette::WindowText), QColor(Qt::black));
        QCOMPARE(fallback.color(QPalette::ButtonText), QColor(Qt::black));
        QCOMPARE(theme::contrastPalette(aquatic).color(QPalette::Highlight), QColor(0x8E, 0xE3, 0xF0));
    }

    // Larger text scales the title, the label (the button grows with it) and the message, and the
    // page keeps its layout at the smallest window: nothing overlaps, nothing is cut.
    void largerTextKeepsTheLayout_data() {
        QTest::addColumn<double>("scale");
        QTest::newRow("as designed") << 1.0;
        QTest::newRow("150 %") << 1.5;
        QTest::newRow("225 %, the largest") << 2.25;
    }

    void largerTextKeepsTheLayout() {
        QFETCH(double, scale);
        LookScope look({std::nullopt, scale});
        ReadyShell shell(QSize(640, 400));
        QCOMPARE(shell.window()->size(), QSize(640, 400));
        shell.failOnce();
        QWidget *window = shell.window();

        const auto scaled = [scale](int size) { return int(std::lround(size * scale)); };
        const TopBar *topBar = window->findChild<TopBar *>();
        const auto *button = qobject_cast<const EnterButton *>(shell.enterButton());
        const MessageBar *bar = shell.messages()->bar();
        QVERIFY(topBar && button && bar);
        QCOMPARE(topBar->font().pixelSize(), scaled(design::topBar::titleSize));
        QCOMPARE(button->font().pixelSize(), scaled(design::button::labelSize));
        QCOMPARE(bar->font().pixelSize(), scaled(14));

        // The title fits its bar, across and top to bottom.
        const QFontMetricsF title(topBar->font());
        QVERIFY(title.horizontalAdvance(QString::fromLatin1(design::topBar::title)) < 640);
        QVERIFY2(title.height() <= design::topBar::height, qPrintable(QString::number(title.height())));

        // The button holds its label with the design's padding, inside the window.
        const QRect fill(button->mapTo(window, button->fillRect().topLeft()), button->fillRect().size());
        const QFontMetricsF label(button->font());
        QVERIFY(fill.width() >=
                label.horizontalAdvance(QString::fromLatin1(design::button::label)) + 2 * design::button::paddingX);
        QVERIFY(fill.height() >= label.height() + 2 * design::button::paddingY);
        QVERIFY(fill.left() >= 0 && fill.right() < 640);

        // Logo, gap and button below the bar and above the message.
        const QRect logo = geometryInWindow(window->findChild<LogoView *>(), window);
        QCOMPARE(logo.size(), QSize(design::logoBox, design::logoBox));
        QVERIFY2(logo.top() >= design::topBar::height, qPrintable(QString::number(logo.top())));
        QCOMPARE(fill.top() - logo.bottom() - 1, design::logoButtonGap);
        const QRect message = geometryInWindow(bar, window);
        QVERIFY2(
            fill.bottom() < message.top(),
            qPrintable(
                QStringLiteral("fill ends at %1, the message starts at %2").arg(fill.bottom()).arg(message.top())));
        // The message spans the window's width at its bottom, its text whole and within its height.
        QCOMPARE(message.left(), 0);
        QCOMPARE(message.width(), 640);
        QCOMPARE(message.bottom(), 399);
        const QFontMetricsF text(bar->font());
        QVERIFY(text.horizontalAdvance(QString::fromLatin1(design::failureMessage)) +
                    2 * design::message::sidePadding <=
                640);
        QVERIFY(text.height() <= message.height());
        if (scale == 1.0)
            QCOMPARE(message.height(), design::message::height);
    }

    // Keyboard focus draws a ring of at least 3:1 against the button's fill and the page, and the
    // white label keeps at least 3:1 on every fill it shows on.
    void focusAndLabelContrast_data() {
        QTest::addColumn<bool>("hover");
        QTest::addColumn<bool>("focus");
        QTest::addColumn<bool>("press");
        QTest::newRow("at rest") << false << false << false;
        QTest::newRow("hovered") << true << false << false;
        QTest::newRow("focused") << false << true << false;
        QTest::newRow("pressed") << true << false << true;
        QTest::newRow("hovered and focused") << true << true << false;
        QTest::newRow("pressed and focused") << true << true << true;
    }

    void focusAndLabelContrast() {
        QFETCH(bool, hover);
        QFETCH(bool, focus);
        QFETCH(bool, press);
        HomePage page(HomePageModel{true, nullptr, [] {}});
        page.resize(800, 600);
        page.show();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        EnterButton *button = page.enterButton();
        const QPoint centre = button->fillRect().center();
        const auto release = qScopeGuard([&] {
            if (button->isDown())
                QTest::mouseRelease(button, Qt::LeftButton, {}, centre);
            QTest::mouseMove(&page, QPoint(1, 1));
        });
        if (focus)
            QTest::keyClick(page.windowHandle(), Qt::Key_Tab);
        if (hover)
            QTest::mouseMove(button, centre);
        if (press)
            QTest::mousePress(button, Qt::LeftButton, {}, centre);
        QCOMPARE(button->hasFocus(), focus);

        const QImage grab = page.grab().toImage();
        const QRect fill(button->mapTo(&page, button->fillRect().topLeft()), button->fillRect().size());
        // Left of the label, and just inside the top edge: the fill alone.
        const QColor fillColour = grab.pixelColor(fill.left() + design::button::paddingX / 2, fill.center().y());
        QCOMPARE(grab.pixelColor(fill.center().x(), fill.top() + 4), fillColour);
        const double label = contrast(QColor::fromRgba(design::button::labelColour), fillColour);
        QVERIFY2(label >= 3.0, qPrintable(QStringLiteral("label on %1: %2:1").arg(fillColour.name()).arg(label)));

        // Above the fill, where the ring goes past a gap of 2, and beyond it the page.
        const QColor ring = grab.pixelColor(fill.center().x(), fill.top() - 4);
        const QColor pageColour = grab.pixelColor(fill.center().x(), fill.top() - 8);
        if (focus) {
            QVERIFY2(contrast(ring, fillColour) >= 3.0,
                     qPrintable(QStringLiteral("ring %1 on fill %2").arg(ring.name(), fillColour.name())));
            QVERIFY2(contrast(ring, pageColour) >= 3.0,
                     qPrintable(QStringLiteral("ring %1 on page %2").arg(ring.name(), pageColour.name())));
            // All around the fill: below it too, over the deepest part of the shadow.
            const QColor below = grab.pixelColor(fill.center().x(), fill.bottom() + 4);
            QVERIFY2(contrast(below, grab.pixelColor(fill.center().x(), fill.bottom() + 8)) >= 3.0,
                     qPrintable(below.name()));
        } else {
            // No ring without keyboard focus: the design's look at rest, hovered and pressed.
            QVERIFY2(contrast(ring, pageColour) < 1.5, qPrintable(ring.name()));
        }
    }

    // With a contrast theme, keyboard focus shows as a ring in the theme's colours too.
    void contrastThemeFocusRing() {
        LookScope look({aquatic, 1.0});
        HomePage page(HomePageModel{true, nullptr, [] {}});
        page.resize(800, 600);
        page.show();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        EnterButton *button = page.enterButton();
        QTest::keyClick(page.windowHandle(), Qt::Key_Tab);
        QVERIFY(button->hasFocus());
        const QImage grab = page.grab().toImage();
        const QRect fill(button->mapTo(&page, button->fillRect().topLeft()), button->fillRect().size());
        const QColor ring = grab.pixelColor(fill.center().x(), fill.top() - 4);
        QVERIFY2(contrast(ring, aquatic.color(QPalette::Window)) >= 3.0, qPrintable(ring.name()));
        QVERIFY2(contrast(ring, aquatic.color(QPalette::Button)) >= 3.0, qPrintable(ring.name()));
    }
};

QTEST_MAIN(ContrastAndTextSizeTest)
#include "tst_contrast_and_text_size.moc"
