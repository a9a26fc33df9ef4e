// The desktop URL opener for real: a launcher process started from PATH, answering by its exit.

#include "platform/linux/desktop_url_opener.h"
#include "support/console_capture.h"
#include "support/design.h"
#include "support/task_outcome.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <signal.h>
#include <sys/wait.h>

#include <memory>

using namespace std::chrono_literals;
using namespace quillora;
using namespace quillora::testing;

namespace {

// A folder that is all of PATH while the object lives, holding a fake xdg-open that records its
// arguments (their count, then one per line) and its process id before doing what it is told.
class FakeLauncher {
public:
    FakeLauncher() : savedPath(qgetenv("PATH")) { qputenv("PATH", QFile::encodeName(dir.path())); }
    ~FakeLauncher() { qputenv("PATH", savedPath); }
    FakeLauncher(const FakeLauncher &) = delete;
    FakeLauncher &operator=(const FakeLauncher &) = delete;

    // then: what the script does after recording, e.g. "exit 4".
    void install(const QString &then, const QString &interpreter = QStringLiteral("/bin/sh"), bool executable = true) {
        QFile script(file(QStringLiteral("xdg-open")));
        QVERIFY(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
        script.write(QStringLiteral("#!%1\n"
                                    "printf '%s\\n' \"$#\" \"$@\" > '%2.tmp' && /bin/mv '%2.tmp' '%2'\n"
                                    "echo $$ > '%3'\n"
                                    "%4\n")
                         .arg(interpreter, file(QStringLiteral("args")), file(QStringLiteral("pid")), then)
                         .toUtf8());
        script.close();
        const auto readable = QFile::ReadOwner | QFile::WriteOwner;
        QVERIFY(script.setPermissions(executable ? readable | QFile::ExeOwner : readable));
    }

    QString file(const QString &name) const { return dir.filePath(name); }
    bool ran() const { return QFile::exists(file(QStringLiteral("args"))); }

    QStringList arguments() const {
        QFile args(file(QStringLiteral("args")));
        if (!args.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromUtf8(args.readAll()).split(QLatin1Char('\n'));
        if (lines.value(0).toInt() != lines.size() - 2 || !lines.last().isEmpty())
            return {QStringLiteral("<garbled record>")};
        return lines.mid(1, lines.size() - 2);
    }

    pid_t pid() const {
        QFile pidFile(file(QStringLiteral("pid")));
        return pidFile.open(QIODevice::ReadOnly) ? pid_t(pidFile.readAll().trimmed().toInt()) : 0;
    }

private:
    QTemporaryDir dir;
    QByteArray savedPath;
};

bool isAlive(pid_t pid) {
    // A zombie still answers kill(0): ask the kernel for its state instead.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    const int afterName = line.lastIndexOf(')');
    return afterName > 0 && line.mid(afterName + 2, 1) != "Z";
}

bool exists(pid_t pid) { return QFile::exists(QStringLiteral("/proc/%1").arg(pid)); }

const QString website = QString::fromLatin1(design::websiteUrl);

} // namespace

class DesktopUrlOpenerTest : public QObject {
    Q_OBJECT

private slots:
    void answersByTheLaunchersExit_data() {
        QTest::addColumn<QString>("then");
        QTest::addColumn<bool>("expected");
        QTest::addColumn<QString>("consoleLine"); // empty: nothing is written

        QTest::newRow("exits 0") << QStringLiteral("exit 0") << true << QString();
        QTest::newRow("exits 4") << QStringLiteral("exit 4") << false << QStringLiteral("exited with code 4");
        QTest::newRow("killed by a signal")
            << QStringLiteral("kill -KILL $$") << false << QStringLiteral("was stopped by a signal");
    }

    void answersByTheLaunchersExit() {
        QFETCH(QString, then);
        QFETCH(bool, expected);
        QFETCH(QString, consoleLine);
        FakeLauncher launcher;
        launcher.install(then);
        ConsoleCapture console;
        XdgUrlOpener opener;

        const auto answer = startTask(opener.launch(website));
        QTRY_VERIFY_WITH_TIMEOUT(answer->finished, 10000);
        QVERIFY2(answer->error.isEmpty(), qPrintable(answer->error));
        QCOMPARE(answer->value, std::optional<bool>(expected));
        QCOMPARE(launcher.arguments(), QStringList{website});
        if (consoleLine.isEmpty()) {
            QCOMPARE(console.debug, QStringList());
        } else {
            QCOMPARE(console.debug.size(), 1);
            QVERIFY2(console.debug[0].contains(QStringLiteral("xdg-open")), qPrintable(console.debug[0]));
            QVERIFY2(console.debug[0].contains(consoleLine), qPrintable(console.debug[0]));
        }
    }

