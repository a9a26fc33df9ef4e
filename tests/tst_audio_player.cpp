// The Qt Multimedia player, for real: the bundled sound plays to its end, and every way a play
// request can fail is an error, not a hang.

#include "platform/path_service.h"
#include "platform/platform_error.h"
#include "platform/qt_audio_player.h"
#include "platform/uncaught_errors.h"
#include "support/audio_helpers.h"
#include "support/console_capture.h"
#include "support/fake_time.h"
#include "support/task_outcome.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <QCoro/QCoroTask>

using namespace quillora;
using namespace quillora::testing;

class AudioPlayerTest : public QObject {
    Q_OBJECT

    QTemporaryDir temp;

private slots:
    void init() { PathServiceSlot::install(std::make_unique<FolderPathService>(temp.path())); }

    // The 4.9 s sound ends within the bound in real time; under Wine the test prefix plays to ALSA's
    // null output, which does not keep real time (the sound ends after 1.3-2.2 s), and Windows
    // itself plays it in real time.
    void bundledSoundPlaysToItsEnd() {
        // The start limit counts in fake time: a loaded machine that is slow to start the sound
        // fails nothing that this test checks.
        FakeTimeSource time;
        auto *player = new QtAudioPlayer();
        QSignalSpy completed(player, &AudioPlayer::completed);
        QCOMPARE(playAndWait(*player, "corporate.mp3"), QString());
        QVERIFY2(completed.wait(15000), "no completion event");
        QCOMPARE(completed.size(), 1);
        player->release();
    }

    void playFailures_data() {
        QTest::addColumn<QString>("asset");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("expected");
        QTest::newRow("asset missing") << "missing.mp3"
                                       << ""
                                       << "missing from the bundle";
        QTest::newRow("temporary folder missing") << "corporate.mp3"
                                                  << "/nonexistent/quillora"
                                                  << "cannot write";
    }

    void playFailures() {
        QFETCH(QString, asset);
        QFETCH(QString, folder);
        QFETCH(QString, expected);
        if (!folder.isEmpty())
            PathServiceSlot::install(std::make_unique<FolderPathService>(folder));
        auto *player = new QtAudioPlayer();
        const QString error = playAndWait(*player, asset);
        QVERIFY2(error.contains(expected), qPrintable(error));
        player->release();
    }

    void releaseFailsAPendingRequestAndEndsTheStream() {
        auto *player = new QtAudioPlayer();
        QPointer<QtAudioPlayer> guard(player);
        auto run = startTask(player->play("corporate.mp3"));
        const auto subscription = connect(player, &AudioPlayer::completed, this, [] {});
        player->release();
        QVERIFY(run->finished);
        QVERIFY(run->error.contains("released"));
        // The stream ended: its subscriber is gone.
        QVERIFY(!disconnect(subscription));
        QTRY_VERIFY(guard.isNull());
    }
};

QTEST_MAIN(AudioPlayerTest)
#include "tst_audio_player.moc"
