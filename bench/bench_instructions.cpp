// Start-up in instructions: what the UI thread, and the whole process, execute from exec to the
// first painted frame, counted by valgrind's callgrind, against the bare window (bare_first_frame)
// and against the bare window with one line of text in the title's font (bare_title_frame).
// Instruction counts hardly move from run to run and do not depend on how busy the machine is, so
// one run per side and figure is enough. Goals: the UI thread at most 1.3 times the bare window's
// count; the whole process at most 1.1 times the bare window with text's, which pays for the font
// database the title needs as the launcher does.
//
// Then the whole process from exec to the sound playing, against the bare window that plays the
// same sound with Qt Multimedia as soon as it starts (bare_splash).
//
// The measured processes dump their counts at the first frame themselves (measureFirstFrame). A
// dump that a program asks for holds only the asking thread's counts, so the UI thread's figure
// comes from a run that keeps threads apart and the whole process's from one that adds them up.

#include "support/driver.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>

using namespace bench;

namespace {

// Under valgrind a start-up takes 5 to 10 s on an idle machine; a busy one may take a few times that.
constexpr int runTimeoutMs = 300000;

struct Side {
    QString name;
    QString program;
    QStringList arguments;
    QByteArray dump = "first frame"; // the dump the side asks for, by its name
};

// The "summary" of every callgrind file in folder written for the dump named trigger, by the
// thread it holds (0 when threads were added up); empty when the run wrote none.
QHash<int, double> dumpCounts(const QString &folder, const QByteArray &trigger) {
    QHash<int, double> counts;
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files)) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // The header, which ends at the summary line, is all that is read: the rest is the profile.
        int thread = 0;
        bool wanted = false;
        while (!file.atEnd()) {
            const QByteArray line = file.readLine().trimmed();
            if (line.startsWith("thread:"))
                thread = line.mid(7).trimmed().toInt();
            else if (line.startsWith("desc: Trigger:"))
                wanted = line.endsWith(trigger);
            else if (line.startsWith("summary:")) {
                if (wanted)
                    counts.insert(thread, line.mid(8).trimmed().toDouble());
                break;
            }
        }
    }
    return counts;
}

// Runs one side under callgrind; returns the counts of its dump, or nothing when it failed (said
// on stderr).
std::optional<QHash<int, double>> count(const QString &valgrind, const Side &side, bool separateThreads,
                                        const QTemporaryDir &scratch) {
    const QString folder = scratch.filePath(side.name + (separateThreads ? QStringLiteral("-threads") : QString()));
    QDir().mkpath(folder);
    QStringList arguments = {QStringLiteral("-q"), QStringLiteral("--tool=callgrind"),
                             QStringLiteral("--separate-threads=%1").arg(separateThreads ? "yes" : "no"),
                             QStringLiteral("--callgrind-out-file=%1/callgrind.out").arg(folder), side.program};
    arguments += side.arguments;
    const ChildRun run = runChild(valgrind, arguments, runTimeoutMs);
    if (!run.ok) {
        std::fprintf(stderr, "  %s under callgrind failed: %s\n", qPrintable(side.name), qPrintable(run.error));
        return std::nullopt;
    }
    QHash<int, double> counts = dumpCounts(folder, side.dump);
    if (counts.isEmpty()) {
        std::fprintf(stderr, "  %s under callgrind wrote no dump \"%s\"\n", qPrintable(side.name),
                     side.dump.constData());
        return std::nullopt;
    }
    return counts;
}

} // namespace

int main(int argc, char **argv) {
    const Options options = driverOptions(argc, argv, 1);
    if (options.header)
        printHeader();
    const QString name = QStringLiteral("Start-up");
    const QString valgrind = QStandardPaths::findExecutable(QStringLiteral("valgrind"));
    if (valgrind.isEmpty()) {
        printFailure(name, QStringLiteral("instructions: valgrind is not installed (scripts/setup installs it)"));
        return 0;
    }
    QTemporaryDir scratch;

    const Side sides[] = {
        {QStringLiteral("app"), sibling(QStringLiteral("bench_startup")), {QStringLiteral("--app")}},
        {QStringLiteral("bare window"), sibling(QStringLiteral("bare_first_frame")), {}},
        {QStringLiteral("bare window with text"), sibling(QStringLiteral("bare_title_frame")), {}},
    };
    // Millions of instructions to the first frame, per side: the UI thread's and the whole process's.
    std::optional<double> uiThread[3];
    std::optional<double> process[3];
    for (int i = 0; i < 3; ++i) {
        if (const auto threads = count(valgrind, sides[i], true, scratch); threads && threads->contains(1))
            uiThread[i] = threads->value(1) / 1e6;
        if (const auto all = count(valgrind, sides[i], false, scratch); all && all->contains(0))
            process[i] = all->value(0) / 1e6;
        if (options.verbose)
            std::fprintf(stderr, "  %s: UI thread %s M, whole process %s M instructions to the first frame\n",
                         qPrintable(sides[i].name),
                         qPrintable(uiThread[i] ? number(*uiThread[i], 1) : QStringLiteral("?")),
                         qPrintable(process[i] ? number(*process[i], 1) : QStringLiteral("?")));
    }

    auto row = [&](const std::optional<double>(&figure)[3], int base, const QString &text, double goal) {
        if (!figure[0] || !figure[base]) {
            printFailure(name, text + QStringLiteral(": a side did not reach its first frame under callgrind"));
            return;
        }
        const double app = *figure[0];
        const double bare = *figure[base];
        printRow(
            {name, text, number(app, 1), number(bare, 1), ratio(app, bare),
             goal > 0 ? QStringLiteral("ratio ≤ %1 against the %2").arg(number(goal, 1), sides[base].name) : QString(),
             goal > 0 ? verdict(app <= goal * bare) : QString()});
    };
    row(uiThread, 1, QStringLiteral("instructions exec → first frame, UI thread, millions (callgrind)"), 1.3);
    row(process, 1, QStringLiteral("instructions exec → first frame, whole process, millions (callgrind)"), 0);
    row(uiThread, 2, QStringLiteral("the same, UI thread, against the bare window with one line of text"), 0);
    row(process, 2, QStringLiteral("the same, whole process, against the bare window with one line of text"), 1.1);

    // GStreamer plays on threads of its own: only the whole process's count means anything here.
    const Side sound[] = {
        {QStringLiteral("app, sound"),
         sibling(QStringLiteral("bench_startup")),
         {QStringLiteral("--app"), QStringLiteral("sound")},
         "playing"},
        {QStringLiteral("bare splash, sound"),
         sibling(QStringLiteral("bare_splash")),
         {QStringLiteral("sound")},
         "playing"},
    };
    std::optional<double> playing[2];
    for (int i = 0; i < 2; ++i) {
        if (const auto all = count(valgrind, sound[i], false, scratch); all && all->contains(0))
            playing[i] = all->value(0) / 1e6;
        if (options.verbose)
            std::fprintf(stderr, "  %s: whole process %s M instructions to playing\n", qPrintable(sound[i].name),
                         qPrintable(playing[i] ? number(*playing[i], 1) : QStringLiteral("?")));
    }
    const QString soundText = QStringLiteral("instructions exec → sound playing, whole process, millions (callgrind)");
    if (playing[0] && playing[1])
        printRow({name, soundText, number(*playing[0], 1), number(*playing[1], 1), ratio(*playing[0], *playing[1]),
                  QString(), QString()});
    else
        printFailure(name, soundText + QStringLiteral(": a side did not reach the sound playing under callgrind"));
    return 0;
}
