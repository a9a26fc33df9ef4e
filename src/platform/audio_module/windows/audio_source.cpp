#include "platform/audio_module/audio_source.h"

#include "identity.h"

#include <QFile>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QUrl>

namespace quillora {

// Media Foundation reads the copy through an open file rather than its file: URL. For a local
// file: URL Qt 6.4 rebuilds the playback topology on the first play(), and Wine's Media Foundation
// both resolves file:///C:/ addresses to "/C:/..." and rejects the rebuilt topology; a stream
// avoids both, and Windows plays it the same. The hint only names the format: it keeps the ".mp3"
// that the byte stream handler is chosen by, and has a scheme of its own, because Qt takes a URL
// without one for a local file.
//
// Qt's stream does not own the file, and Media Foundation reads it from threads of its own until
// the player lets go of it, so the file is the native player's child and goes with it. A player
// that plays more than once keeps its earlier files open until then.
QString setPlayerSource(QMediaPlayer &player, const QString &path) {
    auto *file = new QFile(path, &player);
    if (!file->open(QIODevice::ReadOnly)) {
        const QString reason = file->errorString();
        delete file;
        return QStringLiteral("cannot open the sound \"%1\": %2").arg(path, reason);
    }
    player.setSourceDevice(
        file, QUrl(QLatin1String(identity::executableName) + QLatin1Char(':') + QFileInfo(path).fileName()));
    return {};
}

} // namespace quillora
