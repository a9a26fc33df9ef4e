#pragma once

#include "platform/sound_worker.h"

#include <QThread>

#include <atomic>
#include <chrono>

namespace quillora {

// The sound's own thread: it runs one SoundWorker, deleted on this thread once its event loop has
// ended. The thread is never waited for without a bound and never destroyed while it runs (Qt
// aborts the process then): it deletes itself once it has ended, and at exit
// soundThreadsEnded() gives the ones still running a bounded time.
class SoundThread final : public QThread {
    Q_OBJECT
public:
    // Takes the worker over and starts it.
    explicit SoundThread(SoundWorker *worker);
    ~SoundThread() override;

    SoundStep step() const { return lastStep.load(); }

protected:
    void run() override;

private:
    SoundWorker *worker;
    std::atomic<SoundStep> lastStep{SoundStep::LoadingModule};
};

// Waits at most bound, all threads together, for the sound threads to end, and deletes those that
// have. True when none is left running. On the UI thread only.
bool soundThreadsEnded(std::chrono::milliseconds bound);

// Where the oldest sound thread still running is, in the words of describeSoundStep(); empty
// when none runs.
QString runningSoundStep();

} // namespace quillora
