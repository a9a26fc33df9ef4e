#include "app/window_icon.h"

#include <QImage>
#include <QPixmap>

namespace quillora {

QIcon applicationIcon() {
    QIcon icon;
    const QImage logo(QStringLiteral(":/assets/Logo.png"));
    if (logo.isNull())
        return icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(QPixmap::fromImage(logo.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    return icon;
}

} // namespace quillora
