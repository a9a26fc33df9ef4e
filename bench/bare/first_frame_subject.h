#pragma once

// What the start-up baselines show the measurement: one window, whose first paint is the first
// frame, and nothing that turns or plays.

#include "scenarios.h"

namespace bare {

class FirstFrameSubject final : public bench::Subject {
public:
    explicit FirstFrameSubject(QWidget *window) : shown(window) {
        new bench::FirstPaintWatch([window](QObject *watched) { return watched == window; },
                                   [this] { emit firstFrame(); }, this);
    }
    QWidget *window() const override { return shown; }
    QWidget *turningWidget() const override { return nullptr; }
    double turns() const override { return 0.0; }
    bool animating() const override { return false; }

private:
    QWidget *shown;
};

} // namespace bare
