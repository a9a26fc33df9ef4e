// The real player on a machine whose GStreamer has no plug-ins (a minimal or broken install): the
// play request fails with one line that names what is missing, the splash ends as for any failed
// sound, and nothing crashes. GStreamer reads its plug-in folders once per process, so this runs as
// a program of its own, with the folders emptied before anything starts GStreamer.

#include "platform/qt_audio_player.h"
#include "support/audio_helpers.h"
#include "support/home_screen_fixture.h"

#include <QMediaPlayer>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

using namespace quillora;
using namespace quillora::testing;

class AudioWithoutGStreamerTest : public QObject {
    Q_OBJECT

    QTemporaryDir plugins; // empty: no GStreamer plug-in at all
    QTemporaryDir temp;

private slots:
    void initTestCase() {
        QVERIFY(plugins.isValid());
        qputenv("GST_PLUGIN_SYSTEM_PATH_1_0", plugins.path().toLocal8Bit());
        qputenv("GST_PLUGIN_PATH_1_0", plugins.path().toLocal8Bit());
        // A registry of its own: the user's cached one lists the plug-ins of the usual folders.
        qputenv("GST_REGISTRY_1_0", plugins.filePath("registry.bin").toLocal8Bit());
        qputenv("GST_REGISTRY_FORK", "no");
    }

    void init() { PathServiceSlot::install(std::make_unique<FolderPathService>(temp.path())); }

    void playFailsNamingWhatIsMissing() {
        auto *player = new QtAudioPlayer();
        const QString error = playAndWait(*player, "corporate.mp3");
        QVERIFY2(error.startsWith("GStreamer lacks the elements that playing sound needs"), qPrintable(error));
        // Core elements and each plug-in package's are named, and the packages that bring them.
        for (const char *name :
             {"queue", "audioconvert", "autoaudiosink", "gstreamer1.0-plugins-base", "gstreamer1.0-plugins-good"})
            QVERIFY2(error.contains(QLatin1String(name)), qPrintable(error));
        QVERIFY(!onSoundThread(*player, [](QObject *owner) { return owner->findChild<QMediaPlayer *>(); }));
        // A second request gets the same answer without asking GStreamer again.
        QCOMPARE(playAndWait(*player, "corporate.mp3"), error);
        player->release();
    }

    // On the screen: after the first frame no native player is made, the splash ends at once with
    // the button, and the one console line is the failed request's.
    void splashEndsWithOneLine() {
        QPointer<QtAudioPlayer> made;
        HomeScreenFixture screen({.waitForPlay = false, .player = [&] { return made = new QtAudioPlayer(); }});
        QTRY_VERIFY(screen.inReadyFace());
        QVERIFY(made && !onSoundThread(*made, [](QObject *owner) { return owner->findChild<QMediaPlayer *>(); }));
        QCOMPARE(screen.console.debug.size(), 1);
        QVERIFY2(screen.console.debug.first().contains("GStreamer lacks the elements"),
                 qPrintable(screen.console.debug.first()));
    }
};

QTEST_MAIN(AudioWithoutGStreamerTest)
#include "tst_audio_without_gstreamer.moc"
