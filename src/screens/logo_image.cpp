#include "screens/logo_image.h"

#include "app/theme.h"
#include "platform/console.h"

#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace quillora::logo {
namespace {

constexpr int maxDecodeMegabytes = 64;

struct Decoded {
    QImage image; // null when the placeholder stands in
    std::vector<std::pair<qreal, QPixmap>> scaled;
};

QString &sourceKey() {
    static QString key = QString::fromLatin1(defaultSource);
    return key;
}

std::optional<Decoded> &cache() {
    static std::optional<Decoded> decoded;
    return decoded;
}

Decoded &decoded() {
    auto &slot = cache();
    if (slot)
        return *slot;
    slot.emplace();
    QImageReader reader(sourceKey());
    // A logo never needs more than a few megabytes; a file that declares a giant image must not
    // get to allocate it.
    reader.setAllocationLimit(maxDecodeMegabytes);
    QImage image = reader.read();
    if (image.isNull()) {
        console::debugPrint(QStringLiteral("The logo \"%1\" could not be loaded (%2); a plain mark is shown instead.")
                                .arg(sourceKey(), reader.errorString()));
    } else {
        slot->image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    return *slot;
}

// Our own neutral mark: a ring in the primary colour with a dot at the top, so that a turn
// still shows.
QPixmap placeholder(qreal ratio) {
    const int side = static_cast<int>(std::ceil(boxSize * ratio));
    QPixmap mark(side, side);
    mark.setDevicePixelRatio(ratio);
    mark.fill(Qt::transparent);
    QPainter painter(&mark);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor primary(theme::primary);
    const QPointF centre(boxSize / 2.0, boxSize / 2.0);
    painter.setPen(QPen(primary, 10));
    painter.drawEllipse(centre, 55, 55);
    painter.setPen(Qt::NoPen);
    painter.setBrush(primary);
    painter.drawEllipse(QPointF(centre.x(), 38), 12, 12);
    return mark;
}

} // namespace

void setSource(const QString &key) {
    sourceKey() = key.isEmpty() ? QString::fromLatin1(defaultSource) : key;
    cache().reset();
}

QString source() { return sourceKey(); }

bool isPlaceholder() { return decoded().image.isNull(); }

QSizeF displaySize() {
    const QImage &image = decoded().image;
    if (image.isNull())
        return QSizeF(boxSize, boxSize);
    const QSizeF natural = image.size();
    const qreal scale = std::min({1.0, boxSize / natural.width(), boxSize / natural.height()});
    return natural * scale;
}

QPixmap pixmap(qreal ratio) {
    Decoded &logo = decoded();
    for (const auto &[madeAt, made] : logo.scaled)
        if (madeAt == ratio)
            return made;
    QPixmap made;
    if (logo.image.isNull()) {
        made = placeholder(ratio);
    } else {
        const QSizeF logical = displaySize();
        const QSize device(std::max(1, qRound(logical.width() * ratio)), std::max(1, qRound(logical.height() * ratio)));
        made = QPixmap::fromImage(device == logo.image.size()
                                      ? logo.image
                                      : logo.image.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        made.setDevicePixelRatio(ratio);
    }
    logo.scaled.emplace_back(ratio, made);
    return made;
}

} // namespace quillora::logo
