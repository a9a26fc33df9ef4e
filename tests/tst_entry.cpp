// The real entry point: src/main.cpp, compiled into this test under another name and run in a
// child process of it. What start-up does, in which order, and what the running
// application has then: its theme, locale, title and media backend.

// Everything main.cpp includes comes first, so that only main.cpp's own "main" is renamed.
#include "app/my_website_launcher_app.h"
#include "app/plugin_registrant.h"
#include "app/startup.h"
#define main quillora_main
#include "main.cpp"
#undef main

#include "app/app_shell.h"
#include "platform/first_frame.h"
#include "platform/logging.h"
#include "platform/path_service.h"
#include "platform/single_instance.h"
#include "platform/url_opener.h"
#include "support/console_capture.h"
#include "support/design.h"
#include "support/fake_single_instance.h"
#include "support/wine.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace quillora;

namespace {

// ---- The child: the launcher's own start, with probes at the moments that matter. ----

const char *const childFlag = "--launch";

void report(const QString &key, const QString &value) {
    QFile file(qEnvironmentVariable("QUILLORA_ENTRY_REPORT"));
    if (file.open(QIODevice::Append | QIODevice::Text))
        file.write((key + QLatin1Char('=') + value + QLatin1Char('\n')).toUtf8());
}

void report(const QString &key, bool value) { report(key, QString::number(value ? 1 : 0)); }

// Whether a record written now reaches the debug console.
bool recordReachesTheConsole() {
    quillora::testing::ConsoleCapture capture;
    logging::Logger::root().log(logging::levels::Finest, QStringLiteral("probe"));
    return capture.debug.size() == 1 && capture.debug.first().contains(QStringLiteral("probe"));
}

QColor paletteColour(QPalette::ColorRole role) { return QApplication::palette().color(QPalette::Active, role); }

AppShell *shellWindow() {
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *shell = qobject_cast<AppShell *>(widget))
            return shell;
    return nullptr;
}

void afterFirstFrame() {
    AppShell *shell = shellWindow();
    report("window-title", shell ? shell->windowTitle() : QString());
    report("display-name", QGuiApplication::applicationDisplayName());
    report("default-locale", QLocale().name());
    report("window-locale", shell ? shell->locale().name() : QString());
    report("palette-window", paletteColour(QPalette::Window).name(QColor::HexArgb));
    report("palette-base", paletteColour(QPalette::Base).name(QColor::HexArgb));
    report("palette-button", paletteColour(QPalette::Button).name(QColor::HexArgb));
    report("palette-highlight", paletteColour(QPalette::Highlight).name(QColor::HexArgb));
    if (shell)
        shell->grab().toImage().save(qEnvironmentVariable("QUILLORA_ENTRY_GRAB"), "PNG");
    QCoreApplication::quit();
}

// Runs inside the application object's constructor: runApp has made it and built nothing yet.
void applicationMade() {
    if (!qEnvironmentVariableIsSet("QUILLORA_ENTRY_REPORT"))
        return;
    report("media-backend", qEnvironmentVariable("QT_MEDIA_BACKEND"));
    report("logging-before-root-view",
           logging::Logger::root().level() == logging::levels::All && recordReachesTheConsole());
    report("root-view-not-built-yet", QApplication::topLevelWidgets().isEmpty());
    if (qEnvironmentVariableIsSet("QUILLORA_ENTRY_EARLY")) {
        // Nothing more to see: leave before any window or player is made.
        ::_exit(0);
    }
    if (qEnvironmentVariableIsSet("QUILLORA_ENTRY_DARK")) {
        // The system prefers dark: a dark palette is in place before the application's theme.
        QPalette dark(QColor(0x30, 0x30, 0x30), QColor(0x20, 0x20, 0x20));
        QApplication::setPalette(dark);
    }
    quillora::afterFirstFrame(QCoreApplication::instance(), &afterFirstFrame);
}
Q_COREAPP_STARTUP_FUNCTION(applicationMade)

// The desktop's folders, and a line in the report each time the user's folder is asked for (the
// sound's copy is the first thing that asks).
class ReportingPathService final : public PathService {
public:
    QString temporaryDirectory() const override {
        report("folder-asked", true);
        return real.temporaryDirectory();
    }

private:
    DesktopPathService real;
};

int runChild(int argc, char **argv) {
    // The registration step is static initialisation: done before main takes its first step, and
    // logging is not set up yet.
    report("registered-before-main", PathServiceSlot::current() != nullptr && UrlOpenerSlot::current() != nullptr &&
                                         SingleInstanceSlot::current() != nullptr);
    report("logging-at-main", logging::Logger::root().level() == logging::levels::All);
    if (qEnvironmentVariableIsSet("QUILLORA_ENTRY_ANOTHER_RUNS")) {
        // Another launcher runs in this session.
        SingleInstanceSlot::install(std::make_unique<testing::FakeSingleInstance>(true));
        PathServiceSlot::install(std::make_unique<ReportingPathService>());
    }
    return quillora_main(argc, argv);
}

// ---- The test: runs the child and reads what it reported. ----

struct ChildRun {
    int exitCode = -1;
    QHash<QString, QString> reported;
    QImage grab;
    QString output;
};

ChildRun runLauncher(const QProcessEnvironment &environment) {
    QTemporaryDir dir;
    QProcessEnvironment env = environment;
    env.insert("QUILLORA_ENTRY_REPORT", dir.filePath("report"));
    env.insert("QUILLORA_ENTRY_GRAB", dir.filePath("grab.png"));
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(childFlag)});
    ChildRun run;
    if (!child.waitForFinished(60000)) {
        child.kill();
        child.waitForFinished();
        return run;
    }
    run.output = QString::fromLocal8Bit(child.readAll());
    run.exitCode = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    QFile file(dir.filePath("report"));
    if (file.open(QIODevice::ReadOnly | QIODevice::Text))
        for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            run.reported.insert(line.section(QLatin1Char('='), 0, 0), line.section(QLatin1Char('='), 1));
    run.grab.load(dir.filePath("grab.png"));
    return run;
}

