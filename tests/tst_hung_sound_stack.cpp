// The real player over a sound stack that never answers: a module that never loads, an output that
// never opens, a file that never loads. The window must not notice: the logo turns, the splash ends
// 10 s after the first frame with one line that names the step, the close does not wait, and the
// sound never plays once the hung call returns. Time is fake; the hang is a real blocked thread.

#include "platform/qt_audio_player.h"
#include "platform/sound_thread.h"
#include "support/audio_helpers.h"
#include "support/design.h"
#include "support/home_screen_fixture.h"
#include "toolkit/animation_controller.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <condition_variable>
#include <mutex>

using namespace std::chrono_literals;
using namespace quillora;
using namespace quillora::testing;

namespace {

enum class HangAt { Module, Output, File };

// A sound stack whose call at hangAt blocks until the test opens it. The wait is bounded only so
// that a player that makes the call on the UI thread fails this test instead of hanging it.
class HungSoundStack final : public MediaModule {
public:
    explicit HungSoundStack(HangAt hangAt) : hangAt(hangAt) {}

    MediaModuleSource source() {
        return [this](QString *) -> MediaModule * {
            if (hangAt == HangAt::Module)
                hang();
            return this;
        };
    }

    QString unavailableReason() override { return {}; }
    std::unique_ptr<NativePlayer> createPlayer(QObject &, MediaEvents &) override {
        if (hangAt == HangAt::Output)
            hang();
        return std::make_unique<Player>(*this);
    }

    // Returns once a call is hung.
    bool waitForHang() { return hung.tryAcquire(1, 10000); }
    void open() {
        {
            const std::lock_guard lock(mutex);
            opened = true;
        }
        openedChanged.notify_all();
    }

    std::atomic<int> plays = 0;

private:
    class Player final : public NativePlayer {
    public:
        explicit Player(HungSoundStack &stack) : stack(stack) {}
        QString setSource(const QString &) override {
            if (stack.hangAt == HangAt::File)
                stack.hang();
            return {};
        }
        // The file has loaded by the time the hung call returns.
        MediaStatus status() const override { return MediaStatus::Loaded; }
        bool isPlaying() const override { return playing; }
        bool hasError() const override { return false; }
        QString errorReason() const override { return {}; }
        void play() override {
            ++stack.plays;
            playing = true;
        }
        void stop() override { playing = false; }
        bool close(std::function<void()>) override { return true; }

    private:
        HungSoundStack &stack;
        bool playing = false;
    };

    void hang() {
        hung.release();
        std::unique_lock lock(mutex);
        openedChanged.wait_for(lock, 60s, [this] { return opened; });
    }

    const HangAt hangAt;
    QSemaphore hung;
    std::mutex mutex;
    std::condition_variable openedChanged;
    bool opened = false;
};

} // namespace

class HungSoundStackTest : public QObject {
    Q_OBJECT

    QTemporaryDir temp;

private slots:
    void init() { PathServiceSlot::install(std::make_unique<FolderPathService>(temp.path())); }

    void theSplashEndsAtTheDeadline_data() {
        QTest::addColumn<HangAt>("hangAt");
        QTest::addColumn<QString>("step");
        QTest::newRow("the module never loads") << HangAt::Module << "loading the audio module";
        QTest::newRow("the output never opens") << HangAt::Output << "opening the audio output";
        QTest::newRow("the file never loads") << HangAt::File << "loading the sound file";
    }

    void theSplashEndsAtTheDeadline() {
        QFETCH(HangAt, hangAt);
        QFETCH(QString, step);
        HungSoundStack stack(hangAt);
        // Whatever fails, the hung thread is let go and ended before the stack it calls goes.
        const auto letGo = qScopeGuard([&] {
            stack.open();
            soundThreadsEnded(10s);
        });
        QPointer<QtAudioPlayer> made;
        {
            HomeScreenFixture screen(
                {.waitForPlay = false, .player = [&] { return made = new QtAudioPlayer(":/assets", stack.source()); }});
            QTRY_VERIFY(screen.state().isSplashing());
            QVERIFY2(stack.waitForHang(), "the sound stack was never called");
            FakeTimeSource &time = screen.time();
            const std::chrono::milliseconds start = time.now();

            // The page keeps ticking while the sound thread hangs: a quarter turn a second.
            time.advance(design::turnPeriod / 4);
            QCoreApplication::processEvents();
            QVERIFY2(qAbs(screen.state().rotation()->value() - 0.25) < 1e-3,
                     qPrintable(QString::number(screen.state().rotation()->value())));

            time.advance(design::soundStartLimit - (time.now() - start) - 1ms);
            QCoreApplication::processEvents();
            QVERIFY(screen.state().isSplashing());
            QVERIFY(screen.console.debug.isEmpty());
            time.advance(1ms);
            QTRY_VERIFY(screen.inReadyFace());
            QCOMPARE(screen.console.debug.size(), 1);
            const QString line = screen.console.debug.first();
            QVERIFY2(line.contains(QStringLiteral("did not start within 10 s")), qPrintable(line));
            QVERIFY2(line.contains(step), qPrintable(line));

            // The close: the player is released and gone without an answer from the sound thread.
            QElapsedTimer closing;
            closing.start();
            screen.destroyWindow();
            QTRY_VERIFY(made.isNull());
            QVERIFY2(closing.elapsed() < design::closeToExit.count() / 4,
                     qPrintable(QString::number(closing.elapsed())));
            QVERIFY(!soundThreadsEnded(0ms));
        }
        // The hung call returns long after the splash has ended: the sound is never played.
        stack.open();
        QVERIFY(soundThreadsEnded(10s));
        QCOMPARE(stack.plays.load(), 0);
    }
};

QTEST_MAIN(HungSoundStackTest)
#include "tst_hung_sound_stack.moc"
