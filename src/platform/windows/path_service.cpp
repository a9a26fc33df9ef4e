#include "platform/path_service.h"

#include "platform/platform_error.h"

#include <QDir>

namespace quillora {

QString DesktopPathService::temporaryDirectory() const {
    // Windows gives each user a temporary folder of their own, under their profile.
    const QString path = QDir::tempPath();
    if (path.isEmpty() || !QDir(path).exists())
        throw PlatformError(QStringLiteral("the temporary folder \"%1\" does not exist").arg(path));
    return path;
}

} // namespace quillora
