#include "platform/sound_thread.h"

#include <QDeadlineTimer>
#include <QList>

#ifdef Q_OS_WIN
#include <objbase.h>
#endif

namespace quillora {
namespace {

// The UI thread's list: each thread is added when made and removed when deleted. Never freed, so
// that a thread abandoned at exit stays reachable and the leak checker does not count it.
QList<SoundThread *> &running() {
    static auto *threads = new QList<SoundThread *>;
    return *threads;
}

} // namespace

SoundThread::SoundThread(SoundWorker *worker) : worker(worker) {
    setObjectName(QStringLiteral("sound"));
    worker->moveToThread(this);
    // Read from the sound thread's side, so that it is right even while the UI thread's event
    // loop no longer runs (at exit).
    connect(
        worker, &SoundWorker::stepReached, worker, [this](SoundStep step) { lastStep = step; }, Qt::DirectConnection);
    connect(this, &QThread::finished, this, &QObject::deleteLater);
    running().append(this);
    start();
}

SoundThread::~SoundThread() { running().removeOne(this); }

void SoundThread::run() {
#ifdef Q_OS_WIN
    // Media Foundation and the audio endpoints are COM: each thread that calls them joins an
    // apartment first. A single-threaded one, as Qt's UI thread is, whose event loop pumps it.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
#endif
    exec();
    // The native player's Qt objects are the worker's children and belong to this thread.
    delete worker;
#ifdef Q_OS_WIN
    if (SUCCEEDED(com))
        CoUninitialize();
#endif
}

bool soundThreadsEnded(std::chrono::milliseconds bound) {
    const QDeadlineTimer deadline(bound);
    for (SoundThread *thread : running()) {
        if (!thread->wait(deadline))
            return false;
    }
    // Only ended threads are left: they go now, since the event loop that would delete them may
    // have run for the last time.
    const QList<SoundThread *> ended = running();
    qDeleteAll(ended);
    return true;
}

QString runningSoundStep() {
    for (SoundThread *thread : running()) {
        if (thread->isRunning())
            return describeSoundStep(thread->step());
    }
    return {};
}

} // namespace quillora
