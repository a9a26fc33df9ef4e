/*
 * Runs the two sides of a benchmark as child processes and turns what they print into table rows.
 * runPairs calls the callbacks for app and baseline in alternating order, repeats a failed run
 * once and passes good runs to collect. Such a callback uses runChild, which spawns the program,
 * reads its tagged lines from a pipe until the output ends or the deadline passes, and reaps it.
 * driverOptions has to run before the first child, because it sets the environment variable that
 * the children inherit.
 */
#include "driver.h"

#include "probe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

// Read again for each child, so what driverOptions sets with qputenv reaches them.
extern char **environ;

namespace bench {
namespace {

// Created at first use and kept until the driver exits, so the stderr files are still there when a
// failed run is described.
QTemporaryDir &logFolder() {
    static QTemporaryDir folder;
    return folder;
}

// Joins the last lines into one, to fit an error message. Of 10 lines with lines = 4 it skips 6;
// of 3 it returns all, as max turns -1 into 0. Empty lines are not counted.
QString tail(const QString &path, int lines) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList all = QString::fromLocal8Bit(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return all.mid(std::max<qsizetype>(0, all.size() - lines)).join(QStringLiteral(" | "));
}

// Splits at the first equals sign, so a value may contain more of them: "@bench cpu_ms=1.5" stores
// 1.5 under cpu_ms. Untagged lines and those with no key are ignored, and a key reported again
// replaces its earlier value.
void parseLine(const QByteArray &line, ChildRun &run) {
    static const QByteArray tag = "@bench ";
    if (!line.startsWith(tag))
        return;
    const QByteArray pair = line.mid(tag.size());
    const qsizetype equals = pair.indexOf('=');
    if (equals > 0)
        run.values.insert(QString::fromUtf8(pair.left(equals)), QString::fromUtf8(pair.mid(equals + 1)).trimmed());
}

// A desktop session's runtime folder: private to the user and in memory (XDG_RUNTIME_DIR). Each
// child gets a new one, so that the launcher finds no lock left by the run before it (children
// end with _exit, holding it) and starts as after a clean exit, not as after a crash.
QString runtimeFolderBase() {
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    return shm.isDir() && shm.isWritable() ? shm.filePath() : QDir::tempPath();
}

} // namespace

// A key that is absent and a text that is not a number both give nullopt.
std::optional<double> ChildRun::number(const QString &key) const {
    bool ok = false;
    const double value = values.value(key).toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

ChildRun runChild(const QString &program, const QStringList &arguments, int timeoutMs) {
    ChildRun run;
    static int counter = 0;
    const QString errPath = logFolder().filePath(QStringLiteral("child-%1.err").arg(++counter));

    int pipeFds[2];
    // Close-on-exec keeps both pipe ends out of the started program; only the copy that dup2
    // places on its stdout stays open there.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        run.error = QStringLiteral("pipe failed");
        return run;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    const QByteArray errFile = QFile::encodeName(errPath);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

    // storage owns the bytes that argv points into, so it must stay alive and unchanged until
    // posix_spawn has returned. The program's path goes first and a null pointer ends the list.
    std::vector<QByteArray> storage;
    storage.push_back(QFile::encodeName(program));
    for (const QString &argument : arguments)
        storage.push_back(argument.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &item : storage)
        argv.push_back(item.data());
    argv.push_back(nullptr);

    // The folder is deleted when this object goes out of scope, which is after waitpid, so the
    // child has it for its whole life.
    const QTemporaryDir runtime(runtimeFolderBase() + QStringLiteral("/bench-runtime-XXXXXX"));
    const QByteArray runtimeEntry = "XDG_RUNTIME_DIR=" + QFile::encodeName(runtime.path());
    std::vector<char *> env;
    // The parent's own entry (the 16 characters are the name with its equals sign) is left out, so
    // the variable never appears twice. If the new folder could not be made, the child gets none.
    for (char **entry = environ; *entry; ++entry)
        if (std::strncmp(*entry, "XDG_RUNTIME_DIR=", 16) != 0)
            env.push_back(*entry);
    if (runtime.isValid())
        env.push_back(const_cast<char *>(runtimeEntry.constData()));
    env.push_back(nullptr);

    pid_t pid = 0;
    // Everything the child costs from here on counts as its start-up.
    run.spawnNs = monotonicNs();
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its write end, or read would never see the end of the output and
    // each run would last until its deadline.
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        run.error = QStringLiteral("cannot start %1").arg(program);
        return run;
    }

    QByteArray pending;
    // Widened before multiplying: 40000 ms is 40,000,000,000 ns, more than 32 bits hold.
    const std::int64_t deadline = run.spawnNs + static_cast<std::int64_t>(timeoutMs) * 1'000'000;
    bool timedOut = false;
    for (;;) {
        // Worked out anew in each round, so the limit covers the whole run and not each wait. Less
        // than 1 ms left rounds down to 0 and counts as timed out.
        const std::int64_t left = (deadline - monotonicNs()) / 1'000'000;
        if (left <= 0) {
            timedOut = true;
            break;
        }
        pollfd fd{pipeFds[0], POLLIN, 0};
        // A wait that ran out or was interrupted by a signal goes back to the deadline check
        // above.
        if (poll(&fd, 1, static_cast<int>(left)) <= 0)
            continue;
        char buffer[4096];
        const ssize_t got = read(pipeFds[0], buffer, sizeof buffer);
        // Zero means that the last write end was closed, normally by the child's exit.
        if (got <= 0)
            break;
        pending.append(buffer, got);
        // A read can end in the middle of a line; the rest stays in pending until its newline
        // arrives.
        qsizetype newline;
        while ((newline = pending.indexOf('\n')) >= 0) {
            parseLine(pending.left(newline), run);
            pending.remove(0, newline + 1);
        }
    }
    close(pipeFds[0]);
    // The kill has to come before waitpid, which would otherwise block on a child that hangs.
    if (timedOut)
        kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);

