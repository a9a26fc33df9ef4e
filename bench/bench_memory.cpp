// Memory: peak resident size and proportional set size once the splash is over, against a bare
// Qt window that has played the same sound with the same Qt Multimedia player. Goal: a ratio of at
// most 1.2.

#include "support/app_subject.h"
#include "support/driver.h"

#include <cstring>

using namespace bench;

int main(int argc, char **argv) {
    if (argc > 1 && std::strcmp(argv[1], "--app") == 0)
        return runApplication(argv[0], QStringLiteral("memory"));

    const Options options = driverOptions(argc, argv, 2);
    if (options.header)
        printHeader();
    const QString name = QStringLiteral("Memory");
    auto app = [] { return runChild(self(), {QStringLiteral("--app")}, 40000); };
    auto base = [] { return runChild(sibling(QStringLiteral("bare_splash")), {QStringLiteral("memory")}, 40000); };

    QHash<QString, QList<double>> figures[2];
    const QStringList keys = {QStringLiteral("vm_hwm_kib"), QStringLiteral("pss_kib"), QStringLiteral("vm_rss_kib")};
    const bool measured = runPairs(options, app, base, [&](bool isApp, const ChildRun &run) {
        for (const QString &key : keys)
            figures[isApp][key] << run.number(key).value_or(0.0) / 1024.0;
    });
    if (!measured) {
        printFailure(name, QStringLiteral("a side did not get through its splash (see above)"));
        return 0;
    }
    auto row = [&](const char *key, const QString &figure) {
        const double appMiB = median(figures[1][QLatin1String(key)]);
        const double baseMiB = median(figures[0][QLatin1String(key)]);
        printRow({name, figure.arg(figures[1][QLatin1String(key)].size()), number(appMiB, 1), number(baseMiB, 1),
                  ratio(appMiB, baseMiB), QStringLiteral("ratio ≤ 1.2"), verdict(appMiB <= 1.2 * baseMiB)});
    };
    row("vm_hwm_kib", QStringLiteral("peak resident (VmHWM) after the splash, MiB (median of %1)"));
    row("pss_kib", QStringLiteral("proportional set size (Pss) after the splash, MiB (median of %1)"));
    return 0;
}