QProcessEnvironment baseEnvironment() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    return env;
}

QString argb(QRgb colour) { return QColor::fromRgba(colour).name(QColor::HexArgb); }

} // namespace

class EntryTest : public QObject {
    Q_OBJECT

private slots:
    // Registration before main; main sets up logging before it hands over the root view.
    void startsInOrder() {
        QUILLORA_SKIP_UNDER_WINE("the child gets its Qt options through QT_* variables, which Wine does not pass on");
        QProcessEnvironment env = baseEnvironment();
        env.insert("QUILLORA_ENTRY_EARLY", "1");
        const ChildRun run = runLauncher(env);
        QVERIFY2(run.exitCode == 0, qPrintable(run.output));
        QCOMPARE(run.reported.value("registered-before-main"), "1");
        QCOMPARE(run.reported.value("logging-at-main"), "0");
        QCOMPARE(run.reported.value("logging-before-root-view"), "1");
        QCOMPARE(run.reported.value("root-view-not-built-yet"), "1");
    }

    // When another launcher runs in the session, a start hands over and ends with 0 at once: no
    // window, no sound (its copy is never asked for), not a line on the console.
    void aSecondStartEndsBeforeAnythingIsShown() {
        QUILLORA_SKIP_UNDER_WINE("the child gets its Qt options through QT_* variables, which Wine does not pass on");
        QProcessEnvironment env = baseEnvironment();
        env.insert("QUILLORA_ENTRY_ANOTHER_RUNS", "1");
        // A runtime folder of the user's own, as a desktop session has (Qt says when there is none).
        const QTemporaryDir runtime;
        env.insert("XDG_RUNTIME_DIR", runtime.path());
        const ChildRun run = runLauncher(env);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.output, QString());
        QCOMPARE(run.reported.value("registered-before-main"), "1");
        QCOMPARE(run.reported.value("root-view-not-built-yet"), "1");
        QVERIFY(!run.reported.contains("window-title"));
        QVERIFY(!run.reported.contains("folder-asked"));
        QVERIFY(run.grab.isNull());
    }

    // GStreamer unless the user chose a backend: the user's choice stays.
    void mediaBackend_data() {
        QTest::addColumn<QString>("chosen"); // empty: none
        QTest::addColumn<QString>("used");
#ifdef Q_OS_WIN
        // Windows has the one backend, Media Foundation, and nothing is chosen for it.
        QTest::newRow("none chosen") << QString() << QString();
#else
        QTest::newRow("none chosen") << QString() << "gstreamer";
#endif
        QTest::newRow("the user chose FFmpeg") << "ffmpeg"
                                               << "ffmpeg";
    }

    void mediaBackend() {
        QUILLORA_SKIP_UNDER_WINE("the child gets its Qt options through QT_* variables, which Wine does not pass on");
        QFETCH(QString, chosen);
        QFETCH(QString, used);
        QProcessEnvironment env = baseEnvironment();
        env.insert("QUILLORA_ENTRY_EARLY", "1");
        env.remove("QT_MEDIA_BACKEND");
        if (!chosen.isEmpty())
            env.insert("QT_MEDIA_BACKEND", chosen);
        const ChildRun run = runLauncher(env);
        QVERIFY2(run.exitCode == 0, qPrintable(run.output));
        QCOMPARE(run.reported.value("media-backend"), used);
    }

    // The theme (primary teal, white page background), the title and the locale, in a German
    // session and whether the system prefers light or dark: the same look either way.
    void themeTitleAndLocale() {
        QUILLORA_SKIP_UNDER_WINE("the child gets its Qt options through QT_* variables, which Wine does not pass on");
        QImage looks[2];
        for (const bool dark : {false, true}) {
            QProcessEnvironment env = baseEnvironment();
            env.insert("LANG", "de_DE.UTF-8");
            env.insert("LC_ALL", "de_DE.UTF-8");
            if (dark)
                env.insert("QUILLORA_ENTRY_DARK", "1");
            const ChildRun run = runLauncher(env);
            QVERIFY2(run.exitCode == 0, qPrintable(run.output));
            QCOMPARE(run.reported.value("window-title"), QString::fromLatin1(design::appTitle));
            QCOMPARE(run.reported.value("display-name"), QString::fromLatin1(design::appTitle));
            QCOMPARE(run.reported.value("default-locale"), QString::fromLatin1(design::locale));
            QCOMPARE(run.reported.value("window-locale"), QString::fromLatin1(design::locale));
            QCOMPARE(run.reported.value("palette-window"), argb(design::pageBackground));
            QCOMPARE(run.reported.value("palette-base"), argb(design::pageBackground));
            QCOMPARE(run.reported.value("palette-button"), argb(design::teal500));
            QCOMPARE(run.reported.value("palette-highlight"), argb(design::teal500));
            QVERIFY(!run.grab.isNull());
            looks[dark] = run.grab.convertToFormat(QImage::Format_RGB32);
        }
        QCOMPARE(looks[1], looks[0]);
    }
};

int main(int argc, char **argv) {
    if (argc > 1 && qstrcmp(argv[1], childFlag) == 0)
        return runChild(argc, argv);
    QCoreApplication app(argc, argv);
    EntryTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_entry.moc"
