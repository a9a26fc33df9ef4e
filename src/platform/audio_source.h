#pragma once

#include <QString>

class QMediaPlayer;

namespace quillora {

// Gives the native player the sound copied to path, in the form this system's media backend
// plays reliably. Throws PlatformError, before the player is touched, when the copy cannot be
// opened.
void setPlayerSource(QMediaPlayer &player, const QString &path);

} // namespace quillora
