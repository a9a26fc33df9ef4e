// A GUI program started from a console attaches to it, and only for the streams that whoever
// started it did not send to a file or a pipe. Under Wine the console itself cannot show whether
// the attach happened (Wine hands a GUI program its parent's console handles, which Windows does
// not, and a program started without them as Windows starts it wrote nothing that reached the
// terminal after attaching), so the decision is checked against a recording stand-in of the system.

#include "platform/windows/console_attach.h"

#include <QStringList>
#include <QTest>

using namespace quillora;

namespace {

class RecordingConsole final : public ConsoleSystem {
public:
    bool outputRedirected = false;
    bool errorRedirected = false;
    bool parentHasConsole = true;
    QStringList calls;

    bool redirected(StdStream stream) override {
        return stream == StdStream::Output ? outputRedirected : errorRedirected;
    }
    bool attachToParent() override {
        calls << QStringLiteral("attach");
        return parentHasConsole;
    }
    void reopenOnConsole(StdStream stream) override {
        calls << (stream == StdStream::Output ? QStringLiteral("reopen stdout") : QStringLiteral("reopen stderr"));
    }
    void useUtf8WhileRunning() override { calls << QStringLiteral("utf-8"); }
};

} // namespace

class ConsoleAttachTest : public QObject {
    Q_OBJECT

private slots:
    void attachesWhereNothingElseWasChosen_data() {
        QTest::addColumn<bool>("outputRedirected");
        QTest::addColumn<bool>("errorRedirected");
        QTest::addColumn<bool>("parentHasConsole");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("from a Command Prompt")
            << false << false << true << QStringList{"attach", "reopen stdout", "reopen stderr", "utf-8"};
        QTest::newRow("output to a file") << true << false << true << QStringList{"attach", "reopen stderr", "utf-8"};
        QTest::newRow("errors to a pipe") << false << true << true << QStringList{"attach", "reopen stdout", "utf-8"};
        QTest::newRow("both sent elsewhere: no attach") << true << true << true << QStringList{};
        QTest::newRow("from Explorer: no console to attach to") << false << false << false << QStringList{"attach"};
    }

    void attachesWhereNothingElseWasChosen() {
        QFETCH(bool, outputRedirected);
        QFETCH(bool, errorRedirected);
        QFETCH(bool, parentHasConsole);
        QFETCH(QStringList, expected);
        RecordingConsole system;
        system.outputRedirected = outputRedirected;
        system.errorRedirected = errorRedirected;
        system.parentHasConsole = parentHasConsole;
        attachParentConsole(system);
        QCOMPARE(system.calls, expected);
    }
};

QTEST_GUILESS_MAIN(ConsoleAttachTest)
#include "tst_console_attach.moc"
