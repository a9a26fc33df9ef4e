// The audio module: only a module of this build is taken, every other file is refused with a line
// that says why, and a launcher whose module is missing still ends its splash, with one line.

#include "identity.h"
#include "platform/audio_module_loader.h"
#include "platform/path_service.h"
#include "platform/qt_audio_player.h"
#include "support/audio_helpers.h"
#include "support/home_screen_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLibrary>
#include <QLibraryInfo>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace quillora;
using namespace quillora::testing;

namespace {

// Set in the copy of this program that runs without a module beside it.
const char *const childVariable = "QUILLORA_AUDIO_MODULE_CHILD";

// The module is named after the program.
QString modulePathBesideTests() {
#ifdef Q_OS_WIN
    const auto suffix = QStringLiteral("-audio.dll");
#else
    const auto suffix = QStringLiteral("-audio.so");
#endif
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + QString::fromLatin1(identity::executableName) +
           suffix;
}

// A library that is not ours: one of Qt's platform plug-ins.
QString someOtherLibrary() {
    QDirIterator plugins(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms"), QDir::Files);
    while (plugins.hasNext()) {
        const QString path = plugins.next();
        if (QLibrary::isLibrary(path))
            return path;
    }
    return {};
}

} // namespace

class AudioModuleTest : public QObject {
    Q_OBJECT

    QTemporaryDir temp;

private slots:
    void init() { PathServiceSlot::install(std::make_unique<FolderPathService>(temp.path())); }

    void onlyThisBuildsModuleIsTaken_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("ownBuild");
        QTest::addColumn<QString>("refusal");

        QTest::newRow("this build's module") << "module" << true << QString();
        QTest::newRow("a module of another build") << "module" << false << "comes from another build";
        QTest::newRow("no file") << "missing" << true << "is missing; reinstall the launcher";
        QTest::newRow("a file that is no library") << "text" << true << "cannot be loaded";
        QTest::newRow("a library that is not the module") << "other" << true << "is not the launcher's audio module";
    }

    void onlyThisBuildsModuleIsTaken() {
        QFETCH(QString, file);
        QFETCH(bool, ownBuild);
        QFETCH(QString, refusal);

        QString path;
        if (file == "module") {
            path = modulePathBesideTests();
        } else if (file == "missing") {
            path = temp.filePath("quillora-audio-gone");
        } else if (file == "text") {
            path = temp.filePath(QFileInfo(modulePathBesideTests()).fileName());
            QFile text(path);
            QVERIFY(text.open(QIODevice::WriteOnly));
            text.write("not a library\n");
        } else {
            path = someOtherLibrary();
            QVERIFY2(!path.isEmpty(), "no Qt platform plug-in found");
        }
        const QByteArray build = ownBuild ? QByteArray(TEST_BUILD_ID) : QByteArray("0.9.0-0123456789ab");
        QString why;
        MediaModule *module = detail::loadAudioModule(path, build.constData(), &why);
        if (refusal.isEmpty()) {
            QVERIFY2(module, qPrintable(why));
            QVERIFY(module == audioModule());
            return;
        }
        QVERIFY(!module);
        QVERIFY2(why.startsWith(QStringLiteral("the audio module ") + QDir::toNativeSeparators(path)), qPrintable(why));
        QVERIFY2(why.contains(refusal), qPrintable(why));
        QVERIFY2(!why.contains(QLatin1Char('\n')), qPrintable(why));
    }

    // A launcher installed without its module (a broken install or a removed file): the window and
    // its button come all the same, and the one console line is the failed sound's, naming the
    // module. Run in a copy of this program in a folder without the module.
    void missingModuleEndsTheSplashWithOneLine() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString program = folder.filePath(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
        QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), program));
        // The Windows build's qt.conf tells the copy where Qt is, as it tells this program.
        const QString qtConf = QCoreApplication::applicationDirPath() + QStringLiteral("/qt.conf");
        if (QFile::exists(qtConf))
            QVERIFY(QFile::copy(qtConf, folder.filePath("qt.conf")));

        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(childVariable, "1");
        child.setProcessEnvironment(environment);
        // The results go to a file: under Wine a test program's output to a pipe is lost.
        const QString results = folder.filePath("results.txt");
        child.start(program, {QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("-o"),
                              results + QStringLiteral(",txt"), QStringLiteral("withoutModuleChild")});
        QVERIFY2(child.waitForFinished(60000), "the copy did not finish");
        QFile resultFile(results);
        QVERIFY2(resultFile.open(QIODevice::ReadOnly), "the copy wrote no results");
        const QString output = QString::fromUtf8(resultFile.readAll());
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, qPrintable(output));
        QVERIFY2(output.contains("PASS   : AudioModuleTest::withoutModuleChild()"), qPrintable(output));
    }

    // The copy's side of the test above.
    void withoutModuleChild() {
        if (!qEnvironmentVariableIsSet(childVariable))
            QSKIP("runs in the copy started by missingModuleEndsTheSplashWithOneLine");
        QPointer<QtAudioPlayer> made;
        HomeScreenFixture screen({.waitForPlay = false, .player = [&] { return made = new QtAudioPlayer(); }});
        QTRY_VERIFY(screen.inReadyFace());
        QCOMPARE(screen.console.debug.size(), 1);
        const QString line = screen.console.debug.first();
        QVERIFY2(line.contains(QStringLiteral("the audio module ") +
                               QDir::toNativeSeparators(detail::audioModulePath()) + QStringLiteral(" is missing")),
                 qPrintable(line));
    }
};

QTEST_MAIN(AudioModuleTest)
#include "tst_audio_module.moc"
