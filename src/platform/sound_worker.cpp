#include "platform/sound_worker.h"

#include <QThread>

namespace quillora {

QString describeSoundStep(SoundStep step) {
    switch (step) {
    case SoundStep::LoadingModule:
        return QStringLiteral("loading the audio module");
    case SoundStep::OpeningOutput:
        return QStringLiteral("opening the audio output");
    case SoundStep::LoadingFile:
        return QStringLiteral("loading the sound file");
    case SoundStep::StartingPlayback:
        return QStringLiteral("starting playback");
    }
    return {};
}

SoundWorker::SoundWorker(MediaModuleSource module, std::shared_ptr<const std::atomic<int>> wanted)
    : module(std::move(module)), wanted(std::move(wanted)) {}

SoundWorker::~SoundWorker() = default;

NativePlayer *SoundWorker::nativePlayer(QString *why) {
    if (player)
        return player.get();
    if (!moduleAsked) {
        moduleAsked = true;
        emit stepReached(SoundStep::LoadingModule);
        // Without the module or the backend's system libraries no native player can be made
        // (making one without the latter can fail inside Qt): the request says what is missing.
        MediaModule *loaded = module(&unavailable);
        if (loaded)
            unavailable = loaded->unavailableReason();
        if (loaded && unavailable.isEmpty()) {
            emit stepReached(SoundStep::OpeningOutput);
            player = loaded->createPlayer(*this, *this);
        }
    }
    if (!player && why)
        *why = unavailable;
    return player.get();
}

void SoundWorker::prepare() {
    if (!closing)
        nativePlayer(nullptr);
}

void SoundWorker::play(int request, const QString &assetName, const QString &path) {
    if (closing || !stillWanted(request))
        return;
    QString why;
    NativePlayer *native = nativePlayer(&why);
    if (!native) {
        emit failed(request, why);
        return;
    }
    // The output may have taken long to open: the request may have been given up meanwhile.
    if (!stillWanted(request))
        return;
    currentRequest = request;
    currentAsset = assetName;
    step = Step::Preparing;
    emit stepReached(SoundStep::LoadingFile);
    if (const QString unopened = native->setSource(path); !unopened.isEmpty()) {
        fail(unopened);
        return;
    }
    if (native->status() == MediaStatus::Loaded)
        mediaStatusChanged(MediaStatus::Loaded);
}

void SoundWorker::mediaStatusChanged(MediaStatus status) {
    switch (status) {
    case MediaStatus::Loaded:
        if (step != Step::Preparing)
            break;
        // A sound that would start after its request was given up must never be heard.
        if (!stillWanted(currentRequest)) {
            step = Step::Idle;
            break;
        }
        step = Step::Starting;
        emit stepReached(SoundStep::StartingPlayback);
        player->play();
        if (step == Step::Starting && player->isPlaying())
            playingStarted();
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
        fail(undecodable(player->errorReason()));
        break;
    case MediaStatus::Ended:
        if (step == Step::Playing) {
            step = Step::Idle;
            emit completed();
        }
        break;
    default:
        break;
    }
}

void SoundWorker::playingStarted() {
    if (step != Step::Starting)
        return;
    if (!stillWanted(currentRequest)) {
        step = Step::Idle;
        player->stop();
        return;
    }
    step = Step::Playing;
    emit started(currentRequest);
}

QString SoundWorker::undecodable(const QString &reason) const {
    return QStringLiteral("the sound \"%1\" cannot be decoded: %2").arg(currentAsset, reason);
}

void SoundWorker::errorOccurred(const QString &reason) {
    if (step == Step::AwaitingReason) {
        fail(undecodable(reason));
        return;
    }
    const QString message = QStringLiteral("the audio player failed on \"%1\": %2").arg(currentAsset, reason);
    if (step == Step::Preparing || step == Step::Starting) {
        fail(message);
        return;
    }
    // Errors that trail a failed or stopped request were already reported, or concern nobody.
    if (step == Step::Playing)
        emit playbackFailed(message);
}

void SoundWorker::fail(const QString &message) {
    step = Step::Idle;
    emit failed(currentRequest, message);
}

void SoundWorker::stop() {
    if (player && !closing) {
        step = Step::Idle;
        player->stop();
    }
}

void SoundWorker::close() {
    if (closing)
        return;
    closing = true;
    step = Step::Idle;
    // The native player may have to settle before it can go; the thread ends then.
    if (player && !player->close([this] { finishClose(); }))
        return;
    finishClose();
}

void SoundWorker::finishClose() {
    player.reset();
    thread()->quit();
}

} // namespace quillora
