#pragma once

#include "platform/audio_player.h"
#include "platform/deferred.h"
#include "platform/sound_worker.h"

#include <QPointer>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>

namespace quillora {

// The desktop player over Qt Multimedia, whose native player comes from the audio module. This
// object lives on the UI thread and only sends requests to the sound's own thread and takes its
// answers (SoundWorker): nothing here calls into the sound stack or waits for it, so a sound stack
// that hangs never holds the window. The module is loaded and the output opened once the first
// frame is out, so that they never compete with that frame.
class QtAudioPlayer final : public AudioPlayer {
    Q_OBJECT
public:
    // A play request that has not started playing by then fails, naming the step it was at.
    static constexpr std::chrono::seconds startLimit{10};

    // assetFolder is where "assets/<name>" lives: the bundle, or a folder that tests fill.
    explicit QtAudioPlayer(QString assetFolder = QStringLiteral(":/assets"), MediaModuleSource module = {});
    ~QtAudioPlayer() override;

    QCoro::Task<> play(QString assetName) override;
    void stop() override;
    void release() override;

    // Copies the bundled asset into the temporary folder, once per process, atomically. Returns
    // the file's path; throws PlatformError when the asset is missing or the copy fails.
    static QString cachedCopy(const QString &assetFolder, const QString &assetName);

    // The object on the sound thread whose children are the native player's Qt objects; nullptr
    // before the first request and once released. For tests, which must reach those objects on
    // that thread only.
    QObject *soundThreadObject() const { return worker; }

private:
    // The worker, and its thread started, the first time one is needed; nullptr once released.
    SoundWorker *soundWorker();
    // Sends call to the worker on its thread.
    template <typename Call> void post(Call call);
    void giveUp();
    void failPending(const QString &message);

    QString assets;
    MediaModuleSource module;
    std::shared_ptr<std::atomic<int>> wanted = std::make_shared<std::atomic<int>>(0);
    // Ends with its thread once close() has run there (SoundThread); not ours to delete.
    SoundWorker *worker = nullptr;
    int lastRequest = 0;
    SoundStep step = SoundStep::LoadingModule;
    QString currentAsset;
    std::optional<Deferred<Done>> pending;
    // Owns the pending request's deadline; deleted, with its timer, once the request settles.
    QPointer<QObject> startDeadline;
    QString lastReportedError;
};

} // namespace quillora
