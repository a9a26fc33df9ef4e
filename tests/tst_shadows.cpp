// A rectangle's shadow made from two blurred profiles must look like the same rectangle blurred
// whole: the general blur (the one any other shape gets, the button's rounded one among them) is
// the reference, at the sizes and pixel ratios the page meets.

#include "support/design.h"
#include "toolkit/shadow.h"

#include <QPainterPath>
#include <QTest>

#include <algorithm>
#include <cstdlib>

using namespace quillora;

class TestShadows : public QObject {
    Q_OBJECT

private slots:
    void rectangleMatchesTheFullBlur_data();
    void rectangleMatchesTheFullBlur();
};

void TestShadows::rectangleMatchesTheFullBlur_data() {
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<QPointF>("offset");
    QTest::addColumn<double>("sigma");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<double>("ratio");

    // The top bar: full width, its shadow falling on a strip below it, wider than the shadow
    // reaches. Widths: the design's window, an odd one (a half device pixel at 1.5), a narrow one.
    const double barSigma = design::blurSigma(design::topBar::shadowBlur);
    const QPointF barOffset(design::topBar::shadowOffsetX, design::topBar::shadowOffsetY);
    for (int width : {1280, 1281, 801, 40}) {
        for (double ratio : {1.0, 1.5, 2.0}) {
            const QRectF bar(0, -design::topBar::height, width, design::topBar::height);
            QTest::addRow("top bar, %d wide, ratio %g", width, ratio)
                << bar << barOffset << barSigma << QRect(0, 0, width, 24) << ratio;
        }
    }
    // A rectangle inside its area, at fractional places, so both ends, top and bottom fade out in
    // view; and one narrower than the blur, with no flat part at all.
    for (double ratio : {1.0, 1.25, 1.5, 2.0}) {
        QTest::addRow("inside the area, ratio %g", ratio)
            << QRectF(20.5, 12.25, 120.5, 40) << QPointF(1.5, 2) << 4.0 << QRect(0, 0, 170, 80) << ratio;
        QTest::addRow("narrower than the blur, ratio %g", ratio)
            << QRectF(30, 20, 3, 30) << QPointF(0, 3) << 6.0 << QRect(10, 5, 50, 70) << ratio;
    }
}

void TestShadows::rectangleMatchesTheFullBlur() {
    QFETCH(QRectF, rect);
    QFETCH(QPointF, offset);
    QFETCH(double, sigma);
    QFETCH(QRect, area);
    QFETCH(double, ratio);
    const QColor colour = QColor::fromRgba(design::topBar::shadowColour);

    QPainterPath shape;
    shape.addRect(rect);
    const QImage whole = shadow::paint(shape, colour, offset, sigma, area, ratio);
    const QImage profiles = shadow::paintRect(rect, colour, offset, sigma, area, ratio);

    QCOMPARE(profiles.size(), whole.size());
    QCOMPARE(profiles.devicePixelRatio(), whole.devicePixelRatio());
    QCOMPARE(profiles.format(), whole.format());
    int worst = 0;
    QPoint where;
    bool shaded = false;
    for (int y = 0; y < whole.height(); ++y) {
        const auto *expected = reinterpret_cast<const QRgb *>(whole.constScanLine(y));
        const auto *actual = reinterpret_cast<const QRgb *>(profiles.constScanLine(y));
        for (int x = 0; x < whole.width(); ++x) {
            shaded = shaded || qAlpha(expected[x]) > 0;
            const int difference = std::max(
                {std::abs(qAlpha(expected[x]) - qAlpha(actual[x])), std::abs(qRed(expected[x]) - qRed(actual[x])),
                 std::abs(qGreen(expected[x]) - qGreen(actual[x])), std::abs(qBlue(expected[x]) - qBlue(actual[x]))});
            if (difference > worst) {
                worst = difference;
                where = QPoint(x, y);
            }
        }
    }
    QVERIFY2(shaded, "the reference shows no shadow in this area: the case tests nothing");
    QVERIFY2(worst <= 1, qPrintable(QStringLiteral("%1 levels apart at device pixel (%2, %3): %4 against %5")
                                        .arg(worst)
                                        .arg(where.x())
                                        .arg(where.y())
                                        .arg(profiles.pixel(where), 8, 16, QLatin1Char('0'))
                                        .arg(whole.pixel(where), 8, 16, QLatin1Char('0'))));
}

QTEST_GUILESS_MAIN(TestShadows)
#include "tst_shadows.moc"
