#pragma once

// The driving side of a benchmark: starts the application's side and the baseline as child
// processes, one after the other, reads the figures they report and prints table rows.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

namespace bench {

struct ChildRun {
    bool ok = false;
    // CLOCK_MONOTONIC just before the child was spawned: its process start, as the parent sees it.
    std::int64_t spawnNs = 0;
    QHash<QString, QString> values;
    QString error;

    // The reported figure, or nullopt when the child did not report it.
    std::optional<double> number(const QString &key) const;
    QString text(const QString &key) const { return values.value(key); }
};

// Runs program with arguments, with stdout read for "@bench key=value" lines and stderr kept for
// when it fails, in a runtime folder of its own (XDG_RUNTIME_DIR, in memory where the system has
// /dev/shm), removed after it. Kills it after timeoutMs.
ChildRun runChild(const QString &program, const QStringList &arguments, int timeoutMs);

// A program beside this one, and this one.
QString sibling(const QString &name);
QString self();

double median(QList<double> values);

struct Options {
    int runs = 1;
    bool header = true;
    bool verbose = false;
};

// The common command line of the benchmark programs: [--runs N] [--no-header] [--verbose].
// Also checks that there is an X display, and makes the children use it.
Options driverOptions(int argc, char **argv, int defaultRuns);

// Runs `runs` pairs of app and baseline, alternating which goes first; each finished run is handed
// to collect (true for the app). Failed runs are logged and dropped. Returns false when no pair
// succeeded on one of the sides.
bool runPairs(const Options &options, const std::function<ChildRun()> &app, const std::function<ChildRun()> &base,
              const std::function<void(bool app, const ChildRun &run)> &collect);

// The results table, in Markdown; every benchmark prints its rows in the same columns.
void printHeader();
struct Row {
    QString benchmark;
    QString figure;
    QString app;
    QString base;
    QString ratio;
    QString goal;
    QString met; // "yes", "NO" or "" when the figure has no goal
};
void printRow(const Row &row);

QString number(double value, int decimals);
// app / base with two decimals, or "n/a" when base is 0.
QString ratio(double app, double base);
QString verdict(bool met);
// A row that says the benchmark could not be measured, and why.
void printFailure(const QString &benchmark, const QString &why);

} // namespace bench
