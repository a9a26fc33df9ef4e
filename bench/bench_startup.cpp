// Start-up: from process start to the first painted frame of the splash face, against a bare Qt
// window painting a gradient (goal: a ratio of at most 1.10 for the part before main, loading the
// shared libraries); then the same against that window with one line of text in the title's font,
// which also pays for the font database that the title needs (goal: a ratio of at most 1.05).

#include "support/app_subject.h"
#include "support/driver.h"

#include <cstdio>
#include <cstring>

using namespace bench;

int main(int argc, char **argv) {
    // --app: the application's side, to its first frame; --app sound: to its sound playing
    // (bench_instructions counts both).
    if (argc > 1 && std::strcmp(argv[1], "--app") == 0)
        return runApplication(argv[0], QString::fromLatin1(argc > 2 ? argv[2] : "startup"));

    const Options options = driverOptions(argc, argv, 20);
    if (options.header)
        printHeader();
    const QString name = QStringLiteral("Start-up");
    auto app = [] { return runChild(self(), {QStringLiteral("--app")}, 20000); };
    auto base = [] { return runChild(sibling(QStringLiteral("bare_first_frame")), {}, 20000); };

    // One unmeasured pair first: the first start after a build pays for cold caches.
    runChild(self(), {QStringLiteral("--app")}, 20000);
    runChild(sibling(QStringLiteral("bare_first_frame")), {}, 20000);

    // Milliseconds from the spawn to each milestone, per side (0: bare, 1: app).
    const QStringList milestones = {QStringLiteral("main_ns"),     QStringLiteral("measuring_ns"),
                                    QStringLiteral("shown_ns"),    QStringLiteral("exposed_ns"),
                                    QStringLiteral("painting_ns"), QStringLiteral("first_frame_ns")};
    QHash<QString, QList<double>> times[2];
    const bool measured = runPairs(options, app, base, [&](bool isApp, const ChildRun &run) {
        const double spawn = static_cast<double>(run.spawnNs);
        for (const QString &key : milestones)
            times[isApp][key] << (run.number(key).value_or(spawn) - spawn) / 1e6;
    });
    const QList<double> *frame[2] = {&times[0][QStringLiteral("first_frame_ns")],
                                     &times[1][QStringLiteral("first_frame_ns")]};
    if (!measured) {
        printFailure(name, QStringLiteral("a side never reached its first frame (see above)"));
        return 0;
    }
    const double appMs = median(*frame[1]);
    const double baseMs = median(*frame[0]);
    printRow({name, QStringLiteral("process start → first frame, ms (median of %1)").arg(frame[1]->size()),
              number(appMs, 1), number(baseMs, 1), ratio(appMs, baseMs), QString(), QString()});
    const double appMain = median(times[1][QStringLiteral("main_ns")]);
    const double baseMain = median(times[0][QStringLiteral("main_ns")]);
    printRow({name, QStringLiteral("of which process start → main (loading the shared libraries), ms"),
              number(appMain, 1), number(baseMain, 1), ratio(appMain, baseMain),
              QStringLiteral("ratio ≤ 1.10 against the bare window"), verdict(appMain <= 1.10 * baseMain)});
    // Against the window with text: pairs of their own, so that each ratio compares runs made side
    // by side.
    auto titled = [] { return runChild(sibling(QStringLiteral("bare_title_frame")), {}, 20000); };
    QList<double> textFrame[2];
    if (runPairs(options, app, titled, [&](bool isApp, const ChildRun &run) {
            const double spawn = static_cast<double>(run.spawnNs);
            textFrame[isApp] << (run.number(QStringLiteral("first_frame_ns")).value_or(spawn) - spawn) / 1e6;
        })) {
        const double appText = median(textFrame[1]);
        const double baseText = median(textFrame[0]);
        printRow({name,
                  QStringLiteral("the same, against the bare window with one line of text, ms (median of %1)")
                      .arg(textFrame[1].size()),
                  number(appText, 1), number(baseText, 1), ratio(appText, baseText),
                  QStringLiteral("ratio ≤ 1.05 against the bare window with text"),
                  verdict(appText <= 1.05 * baseText)});
    } else {
        printFailure(name, QStringLiteral("against the window with text: a side never reached its first frame"));
    }
    if (options.verbose) {
        std::fprintf(stderr, "  median ms from spawn: main | QApplication made | window shown | exposed | painting | "
                             "frame flushed\n");
        for (int side : {1, 0}) {
            std::fprintf(stderr, "  %-5s", side ? "app" : "bare");
            for (const QString &key : milestones)
                std::fprintf(stderr, " %7.1f", median(times[side][key]));
            std::fprintf(stderr, "\n");
        }
        for (int side : {1, 0}) {
            QStringList all;
            for (double ms : *frame[side])
                all << number(ms, 1);
            std::fprintf(stderr, "  %s runs: %s\n", side ? "app" : "bare", qPrintable(all.join(QLatin1Char(' '))));
        }
    }
    return 0;
}
