// The window closed at any moment of the splash: whatever happens afterwards (a late play answer,
// a completion, the fallback timer) touches nothing. Runs many seeded random schedules; a
// sanitizer build turns any use of a freed object into a failure.

#include "support/home_screen_fixture.h"
#include "toolkit/animation_controller.h"
#include "toolkit/screen_host.h"

#include <QRandomGenerator>
#include <QTest>

using namespace std::chrono_literals;
using namespace quillora;
using namespace quillora::testing;

namespace {

enum class Event { Frame, PlayStarts, PlayFails, SoundEnds, TimePasses, Close };

QString describe(const std::vector<Event> &events) {
    static const char *names[] = {"frame", "play-starts", "play-fails", "sound-ends", "time", "close"};
    QStringList out;
    for (Event e : events)
        out << names[static_cast<int>(e)];
    return out.join(' ');
}

} // namespace

class SplashCloseTest : public QObject {
    Q_OBJECT

private slots:
    void closeAtRandomMoments_data() {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed = 1; seed <= 200; ++seed)
            QTest::addRow("seed %u", seed) << seed;
    }

    void closeAtRandomMoments() {
        QFETCH(quint32, seed);
        QRandomGenerator random(seed);
        HomeScreenFixture screen({.size = {320, 240}, .show = false});
        QPointer<ScreenState> state = screen.host()->state();
        QPointer<const AnimationController> controller = screen.state().rotation();

        // A random schedule with exactly one close somewhere in it, possibly first of all.
        std::vector<Event> events;
        const int length = 3 + static_cast<int>(random.bounded(8));
        for (int i = 0; i < length; ++i)
            events.push_back(static_cast<Event>(random.bounded(5)));
        events.insert(events.begin() + random.bounded(length + 1), Event::Close);
        const QByteArray schedule = describe(events).toUtf8();

        bool closed = false;
        for (Event event : events) {
            auto *player = screen.audio().player();
            switch (event) {
            case Event::Frame:
                if (!closed) {
                    screen.window()->show();
                    screen.window()->update();
                }
                QCoreApplication::processEvents();
                break;
            case Event::PlayStarts:
                if (player)
                    player->start();
                break;
            case Event::PlayFails:
                if (player)
                    player->fail("no sound today");
                break;
            case Event::SoundEnds:
                if (player)
                    player->finish();
                break;
            case Event::TimePasses:
                screen.time().advance(std::chrono::milliseconds(random.bounded(12000)));
                break;
            case Event::Close:
                screen.destroyWindow();
                closed = true;
                QVERIFY2(state.isNull(), schedule.constData());
                QVERIFY2(controller.isNull(), schedule.constData());
                QVERIFY2(screen.audio().log().released, schedule.constData());
                break;
            }
            QCoreApplication::processEvents();
        }
        // Late triggers after the close, whatever is still pending.
        if (auto *player = screen.audio().player()) {
            player->start();
            player->finish();
        }
        screen.time().advance(11s);
        QCoreApplication::processEvents();
        QCOMPARE(screen.time().pendingTimers(), 0);
        // A failed play request before the close is the only line the console may get.
        for (const QString &line : std::as_const(screen.console.debug))
            QVERIFY2(line.contains("no sound today"), qPrintable(line + " in: " + schedule));
    }
};

QTEST_MAIN(SplashCloseTest)
#include "tst_splash_close.moc"
