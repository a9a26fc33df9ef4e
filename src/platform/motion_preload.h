#pragma once

#include "platform/background_job.h"

#include <QMutex>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace quillora {

// Reads the registered motion setting (MotionSettingSlot, as it is when this is made) on a worker
// thread of its own, started at once, so that the UI thread never waits for the desktop's answer
// (a portal over D-Bus, GIO, a file) while it builds the first frame. While one exists, what
// motion_setting.h answers is its answer. One at a time, made and destroyed on the UI thread; it
// waits for the worker as it goes, so the setting it reads must outlive it.
class MotionSettingPreload {
public:
    MotionSettingPreload();
    ~MotionSettingPreload();
    MotionSettingPreload(const MotionSettingPreload &) = delete;
    MotionSettingPreload &operator=(const MotionSettingPreload &) = delete;

    // The one that exists, or nullptr.
    static MotionSettingPreload *current();

    // Whether the desktop asks for no animations, once the worker knows.
    std::optional<bool> answer() const;
    // Waits for the worker, then answers.
    bool waitForAnswer();
    // Calls then with the answer on the UI thread: at once when it is known, else as soon as the
    // worker has it; never when context goes first.
    void whenKnown(QObject *context, std::function<void(bool animationsOff)> then);

private:
    void deliver();

    mutable QMutex mutex;
    std::optional<bool> known; // written by the worker, under mutex
    std::vector<std::pair<QPointer<QObject>, std::function<void(bool)>>> waiting;
    // Lives on the UI thread and receives the worker's news there.
    std::unique_ptr<QObject> receiver = std::make_unique<QObject>();
    // Last, so that it goes first: the worker is over before anything it touches goes.
    std::unique_ptr<BackgroundJob> job;
};

} // namespace quillora
