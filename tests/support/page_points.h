#pragma once

#include <QSize>

namespace quillora::testing {

// The page's look as a table of points, checked on a real window at the test's pixel ratio.
// Columns: ready (which face), where (a PagePoint), expected (QColor), tolerance (per channel).
enum class PagePoint {
    BarTopLeft,
    BarBottomRight,
    UnderBar,
    BelowBarShadow,
    BodyTop,
    BodyBottomLeft,
    BodyBottomRight,
    ButtonFill
};
inline constexpr QSize pagePointSize{800, 600};

void addPagePointRows();
// The test function for those rows: builds the page, shows it, grabs it and compares.
void checkPagePoint();

} // namespace quillora::testing
