#pragma once

#include <QObject>

#include <chrono>

namespace quillora {

// Calls back once per displayed frame with the time since it was started. A paused ticker keeps
// its place in time but neither ticks nor wakes the process; it resumes from where it was.
class FrameTicker : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

    bool isPaused() const { return paused; }
    void setPaused(bool value) {
        if (paused == value)
            return;
        paused = value;
        pausedChanged(value);
    }

signals:
    void tick(std::chrono::milliseconds elapsed);

protected:
    virtual void pausedChanged(bool paused) = 0;

private:
    bool paused = false;
};

} // namespace quillora
