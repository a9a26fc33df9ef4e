/*
 * Reads a process's own costs from the kernel, counts the paint and timer events Qt delivers, and
 * writes figures as tagged lines on stdout. A measurement takes one Sample before and one after
 * its window and subtracts them, while an EventCounter is reset at the start and read at the end.
 * Sample::now must be called on the main thread, since part of its values belong to the calling
 * thread.
 */
#include "probe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QPaintEvent>
#include <QWidget>

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace bench {
namespace {

// A "Name:   1234 kB" field of a /proc file, in KiB; -1 when absent.
long procField(const char *path, const char *name) {
    QFile file(QString::fromLatin1(path));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    // The colon makes the match exact: "Pss:" does not match a line that starts with "Pss_Anon:".
    const QByteArray prefix = QByteArray(name) + ':';
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

double seconds(const timeval &time) { return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6; }

} // namespace

std::int64_t monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// 17 significant digits are enough for the driver to get back exactly the same double.
void report(const char *key, double value) { std::printf("@bench %s=%.17g\n", key, value), std::fflush(stdout); }

// A newline would end the record early, so each becomes a space, in a copy because replace changes
// its string.
void report(const char *key, const QString &value) {
    std::printf("@bench %s=%s\n", key, qPrintable(QString(value).replace(QLatin1Char('\n'), QLatin1Char(' '))));
    std::fflush(stdout);
}

// _exit neither flushes stdio nor runs exit handlers or destructors, so buffered output has to be
// written out first.
void finish(int code) {
    std::fflush(stdout);
    std::fflush(stderr);
    ::_exit(code);
}

Sample Sample::now() {
    Sample sample;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    sample.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    // Voluntary and forced switches together.
    sample.processSwitches = usage.ru_nvcsw + usage.ru_nivcsw;
    rusage thread{};
    getrusage(RUSAGE_THREAD, &thread);
    sample.mainSwitches = thread.ru_nvcsw + thread.ru_nivcsw;
    sample.mainCpuSeconds = seconds(thread.ru_utime) + seconds(thread.ru_stime);
    sample.mainAllocations = mainThreadAllocations();
    sample.mainLargeAllocations = mainThreadLargeAllocations();
    sample.timeNs = monotonicNs();
    return sample;
}

long vmHwmKiB() { return procField("/proc/self/status", "VmHWM"); }
long vmRssKiB() { return procField("/proc/self/status", "VmRSS"); }
long pssKiB() { return procField("/proc/self/smaps_rollup", "Pss"); }

// A filter on the application object sees the events of every object in the main thread before
// their receivers do.
EventCounter::EventCounter(QObject *parent) : QObject(parent) {
    QCoreApplication::instance()->installEventFilter(this);
}

// The application may already be gone, and then there is nothing to remove the filter from.
EventCounter::~EventCounter() {
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

// The ignored object stays set, so a reset between two windows needs no new call to ignore.
void EventCounter::reset() {
    paints = 0;
    timers = 0;
    paintedWidgets.clear();
}

// Returns false in every case, so counting never holds an event back. With no ignored object the
// first test always passes.
bool EventCounter::eventFilter(QObject *watched, QEvent *event) {
    if (watched != ignored) {
        if (event->type() == QEvent::Paint) {
            ++paints;
            if (!paintedWidgets.contains(QLatin1String(watched->metaObject()->className())))
                paintedWidgets += QLatin1String(watched->metaObject()->className()) + QLatin1Char(' ');
        } else if (event->type() == QEvent::Timer) {
            ++timers;
        }
    }
    return false;
}

} // namespace bench
