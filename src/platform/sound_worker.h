#pragma once

#include "platform/media_module.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

namespace quillora {

// Where a play request is on its way to sound. The sound stack can hang in any of them on a broken
// machine (a server that never answers, a stopped JACK, a stale lock), so the player's owner is
// told each one before it is entered.
enum class SoundStep { LoadingModule, OpeningOutput, LoadingFile, StartingPlayback };

// The step's words for a console line: "it was still <words>".
QString describeSoundStep(SoundStep step);

// Gives the audio module, or nullptr with why set to one line.
using MediaModuleSource = std::function<MediaModule *(QString *why)>;

// The half of the player that lives on the sound's own thread: every call into the audio module
// and the media backend is made here, never on the UI thread. It is driven by queued calls and
// answers with signals, which reach the UI thread queued as well.
//
// wanted is the request the UI side still waits for (0: none). It is read before each step, so a
// request that the UI side has given up (its deadline passed, it was stopped or released) never
// starts playing when a hung step finally returns.
class SoundWorker final : public QObject, private MediaEvents {
    Q_OBJECT
public:
    SoundWorker(MediaModuleSource module, std::shared_ptr<const std::atomic<int>> wanted);
    ~SoundWorker() override;

    // Each of these runs on the sound thread.
    // Loads the module and opens the output ahead of the first request.
    void prepare();
    void play(int request, const QString &assetName, const QString &path);
    void stop();
    // Stops and frees the native player; the thread ends once it has been freed.
    void close();

signals:
    void stepReached(quillora::SoundStep step);
    void started(int request);
    void failed(int request, const QString &message);
    void completed();
    // An error while the sound plays, which no request is left to take.
    void playbackFailed(const QString &message);

private:
    // The native player, made once; nullptr with why set when it cannot be made.
    NativePlayer *nativePlayer(QString *why);
    bool stillWanted(int request) const { return wanted->load() == request; }
    void mediaStatusChanged(MediaStatus status) override;
    void playingStarted() override;
    void errorOccurred(const QString &reason) override;
    void fail(const QString &message);
    QString undecodable(const QString &reason) const;
    void finishClose();

    // AwaitingReason: the backend found the media invalid and has yet to say why.
    enum class Step { Idle, Preparing, AwaitingReason, Starting, Playing };

    MediaModuleSource module;
    std::shared_ptr<const std::atomic<int>> wanted;
    std::unique_ptr<NativePlayer> player;
    QString unavailable;
    bool moduleAsked = false;
    bool closing = false;
    Step step = Step::Idle;
    int currentRequest = 0;
    QString currentAsset;
};

} // namespace quillora
