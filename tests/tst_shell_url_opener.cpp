// The Windows opener's own behaviour around the shell call, with a stand-in shell: what it
// answers, and a shell that answers only after the application has gone. The real shell is
// driven end to end by tests/wine/app_e2e.sh.

#include "platform/uncaught_errors.h"
#include "platform/windows/shell_url_opener.h"
#include "support/console_capture.h"
#include "support/task_outcome.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>
#include <optional>

using namespace quillora;
using namespace quillora::testing;
using namespace std::chrono_literals;

class ShellUrlOpenerTest : public QObject {
    Q_OBJECT

    // Each test makes its own application: one of them outlives it.
    int argc = 1;
    char name[8] = "tst";
    char *argv[2] = {name, nullptr};

private slots:
    void answersWhatTheShellSays_data() {
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("accepted") << true << QStringList();
        QTest::newRow("refused") << false
                                 << QStringList{"Could not open https://www.example.com: the shell's open failed "
                                                "with error 1155"};
    }

    void answersWhatTheShellSays() {
        QFETCH(bool, accepted);
        QFETCH(QStringList, lines);
        QCoreApplication app(argc, argv);
        ConsoleCapture console;
        std::wstring asked;
        auto opener = makeShellUrlOpener([&](const std::wstring &url, unsigned long *error) {
            asked = url;
            if (!accepted)
                *error = 1155; // ERROR_NO_ASSOCIATION
            return accepted;
        });
        const auto outcome = startTask(opener->launch("https://www.example.com"), TaskErrors::Escape);
        QTRY_VERIFY(outcome->finished);
        QCOMPARE(outcome->value, std::optional<bool>(accepted));
        QCOMPARE(QString::fromStdWString(asked), "https://www.example.com");
        QCOMPARE(console.debug, lines);
    }

    // The window is closed while the shell is still busy: the application ends without waiting
    // for it, the waiting launch hears why, and the shell's late answer goes nowhere.
    void slowShellOutlivesTheApplication() {
        ConsoleCapture console;
        std::atomic<bool> release = false;
        std::atomic<bool> called = false;
        auto opener = makeShellUrlOpener([&](const std::wstring &, unsigned long *) {
            called = true;
            while (!release)
                QThread::msleep(5);
            return true;
        });
        std::shared_ptr<TaskOutcome<std::optional<bool>>> outcome;
        {
            QCoreApplication app(argc, argv);
            outcome = startTask(opener->launch("https://www.example.com"), TaskErrors::Escape);
            QTRY_VERIFY(called);
        }
        QCOMPARE(console.debug, QStringList{"Uncaught error: the application ended before the shell answered for "
                                            "https://www.example.com"});
        QVERIFY(!outcome->finished);

        // The shell answers now, with no application and no port to post to.
        release = true;
        QThread::msleep(300);
        QCOMPARE(console.debug.size(), 1);

        // A new application opens addresses as before.
        QCoreApplication again(argc, argv);
        const auto next = startTask(opener->launch("https://www.example.com"), TaskErrors::Escape);
        QTRY_VERIFY(next->finished);
        QCOMPARE(next->value, std::optional<bool>(true));
    }
};

QTEST_APPLESS_MAIN(ShellUrlOpenerTest)
#include "tst_shell_url_opener.moc"
