#pragma once

#include "platform/audio_player.h"
#include "platform/deferred.h"

#include <QMediaPlayer>
#include <QPointer>

#include <chrono>
#include <optional>

class QAudioOutput;

namespace quillora {

// The desktop player over Qt Multimedia. The native player is set up on the event loop after
// construction, so that making the player never delays the first frame.
class QtAudioPlayer final : public AudioPlayer {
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
    // The backend's text for an error, or where it gives none, a phrase for the error's code, so
    // that a failure line always ends with a reason.
    static QString describeMediaError(QMediaPlayer::Error error, const QString &text);

private:
    void prepareNativePlayer();
    void onMediaStatus(QMediaPlayer::MediaStatus status);
    void onPlaybackState(QMediaPlayer::PlaybackState state);
    void onError(QMediaPlayer::Error error, const QString &text);
    void failPending(const QString &message);
    QString undecodable(QMediaPlayer::Error error, const QString &text) const;

    // AwaitingReason: the backend found the media invalid and has yet to say why.
    enum class Step { Idle, Preparing, AwaitingReason, Starting, Playing };

    QString assets;
    QMediaPlayer *player = nullptr;
    QAudioOutput *output = nullptr;
    Step step = Step::Idle;
    QString currentAsset;
    std::optional<Deferred<Done>> pending;
    // Owns the pending request's prepare timeout; deleted, with its timer, once the request settles.
    QPointer<QObject> prepareDeadline;
    QString lastReportedError;
};

} // namespace quillora
