#pragma once

#include "platform/motion_setting.h"

#include <QMutex>
#include <QWaitCondition>

namespace quillora::testing {

// A desktop whose "no animations" setting the test gives.
class FakeMotionSetting final : public MotionSetting {
public:
    explicit FakeMotionSetting(bool off) : off(off) {}
    bool animationsOff() const override { return off; }

private:
    bool off;
};

// A desktop that answers only when the test lets it: asked, it holds the asking thread until
// answer() (a portal that is slow, or one that never answers while the test looks).
class LateMotionSetting final : public MotionSetting {
public:
    explicit LateMotionSetting(bool off) : off(off) {}

    bool animationsOff() const override {
        const QMutexLocker lock(&mutex);
        while (!answered)
            given.wait(&mutex);
        return off;
    }

    void answer() {
        const QMutexLocker lock(&mutex);
        answered = true;
        given.wakeAll();
    }

private:
    bool off;
    mutable QMutex mutex;
    mutable QWaitCondition given;
    bool answered = false;
};

} // namespace quillora::testing
