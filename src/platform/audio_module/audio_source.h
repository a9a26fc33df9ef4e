#pragma once

#include <QString>

class QMediaPlayer;

namespace quillora {

// Gives the native player the sound copied to path, in the form this system's media backend
// plays reliably. Returns why the copy cannot be opened, or an empty string; when it cannot, the
// player is untouched.
QString setPlayerSource(QMediaPlayer &player, const QString &path);

} // namespace quillora
