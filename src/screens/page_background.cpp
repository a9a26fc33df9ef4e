#include "screens/page_background.h"

#include "toolkit/banded_paint.h"

#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>

#include <cmath>

namespace quillora {
namespace {
constexpr int bandWidth = 64; // device pixels
}

PageBackground::PageBackground(QWidget *parent) : Prerendered<QWidget>(parent) {}

void PageBackground::setFace(QWidget *face) {
    delete current;
    current = face;
    if (current) {
        current->setParent(this);
        current->setGeometry(rect());
        current->show();
    }
}

void PageBackground::resizeEvent(QResizeEvent *event) {
    Prerendered<QWidget>::resizeEvent(event);
    if (current)
        current->setGeometry(rect());
}

void PageBackground::prerender(qreal ratio) {
    band = QPixmap(bandWidth, std::max(1, static_cast<int>(std::ceil(height() * ratio))));
    band.setDevicePixelRatio(ratio);
    QPainter painter(&band);
    if (const theme::Look &page = theme::look(); page.contrast) {
        painter.fillRect(QRectF(0, 0, bandWidth / ratio, height()), page.system(QPalette::Window));
        return;
    }
    QLinearGradient gradient(QPointF(0, 0), QPointF(0, height()));
    gradient.setColorAt(0.0, QColor::fromRgba(gradientTop));
    gradient.setColorAt(1.0, QColor::fromRgba(gradientBottom));
    gradient.setSpread(QGradient::PadSpread);
    painter.fillRect(QRectF(0, 0, bandWidth / ratio, height()), gradient);
}

void PageBackground::paintEvent(QPaintEvent *event) {
    checkPrerendered();
    QPainter painter(this);
    // Every column of the band is the same: only the rows need lining up with the exposed part.
    forEachBand(painter, event->rect(),
                [&](const QRect &rows) { painter.drawTiledPixmap(rows, band, QPointF(0, rows.top())); });
}

} // namespace quillora
