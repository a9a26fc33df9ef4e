#include "platform/linux/desktop_url_opener.h"

#include "platform/console.h"
#include "platform/deferred.h"
#include "platform/linux/x11_startup.h"
#include "platform/time_source.h"

#include <QGuiApplication>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QWindow>

#include <unistd.h>

#include <algorithm>
#include <vector>

namespace quillora {
namespace {

// One started launcher and the answer it owes. QProcess kills a process that still runs when its
// object goes; a launcher that has a browser in the foreground must be left alone instead, so this
// object lets go of it first.
class LauncherProcess final : public QProcess {
public:
    LauncherProcess() {
        auto &all = running();
        std::erase_if(all, [](const QPointer<LauncherProcess> &p) { return p.isNull(); });
        all.emplace_back(this);
    }

    ~LauncherProcess() override {
        if (state() == NotRunning)
            return;
        disconnect(this, nullptr, nullptr, nullptr);
        // Our handle goes; the launcher runs on, in its own session, and is reaped by init once
        // this process has ended.
        setProcessState(NotRunning);
        answer.resolve(true);
    }

    static std::vector<QPointer<LauncherProcess>> &running() {
        static std::vector<QPointer<LauncherProcess>> all;
        return all;
    }

    Deferred<bool> answer;
};

QString describeExit(int exitCode, QProcess::ExitStatus status) {
    return status == QProcess::CrashExit ? QStringLiteral("was stopped by a signal")
                                         : QStringLiteral("exited with code %1").arg(exitCode);
}

void reportFailure(const QString &url, const QString &reason) {
    console::debugPrint(QStringLiteral("Could not open %1: the launcher %2").arg(url, reason));
}

// The window whose press started the launch: the one with the focus, else the first one shown.
QWindow *pressedWindow() {
    // Not qGuiApp, which casts whatever application there is: a console program has no windows.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return nullptr;
    if (QWindow *focus = QGuiApplication::focusWindow())
        return focus;
    const QWindowList windows = QGuiApplication::topLevelWindows();
    const auto shown = std::find_if(windows.begin(), windows.end(), [](QWindow *w) { return w->isVisible(); });
    return shown == windows.end() ? nullptr : *shown;
}

void releaseAtShutdown() {
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    qAddPostRoutine(&XdgUrlOpener::releaseRunningLaunchers);
}

} // namespace

XdgUrlOpener::XdgUrlOpener(std::chrono::milliseconds launcherGrace) : grace(launcherGrace) {}

QCoro::Task<std::optional<bool>> XdgUrlOpener::launch(QString url) {
    const QString name = QString::fromLatin1(launcherName);
    // Looked up here rather than by QProcess so that "not there" and "would not start" read apart.
    const QString program = QStandardPaths::findExecutable(name);
    if (program.isEmpty()) {
        reportFailure(url, QStringLiteral("%1 was not found on PATH").arg(name));
        co_return false;
    }
    releaseAtShutdown();

    auto *process = new LauncherProcess;
    process->setProgram(program);
    // The address is one argv entry, verbatim: no shell ever sees it.
    process->setArguments({url});
    // Nothing is read from the launcher, so no pipe can fill up and stall it or the browser behind it.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    // Its own session: a browser started in the foreground is not hung up with our terminal.
    process->setChildProcessModifier([] { ::setsid(); });
    // On X11 a startup id with the time of the press lets the browser's window come to the front
    // where the window manager prevents focus stealing. Qt 6.4 has no way to ask a Wayland
    // compositor for an activation token, so there xdg-open gets none.
    if (const QByteArray startupId = x11::startupIdForLaunch(pressedWindow(), name.toLatin1()); !startupId.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DESKTOP_STARTUP_ID"), QString::fromLatin1(startupId));
        process->setProcessEnvironment(environment);
    }

    const auto settle = grace;
    QObject::connect(process, &QProcess::started, process, [process, settle] {
        TimeSource::current().singleShot(settle, process, [process] { process->answer.resolve(true); });
    });
    QObject::connect(process, &QProcess::finished, process,
                     [process, url, program](int exitCode, QProcess::ExitStatus status) {
                         process->deleteLater();
                         const bool opened = status == QProcess::NormalExit && exitCode == 0;
                         if (!opened)
                             reportFailure(url, QStringLiteral("%1 %2").arg(program, describeExit(exitCode, status)));
                         process->answer.resolve(opened);
                     });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, url, program](QProcess::ProcessError error) {
        // A crash is reported by finished(); only a launcher that never ran ends here.
        if (error != QProcess::FailedToStart)
            return;
        process->deleteLater();
        reportFailure(url, QStringLiteral("%1 could not be started: %2").arg(program, process->errorString()));
        process->answer.resolve(false);
    });

    auto answer = process->answer.future();
    process->start();
    co_return co_await answer;
}

void XdgUrlOpener::releaseRunningLaunchers() {
    for (const QPointer<LauncherProcess> &process : std::exchange(LauncherProcess::running(), {}))
        delete process.data();
}

std::unique_ptr<UrlOpener> makeDesktopUrlOpener() { return std::make_unique<XdgUrlOpener>(); }

} // namespace quillora
