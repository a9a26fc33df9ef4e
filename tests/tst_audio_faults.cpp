// The real player and the splash against broken sounds, folders and players: every fault ends in
// the button, with one clear console line, never a hang or a half-written file.

#include "identity.h"
#include "platform/audio_player.h"
#include "platform/path_service.h"
#include "platform/qt_audio_player.h"
#include "platform/uncaught_errors.h"
#include "support/audio_helpers.h"
#include "support/console_capture.h"
#include "support/design.h"
#include "support/fake_time.h"
#include "support/home_screen_fixture.h"
#include "support/task_outcome.h"
#include "toolkit/animation_controller.h"
#include "toolkit/screen_state.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QMediaPlayer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;
using namespace quillora;
using namespace quillora::testing;

namespace {

QByteArray bundledSound() {
    QFile file(":/assets/corporate.mp3");
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The native player's state, read on the sound thread; stopped while there is no native player.
QMediaPlayer::PlaybackState playbackState(const QtAudioPlayer &player) {
    return onSoundThread(player, [](QObject *owner) {
        const auto *native = owner->findChild<QMediaPlayer *>();
        return native ? native->playbackState() : QMediaPlayer::StoppedState;
    });
}

} // namespace

class AudioFaultsTest : public QObject {
    Q_OBJECT

    QTemporaryDir assets; // the sounds the players are given
    QTemporaryDir temp;   // the temporary folder the path service hands out

private slots:
    void initTestCase() {
        const QByteArray sound = bundledSound();
        QVERIFY(sound.size() > 10000);
        writeFile(assets.filePath("truncated.mp3"), sound.left(sound.size() / 3));
        writeFile(assets.filePath("empty.mp3"), {});
        writeFile(assets.filePath("not-an-mp3.mp3"), QByteArray("<html>not a sound</html>\n").repeated(200));
        // MP3 frames concatenate: seven chimes in a row make a sound of more than 30 s.
        writeFile(assets.filePath("long.mp3"), sound.repeated(7));
    }

    void init() { PathServiceSlot::install(std::make_unique<FolderPathService>(temp.path())); }

    void brokenSounds_data() {
        QTest::addColumn<QString>("asset");
        QTest::addColumn<QString>("error");      // empty: it plays
        QTest::addColumn<bool>("backendReason"); // the error ends with the media backend's own text
        QTest::newRow("missing") << "nothing-here.mp3"
                                 << "missing" << false;
        QTest::newRow("empty") << "empty.mp3"
                               << "is empty" << false;
        QTest::newRow("not an MP3") << "not-an-mp3.mp3"
                                    << "not-an-mp3.mp3" << true;
        QTest::newRow("truncated still plays what it has") << "truncated.mp3"
                                                           << "" << false;
    }

    // The truncated sound lasts 1.6 s in real time; under Wine's null output it ends sooner.
    void brokenSounds() {
        QFETCH(QString, asset);
        QFETCH(QString, error);
        QFETCH(bool, backendReason);
        ConsoleCapture console;
        // The start limit counts in fake time: a loaded machine that is slow to start the real
        // sound fails nothing that this test checks (startingWaitsTenSecondsAtMost pins the limit).
        FakeTimeSource time;
        auto *player = new QtAudioPlayer(assets.path());
        QSignalSpy completed(player, &AudioPlayer::completed);
        auto run = startTask(player->play(asset));
        // The backend's errors come while it loads, after play() has handed it the sound; they are
        // heard from the sound thread, before that thread can take its next event.
        QStringList backendErrors;
        onSoundThread(*player, [&](QObject *owner) {
            if (const auto *native = owner->findChild<QMediaPlayer *>())
                connect(native, &QMediaPlayer::errorOccurred, this,
                        [&](QMediaPlayer::Error, const QString &text) { backendErrors << text; });
            return true;
        });
        QTRY_VERIFY_WITH_TIMEOUT(run->finished, 20000);
        if (error.isEmpty()) {
            QCOMPARE(run->error, QString());
            QVERIFY(completed.wait(10000));
        } else {
            QVERIFY2(run->error.contains(error), qPrintable(run->error));
        }
        if (backendReason) {
            QTRY_VERIFY(!backendErrors.isEmpty());
            // Qt 6.4's Windows backend says the media is invalid before it gives its reason: the
            // failure must still carry that reason, the backend's first, not a stand-in for it.
            QVERIFY2(!backendErrors.isEmpty() && !backendErrors.first().isEmpty(), "the backend gave no error text");
            QVERIFY2(run->error.endsWith(QStringLiteral(": ") + backendErrors.first()),
                     qPrintable(run->error + QStringLiteral(" / the backend said: ") + backendErrors.join(" | ")));
        }
        player->release();
        // The player's own failures reach the console only through whoever awaited them.
        QVERIFY2(console.debug.isEmpty(), qPrintable(console.debug.join('\n')));
    }

