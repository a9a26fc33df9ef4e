// The home screen's splash: from the first frame through playback to the ready face, driven by a
// fake player and fake time.

#include "support/design.h"
#include "support/home_screen_fixture.h"
#include "toolkit/animation_controller.h"
#include "toolkit/screen_host.h"

#include <QTest>
#include <QTimer>

using namespace std::chrono_literals;
using namespace quillora::testing;
namespace design = quillora::design;

class SplashSequenceTest : public QObject {
    Q_OBJECT

private slots:
    void beforeFirstFrameTheLogoRestsWithoutButton() {
        HomeScreenFixture splash({.show = false});
        QCOMPARE(splash.state().rotation()->value(), 0.0);
        QVERIFY(!splash.state().rotation()->isAnimating());
        QVERIFY(!splash.state().showButton());
        QVERIFY(!splash.state().isSplashing());
        QVERIFY(splash.audio().log().played.isEmpty());
    }

    void splashEnds_data() {
        QTest::addColumn<int>("prepareMs");        // from the first frame until playback starts
        QTest::addColumn<bool>("earlyCompletion"); // the sound ends before anyone subscribed
        QTest::addColumn<int>("completionMs");     // after playback started; -1: never
        QTest::addColumn<int>("expectedEndMs");    // after playback started

        const int fallback = int(design::splashFallback.count());
        QTest::newRow("short sound ends at its completion") << 0 << false << 4900 << 4900;
        QTest::newRow("long sound is cut by the fallback") << 0 << false << 30000 << fallback;
        QTest::newRow("no completion at all") << 0 << false << -1 << fallback;
        QTest::newRow("fallback counts from playback start") << 3000 << false << -1 << fallback;
        QTest::newRow("completion before subscription is missed") << 500 << true << -1 << fallback;
    }

    void splashEnds() {
        QFETCH(int, prepareMs);
        QFETCH(bool, earlyCompletion);
        QFETCH(int, completionMs);
        QFETCH(int, expectedEndMs);
        HomeScreenFixture splash;
        auto *player = splash.audio().player();

        // The rotation runs while playback is being prepared.
        QVERIFY(splash.state().isSplashing());
        QVERIFY(splash.state().rotation()->isAnimating());
        QCOMPARE(splash.audio().log().played, QStringList{QString::fromLatin1(design::splashSound)});
        splash.time().advance(std::chrono::milliseconds(prepareMs));
        QVERIFY(!splash.state().showButton());
        if (earlyCompletion)
            player->finish();
        player->start();

        const int stepMs = 100;
        for (int t = 0; t < 12000; t += stepMs) {
            if (t == completionMs)
                player->finish();
            const bool shouldHaveEnded = t >= expectedEndMs;
            splash.settle();
            QCOMPARE(splash.state().showButton(), shouldHaveEnded);
            QCOMPARE(splash.state().isSplashing(), !shouldHaveEnded);
            splash.time().advance(std::chrono::milliseconds(stepMs));
        }
        QVERIFY(splash.inReadyFace());
        // The stop that ends the splash, and no second one from the fallback after a completion.
        QCOMPARE(splash.audio().log().stops, 1);
        QVERIFY(splash.console.debug.isEmpty());
    }

    // One full turn per 4 s of the display's frames, from the first frame on.
    void theLogoTurnsOnceEveryFourSeconds() {
        HomeScreenFixture splash;
        QVERIFY(splash.state().rotation()->isAnimating());
        QCOMPARE(splash.state().rotation()->value(), 0.0);
        for (const auto at : {design::turnPeriod / 4, design::turnPeriod / 2}) {
            splash.time().advance(at - splash.time().now());
            const double expected = double(at.count()) / double(design::turnPeriod.count());
            QVERIFY2(
                qAbs(splash.state().rotation()->value() - expected) < 1e-3,
                qPrintable(QStringLiteral("%1 after %2 ms").arg(splash.state().rotation()->value()).arg(at.count())));
        }
    }

    // Nobody sees a hidden or minimised window: its ticker is paused, the turn stands still and
    // goes on from where it was once the window shows again.
    void theTurnPausesWhileTheWindowIsHidden_data() {
        QTest::addColumn<bool>("minimise");
        QTest::newRow("hidden") << false;
        QTest::newRow("minimised") << true;
    }

    void theTurnPausesWhileTheWindowIsHidden() {
        QFETCH(bool, minimise);
        HomeScreenFixture splash;
        auto *rotation = splash.state().rotation();
        splash.time().advance(design::turnPeriod / 4);
        const double before = rotation->value();
        if (minimise)
            splash.window()->showMinimized();
        else
            splash.window()->hide();
        QTRY_VERIFY(rotation->ticker()->isPaused());
        splash.time().advance(design::turnPeriod / 2);
        QCOMPARE(rotation->value(), before);

        splash.window()->showNormal();
        QVERIFY(QTest::qWaitForWindowExposed(splash.window()));
        QTRY_VERIFY(!rotation->ticker()->isPaused());
        splash.time().advance(design::turnPeriod / 4);
        QVERIFY2(qAbs(rotation->value() - (before + 0.25)) < 1e-3, qPrintable(QString::number(rotation->value())));
    }

