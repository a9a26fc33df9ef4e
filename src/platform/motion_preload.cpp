#include "platform/motion_preload.h"

#include "platform/motion_setting.h"
#include "platform/uncaught_errors.h"

namespace quillora {
namespace {

MotionSettingPreload *underWay = nullptr;

} // namespace

MotionSettingPreload::MotionSettingPreload() {
    Q_ASSERT_X(!underWay, "MotionSettingPreload", "one at a time");
    underWay = this;
    const MotionSetting *setting = MotionSettingSlot::current();
    job = std::make_unique<BackgroundJob>([this, setting] {
        bool off = false;
        try {
            off = setting && setting->animationsOff();
        } catch (...) {
            // Nothing may escape a worker; a setting that cannot be read leaves animations on.
            reportUncaughtError(std::current_exception());
        }
        {
            const QMutexLocker lock(&mutex);
            known = off;
        }
        QMetaObject::invokeMethod(
            receiver.get(), [this] { deliver(); }, Qt::QueuedConnection);
    });
}

MotionSettingPreload::~MotionSettingPreload() {
    underWay = nullptr;
    job.reset();
}

MotionSettingPreload *MotionSettingPreload::current() { return underWay; }

std::optional<bool> MotionSettingPreload::answer() const {
    const QMutexLocker lock(&mutex);
    return known;
}

bool MotionSettingPreload::waitForAnswer() {
    job->wait();
    return answer().value_or(false);
}

void MotionSettingPreload::whenKnown(QObject *context, std::function<void(bool animationsOff)> then) {
    if (const std::optional<bool> off = answer()) {
        then(*off);
        return;
    }
    waiting.emplace_back(context, std::move(then));
}

void MotionSettingPreload::deliver() {
    const bool off = answer().value_or(false);
    for (auto &[context, then] : std::exchange(waiting, {})) {
        if (context)
            then(off);
    }
}

} // namespace quillora
