// Still: 10 s in the face with the button, after the splash. Goal: no timer running, no timer
// event and no repaint while nothing moves; wake-ups and CPU against a bare Qt window that has
// played the same sound and shows the logo above a push button.

#include "support/app_subject.h"
#include "support/driver.h"

#include <cstring>

using namespace bench;

// One executable plays two parts: with --app as its first argument it is the measured child,
// otherwise it is the driver that starts such children and prints the rows.
int main(int argc, char **argv) {
    // This test has to come before driverOptions, which would answer --app with the usage text and
    // exit code 2.
    if (argc > 1 && std::strcmp(argv[1], "--app") == 0)
        return runApplication(argv[0], QStringLiteral("still"));

    const Options options = driverOptions(argc, argv, 1);
    if (options.header)
        printHeader();
    const QString name = QStringLiteral("Still");
    // The driver starts itself again for the app side and the neighbouring bare_splash for the
    // baseline, each with 40 s to finish before it is killed.
    auto app = [] { return runChild(self(), {QStringLiteral("--app")}, 40000); };
    auto base = [] { return runChild(sibling(QStringLiteral("bare_splash")), {QStringLiteral("still")}, 40000); };

    const QStringList keys = {QStringLiteral("timer_events"),  QStringLiteral("paints"),
                              QStringLiteral("active_timers"), QStringLiteral("animating"),
                              QStringLiteral("main_wakeups"),  QStringLiteral("process_switches"),
                              QStringLiteral("cpu_ms"),        QStringLiteral("window_s")};
    // Indexed by the isApp flag: figures[0] holds the baseline's runs and figures[1] the app's.
    QHash<QString, QList<double>> figures[2];
    QString appTimers;
    QString appPainted;
    const bool measured = runPairs(options, app, base, [&](bool isApp, const ChildRun &run) {
        // A figure that a run did not report is stored as -1, so with a single run a missing count
        // cannot pass for the 0 that the goals below ask for.
        for (const QString &key : keys)
            figures[isApp][key] << run.number(key).value_or(-1.0);
        if (isApp) {
            appTimers += run.text(QStringLiteral("active_timer_names"));
            appPainted += run.text(QStringLiteral("painted"));
        }
    });
    if (!measured) {
        // A failed measurement is told by a table row marked as not met; the exit code stays 0.
        printFailure(name, QStringLiteral("a side did not reach its still face (see above)"));
        return 0;
    }
    auto app_ = [&](const char *key) { return median(figures[1][QLatin1String(key)]); };
    auto base_ = [&](const char *key) { return median(figures[0][QLatin1String(key)]); };
    const QString over = QStringLiteral("over %1 s").arg(number(app_("window_s"), 0));

    printRow({name, QStringLiteral("timer events %1").arg(over), number(app_("timer_events"), 0),
              number(base_("timer_events"), 0), QString(), QStringLiteral("app: 0"),
              verdict(app_("timer_events") == 0)});
    // The cell shows only the number of timers, but the verdict also needs animating to be 0, so a
    // row can read 0 and still miss its goal.
    printRow(
        {name, QStringLiteral("timers registered or animations running at the end"),
         number(app_("active_timers"), 0) + (appTimers.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(appTimers)),
         number(base_("active_timers"), 0), QString(), QStringLiteral("app: 0"),
         verdict(app_("active_timers") == 0 && app_("animating") == 0)});
    printRow({name, QStringLiteral("paint events %1").arg(over),
              number(app_("paints"), 0) + (appPainted.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(appPainted)),
              number(base_("paints"), 0), QString(), QStringLiteral("app: 0"), verdict(app_("paints") == 0)});
    // From here on the rows compare instead of judging: they carry a ratio and leave the goal and
    // the verdict empty.
    printRow({name, QStringLiteral("UI-thread wake-ups %1").arg(over), number(app_("main_wakeups"), 0),
              number(base_("main_wakeups"), 0), ratio(app_("main_wakeups"), base_("main_wakeups")), QString(),
              QString()});
    printRow({name, QStringLiteral("context switches, all threads, %1").arg(over), number(app_("process_switches"), 0),
              number(base_("process_switches"), 0), ratio(app_("process_switches"), base_("process_switches")),
              QString(), QString()});
    printRow({name, QStringLiteral("CPU %1, ms").arg(over), number(app_("cpu_ms"), 1), number(base_("cpu_ms"), 1),
              ratio(app_("cpu_ms"), base_("cpu_ms")), QString(), QString()});
    return 0;
}
