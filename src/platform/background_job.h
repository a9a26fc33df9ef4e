#pragma once

#include <functional>
#include <memory>

class QThread;

namespace quillora {

// Runs one function on a thread of its own, started at once. wait() blocks until it is done, and
// so does the job's destructor: a job never outlives its owner.
//
// The thread is a QThread rather than a std::thread: on Windows Qt's threads are the system's
// own, while a std::thread of mingw-w64 is a winpthreads thread, whose end crashed in Qt Core's
// thread-local clean-up.
class BackgroundJob {
public:
    explicit BackgroundJob(std::function<void()> work);
    ~BackgroundJob();
    BackgroundJob(const BackgroundJob &) = delete;
    BackgroundJob &operator=(const BackgroundJob &) = delete;

    void wait();

private:
    std::unique_ptr<QThread> thread;
};

} // namespace quillora
