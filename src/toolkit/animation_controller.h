#pragma once

#include "platform/frame_ticker.h"

#include <QObject>

#include <chrono>
#include <memory>

namespace quillora {

// A value between 0.0 and 1.0 driven once per frame by a ticker. repeat() runs it forward from
// its current value, one period per duration, wrapping from 1.0 to 0.0 without end.
class AnimationController : public QObject {
    Q_OBJECT
public:
    AnimationController(std::chrono::milliseconds duration, std::unique_ptr<FrameTicker> ticker,
                        QObject *parent = nullptr);
    ~AnimationController() override;

    double value() const { return current; }
    bool isAnimating() const;
    FrameTicker *ticker() const { return frameTicker.get(); }

    void repeat();
    void stop();
    // Jumps to value (clamped to 0.0..1.0) and stops a running animation.
    void setValue(double value);
    // Stops for good and frees the ticker; the controller does nothing afterwards.
    void release();
    bool isReleased() const { return !frameTicker; }

signals:
    void valueChanged(double value);

private:
    void onTick(std::chrono::milliseconds elapsed);
    void assign(double value);

    std::chrono::milliseconds period;
    std::unique_ptr<FrameTicker> frameTicker;
    double current = 0.0;
    double startValue = 0.0;
};

} // namespace quillora
