#include "platform/audio_module/qt_native_player.h"

#include "platform/audio_module/audio_source.h"

#include <QAudioOutput>

namespace quillora {

namespace {

MediaStatus statusOf(QMediaPlayer::MediaStatus status) {
    switch (status) {
    case QMediaPlayer::LoadingMedia:
        return MediaStatus::Loading;
    case QMediaPlayer::LoadedMedia:
    case QMediaPlayer::BufferedMedia:
        return MediaStatus::Loaded;
    case QMediaPlayer::InvalidMedia:
        return MediaStatus::Invalid;
    case QMediaPlayer::EndOfMedia:
        return MediaStatus::Ended;
    default:
        return MediaStatus::Other;
    }
}

} // namespace

QString QtNativePlayer::describeMediaError(QMediaPlayer::Error error, const QString &text) {
    if (!text.trimmed().isEmpty())
        return text;
    // Some backends (Windows' Media Foundation among them) give no text: the code is all there is.
    switch (error) {
    case QMediaPlayer::ResourceError:
        return QStringLiteral("the media backend could not open or read it (resource error)");
    case QMediaPlayer::FormatError:
        return QStringLiteral("the media backend does not support its format (format error)");
    case QMediaPlayer::NetworkError:
        return QStringLiteral("the media backend could not reach it (network error)");
    case QMediaPlayer::AccessDeniedError:
        return QStringLiteral("the media backend was denied access to it (access denied)");
    case QMediaPlayer::NoError:
        break;
    }
    return QStringLiteral("the media backend gave no reason (error code %1)").arg(static_cast<int>(error));
}

QtNativePlayer::QtNativePlayer(QObject &owner, MediaEvents &events)
    : events(events), player(new QMediaPlayer(&owner)), output(new QAudioOutput(&owner)) {
    player->setAudioOutput(output);
    QObject::connect(player, &QMediaPlayer::mediaStatusChanged, player,
                     [this](QMediaPlayer::MediaStatus status) { this->events.mediaStatusChanged(statusOf(status)); });
    QObject::connect(player, &QMediaPlayer::playbackStateChanged, player, [this](QMediaPlayer::PlaybackState state) {
        if (state == QMediaPlayer::PlayingState)
            this->events.playingStarted();
    });
    QObject::connect(player, &QMediaPlayer::errorOccurred, player,
                     [this](QMediaPlayer::Error error, const QString &text) {
                         this->events.errorOccurred(describeMediaError(error, text));
                     });
}

// The Qt objects are the owner's children; a player not closed before goes with its owner.
QtNativePlayer::~QtNativePlayer() {
    if (player)
        player->disconnect();
}

QString QtNativePlayer::setSource(const QString &path) { return setPlayerSource(*player, path); }

MediaStatus QtNativePlayer::status() const { return player ? statusOf(player->mediaStatus()) : MediaStatus::Other; }

bool QtNativePlayer::isPlaying() const { return player && player->playbackState() == QMediaPlayer::PlayingState; }

bool QtNativePlayer::hasError() const { return player && player->error() != QMediaPlayer::NoError; }

QString QtNativePlayer::errorReason() const {
    return player ? describeMediaError(player->error(), player->errorString()) : QString();
}

void QtNativePlayer::play() {
    if (player)
        player->play();
}

void QtNativePlayer::stop() {
    if (player)
        player->stop();
}

bool QtNativePlayer::close(std::function<void()> settled) {
    if (!player)
        return true;
    player->disconnect();
    player->stop();
    // A native player that reads a stream of ours (see setPlayerSource()) must close its Media
    // Foundation session before the process ends: left to a later turn of the event loop, which
    // never comes once the application is quitting, its threads called into the unloaded plug-in
    // at exit and crashed. So it goes now; except in the middle of loading, when destroying it hung
    // or crashed: then it goes once its load has settled.
    if (!player->sourceDevice())
        return true;
    if (player->mediaStatus() == QMediaPlayer::LoadingMedia) {
        QObject::connect(player, &QMediaPlayer::mediaStatusChanged, player,
                         [settled = std::move(settled)](QMediaPlayer::MediaStatus status) {
                             if (status != QMediaPlayer::LoadingMedia)
                                 settled();
                         });
        return false;
    }
    delete player;
    delete output;
    return true;
}

} // namespace quillora
