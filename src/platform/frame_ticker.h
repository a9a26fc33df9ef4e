#pragma once

#include <QObject>

#include <chrono>

namespace quillora {

// Calls back once per displayed frame with the time since it was started. A muted ticker keeps
// its place in time but neither ticks nor wakes the process; unmuting resumes from where it was.
class FrameTicker : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

    bool isMuted() const { return muted; }
    void setMuted(bool value) {
        if (muted == value)
            return;
        muted = value;
        mutedChanged(value);
    }

signals:
    void tick(std::chrono::milliseconds elapsed);

protected:
    virtual void mutedChanged(bool muted) = 0;

private:
    bool muted = false;
};

} // namespace quillora
