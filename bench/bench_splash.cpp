// Splash: frames per second and CPU per displayed frame while the logo turns and the sound plays,
// against a bare Qt window turning the same logo over a gradient and playing the same sound.
// Goals: at least 58 frames per second, and a CPU ratio of at most 1.0.

#include "support/app_subject.h"
#include "support/driver.h"

#include <cstdio>
#include <cstring>

using namespace bench;

int main(int argc, char **argv) {
    if (argc > 1 && std::strcmp(argv[1], "--app") == 0)
        return runApplication(argv[0], QStringLiteral("splash"));

    const Options options = driverOptions(argc, argv, 3);
    if (options.header)
        printHeader();
    const QString name = QStringLiteral("Splash");
    auto app = [] { return runChild(self(), {QStringLiteral("--app")}, 30000); };
    auto base = [] { return runChild(sibling(QStringLiteral("bare_splash")), {QStringLiteral("splash")}, 30000); };

    const QStringList keys = {QStringLiteral("fps"),
                              QStringLiteral("cpu_ms_per_frame"),
                              QStringLiteral("ui_cpu_ms_per_frame"),
                              QStringLiteral("cpu_s"),
                              QStringLiteral("painted_px_per_frame"),
                              QStringLiteral("allocs_per_frame"),
                              QStringLiteral("large_allocs"),
                              QStringLiteral("frames"),
                              QStringLiteral("window_s")};
    QHash<QString, QList<double>> figures[2];
    bool countedAllocations = true;
    const bool measured = runPairs(options, app, base, [&](bool isApp, const ChildRun &run) {
        for (const QString &key : keys)
            figures[isApp][key] << run.number(key).value_or(0.0);
        countedAllocations = countedAllocations && run.number(QStringLiteral("allocs_counted")).value_or(0) == 1;
        if (const auto playing = run.number(QStringLiteral("playing_ns")))
            figures[isApp][QStringLiteral("playing_ms")] << (*playing - static_cast<double>(run.spawnNs)) / 1e6;
        if (options.verbose)
            std::fprintf(stderr,
                         "  %s: %.1f fps, %.2f ms CPU per frame (UI thread %.2f), %.0f px per frame, %.1f allocations "
                         "per frame\n",
                         isApp ? "app " : "bare", run.number(QStringLiteral("fps")).value_or(0),
                         run.number(QStringLiteral("cpu_ms_per_frame")).value_or(0),
                         run.number(QStringLiteral("ui_cpu_ms_per_frame")).value_or(0),
                         run.number(QStringLiteral("painted_px_per_frame")).value_or(0),
                         run.number(QStringLiteral("allocs_per_frame")).value_or(0));
    });
    if (!measured) {
        printFailure(name, QStringLiteral("a side did not get through its splash (see above)"));
        return 0;
    }
    auto app_ = [&](const char *key) { return median(figures[1][QLatin1String(key)]); };
    auto base_ = [&](const char *key) { return median(figures[0][QLatin1String(key)]); };
    const QString runs = QStringLiteral("median of %1").arg(figures[1][keys[0]].size());
    const double seconds = app_("window_s");

    // The app loads its audio module only once its first frame is out; the bare window links Qt
    // Multimedia and makes its player at once.
    printRow({name, QStringLiteral("process start → sound playing, ms (%1)").arg(runs), number(app_("playing_ms"), 1),
              number(base_("playing_ms"), 1), ratio(app_("playing_ms"), base_("playing_ms")), QString(), QString()});
    printRow({name, QStringLiteral("frames per second while turning and playing (%1)").arg(runs),
              number(app_("fps"), 1), number(base_("fps"), 1), ratio(app_("fps"), base_("fps")),
              QStringLiteral("app ≥ 58 fps"), verdict(app_("fps") >= 58)});
    printRow({name, QStringLiteral("CPU per displayed frame, ms (all threads, sound included)"),
              number(app_("cpu_ms_per_frame"), 2), number(base_("cpu_ms_per_frame"), 2),
              ratio(app_("cpu_ms_per_frame"), base_("cpu_ms_per_frame")), QStringLiteral("ratio ≤ 1.0"),
              verdict(app_("cpu_ms_per_frame") <= base_("cpu_ms_per_frame"))});
    printRow({name, QStringLiteral("CPU per displayed frame on the UI thread, ms"),
              number(app_("ui_cpu_ms_per_frame"), 2), number(base_("ui_cpu_ms_per_frame"), 2),
              ratio(app_("ui_cpu_ms_per_frame"), base_("ui_cpu_ms_per_frame")), QString(), QString()});
    printRow({name, QStringLiteral("CPU over %1 s, s").arg(number(seconds, 0)), number(app_("cpu_s"), 3),
              number(base_("cpu_s"), 3), ratio(app_("cpu_s"), base_("cpu_s")), QString(), QString()});
    printRow({name, QStringLiteral("area repainted per frame, px (logo box 150 × 150 = 22500)"),
              number(app_("painted_px_per_frame"), 0), number(base_("painted_px_per_frame"), 0),
              ratio(app_("painted_px_per_frame"), base_("painted_px_per_frame")), QString(), QString()});
    if (countedAllocations) {
        printRow({name,
                  QStringLiteral("UI-thread allocations of ≥ 4 KiB (pixmaps, images, gradients, shadows) in %1 frames")
                      .arg(number(app_("frames"), 0)),
                  number(app_("large_allocs"), 0), number(base_("large_allocs"), 0), QString(),
                  QStringLiteral("app: none"), verdict(app_("large_allocs") == 0)});
        printRow({name,
                  QStringLiteral("UI-thread heap allocations per frame, all sizes (Qt's event and paint bookkeeping)"),
                  number(app_("allocs_per_frame"), 1), number(base_("allocs_per_frame"), 1),
                  ratio(app_("allocs_per_frame"), base_("allocs_per_frame")), QString(), QString()});
    }
    return 0;
}
