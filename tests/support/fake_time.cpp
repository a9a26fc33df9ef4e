#include "support/fake_time.h"

#include "platform/uncaught_errors.h"

#include <algorithm>

namespace quillora::testing {

class FakeTimeSource::Ticker final : public FrameTicker {
public:
    explicit Ticker(FakeTimeSource *source) : source(source) {}

    void start() override {
        active = true;
        elapsed = std::chrono::milliseconds(0);
    }
    void stop() override { active = false; }
    bool isActive() const override { return active; }

    void advance(std::chrono::milliseconds by) {
        if (!active || isPaused())
            return;
        elapsed += by;
        emit tick(elapsed);
    }

protected:
    void pausedChanged(bool) override {}

private:
    FakeTimeSource *source;
    bool active = false;
    std::chrono::milliseconds elapsed{0};
};

FakeTimeSource::FakeTimeSource() = default;

FakeTimeSource::~FakeTimeSource() = default;

void FakeTimeSource::singleShot(std::chrono::milliseconds delay, QObject *context, std::function<void()> callback) {
    timers.push_back(Timer{clock + delay, nextOrder++, context, context != nullptr, std::move(callback)});
}

std::unique_ptr<FrameTicker> FakeTimeSource::createTicker() {
    auto ticker = std::make_unique<Ticker>(this);
    tickers.emplace_back(ticker.get());
    return ticker;
}

void FakeTimeSource::fireDue() {
    for (;;) {
        auto due = std::min_element(timers.begin(), timers.end(), [](const Timer &a, const Timer &b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        if (due == timers.end() || due->due > clock)
            return;
        Timer timer = std::move(*due);
        timers.erase(due);
        if (timer.hasContext && !timer.context)
            continue;
        guarded(std::move(timer.callback))();
    }
}

void FakeTimeSource::advance(std::chrono::milliseconds by, std::chrono::milliseconds frameInterval) {
    const auto end = clock + by;
    while (clock < end) {
        const auto step = std::min(frameInterval, end - clock);
        clock += step;
        fireDue();
        std::erase_if(tickers, [](const QPointer<FrameTicker> &t) { return t.isNull(); });
        for (const auto &ticker : std::vector(tickers))
            if (ticker)
                static_cast<Ticker *>(ticker.data())->advance(step);
    }
    fireDue();
}

std::chrono::milliseconds FakeTimeSource::advanceUntil(const std::function<bool()> &done,
                                                       std::chrono::milliseconds limit,
                                                       std::chrono::milliseconds step) {
    const auto start = clock;
    while (!done() && clock - start < limit)
        advance(step);
    return clock - start;
}

int FakeTimeSource::pendingTimers() const {
    return static_cast<int>(
        std::count_if(timers.begin(), timers.end(), [](const Timer &t) { return !t.hasContext || t.context; }));
}

int FakeTimeSource::tickerCount() const {
    return static_cast<int>(std::count_if(tickers.begin(), tickers.end(), [](const auto &t) { return !t.isNull(); }));
}

} // namespace quillora::testing
