#include "platform/qt_audio_player.h"

#include "identity.h"
#include "platform/audio_module_loader.h"
#include "platform/first_frame.h"
#include "platform/path_service.h"
#include "platform/platform_error.h"
#include "platform/time_source.h"
#include "platform/uncaught_errors.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSaveFile>

namespace quillora {

QtAudioPlayer::QtAudioPlayer(QString assetFolder) : assets(std::move(assetFolder)) {
    // Loading the audio module and the media backend takes tens of milliseconds of the UI thread:
    // it starts once the window's first frame is up, so it never holds that frame back. A play()
    // before then prepares at once.
    afterFirstFrame(this, [this] { prepareNativePlayer(); });
}

QtAudioPlayer::~QtAudioPlayer() = default;

QString QtAudioPlayer::unavailableReason() {
    QString why;
    MediaModule *module = audioModule(&why);
    return module ? module->unavailableReason() : why;
}

void QtAudioPlayer::prepareNativePlayer() {
    // Without the module or the backend's system libraries no native player can be made (making
    // one without the latter can fail inside Qt); play() says what is missing instead.
    if (player || isReleased() || !unavailableReason().isEmpty())
        return;
    player = audioModule()->createPlayer(*this, *this);
}

QString QtAudioPlayer::cachedCopy(const QString &assetFolder, const QString &assetName) {
    PathService *paths = PathServiceSlot::current();
    if (!paths)
        throw PlatformError(QStringLiteral("no path service is registered"));
    const QString folder = paths->temporaryDirectory();

    // One copy per folder and asset for the life of the process.
    static QHash<QString, QString> copied;
    const QString cacheKey = assetFolder + QLatin1Char('|') + folder + QLatin1Char('|') + assetName;
    if (const auto found = copied.constFind(cacheKey); found != copied.constEnd() && QFile::exists(*found))
        return *found;

    QFile asset(assetFolder + QLatin1Char('/') + assetName);
    if (!asset.open(QIODevice::ReadOnly))
        throw PlatformError(QStringLiteral("the sound asset \"assets/%1\" is missing from the bundle").arg(assetName));
    const QByteArray bytes = asset.readAll();
    if (bytes.isEmpty())
        throw PlatformError(QStringLiteral("the sound asset \"assets/%1\" is empty").arg(assetName));

    // The content hash in the name keeps a copy from another build from ever being played, and
    // QSaveFile's rename means nobody ever sees a half-written file.
    const QString hash =
        QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex().left(12));
    const QString path = QDir(folder).filePath(
        QStringLiteral("%1-%2-%3").arg(QString::fromLatin1(identity::executableName), hash, assetName));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw PlatformError(QStringLiteral("cannot write the sound to \"%1\": %2").arg(path, file.errorString()));
    copied.insert(cacheKey, path);
    return path;
}

QCoro::Task<> QtAudioPlayer::play(QString assetName) {
    if (isReleased())
        throw PlatformError(QStringLiteral("the audio player has been released"));
    if (const QString why = unavailableReason(); !why.isEmpty())
        throw PlatformError(why);
    const QString path = cachedCopy(assets, assetName);
    prepareNativePlayer();

    failPending(QStringLiteral("a newer play request replaced this one"));
    currentAsset = assetName;
    pending.emplace();
    auto started = pending->future();
    step = Step::Preparing;
    if (const QString unopened = player->setSource(path); !unopened.isEmpty()) {
        failPending(unopened);
        co_await started;
        co_return;
    }
    // The timeout's timer lives as long as the request is unsettled: once playback has started it
    // no longer wakes the process.
    if (prepareDeadline)
        prepareDeadline->deleteLater();
    prepareDeadline = new QObject(this);
    TimeSource::current().singleShot(prepareTimeout, prepareDeadline, [this, asset = assetName] {
        if (currentAsset != asset)
            return;
        if (step == Step::Preparing)
            failPending(
                QStringLiteral("the sound \"%1\" was not prepared within %2 s").arg(asset).arg(prepareTimeout.count()));
        else if (step == Step::AwaitingReason)
            failPending(undecodable(player->errorReason()));
    });
    if (player->status() == MediaStatus::Loaded)
        mediaStatusChanged(MediaStatus::Loaded);
    co_await started;
}

void QtAudioPlayer::mediaStatusChanged(MediaStatus status) {
    switch (status) {
    case MediaStatus::Loaded:
        if (step == Step::Preparing) {
            step = Step::Starting;
            player->play();
            if (step == Step::Starting && player->isPlaying())
                playingStarted();
        }
        break;
    case MediaStatus::Invalid:
        if (step != Step::Preparing && step != Step::Starting)
            break;
        // Qt 6.4's Windows backend reports the media invalid before the error that says why: the
        // request fails once that error has come, with its text.
        if (!player->hasError()) {
            step = Step::AwaitingReason;
            break;
        }
        failPending(undecodable(player->errorReason()));
        break;
    case MediaStatus::Ended:
        if (step == Step::Playing) {
            step = Step::Idle;
            notifyCompleted();
        }
        break;
    default:
        break;
    }
}

void QtAudioPlayer::playingStarted() {
    if (step == Step::Starting) {
        step = Step::Playing;
        if (prepareDeadline)
            prepareDeadline->deleteLater();
        if (pending) {
            auto done = std::move(*pending);
            pending.reset();
            done.resolve(Done{});
        }
    }
}

QString QtAudioPlayer::undecodable(const QString &reason) const {
    return QStringLiteral("the sound \"%1\" cannot be decoded: %2").arg(currentAsset, reason);
}

void QtAudioPlayer::errorOccurred(const QString &reason) {
    if (step == Step::AwaitingReason) {
        failPending(undecodable(reason));
        return;
    }
    const QString message = QStringLiteral("the audio player failed on \"%1\": %2").arg(currentAsset, reason);
    if (pending) {
        failPending(message);
        return;
    }
    // An error while playing has no subscriber to take it: it goes to the uncaught-error handler,
    // once, however often the backend repeats it. Errors that trail a failed or stopped request
    // were already reported through it, or concern nobody.
    if (step == Step::Playing && message != lastReportedError) {
        lastReportedError = message;
        reportUncaughtError(message);
    }
}

void QtAudioPlayer::failPending(const QString &message) {
    step = Step::Idle;
    if (prepareDeadline)
        prepareDeadline->deleteLater();
    if (!pending)
        return;
    auto failed = std::move(*pending);
    pending.reset();
    failed.reject(std::make_exception_ptr(PlatformError(message)));
}

void QtAudioPlayer::stop() {
    if (player && !isReleased()) {
        step = Step::Idle;
        player->stop();
    }
}

void QtAudioPlayer::release() {
    if (isReleased())
        return;
    closeStreams();
    failPending(QStringLiteral("the audio player was released"));
    // The native player may have to settle before it can go; this object, its owner, goes then.
    if (player && !player->close([this] { deleteLater(); }))
        return;
    deleteLater();
}

} // namespace quillora
