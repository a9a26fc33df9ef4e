#include "toolkit/shadow.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace quillora::shadow {
namespace {

// One box blur along a line of n values spaced by stride: each value becomes the mean of the
// window from before values behind it to after values ahead of it, with zeros outside.
void boxLine(const float *in, float *out, int n, int stride, int before, int after) {
    const float scale = 1.0f / static_cast<float>(before + after + 1);
    float sum = 0.0f;
    for (int i = 0; i < std::min(after, n); ++i)
        sum += in[i * stride];
    for (int i = 0; i < n; ++i) {
        if (i + after < n)
            sum += in[(i + after) * stride];
        if (i - before - 1 >= 0)
            sum -= in[(i - before - 1) * stride];
        out[i * stride] = std::max(0.0f, sum * scale);
    }
}

// Three box blurs along one axis approximate a Gaussian of sigma (device pixels). An even box
// size has no centre pixel, so its first two passes lean in opposite directions and the third
// is one wider, which keeps the result centred.
void blurAxis(std::vector<float> &values, int width, int height, bool horizontal, qreal sigma) {
    const int size = static_cast<int>(std::floor(sigma * 3.0 * std::sqrt(2.0 * std::numbers::pi) / 4.0 + 0.5));
    if (size < 1)
        return;
    struct Pass {
        int before, after;
    };
    Pass passes[3];
    if (size % 2 == 1) {
        const int half = size / 2;
        passes[0] = passes[1] = passes[2] = Pass{half, half};
    } else {
        const int half = size / 2;
        passes[0] = Pass{half, half - 1};
        passes[1] = Pass{half - 1, half};
        passes[2] = Pass{half, half};
    }
    std::vector<float> scratch(values.size());
    const int lines = horizontal ? height : width;
    const int length = horizontal ? width : height;
    const int stride = horizontal ? 1 : width;
    const int lineStep = horizontal ? width : 1;
    for (const Pass &pass : passes) {
        for (int line = 0; line < lines; ++line)
            boxLine(values.data() + line * lineStep, scratch.data() + line * lineStep, length, stride, pass.before,
                    pass.after);
        values.swap(scratch);
    }
}

// The image that paint() and paintRect() fill: area at ratio, transparent.
QImage blankFor(QRect area, qreal ratio) {
    const QSize target(static_cast<int>(std::ceil(area.width() * ratio)),
                       static_cast<int>(std::ceil(area.height() * ratio)));
    QImage result(target, QImage::Format_ARGB32_Premultiplied);
    result.setDevicePixelRatio(ratio);
    result.fill(Qt::transparent);
    return result;
}

// The border of whole device pixels around area wide enough for everything that a blur of
// deviceSigma can carry into area.
int borderFor(qreal deviceSigma) { return static_cast<int>(std::ceil(3.0 * deviceSigma)) + 1; }

// The colour at one pixel from the shadow's coverage of it.
QRgb shaded(QRgb base, float coverage) {
    const int alpha = qRound(qAlpha(base) * std::min(1.0f, coverage));
    return qPremultiply(qRgba(qRed(base), qGreen(base), qBlue(base), alpha));
}

// How much of each of n cells of one device pixel, the first from 0, lies between from and to.
std::vector<float> cellCoverage(int n, qreal from, qreal to) {
    std::vector<float> coverage(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        coverage[static_cast<size_t>(i)] =
            static_cast<float>(std::clamp(std::min<qreal>(i + 1, to) - std::max<qreal>(i, from), 0.0, 1.0));
    return coverage;
}

} // namespace

int reach(qreal sigma) { return sigma > 0 ? static_cast<int>(std::ceil(3.0 * sigma)) : 0; }

QImage paint(const QPainterPath &shape, QColor colour, QPointF offset, qreal sigma, QRect area, qreal ratio) {
    QImage result = blankFor(area, ratio);
    const QSize target = result.size();
    if (target.isEmpty())
        return result;

    // The shape is drawn with a border around area.
    const qreal deviceSigma = sigma * ratio;
    const int border = borderFor(deviceSigma);
    const int width = target.width() + 2 * border;
    const int height = target.height() + 2 * border;
    QImage mask(width, height, QImage::Format_Alpha8);
    mask.fill(0);
    {
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(border, border);
        painter.scale(ratio, ratio);
        painter.translate(offset - QPointF(area.topLeft()));
        painter.fillPath(shape, Qt::black);
    }

    std::vector<float> coverage(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        const uchar *line = mask.constScanLine(y);
        for (int x = 0; x < width; ++x)
            coverage[static_cast<size_t>(y) * width + x] = line[x] / 255.0f;
    }
    blurAxis(coverage, width, height, true, deviceSigma);
    blurAxis(coverage, width, height, false, deviceSigma);

    const QRgb base = colour.rgba();
    for (int y = 0; y < target.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(result.scanLine(y));
        const float *from = coverage.data() + static_cast<size_t>(y + border) * width + border;
        for (int x = 0; x < target.width(); ++x)
            line[x] = shaded(base, from[x]);
    }
    return result;
}

QImage paintRect(const QRectF &rect, QColor colour, QPointF offset, qreal sigma, QRect area, qreal ratio) {
    QImage result = blankFor(area, ratio);
    const QSize target = result.size();
    if (target.isEmpty())
        return result;

    // The rectangle in the device pixels of paint()'s mask, border included; the mask's edges
    // clip it there too.
    const qreal deviceSigma = sigma * ratio;
    const int border = borderFor(deviceSigma);
    const QRectF device((rect.left() + offset.x() - area.left()) * ratio + border,
                        (rect.top() + offset.y() - area.top()) * ratio + border, rect.width() * ratio,
                        rect.height() * ratio);
    std::vector<float> across = cellCoverage(target.width() + 2 * border, device.left(), device.right());
    std::vector<float> down = cellCoverage(target.height() + 2 * border, device.top(), device.bottom());
    blurAxis(across, static_cast<int>(across.size()), 1, true, deviceSigma);
    blurAxis(down, 1, static_cast<int>(down.size()), false, deviceSigma);

    // The columns that the blur sees fully covered: a blurred rectangle rises to them from one
    // end and falls from them to the other, so they are one run, and each row is one colour
    // there. Float sums leave them a hair from 1.
    constexpr float full = 1.0f - 1e-5f;
    int flatFrom = 0;
    while (flatFrom < target.width() && across[static_cast<size_t>(flatFrom + border)] < full)
        ++flatFrom;
    int flatTo = target.width();
    while (flatTo > flatFrom && across[static_cast<size_t>(flatTo - 1 + border)] < full)
        --flatTo;

    const QRgb base = colour.rgba();
    for (int y = 0; y < target.height(); ++y) {
        const float rowCoverage = down[static_cast<size_t>(y + border)];
        auto *line = reinterpret_cast<QRgb *>(result.scanLine(y));
        const float *columns = across.data() + border;
        for (int x = 0; x < flatFrom; ++x)
            line[x] = shaded(base, columns[x] * rowCoverage);
        std::fill(line + flatFrom, line + flatTo, shaded(base, rowCoverage));
        for (int x = flatTo; x < target.width(); ++x)
            line[x] = shaded(base, columns[x] * rowCoverage);
    }
    return result;
}

} // namespace quillora::shadow
