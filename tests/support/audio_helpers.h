#pragma once

#include "platform/audio_player.h"
#include "platform/path_service.h"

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

// Starts a play request and waits for its end; returns the error's text, empty on success.
QString playAndWait(AudioPlayer &player, const QString &assetName);

} // namespace quillora::testing
