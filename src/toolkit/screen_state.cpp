#include "toolkit/screen_state.h"

#include "platform/time_source.h"
#include "toolkit/screen_host.h"

namespace quillora {

ScreenState::ScreenState() = default;
ScreenState::~ScreenState() = default;

QWidget *ScreenState::context() const { return host; }

void ScreenState::setState(const std::function<void()> &change) {
    change();
    if (host)
        host->scheduleRebuild();
}

void ScreenState::addPostFrameCallback(std::function<void()> callback) {
    if (!host)
        return;
    host->postFrameCallbacks.push_back(std::move(callback));
    host->update();
}

std::unique_ptr<FrameTicker> ScreenState::createTicker() {
    Q_ASSERT_X(!ticker, "ScreenState::createTicker", "a screen state hands out one ticker");
    auto made = TimeSource::current().createTicker();
    ticker = made.get();
    if (host)
        host->tickerMade();
    return made;
}

} // namespace quillora
