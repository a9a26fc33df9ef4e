#pragma once

#include "platform/background_job.h"
#include "platform/uncaught_errors.h"

#include <QMetaObject>
#include <QMutex>
#include <QObject>
#include <QPointer>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace quillora {

// A desktop setting read ahead: the reader runs on a worker thread of its own, started at once, so
// that the desktop's answer (a portal over D-Bus, GIO, a file, the registry) comes in while the UI
// thread builds the first frame. Each setting that start-up reads ahead is one of these, made from
// its service slot (MotionSettingPreload, DesktopLookPreload). Made and destroyed on the UI thread;
// it waits for the worker as it goes, so whatever the reader touches must outlive it.
//
// A reader that throws is reported as an uncaught error and the answer is Value{}: what the
// launcher shows when the desktop says nothing.
template <typename Value> class SettingPreload {
public:
    explicit SettingPreload(std::function<Value()> read)
        : job(std::make_unique<BackgroundJob>([this, read = std::move(read)] {
              Value value{};
              try {
                  value = read();
              } catch (...) {
                  // Nothing may escape a worker.
                  reportUncaughtError(std::current_exception());
                  value = Value{};
              }
              {
                  const QMutexLocker lock(&mutex);
                  result = std::move(value);
              }
              QMetaObject::invokeMethod(
                  receiver.get(), [this] { deliver(); }, Qt::QueuedConnection);
          })) {}
    virtual ~SettingPreload() = default;
    SettingPreload(const SettingPreload &) = delete;
    SettingPreload &operator=(const SettingPreload &) = delete;

    // The answer once the worker has it, without waiting.
    std::optional<Value> known() const {
        const QMutexLocker lock(&mutex);
        return result;
    }
    // Waits for the worker, then answers; the same answer every time.
    Value answer() {
        job->wait();
        return known().value_or(Value{});
    }
    // Calls then with the answer on the UI thread: at once when it is known, else as soon as the
    // worker has it (the UI thread does not wait for it); never when context goes first.
    void whenKnown(QObject *context, std::function<void(const Value &)> then) {
        if (const std::optional<Value> value = known()) {
            then(*value);
            return;
        }
        waiting.emplace_back(context, std::move(then));
    }

private:
    void deliver() {
        const Value value = known().value_or(Value{});
        for (auto &[context, then] : std::exchange(waiting, {})) {
            if (context)
                then(value);
        }
    }

    mutable QMutex mutex;
    std::optional<Value> result; // written by the worker, under mutex
    std::vector<std::pair<QPointer<QObject>, std::function<void(const Value &)>>> waiting;
    // Lives on the UI thread and receives the worker's news there; a notice still queued when it
    // goes is dropped with it.
    std::unique_ptr<QObject> receiver = std::make_unique<QObject>();
    // Last, so that it goes first: the worker is over before anything it touches goes.
    std::unique_ptr<BackgroundJob> job;
};

} // namespace quillora
