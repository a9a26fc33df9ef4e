#include "scenarios.h"

#include "paint_recorder.h"
#include "probe.h"

#include <QAbstractAnimation>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEvent>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTimer>
#include <QWindow>

#include <valgrind/callgrind.h>

#include <cmath>

namespace bench {
namespace {

using namespace std::chrono_literals;
using quillora::testing::PaintRecorder;

// How long each phase waits or measures. The splash window opens a little after the sound starts,
// once the first frames of the turn are out, and closes before the 4.9 s sound ends.
constexpr auto splashSettle = 300ms;
constexpr auto splashWindow = 4000ms;
constexpr auto stillSettle = 1000ms;
constexpr auto splashFallback = 10000ms;
constexpr auto stillWindow = 10000ms;
constexpr auto hiddenWindow = 1200ms;
constexpr auto minimisedWindow = 400ms;
constexpr auto memorySettle = 500ms;
// One turn of the logo, on both sides.
constexpr double turnMs = 4000.0;

double secondsBetween(const Sample &from, const Sample &to) { return (to.timeNs - from.timeNs) / 1e9; }

// The fraction of a turn from `from` forward to `to`.
double turnedBetween(double from, double to) {
    const double turned = to - from;
    return turned - std::floor(turned);
}

[[noreturn]] void fail(const QString &why) {
    report("error", why);
    finish(1);
}

// What keeps a timer registered or an animation running now, by class name; nothing while the
// process is truly still.
QStringList activeTimers(const Subject *subject, const QObject *ignored) {
    QList<QObject *> roots = subject->extraRoots();
    roots << QCoreApplication::instance();
    for (QWidget *widget : QApplication::topLevelWidgets())
        roots << widget;
    QSet<QObject *> seen;
    QStringList active;
    auto *dispatcher = QAbstractEventDispatcher::instance();
    for (QObject *root : roots) {
        if (!root)
            continue;
        QList<QObject *> objects = root->findChildren<QObject *>();
        objects.prepend(root);
        for (QObject *object : objects) {
            if (object == ignored || seen.contains(object))
                continue;
            seen.insert(object);
            const QString name = QLatin1String(object->metaObject()->className());
            for (const QAbstractEventDispatcher::TimerInfo &timer : dispatcher->registeredTimers(object))
                active << name + QStringLiteral("(%1 ms timer)").arg(timer.interval);
            if (auto *animation = qobject_cast<QAbstractAnimation *>(object);
                animation && animation->state() == QAbstractAnimation::Running)
                active << name + QStringLiteral("(running)");
        }
    }
    return active;
}

// Unmaps or maps the window with xdotool, as a window manager does when it minimises or restores
// it, then calls back once Qt has seen the change (and a short settle after it).
void setMapped(QWidget *window, bool mapped, QObject *context, std::function<void()> then) {
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (xdotool.isEmpty())
        fail(QStringLiteral("xdotool is not installed"));
    auto *process = new QProcess(context);
    QObject::connect(process, &QProcess::finished, context, [=](int code) {
        process->deleteLater();
        if (code != 0)
            fail(QStringLiteral("xdotool failed: %1").arg(QString::fromLocal8Bit(process->readAllStandardError())));
        auto *poll = new QTimer(context);
        const qint64 deadline = monotonicNs() + 3'000'000'000;
        QObject::connect(poll, &QTimer::timeout, context, [=] {
            QWindow *handle = window->windowHandle();
            if (handle && handle->isExposed() == mapped) {
                poll->stop();
                poll->deleteLater();
                QTimer::singleShot(100ms, context, then);
            } else if (monotonicNs() > deadline) {
                fail(QStringLiteral("the window's exposure did not change after xdotool"));
            }
        });
        poll->start(10ms);
    });
    process->start(xdotool, {mapped ? QStringLiteral("windowmap") : QStringLiteral("windowunmap"),
                             QStringLiteral("--sync"), QString::number(window->winId())});
}

class SplashRun final : public QObject {
public:
    explicit SplashRun(Subject *subject) : QObject(subject), subject(subject) {
        connect(subject, &Subject::playing, this, [this] {
            report("playing_ns", static_cast<double>(monotonicNs()));
            QTimer::singleShot(splashSettle, this, [this] { begin(); });
        });
    }

private:
    void begin() {
        QWidget *turning = subject->turningWidget();
        if (!turning || !subject->animating())
            fail(QStringLiteral("the logo is not turning once the sound plays"));
        frames = new PaintRecorder(turning, PaintRecorder::Scope::WidgetOnly);
        // Room for every frame of the window now, so that recording them allocates nothing in it.
        frames->paints.reserve(4096);
        area = turning->width() * turning->height();
        start = Sample::now();
        QTimer::singleShot(splashWindow, this, [this] { end(); });
    }

