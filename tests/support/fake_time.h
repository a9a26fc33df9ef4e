#pragma once

#include "platform/time_source.h"

#include <QPointer>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace quillora::testing {

// Time that only moves when the test says so. Installed as the current source for its lifetime.
class FakeTimeSource final : public TimeSource {
public:
    FakeTimeSource();
    ~FakeTimeSource() override;

    void singleShot(std::chrono::milliseconds delay, QObject *context, std::function<void()> callback) override;
    std::unique_ptr<FrameTicker> createTicker() override;

    // Moves time forward, firing due timers in order and ticking running, unpaused tickers once per
    // frame of frameInterval.
    void advance(std::chrono::milliseconds by, std::chrono::milliseconds frameInterval = std::chrono::milliseconds(16));

    // Moves time forward a step at a time until done() holds or limit has passed; returns how long
    // that took.
    std::chrono::milliseconds advanceUntil(const std::function<bool()> &done,
                                           std::chrono::milliseconds limit = std::chrono::seconds(20),
                                           std::chrono::milliseconds step = std::chrono::milliseconds(1));

    std::chrono::milliseconds now() const { return clock; }
    int pendingTimers() const;
    int tickerCount() const;

private:
    struct Timer {
        std::chrono::milliseconds due;
        quint64 order;
        QPointer<QObject> context;
        bool hasContext;
        std::function<void()> callback;
    };
    class Ticker;
    void fireDue();

    std::chrono::milliseconds clock{0};
    quint64 nextOrder = 0;
    std::vector<Timer> timers;
    std::vector<QPointer<FrameTicker>> tickers;
    // Last, so that the slot lets go of this source before anything of it is destroyed.
    ScopedService<TimeSource> installed{*this};
};

} // namespace quillora::testing
