#pragma once

#include "platform/audio_player.h"
#include "platform/deferred.h"
#include "platform/media_module.h"

#include <QPointer>

#include <chrono>
#include <memory>
#include <optional>

namespace quillora {

// The desktop player over Qt Multimedia, whose native player comes from the audio module. The
// module is loaded and the native player set up on the event loop once the first frame is out,
// so that making the player never delays that frame.
class QtAudioPlayer final : public AudioPlayer, private MediaEvents {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds prepareTimeout{30};

    // assetFolder is where "assets/<name>" lives: the bundle, or a folder that tests fill.
    explicit QtAudioPlayer(QString assetFolder = QStringLiteral(":/assets"));
    ~QtAudioPlayer() override;

    QCoro::Task<> play(QString assetName) override;
    void stop() override;
    void release() override;

    // Copies the bundled asset into the temporary folder, once per process, atomically. Returns
    // the file's path; throws PlatformError when the asset is missing or the copy fails.
    static QString cachedCopy(const QString &assetFolder, const QString &assetName);

private:
    // Why no native player can be made on this machine, or an empty string.
    static QString unavailableReason();
    void prepareNativePlayer();
    void mediaStatusChanged(MediaStatus status) override;
    void playingStarted() override;
    void errorOccurred(const QString &reason) override;
    void failPending(const QString &message);
    QString undecodable(const QString &reason) const;

    // AwaitingReason: the backend found the media invalid and has yet to say why.
    enum class Step { Idle, Preparing, AwaitingReason, Starting, Playing };

    QString assets;
    std::unique_ptr<NativePlayer> player;
    Step step = Step::Idle;
    QString currentAsset;
    std::optional<Deferred<Done>> pending;
    // Owns the pending request's prepare timeout; deleted, with its timer, once the request settles.
    QPointer<QObject> prepareDeadline;
    QString lastReportedError;
};

} // namespace quillora
