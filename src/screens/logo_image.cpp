#include "screens/logo_image.h"

#include "platform/background_job.h"
#include "platform/console.h"
#include "toolkit/theme.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace quillora::logo {
namespace {

constexpr int maxDecodeMegabytes = 64;

// What reading the source gives: the image (null when it could not be decoded, with the reader's
// reason), the source's bytes and format, and possibly the image already scaled for one ratio.
struct Loaded {
    QImage image;
    QString error;
    QByteArray encoded;
    QByteArray format;
    qreal scaledAt = 0.0;
    QImage scaled;
};

struct Decoded {
    QSize natural; // empty when the placeholder stands in
    // The source as read, to decode again for a pixel ratio not met before: a twentieth of the
    // decoded pixels' memory. The decoded image is kept only when the bytes could not be.
    QByteArray encoded;
    QByteArray format;
    QImage full;
    // The image just decoded, until the first pixmap is made from it.
    QImage fresh;
    // Scaled by the preload, until the pixmap for its ratio is made from it.
    qreal prescaledAt = 0.0;
    QImage prescaled;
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

// A decode started by preload(), not yet taken: the job, and where it puts what it read.
struct Pending {
    std::unique_ptr<BackgroundJob> job;
    std::shared_ptr<Loaded> loaded;

    bool valid() const { return job != nullptr; }
    Loaded take() {
        job.reset();
        return std::move(*std::exchange(loaded, nullptr));
    }
};

Pending &pending() {
    static Pending loading;
    return loading;
}

QSizeF fitted(QSize natural) {
    const qreal scale =
        std::min({1.0, boxSize / static_cast<qreal>(natural.width()), boxSize / static_cast<qreal>(natural.height())});
    return QSizeF(natural) * scale;
}

QImage scaledFor(const QImage &image, qreal ratio) {
    const QSizeF logical = fitted(image.size());
    const QSize device(std::max(1, qRound(logical.width() * ratio)), std::max(1, qRound(logical.height() * ratio)));
    return device == image.size() ? image : image.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Touches nothing but its arguments, so it may run on a worker thread.
Loaded load(const QString &key, qreal ratio) {
    Loaded loaded;
    // The bundled logo is what its name says, a PNG, which Qt reads without any of its image
    // format plugins; finding a format by content loads every one of them. So the name is tried
    // first, and only a file that is not what its name says is read by its content.
    QImageReader byName(key, QFileInfo(key).suffix().toLower().toLatin1());
    byName.setAutoDetectImageFormat(false);
    const bool named = QFile::exists(key) && byName.canRead();
    QImageReader byContent(key);
    QImageReader &reader = named ? byName : byContent;
    // A logo never needs more than a few megabytes; a file that declares a giant image must not
    // get to allocate it.
    reader.setAllocationLimit(maxDecodeMegabytes);
    const QImage image = reader.read();
    if (image.isNull()) {
        loaded.error = reader.errorString();
        return loaded;
    }
    if (QFile source(key); source.open(QIODevice::ReadOnly)) {
        loaded.encoded = source.readAll();
        loaded.format = reader.format();
    }
    loaded.image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (ratio > 0) {
        loaded.scaledAt = ratio;
        loaded.scaled = scaledFor(loaded.image, ratio);
    }
    return loaded;
}

Decoded &decoded() {
    auto &slot = cache();
    if (slot)
        return *slot;
    Loaded loaded = pending().valid() ? pending().take() : load(sourceKey(), 0.0);
    slot.emplace();
    if (loaded.image.isNull()) {
        console::debugPrint(QStringLiteral("The logo \"%1\" could not be loaded (%2); a plain mark is shown instead.")
                                .arg(sourceKey(), loaded.error));
    } else {
        slot->natural = loaded.image.size();
        slot->encoded = std::move(loaded.encoded);
        slot->format = std::move(loaded.format);
        if (slot->encoded.isEmpty())
            slot->full = std::move(loaded.image);
        else
            slot->fresh = std::move(loaded.image);
        slot->prescaledAt = loaded.scaledAt;
        slot->prescaled = std::move(loaded.scaled);
    }
    return *slot;
}

// The full source, decoded again from its bytes.
QImage fullImage(const Decoded &logo) {
    if (!logo.full.isNull() || logo.encoded.isEmpty())
        return logo.full;
    QBuffer bytes;
    bytes.setData(logo.encoded);
    QImageReader reader(&bytes, logo.format);
    reader.setAutoDetectImageFormat(false);
    reader.setAllocationLimit(maxDecodeMegabytes);
    return reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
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

void preload(qreal ratio) {
    if (cache() || pending().valid())
        return;
    auto loaded = std::make_shared<Loaded>();
    pending().loaded = loaded;
    pending().job = std::make_unique<BackgroundJob>([loaded, key = sourceKey(), ratio] { *loaded = load(key, ratio); });
}

void finishPreload() {
    if (pending().valid())
        pending().job->wait();
}

void setSource(const QString &key) {
    // A decode still under way is of the old source: wait for it, and drop it.
    finishPreload();
    pending() = Pending();
    sourceKey() = key.isEmpty() ? QString::fromLatin1(defaultSource) : key;
    cache().reset();
}

bool isPlaceholder() { return decoded().natural.isEmpty(); }

QSizeF displaySize() {
    const QSize natural = decoded().natural;
    return natural.isEmpty() ? QSizeF(boxSize, boxSize) : fitted(natural);
}

QPixmap pixmap(qreal ratio) {
    Decoded &logo = decoded();
    for (const auto &[madeAt, made] : logo.scaled)
        if (madeAt == ratio)
            return made;
    QImage image;
    if (logo.prescaledAt == ratio && !logo.prescaled.isNull()) {
        image = std::exchange(logo.prescaled, QImage());
    } else if (!logo.natural.isEmpty()) {
        const QImage full = logo.fresh.isNull() ? fullImage(logo) : logo.fresh;
        if (!full.isNull())
            image = scaledFor(full, ratio);
    }
    logo.fresh = QImage();
    QPixmap made;
    if (image.isNull()) {
        made = placeholder(ratio);
    } else {
        made = QPixmap::fromImage(std::move(image));
        made.setDevicePixelRatio(ratio);
    }
    logo.scaled.emplace_back(ratio, made);
    return made;
}

} // namespace quillora::logo