    void end() {
        const Sample stop = Sample::now();
        const double seconds = secondsBetween(start, stop);
        const int count = std::max(1, static_cast<int>(frames->paints.size()));
        report("frames", static_cast<int>(frames->paints.size()));
        report("window_s", seconds);
        report("fps", frames->paints.size() / seconds);
        report("cpu_s", stop.cpuSeconds - start.cpuSeconds);
        report("cpu_ms_per_frame", 1000.0 * (stop.cpuSeconds - start.cpuSeconds) / count);
        report("ui_cpu_ms_per_frame", 1000.0 * (stop.mainCpuSeconds - start.mainCpuSeconds) / count);
        report("painted_px_per_frame", frames->area() / count);
        report("widget_px", area);
        report("allocs_counted", allocationsCounted() ? 1 : 0);
        report("allocs_per_frame", static_cast<double>(stop.mainAllocations - start.mainAllocations) / count);
        report("large_allocs", static_cast<double>(stop.mainLargeAllocations - start.mainLargeAllocations));
        report("still_turning", subject->animating() ? 1 : 0);
        finish();
    }

    Subject *subject;
    PaintRecorder *frames = nullptr;
    double area = 0;
    Sample start;
};

class StillRun final : public QObject {
public:
    explicit StillRun(Subject *subject) : QObject(subject), subject(subject) {
        connect(subject, &Subject::playing, this, [this] { playingNs = monotonicNs(); });
        connect(subject, &Subject::ready, this, [this] {
            // The splash's fallback is a one-shot armed for 10 s after the sound started, which
            // nothing cancels; the window opens once it has fired, on the face as it stays.
            const std::int64_t fallbackDone = playingNs + (splashFallback + stillSettle).count() * 1'000'000;
            const auto wait = std::max<std::int64_t>(stillSettle.count(), (fallbackDone - monotonicNs()) / 1'000'000);
            QTimer::singleShot(std::chrono::milliseconds(wait), this, [this] { begin(); });
        });
    }

private:
    void begin() {
        window = new QTimer(this);
        window->setSingleShot(true);
        connect(window, &QTimer::timeout, this, [this] { end(); });
        events = new EventCounter(this);
        events->ignore(window);
        timersAtStart = activeTimers(subject, window);
        start = Sample::now();
        window->start(stillWindow);
    }

    void end() {
        const Sample stop = Sample::now();
        // Our own window timer woke the main thread once at the end; it is not the program's.
        report("window_s", secondsBetween(start, stop));
        report("cpu_ms", 1000.0 * (stop.cpuSeconds - start.cpuSeconds));
        report("main_wakeups", stop.mainSwitches - start.mainSwitches - 1);
        report("process_switches", stop.processSwitches - start.processSwitches - 1);
        report("paints", events->paints);
        report("painted", events->paintedWidgets.trimmed());
        report("timer_events", events->timers);
        report("animating", subject->animating() ? 1 : 0);
        const QStringList timers = activeTimers(subject, window);
        report("active_timers", timers.size());
        report("active_timer_names", timers.join(QLatin1Char(' ')));
        report("active_timers_at_start", timersAtStart.size());
        finish();
    }

