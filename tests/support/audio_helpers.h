#pragma once

#include "platform/audio_player.h"
#include "platform/path_service.h"

#include <QString>

#include <memory>

namespace quillora::testing {

// A path service that hands out a given folder as the temporary folder.
class FolderPathService final : public PathService {
public:
    explicit FolderPathService(QString folder) : folder(std::move(folder)) {}
    QString temporaryDirectory() const override { return folder; }

private:
    QString folder;
};

// One play request, started and left to run on the event loop.
struct PlayRun {
    bool finished = false;
    QString error; // empty when playback started
};

std::shared_ptr<PlayRun> startPlay(AudioPlayer &player, const QString &assetName);

// Starts a play request and waits for its end; returns the error's text, empty on success.
QString playAndWait(AudioPlayer &player, const QString &assetName);

} // namespace quillora::testing
