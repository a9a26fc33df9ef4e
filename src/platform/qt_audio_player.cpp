#include "platform/qt_audio_player.h"

#include "identity.h"
#include "platform/audio_module_loader.h"
#include "platform/first_frame.h"
#include "platform/path_service.h"
#include "platform/platform_error.h"
#include "platform/sound_thread.h"
#include "platform/time_source.h"
#include "platform/uncaught_errors.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSaveFile>

#include <utility>

namespace quillora {

QtAudioPlayer::QtAudioPlayer(QString assetFolder, MediaModuleSource module)
    : assets(std::move(assetFolder)), module(std::move(module)) {
    // Loading the audio module and opening the output costs tens of milliseconds and can hang on
    // a broken sound stack; on the sound's own thread neither touches the window. That thread
    // starts once the first frame is up, so that neither it nor they compete with that frame; a
    // play() before then starts it itself.
    afterFirstFrame(this, [this] {
        if (!isReleased())
            post([](SoundWorker &sound) { sound.prepare(); });
    });
}

SoundWorker *QtAudioPlayer::soundWorker() {
    if (worker || isReleased())
        return worker;
    if (!module)
        module = [](QString *why) { return audioModule(why); };
    worker = new SoundWorker(std::move(module), wanted);
    // The thread deletes itself once it has ended, or is left behind at exit when it never does.
    new SoundThread(worker);
    connect(worker, &SoundWorker::stepReached, this, [this](SoundStep reached) { step = reached; });
    connect(worker, &SoundWorker::started, this, [this](int request) {
        if (request == lastRequest && pending) {
            if (startDeadline)
                startDeadline->deleteLater();
            auto done = std::move(*pending);
            pending.reset();
            done.resolve(Done{});
            return;
        }
        // Started after its request was given up, between the worker's last look and now: it is
        // stopped before it can be heard.
        post([](SoundWorker &sound) { sound.stop(); });
    });
    connect(worker, &SoundWorker::failed, this, [this](int request, const QString &message) {
        if (request == lastRequest)
            failPending(message);
    });
    connect(worker, &SoundWorker::completed, this, [this] { notifyCompleted(); });
    connect(worker, &SoundWorker::playbackFailed, this, [this](const QString &message) {
        // An error while playing has no subscriber to take it: it goes to the uncaught-error
        // handler, once, however often the backend repeats it.
        if (message != lastReportedError && !isReleased()) {
            lastReportedError = message;
            reportUncaughtError(message);
        }
    });
    return worker;
}

QtAudioPlayer::~QtAudioPlayer() {
    // A player deleted without release() still ends its thread.
    if (worker)
        post([](SoundWorker &sound) { sound.close(); });
}

template <typename Call> void QtAudioPlayer::post(Call call) {
    if (SoundWorker *sound = soundWorker())
        QMetaObject::invokeMethod(
            sound, [sound, call = std::move(call)] { call(*sound); }, Qt::QueuedConnection);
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
    const QString path = cachedCopy(assets, assetName);

    failPending(QStringLiteral("a newer play request replaced this one"));
    currentAsset = assetName;
    const int request = ++lastRequest;
    *wanted = request;
    pending.emplace();
    auto started = pending->future();
    post([request, assetName, path](SoundWorker &sound) { sound.play(request, assetName, path); });
    // One limit from the request on, whatever the sound stack does meanwhile; its timer lives as
    // long as the request is unsettled, so once playback has started it no longer wakes the
    // process.
    startDeadline = new QObject(this);
    TimeSource::current().singleShot(startLimit, startDeadline, [this, request] {
        if (request == lastRequest)
            failPending(QStringLiteral("the sound \"%1\" did not start within %2 s: it was still %3")
                            .arg(currentAsset)
                            .arg(startLimit.count())
                            .arg(describeSoundStep(step)));
    });
    co_await started;
}

void QtAudioPlayer::giveUp() {
    *wanted = 0;
    if (startDeadline)
        startDeadline->deleteLater();
}

void QtAudioPlayer::failPending(const QString &message) {
    giveUp();
    if (!pending)
        return;
    auto failed = std::move(*pending);
    pending.reset();
    failed.reject(std::make_exception_ptr(PlatformError(message)));
}

void QtAudioPlayer::stop() {
    if (isReleased())
        return;
    failPending(QStringLiteral("the sound \"%1\" was stopped before it started").arg(currentAsset));
    post([](SoundWorker &sound) { sound.stop(); });
}

void QtAudioPlayer::release() {
    if (isReleased())
        return;
    closeStreams();
    failPending(QStringLiteral("the audio player was released"));
    // The sound thread frees the native player and then ends; nothing here waits for it, so a
    // thread stuck in the sound stack never holds the window or its close. The worker is gone
    // once close() has run there: nothing of it is touched after the request.
    if (SoundWorker *sound = std::exchange(worker, nullptr)) {
        sound->disconnect(this);
        QMetaObject::invokeMethod(
            sound, [sound] { sound->close(); }, Qt::QueuedConnection);
    }
    deleteLater();
}

} // namespace quillora
