#include "support/page_points.h"

#include "screens/enter_button.h"
#include "screens/home_page.h"
#include "screens/page_background.h"
#include "screens/top_bar.h"
#include "support/page_fixtures.h"

#include <QTest>

#include <cmath>

Q_DECLARE_METATYPE(quillora::testing::PagePoint)

namespace quillora::testing {
namespace {

QColor bodyAt(double y) {
    const double t = (y + 0.5 - TopBar::barHeight) / (pagePointSize.height() - TopBar::barHeight);
    return mix(QColor::fromRgba(PageBackground::gradientTop), QColor::fromRgba(PageBackground::gradientBottom), t);
}

// The bar's shadow over the body at row y: a Gaussian edge, the shadow's rectangle ending
// offsetDown below the bar.
QColor underBarAt(double y) {
    const double edge = TopBar::barHeight + TopBarShadow::offsetDown;
    const double coverage = 0.5 * std::erfc((y + 0.5 - edge) / (TopBarShadow::sigma * std::sqrt(2.0)));
    const double alpha = qAlpha(TopBarShadow::colour) / 255.0 * coverage;
    return mix(bodyAt(y), Qt::black, alpha);
}

QPointF locate(PagePoint where, const HomePage &page) {
    const int w = pagePointSize.width(), h = pagePointSize.height();
    switch (where) {
    case PagePoint::BarTopLeft:
        return {0.5, 0.5};
    case PagePoint::BarBottomRight:
        return {w - 0.5, TopBar::barHeight - 0.5};
    case PagePoint::UnderBar:
        return {w / 3.0, TopBar::barHeight + 1.5};
    case PagePoint::BelowBarShadow:
        return {w / 3.0, TopBar::barHeight + TopBarShadow::depth() + 1.5};
    case PagePoint::BodyTop:
        return {w / 4.0, TopBar::barHeight + TopBarShadow::depth() + 1.5};
    case PagePoint::BodyBottomLeft:
        return {0.5, h - 0.5};
    case PagePoint::BodyBottomRight:
        return {w - 0.5, h - 0.5};
    case PagePoint::ButtonFill: {
        const EnterButton *button = page.enterButton();
        const QRect fill = button->fillRect().translated(button->mapTo(&page, QPoint()));
        // Inside the pill, left of the label.
        return {fill.left() + 16.5, fill.center().y() + 0.5};
    }
    }
    return {};
}

} // namespace

void addPagePointRows() {
    QTest::addColumn<bool>("ready");
    QTest::addColumn<PagePoint>("where");
    QTest::addColumn<QColor>("expected");
    QTest::addColumn<int>("tolerance");
    const int h = pagePointSize.height();
    const double belowShadow = TopBar::barHeight + TopBarShadow::depth() + 1;
    for (const bool ready : {false, true}) {
        const char *face = ready ? "ready" : "splash";
        auto row = [face](const char *name) -> QTestData & { return QTest::addRow("%s: %s", face, name); };
        row("bar gradient starts teal 800 at the top-left")
            << ready << PagePoint::BarTopLeft << QColor::fromRgba(TopBar::gradientStart) << 2;
        row("bar gradient ends teal 400 at the bottom-right")
            << ready << PagePoint::BarBottomRight << QColor::fromRgba(TopBar::gradientEnd) << 2;
        row("bar's shadow falls on the body") << ready << PagePoint::UnderBar << underBarAt(TopBar::barHeight + 1) << 8;
        row("bar's shadow has faded out") << ready << PagePoint::BelowBarShadow << bodyAt(belowShadow) << 3;
        row("body gradient starts teal 50") << ready << PagePoint::BodyTop << bodyAt(belowShadow) << 3;
        row("body gradient ends teal 200 at the bottom-left")
            << ready << PagePoint::BodyBottomLeft << bodyAt(h - 1) << 3;
        row("body gradient ends teal 200 at the bottom-right")
            << ready << PagePoint::BodyBottomRight << bodyAt(h - 1) << 3;
    }
    QTest::newRow("ready: button fill is the primary teal")
        << true << PagePoint::ButtonFill << QColor::fromRgba(EnterButton::fillColour) << 2;
}

void checkPagePoint() {
    QFETCH(bool, ready);
    QFETCH(PagePoint, where);
    QFETCH(QColor, expected);
    QFETCH(int, tolerance);

    HomePage page(HomePageModel{ready, nullptr, [] {}});
    page.resize(pagePointSize);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    const QImage grab = page.grab().toImage();
    const QPointF point = locate(where, page);
    const QColor actual = sample(grab, point);
    if (channelDistance(actual, expected) > tolerance)
        QFAIL(qPrintable(QStringLiteral("at (%1, %2) at pixel ratio %3: %4, expected %5 within %6")
                             .arg(point.x())
                             .arg(point.y())
                             .arg(grab.devicePixelRatio())
                             .arg(actual.name(QColor::HexArgb), expected.name(QColor::HexArgb))
                             .arg(tolerance)));
}

} // namespace quillora::testing
