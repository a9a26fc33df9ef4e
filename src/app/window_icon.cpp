#include "app/window_icon.h"

#include <QImage>
#include <QImageReader>
#include <QPixmap>

namespace quillora {

QIcon applicationIcon() {
    QIcon icon;
    // The bundled PNG, read as one: no image format plugin needs loading for it.
    QImageReader reader(QStringLiteral(":/assets/Logo.png"), "png");
    reader.setAutoDetectImageFormat(false);
    const QImage logo = reader.read();
    if (logo.isNull())
        return icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(QPixmap::fromImage(logo.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    return icon;
}

} // namespace quillora
