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

// The box-sized files go up to this ratio; larger screens are rare enough to pay for a scaling.
constexpr int largestBoxRatio = 3;

// What reading one file gives: the image (null when it could not be decoded, with the reader's
// reason), its size in logical pixels, the file's bytes and format, and possibly the image
// already scaled for one ratio.
struct Loaded {
    QString key;
    QImage image;
    QSizeF logical;
    QString error;
    QByteArray encoded;
    QByteArray format;
    qreal scaledAt = 0.0;
    QImage scaled;
};

// A file read before, to decode again for a pixel ratio not met before: its bytes are a
// twentieth of the decoded pixels' memory. The decoded image is kept only when the bytes could
// not be.
struct Kept {
    QString key;
    QByteArray encoded;
    QByteArray format;
    QImage full;
};

struct Decoded {
    QSizeF logical; // empty when the placeholder stands in
    std::vector<Kept> files;
    // The image of the first file, just decoded, until the first pixmap is made.
    QImage fresh;
    // Scaled by the preload, until the pixmap for its ratio is made from it.
    qreal prescaledAt = 0.0;
    QImage prescaled;
    std::vector<std::pair<qreal, QPixmap>> scaled;
};

QString sourceKey() {
    const Source *source = SourceSlot::current();
    const QString key = source ? source->key() : QString();
    return key.isEmpty() ? QString::fromLatin1(defaultSource) : key;
}

std::optional<Decoded> &cache() {
    static std::optional<Decoded> decoded;
    return decoded;
}

// A decode started by preload(), not yet taken.
WorkerValue<Loaded> &pending() {
    static WorkerValue<Loaded> loading;
    return loading;
}

// Forgets what was decoded when the source has changed since, waiting for a decode still under way
// (it is of the old source) and dropping it.
void followSource() {
    static unsigned long long seen = 0;
    if (SourceSlot::changes() == seen)
        return;
    seen = SourceSlot::changes();
    pending().wait();
    pending() = WorkerValue<Loaded>();
    cache().reset();
}

QSizeF fitted(QSize natural) {
    const qreal scale =
        std::min({1.0, boxSize / static_cast<qreal>(natural.width()), boxSize / static_cast<qreal>(natural.height())});
    return QSizeF(natural) * scale;
}

// The size in logical pixels that file's pixels cover.
QSizeF logicalSize(const detail::File &file, QSize pixels) {
    return file.ratio > 0 ? QSizeF(pixels) / file.ratio : fitted(pixels);
}

QImage scaledFor(const QImage &image, QSizeF logical, qreal ratio) {
    const QSize device(std::max(1, qRound(logical.width() * ratio)), std::max(1, qRound(logical.height() * ratio)));
    return device == image.size() ? image : image.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Touches nothing but its arguments, so it may run on a worker thread.
Loaded load(const detail::File &file, qreal ratio) {
    const QString &key = file.key;
    Loaded loaded;
    loaded.key = key;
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
    loaded.logical = logicalSize(file, loaded.image.size());
    if (ratio > 0) {
        loaded.scaledAt = ratio;
        loaded.scaled = scaledFor(loaded.image, loaded.logical, ratio);
    }
    return loaded;
}

void couldNotLoad(const Loaded &loaded) {
    console::debugPrint(QStringLiteral("The logo \"%1\" could not be loaded (%2); a plain mark is shown instead.")
                            .arg(loaded.key, loaded.error));
}

// Keeps what is needed to decode loaded's file again; returns its image.
QImage keep(Decoded &logo, Loaded &&loaded) {
    Kept &kept = logo.files.emplace_back(Kept{loaded.key, std::move(loaded.encoded), std::move(loaded.format), {}});
    if (kept.encoded.isEmpty())
        kept.full = loaded.image;
    return std::move(loaded.image);
}

Decoded &decoded() {
    followSource();
    auto &slot = cache();
    if (slot)
        return *slot;
    // Without a preload, the smallest file tells the logo's size.
    Loaded loaded = pending().pending() ? pending().take() : load(detail::fileFor(sourceKey(), 1.0), 0.0);
    slot.emplace();
    if (loaded.image.isNull()) {
        couldNotLoad(loaded);
        return *slot;
    }
    slot->logical = loaded.logical;
    slot->prescaledAt = loaded.scaledAt;
    slot->prescaled = std::move(loaded.scaled);
    QImage image = keep(*slot, std::move(loaded));
    if (slot->files.front().full.isNull())
        slot->fresh = std::move(image);
    return *slot;
}

// The image of file, decoded again from its bytes, or read for the first time. Null when the
// file cannot be read, which the debug console is told.
QImage imageOf(Decoded &logo, const detail::File &file) {
    if (!logo.fresh.isNull() && logo.files.front().key == file.key)
        return logo.fresh;
    for (const Kept &kept : logo.files) {
        if (kept.key != file.key)
            continue;
        if (!kept.full.isNull())
            return kept.full;
        QBuffer bytes;
        bytes.setData(kept.encoded);
        QImageReader reader(&bytes, kept.format);
        reader.setAutoDetectImageFormat(false);
        reader.setAllocationLimit(maxDecodeMegabytes);
        return reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    Loaded loaded = load(file, 0.0);
    if (loaded.image.isNull()) {
        couldNotLoad(loaded);
        return {};
    }
    return keep(logo, std::move(loaded));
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
    followSource();
    if (cache() || pending().pending())
        return;
    pending() = WorkerValue<Loaded>([file = detail::fileFor(sourceKey(), ratio), ratio] { return load(file, ratio); });
}

void finishPreload() { pending().wait(); }

bool isPlaceholder() { return decoded().logical.isEmpty(); }

QSizeF displaySize() {
    const QSizeF logical = decoded().logical;
    return logical.isEmpty() ? QSizeF(boxSize, boxSize) : logical;
}

QPixmap pixmap(qreal ratio) {
    Decoded &logo = decoded();
    for (const auto &[madeAt, made] : logo.scaled)
        if (madeAt == ratio)
            return made;
    QImage image;
    if (logo.prescaledAt == ratio && !logo.prescaled.isNull()) {
        image = std::exchange(logo.prescaled, QImage());
    } else if (!logo.logical.isEmpty()) {
        const QImage source = imageOf(logo, detail::fileFor(sourceKey(), ratio));
        if (!source.isNull())
            image = scaledFor(source, logo.logical, ratio);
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

namespace detail {

File fileFor(const QString &source, qreal ratio) {
    if (source != QLatin1String(defaultSource))
        return {source, 0};
    for (int boxRatio = 1; boxRatio <= largestBoxRatio; ++boxRatio) {
        if (ratio <= boxRatio)
            return {boxRatio == 1 ? QStringLiteral(":/assets/Logo-box.png")
                                  : QStringLiteral(":/assets/Logo-box@%1x.png").arg(boxRatio),
                    boxRatio};
    }
    return {source, 0};
}

} // namespace detail

} // namespace quillora::logo
