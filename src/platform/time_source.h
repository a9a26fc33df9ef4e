#pragma once

#include "platform/frame_ticker.h"
#include "platform/service_slot.h"

#include <QObject>

#include <chrono>
#include <functional>
#include <memory>

namespace quillora {

// Everything that counts real time goes through here, so that tests can drive time themselves
// instead of waiting for it.
class TimeSource {
public:
    virtual ~TimeSource() = default;

    // Runs callback once after delay, unless context is destroyed first.
    virtual void singleShot(std::chrono::milliseconds delay, QObject *context, std::function<void()> callback) = 0;
    virtual std::unique_ptr<FrameTicker> createTicker() = 0;

    // The process-wide source: the one in TimeSourceSlot, or real time while the slot is empty.
    static TimeSource &current();
};

using TimeSourceSlot = ServiceSlot<TimeSource>;

// Real time: Qt's timers and Qt's animation timer, which ticks once per frame.
class QtTimeSource final : public TimeSource {
public:
    void singleShot(std::chrono::milliseconds delay, QObject *context, std::function<void()> callback) override;
    std::unique_ptr<FrameTicker> createTicker() override;
};

} // namespace quillora