    Subject *subject;
    std::int64_t playingNs = 0;
    QTimer *window = nullptr;
    EventCounter *events = nullptr;
    QStringList timersAtStart;
    Sample start;
};

// Phase A hides the window mid-turn for a fixed time and shows it again; phase C minimises it
// through Qt alone for a moment; phase B hides it until after the sound has ended, so the splash
// ends while nobody sees it.
class HiddenRun final : public QObject {
public:
    explicit HiddenRun(Subject *subject) : QObject(subject), subject(subject) {
        connect(subject, &Subject::playing, this, [this] {
            playingNs = monotonicNs();
            QTimer::singleShot(500ms, this, [this] { hideA(); });
        });
        connect(subject, &Subject::ticked, this, [this] {
            ++ticks;
            if (awaitingResume) {
                awaitingResume = false;
                resumeJumpMs = turnedBetween(turnsAtHide, this->subject->turns()) * turnMs;
            }
        });
        connect(subject, &Subject::splashEnded, this, [this] { splashEnded(); });
        connect(subject, &Subject::ready, this, [this] { readyPainted(); });
    }

private:
    void hideA() {
        events = new EventCounter(this);
        setMapped(subject->window(), false, this, [this] {
            phase = Phase::HiddenA;
            events->reset();
            ticksAtHide = ticks;
            turnsAtHide = subject->turns();
            hiddenStart = Sample::now();
            QTimer::singleShot(hiddenWindow, this, [this] { showA(); });
        });
    }

    void showA() {
        const Sample stop = Sample::now();
        const double seconds = secondsBetween(hiddenStart, stop);
        hiddenPaints += events->paints;
        report("hidden_a_s", seconds);
        report("hidden_ticks_per_s", (ticks - ticksAtHide) / seconds);
        report("hidden_timer_events_per_s", events->timers / seconds);
        report("hidden_main_wakeups_per_s", (stop.mainSwitches - hiddenStart.mainSwitches) / seconds);
        report("hidden_cpu_ms_per_s", 1000.0 * (stop.cpuSeconds - hiddenStart.cpuSeconds) / seconds);
        report("hidden_animating", subject->animating() ? 1 : 0);
        hiddenTicks += ticks - ticksAtHide;
        // The first tick once shown again tells how far the turn moved since it was hidden.
        awaitingResume = true;
        phase = Phase::Shown;
        setMapped(subject->window(), true, this, [this] {
            auto *frames = new PaintRecorder(subject->turningWidget(), PaintRecorder::Scope::WidgetOnly);
            QTimer::singleShot(500ms, this, [this, frames] {
                report("shown_paints_per_s", frames->paints.size() / 0.5);
                delete frames;
                report("resume_jump_ms", awaitingResume ? -1.0 : resumeJumpMs);
                minimiseC();
            });
        });
    }

    // Without a window manager, showMinimized() only changes Qt's window state: the window stays
    // mapped. What the program does with that state alone is what this phase shows.
    void minimiseC() {
        subject->window()->showMinimized();
        QTimer::singleShot(100ms, this, [this] {
            events->reset();
            const int ticksBefore = ticks;
            QTimer::singleShot(minimisedWindow, this, [this, ticksBefore] {
                const double seconds = std::chrono::duration<double>(minimisedWindow).count();
                report("minimised_ticks_per_s", (ticks - ticksBefore) / seconds);
                report("minimised_paints", events->paints);
                subject->window()->showNormal();
                QTimer::singleShot(200ms, this, [this] { hideB(); });
            });
        });
    }

    void hideB() {
        if (ended)
            fail(QStringLiteral("the splash ended before the second hiding"));
        setMapped(subject->window(), false, this, [this] {
            phase = Phase::HiddenB;
            events->reset();
            ticksAtHide = ticks;
        });
    }

    void splashEnded() {
        ended = true;
        report("splash_end_s", (monotonicNs() - playingNs) / 1e9);
        report("splash_ended_hidden", phase == Phase::HiddenB ? 1 : 0);
        if (phase != Phase::HiddenB)
            return;
        QTimer::singleShot(500ms, this, [this] {
            hiddenPaints += events->paints;
            hiddenTicks += ticks - ticksAtHide;
            report("hidden_paints", hiddenPaints);
            report("hidden_ticks", hiddenTicks);
            phase = Phase::Shown;
            setMapped(subject->window(), true, this, [this] {
                // The ready face must show once the window is back.
                QTimer::singleShot(2000ms, this, [this] { fail(QStringLiteral("the ready face was not painted")); });
            });
        });
    }

    void readyPainted() {
        if (phase != Phase::Shown || !ended)
            return;
        report("ready_painted_when_shown", 1);
        finish();
    }

    enum class Phase { Starting, HiddenA, Shown, HiddenB };

