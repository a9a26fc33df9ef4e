// Hidden: the window unmapped during the splash, as a window manager does when it minimises it
// (xdotool windowunmap / windowmap; Xvfb has no window manager), and minimised through Qt alone. Goals: no frame
// painted and no animation tick while hidden; the turn continues from where it was when the window shows again; the
// splash's own timers (the sound, the fallback) keep running, so the splash still ends while hidden. Against a bare Qt
// window that turns the logo with a QVariantAnimation.

#include "support/app_subject.h"
#include "support/driver.h"

#include <cstring>

using namespace bench;

int main(int argc, char **argv) {
    if (argc > 1 && std::strcmp(argv[1], "--app") == 0)
        return runApplication(argv[0], QStringLiteral("hidden"));

    const Options options = driverOptions(argc, argv, 1);
    if (options.header)
        printHeader();
    const QString name = QStringLiteral("Hidden");
    auto app = [] { return runChild(self(), {QStringLiteral("--app")}, 40000); };
    auto base = [] { return runChild(sibling(QStringLiteral("bare_splash")), {QStringLiteral("hidden")}, 40000); };

    const QStringList keys = {QStringLiteral("hidden_paints"),
                              QStringLiteral("hidden_ticks_per_s"),
                              QStringLiteral("hidden_timer_events_per_s"),
                              QStringLiteral("hidden_main_wakeups_per_s"),
                              QStringLiteral("hidden_cpu_ms_per_s"),
                              QStringLiteral("resume_jump_ms"),
                              QStringLiteral("shown_paints_per_s"),
                              QStringLiteral("splash_end_s"),
                              QStringLiteral("splash_ended_hidden"),
                              QStringLiteral("ready_painted_when_shown"),
                              QStringLiteral("hidden_a_s"),
                              QStringLiteral("minimised_ticks_per_s")};
    QHash<QString, QList<double>> figures[2];
    const bool measured = runPairs(options, app, base, [&](bool isApp, const ChildRun &run) {
        for (const QString &key : keys)
            figures[isApp][key] << run.number(key).value_or(-1.0);
    });
    if (!measured) {
        printFailure(name, QStringLiteral("a side did not get through hiding and showing (see above)"));
        return 0;
    }
    auto app_ = [&](const char *key) { return median(figures[1][QLatin1String(key)]); };
    auto base_ = [&](const char *key) { return median(figures[0][QLatin1String(key)]); };

    printRow({name,
              QStringLiteral("frames painted while hidden (%1 s mid-turn, then across the end of the sound)")
                  .arg(number(app_("hidden_a_s"), 1)),
              number(app_("hidden_paints"), 0), number(base_("hidden_paints"), 0), QString(), QStringLiteral("app: 0"),
              verdict(app_("hidden_paints") == 0)});
    printRow({name, QStringLiteral("animation ticks per second while hidden"), number(app_("hidden_ticks_per_s"), 1),
              number(base_("hidden_ticks_per_s"), 1), QString(), QStringLiteral("app: 0"),
              verdict(app_("hidden_ticks_per_s") == 0)});
    printRow({name, QStringLiteral("timer events per second while hidden (the player's included)"),
              number(app_("hidden_timer_events_per_s"), 1), number(base_("hidden_timer_events_per_s"), 1),
              ratio(app_("hidden_timer_events_per_s"), base_("hidden_timer_events_per_s")), QString(), QString()});
    printRow({name, QStringLiteral("UI-thread wake-ups per second while hidden"),
              number(app_("hidden_main_wakeups_per_s"), 1), number(base_("hidden_main_wakeups_per_s"), 1),
              ratio(app_("hidden_main_wakeups_per_s"), base_("hidden_main_wakeups_per_s")), QString(), QString()});
    printRow({name, QStringLiteral("CPU while hidden, ms per second (sound playing)"),
              number(app_("hidden_cpu_ms_per_s"), 1), number(base_("hidden_cpu_ms_per_s"), 1),
              ratio(app_("hidden_cpu_ms_per_s"), base_("hidden_cpu_ms_per_s")), QString(), QString()});
    printRow({name, QStringLiteral("animation ticks per second while minimised by showMinimized() (no window manager)"),
              number(app_("minimised_ticks_per_s"), 1), number(base_("minimised_ticks_per_s"), 1), QString(),
              QStringLiteral("app: 0"), verdict(app_("minimised_ticks_per_s") == 0)});
    printRow({name, QStringLiteral("turn moved between hiding and the first frame shown again, ms of a 4 s turn"),
              number(app_("resume_jump_ms"), 0), number(base_("resume_jump_ms"), 0), QString(),
              QStringLiteral("app ≤ 50 (goes on from where it was)"),
              verdict(app_("resume_jump_ms") >= 0 && app_("resume_jump_ms") <= 50)});
    printRow({name, QStringLiteral("frames per second once shown again"), number(app_("shown_paints_per_s"), 1),
              number(base_("shown_paints_per_s"), 1), QString(), QStringLiteral("app ≥ 58"),
              verdict(app_("shown_paints_per_s") >= 58)});
    const bool endedHidden = app_("splash_ended_hidden") == 1 && app_("ready_painted_when_shown") == 1;
    printRow({name, QStringLiteral("splash ended while hidden, s after the sound started (sound: 4.9 s)"),
              number(app_("splash_end_s"), 2), number(base_("splash_end_s"), 2), QString(),
              QStringLiteral("app: ends hidden, ready face shown after"), verdict(endedHidden)});
    return 0;
}
