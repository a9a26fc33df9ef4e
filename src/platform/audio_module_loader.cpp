#include "platform/audio_module_loader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace quillora {
namespace detail {

QString audioModulePath() {
    const QDir beside(QCoreApplication::applicationDirPath());
#ifdef Q_OS_WIN
    return beside.filePath(QStringLiteral(QUILLORA_AUDIO_MODULE_FILE));
#else
    // Installed, the module lives in the package's own library folder; in a build tree, beside the
    // program. Both are found from the program's own folder only, never from a search path.
    const QString installed =
        QDir::cleanPath(beside.filePath(QStringLiteral(QUILLORA_AUDIO_MODULE_DIR "/" QUILLORA_AUDIO_MODULE_FILE)));
    const QString built = beside.filePath(QStringLiteral(QUILLORA_AUDIO_MODULE_FILE));
    return QFileInfo::exists(installed) || !QFileInfo::exists(built) ? installed : built;
#endif
}

MediaModule *loadAudioModule(const QString &path, const char *build, QString *why) {
    auto fail = [&](const QString &reason) -> MediaModule * {
        if (why)
            *why = QStringLiteral("the audio module %1 %2").arg(QDir::toNativeSeparators(path), reason);
        return nullptr;
    };
    if (!QFileInfo::exists(path))
        return fail(QStringLiteral("is missing; reinstall the launcher"));
    // The library stays loaded for the life of the process: its players and Qt's media plug-ins
    // hold code of it until the very end.
    QLibrary library(path);
    if (!library.load())
        return fail(QStringLiteral("cannot be loaded: %1").arg(library.errorString()));
    const auto moduleBuild =
        reinterpret_cast<QuilloraAudioModuleBuild>(library.resolve(QUILLORA_AUDIO_MODULE_BUILD_SYMBOL));
    const auto entry = reinterpret_cast<QuilloraAudioModuleEntry>(library.resolve(QUILLORA_AUDIO_MODULE_ENTRY_SYMBOL));
    if (!moduleBuild || !entry)
        return fail(QStringLiteral("is not the launcher's audio module"));
    // The module and the program share classes with no version of their own: any other build may
    // lay them out differently.
    if (qstrcmp(moduleBuild(), build) != 0)
        return fail(QStringLiteral("comes from another build (%1, the launcher is %2); reinstall the launcher")
                        .arg(QString::fromLatin1(moduleBuild()), QString::fromLatin1(build)));
    return entry();
}

} // namespace detail

MediaModule *audioModule(QString *why) {
    struct Loaded {
        MediaModule *module = nullptr;
        QString problem;
    };
    static const Loaded loaded = [] {
        Loaded result;
        result.module =
            detail::loadAudioModule(detail::audioModulePath(), QUILLORA_AUDIO_MODULE_BUILD, &result.problem);
        return result;
    }();
    if (!loaded.module && why)
        *why = loaded.problem;
    return loaded.module;
}

} // namespace quillora