    // The completion subscription calls _endSplash whatever _isSplashing says: a completion after
    // the fallback's end runs it once more (another stop, another build), to the same end state.
    void aCompletionAfterTheFallbackEndsTheSplashAgain() {
        HomeScreenFixture splash;
        splash.audio().player()->start();
        splash.time().advance(design::splashFallback);
        splash.settle();
        QVERIFY(splash.inReadyFace());
        QCOMPARE(splash.audio().log().stops, 1);
        const int builds = splash.state().buildCount();
        splash.audio().player()->finish();
        splash.settle();
        QCOMPARE(splash.audio().log().stops, 2);
        QCOMPARE(splash.state().buildCount(), builds + 1);
        QVERIFY(splash.inReadyFace());
    }

    // The fallback in real time: a precise timer of exactly 10 s, not a coarse one that may fire
    // anywhere between 9.5 and 10.5 s.
    void theFallbackIsAPreciseTimer() {
        HomeScreenFixture splash({.size = {320, 240}, .time = HomeScreenFixture::Time::Real});
        splash.audio().player()->start();
        QCoreApplication::processEvents();
        const QList<QTimer *> timers = splash.host()->state()->findChildren<QTimer *>();
        QCOMPARE(timers.size(), 1);
        QCOMPARE(timers.first()->intervalAsDuration(), design::splashFallback);
        QCOMPARE(timers.first()->timerType(), Qt::PreciseTimer);
        QVERIFY(timers.first()->isActive());
    }

    void failingPlayRequestEndsTheSplashAtOnce() {
        HomeScreenFixture splash;
        splash.audio().player()->fail("the sound asset is missing");
        splash.settle();
        QVERIFY(splash.inReadyFace());
        QCOMPARE(splash.console.debug.size(), 1);
        QVERIFY(splash.console.debug.first().contains("the sound asset is missing"));
        // Nothing was armed, so nothing happens later either.
        splash.time().advance(11s);
        QVERIFY(splash.inReadyFace());
    }

    void endSplashTwiceKeepsTheSameEndState() {
        HomeScreenFixture splash;
        splash.audio().player()->start();
        splash.state().endSplash();
        splash.settle();
        const int builds = splash.state().buildCount();
        QVERIFY(splash.inReadyFace());
        splash.state().endSplash();
        splash.settle();
        QVERIFY(splash.inReadyFace());
        QCOMPARE(splash.state().buildCount(), builds + 1);
        // Once shown, the button stays for the rest of the screen's life.
        splash.audio().player()->finish();
        splash.time().advance(20s);
        splash.settle();
        QVERIFY(splash.inReadyFace());
        QVERIFY(splash.console.debug.isEmpty());
    }

    void teardownDuringSplash_data() {
        QTest::addColumn<QString>("phase");
        QTest::newRow("before the first frame") << "unshown";
        QTest::newRow("while the play request is pending") << "pending";
        QTest::newRow("while playing") << "playing";
        QTest::newRow("after the completion, before the fallback") << "completed";
    }

    void teardownDuringSplash() {
        QFETCH(QString, phase);
        HomeScreenFixture splash({.show = phase != "unshown"});
        auto *player = splash.audio().player();
        if (phase == "playing" || phase == "completed")
            player->start();
        if (phase == "completed") {
            player->finish();
            splash.settle();
        }
        const bool buttonBefore = splash.state().showButton();
        const int buildsBefore = splash.state().buildCount();

        splash.host()->unmount();
        QVERIFY(!splash.host()->state()->mounted());
        QVERIFY(splash.state().rotation()->isReleased());
        QVERIFY(splash.audio().log().released);

        // No end trigger changes anything any more.
        splash.state().endSplash();
        splash.time().advance(11s);
        splash.settle();
        QCOMPARE(splash.state().showButton(), buttonBefore);
        QCOMPARE(splash.state().buildCount(), buildsBefore);
        // A torn-down play request is not an error worth a console line.
        QVERIFY2(splash.console.debug.isEmpty(), qPrintable(splash.console.debug.join('\n')));
    }

    void closingTheWindowReleasesEverything() {
        HomeScreenFixture splash;
        splash.audio().player()->start();
        QPointer<const quillora::AnimationController> controller = splash.state().rotation();
        splash.destroyWindow();
        QVERIFY(controller.isNull());
        QVERIFY(splash.audio().log().released);
        splash.time().advance(11s);
        QCOMPARE(splash.time().pendingTimers(), 0);
    }
};

QTEST_MAIN(SplashSequenceTest)
#include "tst_splash_sequence.moc"
