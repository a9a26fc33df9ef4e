#include "platform/time_source.h"

#include "platform/uncaught_errors.h"

#include <QAbstractAnimation>
#include <QTimer>

namespace quillora {
namespace {

// Qt's unified animation timer drives every running QAbstractAnimation once per frame and stops
// itself when none runs, so a stopped or paused ticker costs no wake-ups at all.
class FrameClock final : public QAbstractAnimation {
public:
    explicit FrameClock(FrameTicker *owner) : QAbstractAnimation(owner), ticker(owner) {}
    int duration() const override { return -1; }

protected:
    void updateCurrentTime(int currentTime) override { emit ticker->tick(std::chrono::milliseconds(currentTime)); }

private:
    FrameTicker *ticker;
};

class QtFrameTicker final : public FrameTicker {
public:
    QtFrameTicker() : clock(new FrameClock(this)) {}

    void start() override {
        clock->stop();
        clock->start();
        if (isPaused())
            clock->pause();
    }
    void stop() override { clock->stop(); }
    bool isActive() const override { return clock->state() != QAbstractAnimation::Stopped; }

protected:
    void pausedChanged(bool paused) override {
        if (paused && clock->state() == QAbstractAnimation::Running)
            clock->pause();
        else if (!paused && clock->state() == QAbstractAnimation::Paused)
            clock->resume();
    }

private:
    FrameClock *clock;
};

} // namespace

TimeSource &TimeSource::current() {
    static QtTimeSource realTime;
    TimeSource *installed = TimeSourceSlot::current();
    return installed ? *installed : realTime;
}

void QtTimeSource::singleShot(std::chrono::milliseconds delay, QObject *context, std::function<void()> callback) {
    // The timer belongs to the context: when the context goes, the timer goes with it and no longer
    // wakes the process (QTimer::singleShot's would still fire, only to do nothing). Every delay
    // here is one that the user sees (the splash's 10 s at the latest, the message's 4 s), so the
    // timer is precise: a coarse one may fire up to 5 % early or late.
    auto *timer = new QTimer(context);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, call = guarded(std::move(callback))] {
        timer->deleteLater();
        call();
    });
    timer->start(delay);
}

std::unique_ptr<FrameTicker> QtTimeSource::createTicker() { return std::make_unique<QtFrameTicker>(); }

} // namespace quillora
