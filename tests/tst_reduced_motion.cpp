// The page when the desktop asks for no animations (through a fake setting), beside the same page
// with animations on: the logo stands still through the splash, which still ends with the sound or
// its fallback, and the message appears and leaves without sliding, shown for as long as ever.

#include "platform/motion_preload.h"
#include "support/design.h"
#include "support/home_screen_fixture.h"
#include "toolkit/animation_controller.h"
#include "toolkit/message_bar.h"
#include "toolkit/message_host.h"
#include "toolkit/screen_host.h"

#include <QAbstractButton>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;
using namespace quillora;
using namespace quillora::testing;

namespace {

const QString failureText = QString::fromLatin1(design::failureMessage);
constexpr QSize windowSize{800, 600};

// The shell on a shown window, with the desktop's setting given.
struct MotionFixture : HomeScreenFixture {
    explicit MotionFixture(bool animationsOff)
        : HomeScreenFixture({.window = Window::Shell, .size = windowSize, .animationsOff = animationsOff}) {}

    // Past the splash, a press that the opener refuses: the failure message is asked for.
    void failALaunch() {
        audio().player()->start();
        state().endSplash();
        QTRY_VERIFY(enterButton());
        enterButton()->click();
        QCOMPARE(opener().waiting(), 1);
        opener().answer(false);
        QCOMPARE(messages()->currentText(), failureText);
    }

    // The bar's place in the window.
    QRect barRect() const {
        const MessageBar *bar = messages()->bar();
        return QRect(bar->mapTo(window(), QPoint()), bar->size());
    }
};

// The desktop's setting read ahead on a worker, as the launcher reads it, answering only when the
// test lets it (at the latest as the test ends, so that the preload's worker can finish).
struct ReadAhead {
    explicit ReadAhead(bool animationsOff)
        : setting(new LateMotionSetting(animationsOff)), installed(std::unique_ptr<MotionSetting>(setting)) {}
    ~ReadAhead() { setting->answer(); }

    LateMotionSetting *setting;
    ScopedService<MotionSetting> installed;
    MotionSettingPreload preload;
};

// Where the design puts the fully shown bar: full width, at the bottom of the page.
const QRect shownBar(0, windowSize.height() - design::message::height, windowSize.width(), design::message::height);

} // namespace

class ReducedMotionTest : public QObject {
    Q_OBJECT

private slots:
    // The turn over a quarter of its period, and the splash's end: the chime's end after 4.9 s of
    // sound, or with no end of the sound, the fallback.
    void theSplashWithAndWithoutMotion_data() {
        QTest::addColumn<bool>("animationsOff");
        QTest::addColumn<int>("completionMs"); // after playback started; -1: never
        QTest::addColumn<int>("expectedEndMs");
        QTest::addColumn<double>("turnAfterAQuarterPeriod");

        const int fallback = int(design::splashFallback.count());
        QTest::newRow("off: still, ends at the chime's end") << true << 4900 << 4900 << 0.0;
        QTest::newRow("off: still, ends at the fallback") << true << -1 << fallback << 0.0;
        QTest::newRow("on: turns, ends at the chime's end") << false << 4900 << 4900 << 0.25;
        QTest::newRow("on: turns, ends at the fallback") << false << -1 << fallback << 0.25;
    }

    void theSplashWithAndWithoutMotion() {
        QFETCH(bool, animationsOff);
        QFETCH(int, completionMs);
        QFETCH(int, expectedEndMs);
        QFETCH(double, turnAfterAQuarterPeriod);
        MotionFixture splash(animationsOff);
        const AnimationController *rotation = splash.state().rotation();
        QVERIFY(splash.state().isSplashing());
        splash.audio().player()->start();

        // From the first frame on, the logo turns, or with no animations rests upright without a
        // single frame of its own.
        int frames = 0;
        connect(rotation->ticker(), &FrameTicker::tick, this, [&] { ++frames; });
        splash.time().advance(design::turnPeriod / 4);
        QVERIFY2(qAbs(rotation->value() - turnAfterAQuarterPeriod) < 1e-3,
                 qPrintable(QString::number(rotation->value())));
        QCOMPARE(frames == 0, animationsOff);

        const int stepMs = 100;
        for (int t = int((design::turnPeriod / 4).count()); t < 12000; t += stepMs) {
            if (t == completionMs)
                splash.audio().player()->finish();
            const bool shouldHaveEnded = t >= expectedEndMs;
            splash.settle();
            QCOMPARE(splash.state().showButton(), shouldHaveEnded);
            if (animationsOff)
                QCOMPARE(rotation->value(), 0.0);
            splash.time().advance(std::chrono::milliseconds(stepMs));
        }
        QVERIFY(splash.inReadyFace());
        QCOMPARE(splash.audio().log().stops, 1);
        QVERIFY(splash.console.debug.isEmpty());
    }

