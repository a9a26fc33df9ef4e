#pragma once

// The measurements themselves, written once and run inside both the application and the bare Qt
// baselines, so that both sides of every ratio are measured by the same code.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>

namespace bench {

// What a measurement needs from the program under test. The application's side reads it from the
// real shell, screen state and player; a baseline from its own few widgets.
class Subject : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual QWidget *window() const = 0;
    // The widget that paints once per frame while the logo turns.
    virtual QWidget *turningWidget() const = 0;
    // The logo's angle, in full turns.
    virtual double turns() const = 0;
    // The rotation runs (neither stopped nor paused).
    virtual bool animating() const = 0;
    // Objects outside the widget tree whose timers count too.
    virtual QList<QObject *> extraRoots() const { return {}; }

signals:
    // The first frame has been painted and flushed.
    void firstFrame();
    // The sound has started playing.
    void playing();
    // The rotation has advanced by one frame.
    void ticked();
    // The splash is over: the face with the button has been built (it may not be painted yet).
    void splashEnded();
    // The face with the button has been painted.
    void ready();
};

// Calls back once, after the first paint event whose receiver matches has been handled: a queued
// call that runs once the frame painted with it has been flushed. Watches the whole application
// until then, because the widget may not exist yet when it is installed.
class FirstPaintWatch final : public QObject {
    Q_OBJECT
public:
    FirstPaintWatch(std::function<bool(QObject *)> matches, std::function<void()> then, QObject *parent);
    ~FirstPaintWatch() override;

    // When a window was first shown, first exposed and first painted into (0: not yet).
    std::int64_t shownNs = 0;
    std::int64_t exposedNs = 0;
    std::int64_t paintNs = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;

private:
    void stopWatching();

    std::function<bool(QObject *)> matches;
    std::function<void()> then;
    bool watching = true;
};

// Each one reports its figures with report() and ends the process with finish().
// Start-up: the time of the first frame, for the driver to subtract its spawn time from. Under
// callgrind it also dumps the instruction counts at that moment (a part of its own, "first frame").
void measureFirstFrame(Subject *subject);
// Splash: frames, CPU and allocations over a fixed window while the logo turns and the sound plays.
void measureSplash(Subject *subject);
// Still: events, wake-ups and CPU over 10 s in the face after the splash.
void measureStill(Subject *subject);
// Hidden: the window unmapped during the splash (twice: once shown again mid-turn, once across the
// end of the sound).
void measureHidden(Subject *subject);
// Sound: the time the sound starts playing. Under callgrind it also dumps the instruction counts
// at that moment (a part of its own, "playing").
void measureSoundStart(Subject *subject);
// Memory: peak resident and proportional size once the splash is over.
void measureMemory(Subject *subject);

// Runs the measurement named by a command-line mode ("startup", "sound", "splash", "still",
// "hidden", "memory"); false for an unknown name.
bool measure(const QString &mode, Subject *subject);

} // namespace bench
