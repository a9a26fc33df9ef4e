#include "platform/audio_module/audio_source.h"

#include <QMediaPlayer>
#include <QUrl>

namespace quillora {

// GStreamer opens the copy by its file: URL. Handed an open device instead, Qt 6.4's GStreamer
// backend crashed when the player was destroyed.
QString setPlayerSource(QMediaPlayer &player, const QString &path) {
    player.setSource(QUrl::fromLocalFile(path));
    return {};
}

} // namespace quillora
