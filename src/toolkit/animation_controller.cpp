#include "toolkit/animation_controller.h"

#include <algorithm>
#include <cmath>

namespace quillora {

AnimationController::AnimationController(std::chrono::milliseconds duration, std::unique_ptr<FrameTicker> ticker,
                                         QObject *parent)
    : QObject(parent), period(duration), frameTicker(std::move(ticker)) {
    connect(frameTicker.get(), &FrameTicker::tick, this, &AnimationController::onTick);
}

AnimationController::~AnimationController() = default;

bool AnimationController::isAnimating() const { return frameTicker && frameTicker->isActive(); }

void AnimationController::repeat() {
    if (!frameTicker || period.count() <= 0)
        return;
    startValue = current;
    frameTicker->start();
}

void AnimationController::stop() {
    if (frameTicker)
        frameTicker->stop();
}

void AnimationController::setValue(double value) {
    stop();
    assign(std::clamp(value, 0.0, 1.0));
}

void AnimationController::release() {
    stop();
    frameTicker.reset();
}

void AnimationController::onTick(std::chrono::milliseconds elapsed) {
    const double turns = startValue + static_cast<double>(elapsed.count()) / static_cast<double>(period.count());
    assign(turns - std::floor(turns));
}

void AnimationController::assign(double value) {
    if (value == current)
        return;
    current = value;
    emit valueChanged(current);
}

} // namespace quillora
