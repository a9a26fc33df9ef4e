#pragma once

// What a measured process (the application or a bare Qt baseline) reads about itself, and how it
// hands its figures to the driver. Plain Qt and Linux only: the baselines link this too, so both
// sides are measured by the same code.

#include <QObject>
#include <QString>

#include <cstdint>

namespace bench {

// CLOCK_MONOTONIC in nanoseconds: one clock for every process on the machine, so the driver can
// subtract a child's timestamps from its own.
std::int64_t monotonicNs();

// One figure for the driver: a line "@bench key=value" on standard output, flushed at once.
void report(const char *key, double value);
void report(const char *key, const QString &value);
// Flushes and ends the process right away, skipping teardown that nobody measures.
[[noreturn]] void finish(int code = 0);

// Counters of the process at one moment; figures are the difference of two samples.
struct Sample {
    double cpuSeconds = 0;         // user + system time of all threads
    double mainCpuSeconds = 0;     // user + system time of the calling (main) thread
    long mainSwitches = 0;         // context switches of the calling thread: how often it woke up
    long processSwitches = 0;      // context switches of all threads, ended ones included
    long mainAllocations = 0;      // heap allocations made on the main thread (0 when not counted)
    long mainLargeAllocations = 0; // those of largeAllocationBytes or more
    std::int64_t timeNs = 0;

    static Sample now();
};

// Peak and current resident size, and the proportional set size (shared pages split between the
// processes that map them), in KiB.
long vmHwmKiB();
long vmRssKiB();
long pssKiB();

// Heap allocations made on the main thread so far, those of at least largeAllocationBytes (the
// size of a pixmap, an image, a gradient's colour table or a shadow, not of bookkeeping), and
// whether this build counts them.
inline constexpr unsigned long largeAllocationBytes = 4096;
long mainThreadAllocations();
long mainThreadLargeAllocations();
bool allocationsCounted();

// Counts the events delivered to the whole application while installed: paint events per
// receiver and timer events, except those of an ignored object (the measurement's own timer).
class EventCounter final : public QObject {
public:
    explicit EventCounter(QObject *parent = nullptr);
    ~EventCounter() override;

    void ignore(const QObject *object) { ignored = object; }
    void reset();

    int paints = 0;
    int timers = 0;
    QString paintedWidgets; // class names of the receivers of paint events, for the log

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    const QObject *ignored = nullptr;
};

} // namespace bench