    Subject *subject;
    EventCounter *events = nullptr;
    Phase phase = Phase::Starting;
    std::int64_t playingNs = 0;
    Sample hiddenStart;
    int ticks = 0;
    int ticksAtHide = 0;
    int hiddenTicks = 0;
    int hiddenPaints = 0;
    double turnsAtHide = 0;
    bool awaitingResume = false;
    double resumeJumpMs = -1;
    bool ended = false;
};

} // namespace

FirstPaintWatch::FirstPaintWatch(std::function<bool(QObject *)> matches, std::function<void()> then, QObject *parent)
    : QObject(parent), matches(std::move(matches)), then(std::move(then)) {
    QCoreApplication::instance()->installEventFilter(this);
}

FirstPaintWatch::~FirstPaintWatch() { stopWatching(); }

void FirstPaintWatch::stopWatching() {
    if (watching && QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
    watching = false;
}

bool FirstPaintWatch::eventFilter(QObject *watched, QEvent *event) {
    if (!watching)
        return false;
    // Milestones on the way to the first frame, for the start-up breakdown.
    if (event->type() == QEvent::Show && !shownNs && watched->isWidgetType() &&
        static_cast<QWidget *>(watched)->isWindow())
        shownNs = monotonicNs();
    else if (event->type() == QEvent::Expose && !exposedNs && watched->isWindowType())
        exposedNs = monotonicNs();
    else if (event->type() == QEvent::Paint && !paintNs)
        paintNs = monotonicNs();
    if (event->type() == QEvent::Paint && matches(watched)) {
        stopWatching();
        // Posted: the frame that this paint belongs to is flushed before it is handled. At the
        // highest priority, so that work which the program queued for after its first frame does
        // not count as part of that frame.
        QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::HighEventPriority + 100);
    }
    return false;
}

bool FirstPaintWatch::event(QEvent *event) {
    if (event->type() != QEvent::User)
        return QObject::event(event);
    then();
    return true;
}

void measureFirstFrame(Subject *subject) {
    report("measuring_ns", static_cast<double>(monotonicNs()));
    QObject::connect(subject, &Subject::firstFrame, subject, [subject] {
        // Under callgrind, the instructions from exec to here are written out now, apart from what
        // the reporting and the exit cost; run natively, this is a few instructions that do nothing.
        CALLGRIND_DUMP_STATS_AT("first frame");
        report("first_frame_ns", static_cast<double>(monotonicNs()));
        if (auto *watch = subject->findChild<FirstPaintWatch *>()) {
            report("shown_ns", static_cast<double>(watch->shownNs));
            report("exposed_ns", static_cast<double>(watch->exposedNs));
            report("painting_ns", static_cast<double>(watch->paintNs));
        }
        finish();
    });
}

void measureSoundStart(Subject *subject) {
    QObject::connect(subject, &Subject::playing, subject, [] {
        CALLGRIND_DUMP_STATS_AT("playing");
        report("playing_ns", static_cast<double>(monotonicNs()));
        finish();
    });
}

void measureSplash(Subject *subject) { new SplashRun(subject); }
void measureStill(Subject *subject) { new StillRun(subject); }
void measureHidden(Subject *subject) { new HiddenRun(subject); }

void measureMemory(Subject *subject) {
    QObject::connect(subject, &Subject::ready, subject, [subject] {
        QTimer::singleShot(memorySettle, subject, [] {
            report("vm_hwm_kib", vmHwmKiB());
            report("vm_rss_kib", vmRssKiB());
            report("pss_kib", pssKiB());
            finish();
        });
    });
}

bool measure(const QString &mode, Subject *subject) {
    if (mode == QLatin1String("startup"))
        measureFirstFrame(subject);
    else if (mode == QLatin1String("sound"))
        measureSoundStart(subject);
    else if (mode == QLatin1String("splash"))
        measureSplash(subject);
    else if (mode == QLatin1String("still"))
        measureStill(subject);
    else if (mode == QLatin1String("hidden"))
        measureHidden(subject);
    else if (mode == QLatin1String("memory"))
        measureMemory(subject);
    else
        return false;
    // No watchdog timer here: it would count as the program's own in the still measurement. The
    // driver gives up on a child that takes too long.
    return true;
}

} // namespace bench
