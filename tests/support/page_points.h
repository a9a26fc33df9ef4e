#pragma once

#include <QColor>
#include <QSize>

namespace quillora::testing {

// The page's look as a table of points, checked on a real window at the test's pixel ratio.
// Columns: ready (which face), where (a PagePoint), row (rows below the bar, for UnderBar),
// expected (QColor from the design's values), tolerance (per channel; negative: the colour
// must differ by more than that).
enum class PagePoint {
    BarTopLeft,
    BarBottomRight,
    BarLeftPart,
    UnderBar,
    BodyLeftMiddle,
    BodyBottomLeft,
    BodyBottomRight,
    ButtonFill,
    ButtonCornerOutside,
    ButtonCornerInside
};
inline constexpr QSize pagePointSize{800, 600};

void addPagePointRows();
// The page body's colour at row y of a page of pagePointSize, from the design's gradient.
QColor bodyColourAt(double y);
// The test function for those rows: builds the page, shows it, grabs it and compares.
void checkPagePoint();

// The softness of the bar's shadow, measured rather than sampled: the shadow's edge, read back
// from every device row it darkens, gives its Gaussian sigma, which must be the design's within
// 10 % (a blur radius of 4 instead of 5 is 17 % less). Single points cannot tell those apart:
// their colours differ by two levels.
void checkBarShadowSoftness();

} // namespace quillora::testing
