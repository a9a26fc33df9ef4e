#include "support/page_points.h"

#include "screens/enter_button.h"
#include "screens/home_page.h"
#include "support/design.h"
#include "support/page_fixtures.h"

#include <QTest>

#include <cmath>

Q_DECLARE_METATYPE(quillora::testing::PagePoint)

namespace quillora::testing {
namespace {

// The page body's gradient at row y of the page, from the design.
QColor bodyAt(double y) {
    const double t = (y + 0.5 - design::topBar::height) / (pagePointSize.height() - design::topBar::height);
    return mix(QColor::fromRgba(design::body::gradientTop), QColor::fromRgba(design::body::gradientBottom), t);
}

// The bar's diagonal gradient at a point of the bar: from its top-left corner to its bottom-right.
QColor barAt(QPointF p) {
    const double w = pagePointSize.width(), h = design::topBar::height;
    const double t = (p.x() * w + p.y() * h) / (w * w + h * h);
    return mix(QColor::fromRgba(design::topBar::gradientTopLeft), QColor::fromRgba(design::topBar::gradientBottomRight),
               t);
}

// The bar's shadow over the body at row y: a Gaussian edge, the shadow's rectangle ending its
// offset below the bar, in the shadow's colour at the shadow's alpha.
QColor underBarAt(double y) {
    const double edge = design::topBar::height + design::topBar::shadowOffsetY;
    const double sigma = design::blurSigma(design::topBar::shadowBlur);
    const double coverage = 0.5 * std::erfc((y + 0.5 - edge) / (sigma * std::sqrt(2.0)));
    const QColor shadow = QColor::fromRgba(design::topBar::shadowColour);
    return mix(bodyAt(y), QColor(shadow.rgb()), shadow.alphaF() * coverage);
}

// How far below the bar the shadow is gone: its offset and four sigmas of blur.
double barShadowDepth() { return design::topBar::shadowOffsetY + 4 * design::blurSigma(design::topBar::shadowBlur); }

QRectF buttonFill(const HomePage &page) {
    const EnterButton *button = page.enterButton();
    return QRectF(button->fillRect().translated(button->mapTo(&page, QPoint())));
}

QPointF locate(PagePoint where, double row, const HomePage &page) {
    const int w = pagePointSize.width(), h = pagePointSize.height();
    switch (where) {
    case PagePoint::BarTopLeft:
        return {0.5, 0.5};
    case PagePoint::BarBottomRight:
        return {w - 0.5, design::topBar::height - 0.5};
    case PagePoint::BarLeftPart:
        return {100.5, 10.5};
    case PagePoint::UnderBar:
        return {w / 3.0, design::topBar::height + row + 0.5};
    case PagePoint::BodyLeftMiddle:
        return {0.5, (design::topBar::height + h) / 2.0 + 0.5};
    case PagePoint::BodyBottomLeft:
        return {0.5, h - 0.5};
    case PagePoint::BodyBottomRight:
        return {w - 0.5, h - 0.5};
    case PagePoint::ButtonFill: {
        // Inside the pill, left of the label.
        const QRectF fill = buttonFill(page);
        return {fill.left() + 16.5, std::floor(fill.center().y()) + 0.5};
    }
    case PagePoint::ButtonCornerOutside:
    case PagePoint::ButtonCornerInside: {
        // On the diagonal of the top-left corner, just outside and just inside the rounding.
        const QRectF fill = buttonFill(page);
        const double r = std::min(design::button::cornerRadius, fill.height() / 2.0);
        // Outside by 1.4 px only: a smaller radius (a rounded rectangle rather than a pill) already
        // covers that point.
        const double along =
            where == PagePoint::ButtonCornerOutside ? r * (1 - M_SQRT1_2) - 1.0 : r * (1 - M_SQRT1_2) + 3.5;
        return fill.topLeft() + QPointF(along, along);
    }
    }
    return {};
}

} // namespace

QColor bodyColourAt(double y) { return bodyAt(y); }

void addPagePointRows() {
    QTest::addColumn<bool>("ready");
    QTest::addColumn<PagePoint>("where");
    QTest::addColumn<double>("row");
    QTest::addColumn<QColor>("expected");
    QTest::addColumn<int>("tolerance"); // negative: the colour must differ by more than this
    const int h = pagePointSize.height();
    for (const bool ready : {false, true}) {
        const char *face = ready ? "ready" : "splash";
        auto row = [face](const char *name) -> QTestData & { return QTest::addRow("%s: %s", face, name); };
        row("bar gradient starts teal 800 at the top-left")
            << ready << PagePoint::BarTopLeft << 0.0 << QColor::fromRgba(design::topBar::gradientTopLeft) << 2;
        row("bar gradient ends teal 400 at the bottom-right")
            << ready << PagePoint::BarBottomRight << 0.0 << QColor::fromRgba(design::topBar::gradientBottomRight) << 2;
        row("bar gradient runs corner to corner")
            << ready << PagePoint::BarLeftPart << 0.0 << barAt({100.5, 10.5}) << 2;
        for (const double below : {0.0, 2.0, 5.0, 9.0})
            QTest::addRow("%s: bar's shadow %g below the bar", face, below)
                << ready << PagePoint::UnderBar << below << underBarAt(design::topBar::height + below) << 5;
        QTest::addRow("%s: bar's shadow has faded out", face)
            << ready << PagePoint::UnderBar << std::ceil(barShadowDepth())
            << bodyAt(design::topBar::height + std::ceil(barShadowDepth())) << 3;
        row("body gradient halfway down")
            << ready << PagePoint::BodyLeftMiddle << 0.0 << bodyAt((design::topBar::height + h) / 2.0) << 3;
        row("body gradient ends teal 200 at the bottom-left")
            << ready << PagePoint::BodyBottomLeft << 0.0 << bodyAt(h - 1) << 3;
        row("body gradient ends teal 200 at the bottom-right")
            << ready << PagePoint::BodyBottomRight << 0.0 << bodyAt(h - 1) << 3;
    }
    const QColor fill = QColor::fromRgba(design::button::fill);
    QTest::newRow("ready: button fill is the primary teal") << true << PagePoint::ButtonFill << 0.0 << fill << 2;
    QTest::newRow("ready: button corner is rounded by its radius")
        << true << PagePoint::ButtonCornerOutside << 0.0 << fill << -60;
    QTest::newRow("ready: inside the rounded corner is the fill")
        << true << PagePoint::ButtonCornerInside << 0.0 << fill << 2;
}

void checkBarShadowSoftness() {
    HomePage page(HomePageModel{false, nullptr, [] {}});
    page.resize(pagePointSize);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    const QImage grab = page.grab().toImage();
    const qreal ratio = grab.devicePixelRatio();
    const QColor shadow = QColor::fromRgba(design::topBar::shadowColour);
    const double edge = design::topBar::height + design::topBar::shadowOffsetY;
    const int column = static_cast<int>(pagePointSize.width() / 3.0 * ratio);

    // Each row's shadow coverage, from how far its green (the body's brightest channel) has moved
    // from the body's towards the shadow's, is 0.5 erfc((y - edge) / (sigma sqrt 2)): so
    // erfc^-1(2 coverage) is a straight line in y whose slope gives sigma. Rows where the coverage
    // is too close to 0 or 1 for the levels to tell are left out.
    auto inverseErfc = [](double value) {
        double low = -6, high = 6;
        for (int i = 0; i < 60; ++i) {
            const double mid = (low + high) / 2;
            (std::erfc(mid) > value ? low : high) = mid;
        }
        return (low + high) / 2;
    };
    double n = 0, sumY = 0, sumZ = 0, sumYY = 0, sumYZ = 0;
    const int firstRow = static_cast<int>(std::ceil(design::topBar::height * ratio));
    for (int row = firstRow; row < firstRow + static_cast<int>(20 * ratio); ++row) {
        const double y = (row + 0.5) / ratio;
        const QColor body = bodyAt(y);
        const double full = shadow.alphaF() * (body.greenF() - shadow.greenF());
        const double coverage = (body.greenF() - grab.pixelColor(column, row).greenF()) / full;
        if (coverage < 0.1 || coverage > 0.9)
            continue;
        const double z = inverseErfc(2 * coverage);
        n += 1;
        sumY += y;
        sumZ += z;
        sumYY += y * y;
        sumYZ += y * z;
    }
    QVERIFY2(n >= 4, "too few rows of the bar's shadow to measure it");
    const double slope = (n * sumYZ - sumY * sumZ) / (n * sumYY - sumY * sumY);
    const double sigma = 1 / (slope * std::sqrt(2.0));
    const double expected = design::blurSigma(design::topBar::shadowBlur);
    const double centre = sumY / n - (sumZ / n) / slope; // where the coverage is one half
    if (std::abs(sigma - expected) > 0.1 * expected || std::abs(centre - edge) > 0.5)
        QFAIL(qPrintable(QStringLiteral("at pixel ratio %1 the bar's shadow has sigma %2 and its edge at %3; expected "
                                        "sigma %4 (blur radius %5) and the edge at %6")
                             .arg(ratio)
                             .arg(sigma)
                             .arg(centre)
                             .arg(expected)
                             .arg(design::topBar::shadowBlur)
                             .arg(edge)));
}

void checkPagePoint() {
    QFETCH(bool, ready);
    QFETCH(PagePoint, where);
    QFETCH(double, row);
    QFETCH(QColor, expected);
    QFETCH(int, tolerance);

    HomePage page(HomePageModel{ready, nullptr, [] {}});
    page.resize(pagePointSize);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    const QImage grab = page.grab().toImage();
    const QPointF point = locate(where, row, page);
    const QColor actual = sample(grab, point);
    const int distance = channelDistance(actual, expected);
    if (tolerance >= 0 ? distance > tolerance : distance <= -tolerance)
        QFAIL(qPrintable(QStringLiteral("at (%1, %2) at pixel ratio %3: %4, expected %5 %6 %7")
                             .arg(point.x())
                             .arg(point.y())
                             .arg(grab.devicePixelRatio())
                             .arg(actual.name(QColor::HexArgb), expected.name(QColor::HexArgb))
                             .arg(QLatin1String(tolerance >= 0 ? "within" : "to differ by more than"))
                             .arg(std::abs(tolerance))));
}

} // namespace quillora::testing
