#pragma once

#include <functional>
#include <memory>
#include <utility>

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

// A value that a function makes on a worker thread, taken once by the thread that started it.
// The worker writes into a slot that it shares with this object, so neither a move of this object
// nor its end while the worker still runs leaves the worker writing into freed memory.
template <typename T> class WorkerValue {
public:
    // Nothing under way.
    WorkerValue() = default;
    explicit WorkerValue(std::function<T()> make)
        : slot(std::make_shared<T>()),
          job(std::make_unique<BackgroundJob>([slot = slot, make = std::move(make)] { *slot = make(); })) {}

    // True from the start until the value is taken.
    bool pending() const { return job != nullptr; }
    void wait() {
        if (job)
            job->wait();
    }
    // Waits for the value and hands it over; afterwards nothing is pending. Only while pending().
    T take() {
        job.reset();
        return std::move(*std::exchange(slot, nullptr));
    }

private:
    std::shared_ptr<T> slot;
    std::unique_ptr<BackgroundJob> job;
};

} // namespace quillora