    void noLauncherAnswersFalse_data() {
        QTest::addColumn<QString>("launcher"); // the script's interpreter; empty: no file at all
        QTest::addColumn<bool>("executable");
        QTest::addColumn<QString>("consoleLine");

        QTest::newRow("none on PATH") << QString() << true << QStringLiteral("not found on PATH");
        QTest::newRow("not executable") << QStringLiteral("/bin/sh") << false << QStringLiteral("not found on PATH");
        QTest::newRow("cannot be started")
            << QStringLiteral("/nonexistent/interpreter") << true << QStringLiteral("could not be started");
    }

    void noLauncherAnswersFalse() {
        QFETCH(QString, launcher);
        QFETCH(bool, executable);
        QFETCH(QString, consoleLine);
        FakeLauncher path;
        if (!launcher.isEmpty())
            path.install(QStringLiteral("exit 0"), launcher, executable);
        ConsoleCapture console;
        XdgUrlOpener opener;

        const auto answer = startTask(opener.launch(website));
        QTRY_VERIFY_WITH_TIMEOUT(answer->finished, 10000);
        QCOMPARE(answer->value, std::optional<bool>(false));
        QVERIFY(!path.ran());
        QCOMPARE(console.debug.size(), 1);
        QVERIFY2(console.debug[0].contains(QStringLiteral("xdg-open")), qPrintable(console.debug[0]));
        QVERIFY2(console.debug[0].contains(consoleLine), qPrintable(console.debug[0]));
    }

    // The address reaches the launcher as one argument, byte for byte, and no shell ever reads it.
    void addressIsOneVerbatimArgument() {
        FakeLauncher launcher;
        launcher.install(QStringLiteral("exit 0"));
        const QString planted = launcher.file(QStringLiteral("planted"));
        const QString hostile = QStringLiteral("https://example.com/a b;touch '%1';$(touch '%1')`touch '%1'`|"
                                               "touch '%1'&&touch '%1' \"quoted\" *")
                                    .arg(planted);
        XdgUrlOpener opener;

        const auto answer = startTask(opener.launch(hostile));
        QTRY_VERIFY_WITH_TIMEOUT(answer->finished, 10000);
        QCOMPARE(answer->value, std::optional<bool>(true));
        QCOMPARE(launcher.arguments(), QStringList{hostile});
        QVERIFY(!QFile::exists(planted));
    }

    // A launcher that stays in the foreground with the browser has done its job once it has run a
    // while: it is neither waited for nor killed, and when it ends it leaves no zombie behind.
    void runningLauncherIsLeftAlone() {
        FakeLauncher launcher;
        launcher.install(QStringLiteral("exec /bin/sleep 60"));
        ConsoleCapture console;
        XdgUrlOpener opener(300ms);

        const auto answer = startTask(opener.launch(website));
        QTRY_VERIFY_WITH_TIMEOUT(answer->finished, 10000);
        QCOMPARE(answer->value, std::optional<bool>(true));
        const pid_t pid = launcher.pid();
        QVERIFY(pid > 0);
        QVERIFY(isAlive(pid));

        // It ends on its own, as a browser that the user closes.
        QCOMPARE(::kill(pid, SIGTERM), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!exists(pid), 10000);
        QCOMPARE(console.debug.size(), 1);
        QVERIFY2(console.debug[0].contains(QStringLiteral("was stopped by a signal")), qPrintable(console.debug[0]));
    }

    // When the application ends, a launcher that still runs is let go of, not stopped.
    void releasedLauncherRunsOn() {
        FakeLauncher launcher;
        launcher.install(QStringLiteral("exec /bin/sleep 60"));
        XdgUrlOpener opener(300ms);

        const auto answer = startTask(opener.launch(website));
        QTRY_VERIFY_WITH_TIMEOUT(answer->finished, 10000);
        const pid_t pid = launcher.pid();
        QVERIFY(pid > 0);

        XdgUrlOpener::releaseRunningLaunchers();
        QTest::qWait(200);
        QVERIFY(isAlive(pid));
        // It is ours to clean up now: nobody else waits for it in this process.
        QCOMPARE(::kill(pid, SIGKILL), 0);
        QCOMPARE(::waitpid(pid, nullptr, __WALL), pid);
    }
};

QTEST_GUILESS_MAIN(DesktopUrlOpenerTest)
#include "tst_desktop_url_opener.moc"