    // The window's own input does not overrule the desktop's: shown again after being hidden, the
    // logo still does not move.
    void showingTheWindowAgainDoesNotStartTheTurn() {
        MotionFixture splash(true);
        const AnimationController *rotation = splash.state().rotation();
        splash.window()->hide();
        QTRY_VERIFY(!splash.host()->windowVisible());
        splash.window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(splash.window()));
        QTRY_VERIFY(splash.host()->windowVisible());
        QVERIFY(rotation->ticker()->isPaused());
        splash.time().advance(design::turnPeriod / 4);
        QCOMPARE(rotation->value(), 0.0);
    }

    // The answer read ahead may come after the first frame, even after the turn was due to begin:
    // until it comes the logo rests upright without a frame of its own, and then it turns or stays
    // still as the answer says. An answer that never comes holds no part of the splash, which
    // ends with the chime as ever.
    void anAnswerThatComesLate_data() {
        QTest::addColumn<bool>("animationsOff");
        QTest::addColumn<bool>("answers");

        QTest::newRow("off, after the turn was due") << true << true;
        QTest::newRow("on, after the turn was due") << false << true;
        QTest::newRow("never") << false << false;
    }

    void anAnswerThatComesLate() {
        QFETCH(bool, animationsOff);
        QFETCH(bool, answers);
        ReadAhead desktop(animationsOff);
        // The fixture's own setting says the opposite: only the answer read ahead may count.
        MotionFixture splash(!animationsOff);
        const AnimationController *rotation = splash.state().rotation();
        int frames = 0;
        connect(rotation->ticker(), &FrameTicker::tick, this, [&] { ++frames; });
        splash.audio().player()->start();

        auto played = design::turnPeriod / 4;
        splash.time().advance(design::turnPeriod / 4);
        QCOMPARE(rotation->value(), 0.0);
        QCOMPARE(frames, 0);
        QVERIFY(!splash.host()->animationsOff());

        if (answers) {
            desktop.setting->answer();
            QTRY_VERIFY(splash.host()->animationsOff().has_value());
            QCOMPARE(*splash.host()->animationsOff(), animationsOff);
            splash.time().advance(design::turnPeriod / 4);
            played += design::turnPeriod / 4;
            const double turned = animationsOff ? 0.0 : 0.25;
            QVERIFY2(qAbs(rotation->value() - turned) < 1e-3, qPrintable(QString::number(rotation->value())));
            QCOMPARE(frames == 0, animationsOff);
        }

        // The chime ends 4.9 s after it began.
        splash.time().advance(std::chrono::milliseconds(4900) - played);
        QVERIFY(splash.state().isSplashing());
        splash.audio().player()->finish();
        splash.settle();
        QVERIFY(splash.inReadyFace());
        QVERIFY(splash.console.debug.isEmpty());
    }

    // "Could not open the website": in, 4 s on screen from the moment it is fully in, out. With no
    // animations it is at its final place the moment it is asked for and gone the moment its 4 s
    // are over; with animations, it slides in and out, each in the slide's time.
    void theMessageWithAndWithoutMotion_data() {
        QTest::addColumn<bool>("animationsOff");
        QTest::addColumn<int>("inMs");

        QTest::newRow("off: appears and leaves at once") << true << 0;
        QTest::newRow("on: slides in and out") << false << int(design::message::slide.count());
    }

    void theMessageWithAndWithoutMotion() {
        QFETCH(bool, animationsOff);
        QFETCH(int, inMs);
        MotionFixture fixture(animationsOff);
        QSignalSpy shown(fixture.messages(), &MessageHost::messageShown);
        QSignalSpy hidden(fixture.messages(), &MessageHost::messageHidden);
        fixture.failALaunch();

        const auto fullyIn = [&] { return fixture.messages()->shownFraction() == 1.0 && shown.size() == 1; };
        QCOMPARE(fixture.time().advanceUntil(fullyIn, 1s), std::chrono::milliseconds(inMs));
        QVERIFY(fixture.messages()->bar()->isVisible());
        QCOMPARE(fixture.messages()->bar()->text(), failureText);
        QCOMPARE(fixture.barRect(), shownBar);

        // At its place for all of its 4 s.
        bool stayed = true;
        const auto lastShownMoment = design::failureDisplayTime - 1ms;
        fixture.time().advanceUntil(
            [&] {
                stayed = stayed && fixture.messages()->bar()->isVisible() && fixture.barRect() == shownBar;
                return !stayed;
            },
            lastShownMoment);
        QVERIFY(stayed);
        QCOMPARE(hidden.size(), 0);

        // Its 4 s are over: gone at once, or on its way out.
        fixture.time().advance(1ms);
        if (animationsOff) {
            QCOMPARE(hidden.size(), 1);
            QVERIFY(!fixture.messages()->isVisible());
        } else {
            QVERIFY(fixture.messages()->shownFraction() < 1.0);
            QCOMPARE(hidden.size(), 0);
            QVERIFY(fixture.time().advanceUntil([&] { return hidden.size() == 1; }, 1s) <= design::message::slide);
        }
        QVERIFY(fixture.messages()->currentText().isEmpty());
        QVERIFY(fixture.console.debug.isEmpty());
    }
};

QTEST_MAIN(ReducedMotionTest)
#include "tst_reduced_motion.moc"
