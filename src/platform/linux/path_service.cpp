#include "platform/path_service.h"

#include "platform/platform_error.h"

#include "identity.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace quillora {

namespace {

QString systemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

enum class OpenToOthers { Refuse, Close };

// Opens path as a folder without following a symbolic link and checks that it is this user's and
// nobody else's: a real folder, owned by the effective user, that no one else may enter. A folder
// of ours that others may enter is refused, or set to mode 0700 (which also gives the user back
// what a strict umask took). Returns an empty text when the folder is private, else why it is not.
QString makePrivate(const QString &path, OpenToOthers open = OpenToOthers::Close) {
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        struct stat info {};
        if (::lstat(native.constData(), &info) == 0 && S_ISLNK(info.st_mode))
            return QStringLiteral("is a symbolic link");
        return systemError(error);
    }
    QString why;
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        why = systemError(errno);
    else if (!S_ISDIR(info.st_mode))
        why = QStringLiteral("is not a folder");
    else if (info.st_uid != ::geteuid())
        why = QStringLiteral("belongs to another user (uid %1)").arg(info.st_uid);
    else if ((info.st_mode & 077) != 0 && open == OpenToOthers::Refuse)
        why = QStringLiteral("is open to other users");
    else if (open == OpenToOthers::Close && (info.st_mode & 0777) != 0700 && ::fchmod(fd, 0700) != 0)
        why = QStringLiteral("cannot be closed to other users: %1").arg(systemError(errno));
    ::close(fd);
    return why;
}

// The folder name inside base, made now with mode 0700 unless it is there already: mkdir either
// makes a new folder of ours or fails because the name is taken, so nobody can slip another in
// between. Returns an empty text when the folder is ours and private.
QString privateFolder(const QString &path) {
    if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0 && errno != EEXIST)
        return systemError(errno);
    return makePrivate(path);
}

// When the folder of the usual name is taken by someone else, a folder of an unpredictable name,
// made as ours with mode 0700 (mkdtemp), for the rest of the process; removed when it ends.
QString freshFolder(const QString &base, const QString &name) {
    static std::map<QString, std::unique_ptr<QTemporaryDir>> made;
    auto &dir = made[base + QLatin1Char('/') + name];
    if (!dir || !dir->isValid() || !makePrivate(dir->path()).isEmpty())
        dir = std::make_unique<QTemporaryDir>(QDir(base).filePath(name + QStringLiteral("-XXXXXX")));
    if (!dir->isValid())
        throw PlatformError(QStringLiteral("cannot make a private folder in \"%1\": %2").arg(base, dir->errorString()));
    return dir->path();
}

} // namespace

QString DesktopPathService::temporaryDirectory() const {
    // The session's runtime folder is the user's own by definition (XDG Base Directory): used
    // when it really is, i.e. a folder of this user's that nobody else may enter.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && makePrivate(runtime, OpenToOthers::Refuse).isEmpty()) {
        const QString path = QDir(runtime).filePath(QString::fromLatin1(identity::executableName));
        if (privateFolder(path).isEmpty())
            return path;
    }

    // Otherwise a folder of the user's own in the shared temporary folder, named after the user.
    const QString base = QDir::tempPath();
    if (base.isEmpty() || !QDir(base).exists())
        throw PlatformError(QStringLiteral("the temporary folder \"%1\" does not exist").arg(base));
    const QString name = QStringLiteral("%1-%2").arg(QString::fromLatin1(identity::executableName)).arg(::geteuid());
    const QString path = QDir(base).filePath(name);
    if (privateFolder(path).isEmpty())
        return path;
    // Someone else holds that name (their folder, a symbolic link, a file): it is never used, and it
    // does not keep the user from the chime either.
    return freshFolder(base, name);
}

} // namespace quillora
