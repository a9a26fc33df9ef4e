// Start-up: the plug-in registration step and the logging set-up.

#include "app/plugin_registrant.h"
#include "app/startup.h"
#include "platform/logging.h"
#include "platform/path_service.h"
#include "platform/platform_error.h"
#include "platform/single_instance.h"
#include "platform/url_opener.h"
#include "support/console_capture.h"

#include <QTest>

using namespace quillora;
using namespace quillora::testing;

class StartupTest : public QObject {
    Q_OBJECT

private slots:
    // Runs first: nothing has touched the root logger yet in this process.
    void rootLoggerStartsAtInfo() {
        logging::Logger &root = logging::Logger::root();
        QVERIFY(root.name().isEmpty());
        QCOMPARE(root.level(), logging::levels::Info);
        QCOMPARE(root.level().value, 800);
        QVERIFY(!root.hasRecordStream());
        QVERIFY(!root.isLoggable(logging::levels::Config));
        QVERIFY(root.isLoggable(logging::levels::Info));
    }

    void registrationFailures_data() {
        QTest::addColumn<bool>("pathFails");
        QTest::addColumn<bool>("openerFails");
        QTest::addColumn<bool>("instanceFails");
        QTest::newRow("none fails") << false << false << false;
        QTest::newRow("path service fails") << true << false << false;
        QTest::newRow("URL opener fails") << false << true << false;
        QTest::newRow("both fail") << true << true << false;
        QTest::newRow("single instance fails") << false << false << true;
        QTest::newRow("all fail") << true << true << true;
    }

    void registrationFailures() {
        QFETCH(bool, pathFails);
        QFETCH(bool, openerFails);
        QFETCH(bool, instanceFails);
        ConsoleCapture console;
        PathServiceSlot::install(nullptr);
        UrlOpenerSlot::install(nullptr);
        SingleInstanceSlot::install(nullptr);

        // The real plug-ins, with a failure injected in front of the ones that should fail.
        std::vector<PluginRegistration> plugins = desktopPlugins();
        QCOMPARE(plugins.size(), 3u);
        QCOMPARE(plugins[0].implementationName, "DesktopPathService");
        QCOMPARE(plugins[1].implementationName, "DesktopUrlOpener");
        QCOMPARE(plugins[2].implementationName, "DesktopSingleInstance");
        const bool fails[] = {pathFails, openerFails, instanceFails};
        for (size_t i = 0; i < plugins.size(); ++i) {
            if (fails[i])
                plugins[i].install = [i] { throw PlatformError(QStringLiteral("no desktop session %1").arg(i)); };
        }
        registerEach(plugins);

        QStringList expected;
        if (pathFails)
            expected << "`DesktopPathService` threw an error: no desktop session 0. The application may not "
                        "function as expected until this plug-in is removed from the project's package manifest.";
        if (openerFails)
            expected << "`DesktopUrlOpener` threw an error: no desktop session 1. The application may not "
                        "function as expected until this plug-in is removed from the project's package manifest.";
        if (instanceFails)
            expected << "`DesktopSingleInstance` threw an error: no desktop session 2. The application may not "
                        "function as expected until this plug-in is removed from the project's package manifest.";
        QCOMPARE(console.printed, expected);
        QVERIFY(console.debug.isEmpty());
        // Each service is guarded on its own: a failure never skips the other.
        QCOMPARE(PathServiceSlot::current() != nullptr, !pathFails);
        QCOMPARE(UrlOpenerSlot::current() != nullptr, !openerFails);
        QCOMPARE(SingleInstanceSlot::current() != nullptr, !instanceFails);
    }

    void aFailedRegistrationKeepsThePreviousImplementation() {
        ConsoleCapture console;
        PathServiceSlot::install(std::make_unique<DesktopPathService>());
        PathService *before = PathServiceSlot::current();
        registerEach({{"BrokenPathService", [] { throw std::runtime_error("boom"); }}});
        QCOMPARE(PathServiceSlot::current(), before);
        QCOMPARE(console.printed.size(), 1);
        QVERIFY(console.printed.first().startsWith("`BrokenPathService` threw an error: boom. "));
    }

    void everyRecordReachesTheConsoleOnce_data() {
        QTest::addColumn<int>("value");
        QTest::newRow("ALL") << 0;
        QTest::newRow("FINEST, below INFO") << 300;
        QTest::newRow("CONFIG, below INFO") << 700;
        QTest::newRow("INFO") << 800;
        QTest::newRow("SHOUT") << 1200;
    }

    void everyRecordReachesTheConsoleOnce() {
        QFETCH(int, value);
        static const bool setUp = (detail::_setupLogging(), true);
        Q_UNUSED(setUp);
        ConsoleCapture console;
        logging::Logger::root().log(logging::Level{QStringLiteral("CUSTOM"), value},
                                    QStringLiteral("hello %1").arg(value));
        QCOMPARE(console.debug.size(), 1);
        QVERIFY(console.debug.first().contains(QStringLiteral("hello %1").arg(value)));
        QVERIFY(console.debug.first().contains("CUSTOM"));
        QCOMPARE(logging::Logger::root().level(), logging::levels::All);
    }

    void recordsArriveInOrderAndSynchronously() {
        ConsoleCapture console;
        logging::Logger &root = logging::Logger::root();
        root.log(logging::levels::Fine, "first");
        QCOMPARE(console.debug.size(), 1);
        root.log(logging::levels::Severe, "second");
        QCOMPARE(console.debug.size(), 2);
        QVERIFY(console.debug[0].endsWith("first"));
        QVERIFY(console.debug[1].endsWith("second"));
    }

    // The listener looks the console's output up per record, not when it subscribed.
    void aReplacedDebugPrintIsUsed() {
        ConsoleCapture outer;
        {
            ConsoleCapture inner;
            logging::Logger::root().log(logging::levels::Warning, "to the new output");
            QCOMPARE(inner.debug.size(), 1);
        }
        logging::Logger::root().log(logging::levels::Warning, "back to the one before");
        QCOMPARE(outer.debug.size(), 1);
        QVERIFY(outer.debug.first().endsWith("back to the one before"));
    }

    void levelsCompareByValue() {
        QCOMPARE(logging::Level("A", 800), logging::levels::Info);
        QVERIFY(logging::levels::All < logging::levels::Finest);
        QVERIFY(logging::levels::Shout < logging::levels::Off);
    }
};

QTEST_GUILESS_MAIN(StartupTest)
#include "tst_startup.moc"