    const QString name = QFileInfo(program).fileName() + QLatin1Char(' ') + arguments.join(QLatin1Char(' '));
    // The most telling cause wins: a timeout before the status its own SIGKILL produces, and the
    // child's error line before the bare exit code that goes with it.
    if (timedOut)
        run.error = QStringLiteral("%1 did not finish within %2 s").arg(name).arg(timeoutMs / 1000);
    else if (run.values.contains(QStringLiteral("error")))
        run.error = QStringLiteral("%1: %2").arg(name, run.values.value(QStringLiteral("error")));
    else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        run.error = QStringLiteral("%1 ended with status %2").arg(name).arg(status);
    run.ok = run.error.isEmpty();
    if (!run.ok)
        run.error += QStringLiteral(" [stderr: %1]").arg(tail(errPath, 4));
    return run;
}

// Resolves the kernel's link to the running executable, so children are found whatever the working
// directory is.
QString self() { return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath(); }

QString sibling(const QString &name) { return QFileInfo(self()).dir().filePath(name); }

// Sorts its own copy, so the caller's list keeps its order. 3, 1, 2 gives 2; 1, 2, 3, 4 gives (2 +
// 3) / 2 = 2.5; an empty list gives 0.
double median(QList<double> values) {
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

Options driverOptions(int argc, char **argv, int defaultRuns) {
    Options options;
    options.runs = defaultRuns;
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        // A count of 0, a negative one or one that is not a number becomes 1. --runs as the last
        // argument has no value and falls through to the usage text.
        if (argument == "--runs" && i + 1 < argc)
            options.runs = std::max(1, QByteArray(argv[++i]).toInt());
        else if (argument == "--no-header")
            options.header = false;
        else if (argument == "--verbose")
            options.verbose = true;
        else {
            std::fprintf(stderr, "usage: %s [--runs N] [--no-header] [--verbose]\n", argv[0]);
            std::exit(2);
        }
    }
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "%s: needs an X display (scripts/bench starts Xvfb)\n", argv[0]);
        std::exit(2);
    }
    // Both sides paint through the X server, never offscreen.
    qputenv("QT_QPA_PLATFORM", "xcb");
    return options;
}

bool runPairs(const Options &options, const std::function<ChildRun()> &app, const std::function<ChildRun()> &base,
              const std::function<void(bool app, const ChildRun &run)> &collect) {
    int appDone = 0;
    int baseDone = 0;
    auto one = [&](bool isApp) {
        ChildRun run = isApp ? app() : base();
        if (!run.ok) {
            // A lone failure (a display connection refused on a busy machine, say) gets one more
            // try; it is still reported, and two in a row leave the side without this run.
            std::fprintf(stderr, "  %s run failed: %s; trying once more\n", isApp ? "app" : "baseline",
                         qPrintable(run.error));
            // The second try replaces the whole ChildRun, so no figures of the failed one are
            // mixed in.
            run = isApp ? app() : base();
        }
        if (!run.ok) {
            std::fprintf(stderr, "  %s run failed again: %s\n", isApp ? "app" : "baseline", qPrintable(run.error));
            return;
        }
        ++(isApp ? appDone : baseDone);
        collect(isApp, run);
    };
    // Three runs go app, base, base, app, app, base.
    for (int i = 0; i < options.runs; ++i) {
        // Alternating the order evens out whatever one run leaves behind for the next.
        const bool appFirst = i % 2 == 0;
        one(appFirst);
        one(!appFirst);
    }
    // The sides are counted apart: a run lost on one side does not discard its partner, so the two
    // medians may rest on different numbers of runs.
    return appDone > 0 && baseDone > 0;
}

void printHeader() {
    std::printf("| Benchmark | Figure | App | Bare Qt | Ratio | Goal | Met |\n");
    std::printf("|---|---|---:|---:|---:|---|---|\n");
    std::fflush(stdout);
}

// The cells follow the column order of printHeader; change both together. Flushing keeps the rows
// in step with the messages on stderr when stdout is redirected.
void printRow(const Row &row) {
    std::printf("| %s | %s | %s | %s | %s | %s | %s |\n", qPrintable(row.benchmark), qPrintable(row.figure),
                qPrintable(row.app), qPrintable(row.base), qPrintable(row.ratio), qPrintable(row.goal),
                qPrintable(row.met));
    std::fflush(stdout);
}

QString number(double value, int decimals) { return QString::number(value, 'f', decimals); }

QString ratio(double app, double base) { return base == 0 ? QStringLiteral("n/a") : number(app / base, 2); }

QString verdict(bool met) { return met ? QStringLiteral("yes") : QStringLiteral("**NO**"); }

// Marked as not met, so that a benchmark without figures cannot be taken for one that reached its
// goal.
void printFailure(const QString &benchmark, const QString &why) {
    printRow({benchmark, QStringLiteral("not measured: ") + why, QString(), QString(), QString(), QString(),
              QStringLiteral("**NO**")});
}

} // namespace bench