    void unusableTemporaryFolder_data() {
        QTest::addColumn<QString>("folder");
        QTest::newRow("missing") << QDir(temp.path()).filePath("gone/deeper");
        QTest::newRow("a file, not a folder") << QDir(temp.path()).filePath("plain-file");
    }

    void unusableTemporaryFolder() {
        QFETCH(QString, folder);
        writeFile(QDir(temp.path()).filePath("plain-file"), "x");
        PathServiceSlot::install(std::make_unique<FolderPathService>(folder));
        auto *player = new QtAudioPlayer(assets.path());
        writeFile(assets.filePath("fresh.mp3"), bundledSound());
        auto run = startTask(player->play("fresh.mp3"));
        QTRY_VERIFY(run->finished);
        QVERIFY2(run->error.contains("cannot write the sound"), qPrintable(run->error));
        player->release();
    }

    // A copy left by an earlier run, stale or cut short, is replaced before anything plays it.
    void corruptEarlierCopyIsReplaced() {
        // The start limit counts in fake time: a loaded machine that is slow to start the real
        // sound fails nothing that this test checks (startingWaitsTenSecondsAtMost pins the limit).
        FakeTimeSource time;
        const QByteArray sound = bundledSound();
        const QString hash = QCryptographicHash::hash(sound, QCryptographicHash::Sha1).toHex().left(12);
        const QString copy =
            QDir(temp.path())
                .filePath(
                    QStringLiteral("%1-%2-corporate.mp3").arg(QString::fromLatin1(identity::executableName), hash));
        writeFile(copy, sound.left(100));
        auto *player = new QtAudioPlayer();
        auto run = startTask(player->play("corporate.mp3"));
        QTRY_VERIFY_WITH_TIMEOUT(run->finished, 20000);
        QFile written(copy);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), sound);
        player->release();
        QCOMPARE(run->error, QString());
    }

    // An error while playing has no subscriber to take it: one console line, however often the
    // backend repeats it, and no completion. The long sound is still playing when the errors come:
    // it lasts 34 s in real time, and more than 9 s under Wine's null output, which does not keep
    // real time (the 4.9 s chime ends there after 1.3-2.2 s).
    void errorWhilePlayingIsReportedOnce() {
        // The start limit counts in fake time: a loaded machine that is slow to start the real
        // sound fails nothing that this test checks (startingWaitsTenSecondsAtMost pins the limit).
        FakeTimeSource time;
        ConsoleCapture console;
        auto *player = new QtAudioPlayer(assets.path());
        auto run = startTask(player->play("long.mp3"));
        QTRY_VERIFY_WITH_TIMEOUT(run->finished, 20000);
        QCOMPARE(run->error, QString());
        QVERIFY(onSoundThread(*player, [](QObject *owner) {
            auto *native = owner->findChild<QMediaPlayer *>();
            if (native) {
                emit native->errorOccurred(QMediaPlayer::ResourceError, "the sound device went away");
                emit native->errorOccurred(QMediaPlayer::ResourceError, "the sound device went away");
            }
            return native != nullptr;
        }));
        QTRY_COMPARE(console.debug.size(), 1);
        // Both errors have crossed to the UI thread before the count is taken again.
        onSoundThread(*player, [](QObject *) { return true; });
        QCoreApplication::processEvents();
        QCOMPARE(console.debug.size(), 1);
        QVERIFY(console.debug.first().contains("the sound device went away"));
        player->release();
    }

    // A play request has 10 s at most to start playing, counted in the time source's time, from
    // the request on (the screen makes it right after the first frame); then it fails, naming the
    // step it was at. The sound thread's answers never come while the test holds the event loop.
    void startingWaitsTenSecondsAtMost() {
        FakeTimeSource time;
        ConsoleCapture console;
        auto *player = new QtAudioPlayer();
        auto run = startTask(player->play(QString::fromLatin1(design::splashSound)));
        QVERIFY(!run->finished);
        time.advance(design::soundStartLimit - 1ms);
        QVERIFY(!run->finished);
        time.advance(1ms);
        QVERIFY(run->finished);
        QVERIFY2(run->error.contains("did not start within 10 s: it was still loading the audio module"),
                 qPrintable(run->error));
        player->release();
        QVERIFY(console.debug.isEmpty());
    }

    // An error on the player's stream while the splash plays, on the screen: one console line, and
    // the screen's state stays as it was (still splashing, turning, no rebuild). The fallback
    // still ends the splash. The splash plays the long sound, so that its completion cannot end
    // the splash first (see above for how long it lasts under Wine).
    void errorWhilePlayingLeavesTheScreenAsItIs() {
        writeFile(assets.filePath("corporate.mp3"), bundledSound().repeated(7));
        QPointer<QtAudioPlayer> made;
        HomeScreenFixture screen({.player = [&] { return made = new QtAudioPlayer(assets.path()); }});
        FakeTimeSource &time = screen.time();
        const ConsoleCapture &console = screen.console;
        QTRY_COMPARE_WITH_TIMEOUT(playbackState(*made), QMediaPlayer::PlayingState, 20000);
        // Playback has started: the completion subscription and the fallback are in place.
        QTRY_COMPARE(time.pendingTimers(), 1);
        const int builds = screen.state().buildCount();

        onSoundThread(*made, [](QObject *owner) {
            emit owner->findChild<QMediaPlayer *>()->errorOccurred(QMediaPlayer::ResourceError,
                                                                   "the sound device went away");
            return true;
        });
        QTRY_COMPARE(console.debug.size(), 1);
        QVERIFY(console.debug.first().contains("the sound device went away"));
        QVERIFY(screen.state().isSplashing());
        QVERIFY(!screen.state().showButton());
        QVERIFY(screen.state().rotation()->isAnimating());
        QCOMPARE(screen.state().buildCount(), builds);
        QCOMPARE(time.pendingTimers(), 1);

        time.advance(design::splashFallback);
        QTRY_VERIFY(screen.state().showButton());
        QCOMPARE(console.debug.size(), 1);
        QFile::remove(assets.filePath("corporate.mp3"));
    }

    // A 30 s sound with the real player: the fallback ends the splash 10 s after playback started
    // and stops the sound. The fallback's 10 s are fake time; the sound still plays in real time
    // (for more than 9 s under Wine's null output) while the test advances it.
    void longSoundIsCutByTheFallback() {
        QPointer<QtAudioPlayer> made;
        HomeScreenFixture screen({.show = false, .player = [&] { return made = new QtAudioPlayer(assets.path()); }});
        FakeTimeSource &time = screen.time();
        // The long sound under the name the screen asks for.
        writeFile(assets.filePath("corporate.mp3"), bundledSound().repeated(7));
        screen.show();
        QTRY_COMPARE_WITH_TIMEOUT(playbackState(*made), QMediaPlayer::PlayingState, 20000);
        QCoreApplication::processEvents();
        time.advance(design::splashFallback - 1ms);
        QVERIFY(screen.state().isSplashing());
        time.advance(1ms);
        QTRY_VERIFY(screen.state().showButton());
        QCOMPARE(screen.state().rotation()->value(), 0.0);
        QTRY_COMPARE(playbackState(*made), QMediaPlayer::StoppedState);
        QFile::remove(assets.filePath("corporate.mp3"));
    }
};

QTEST_MAIN(AudioFaultsTest)
#include "tst_audio_faults.moc"
