#pragma once

#include "platform/audio_player.h"
#include "platform/path_service.h"
#include "platform/qt_audio_player.h"

#include <QString>

namespace quillora::testing {

// A path service that hands out a given folder as the temporary folder.
class FolderPathService final : public PathService {
public:
    explicit FolderPathService(QString folder) : folder(std::move(folder)) {}
    QString temporaryDirectory() const override { return folder; }

private:
    QString folder;
};

// Runs f on the player's sound thread, where the native player's Qt objects live and may alone be
// touched, with the object whose children they are; returns what f gives. Waits while that thread
// is busy.
template <typename F> auto onSoundThread(const QtAudioPlayer &player, F f) {
    QObject *owner = player.soundThreadObject();
    decltype(f(owner)) result{};
    QMetaObject::invokeMethod(
        owner, [&] { result = f(owner); }, Qt::BlockingQueuedConnection);
    return result;
}

// Starts a play request and waits for its end; returns the error's text, empty on success.
QString playAndWait(AudioPlayer &player, const QString &assetName);

} // namespace quillora::testing
