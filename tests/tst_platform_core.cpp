// The pieces of our layer that everything else leans on: the animation controller, the handler
// for uncaught errors, the one-shot awaitable and the read-ahead of a desktop setting.

#include "platform/deferred.h"
#include "platform/platform_error.h"
#include "platform/setting_preload.h"
#include "platform/uncaught_errors.h"
#include "support/console_capture.h"
#include "support/fake_time.h"
#include "toolkit/animation_controller.h"

#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

using namespace std::chrono_literals;
using namespace quillora;
using namespace quillora::testing;

class PlatformCoreTest : public QObject {
    Q_OBJECT

private slots:
    void controllerRepeatsFromItsValueAndWraps_data() {
        QTest::addColumn<double>("startValue");
        QTest::addColumn<int>("elapsedMs");
        QTest::addColumn<double>("expected");
        QTest::newRow("from rest, a quarter period") << 0.0 << 1008 << 0.252;
        QTest::newRow("one whole period is a whole turn") << 0.0 << 4000 << 0.0;
        QTest::newRow("past the end it wraps") << 0.0 << 5008 << 0.252;
        QTest::newRow("from the current value") << 0.5 << 1008 << 0.752;
        QTest::newRow("from the current value, wrapping") << 0.75 << 2000 << 0.25;
    }

    void controllerRepeatsFromItsValueAndWraps() {
        QFETCH(double, startValue);
        QFETCH(int, elapsedMs);
        QFETCH(double, expected);
        FakeTimeSource time;
        AnimationController controller(4000ms, time.createTicker());
        controller.setValue(startValue);
        controller.repeat();
        QVERIFY(controller.isAnimating());
        time.advance(std::chrono::milliseconds(elapsedMs));
        QVERIFY2(qAbs(controller.value() - expected) < 1e-9, qPrintable(QString::number(controller.value())));
        QVERIFY(controller.value() >= 0.0 && controller.value() < 1.0);
    }

    void setValueStopsAndReleaseEndsTicking() {
        FakeTimeSource time;
        AnimationController controller(4000ms, time.createTicker());
        QSignalSpy changes(&controller, &AnimationController::valueChanged);
        controller.repeat();
        time.advance(160ms);
        QCOMPARE(changes.size(), 10); // once per frame
        controller.setValue(0.0);
        QVERIFY(!controller.isAnimating());
        time.advance(1s);
        QCOMPARE(controller.value(), 0.0);
        controller.repeat();
        controller.release();
        QVERIFY(controller.isReleased());
        const int before = changes.size();
        time.advance(1s);
        controller.repeat(); // a released controller does nothing
        time.advance(1s);
        QCOMPARE(changes.size(), before);
        QCOMPARE(time.tickerCount(), 0);
    }

    void pausedTickerResumesWhereItWas() {
        FakeTimeSource time;
        auto ticker = time.createTicker();
        FrameTicker *raw = ticker.get();
        AnimationController controller(4000ms, std::move(ticker));
        controller.repeat();
        time.advance(1008ms);
        const double before = controller.value();
        raw->setPaused(true);
        time.advance(3s);
        QCOMPARE(controller.value(), before);
        raw->setPaused(false);
        time.advance(1008ms);
        QVERIFY(qAbs(controller.value() - (before + 0.252)) < 1e-9);
    }

    void errorsEscapingDetachedWorkAreReportedOnce() {
        ConsoleCapture console;
        runDetached([]() -> QCoro::Task<> {
            throw PlatformError("escaped from a coroutine");
            co_return;
        }());
        guarded([] { throw std::runtime_error("escaped from a callback"); })();
        QCOMPARE(console.debug,
                 (QStringList{"Uncaught error: escaped from a coroutine", "Uncaught error: escaped from a callback"}));
    }

    void suspendedWorkIsReportedWhenItFailsLater() {
        ConsoleCapture console;
        std::optional<Deferred<int>> answer(std::in_place);
        int got = 0;
        runDetached([](Deferred<int>::Future future, int &out) -> QCoro::Task<> {
            out = co_await future;
            throw PlatformError(QStringLiteral("after %1").arg(out));
        }(answer->future(), got));
        QVERIFY(console.debug.isEmpty());
        answer->resolve(7);
        QCOMPARE(got, 7);
        QCOMPARE(console.debug, QStringList{"Uncaught error: after 7"});
    }

    // A dropped Deferred must not leave its waiter suspended for good.
    void abandonedDeferredFailsItsWaiter() {
        ConsoleCapture console;
        auto answer = std::make_unique<Deferred<int>>();
        runDetached([](Deferred<int>::Future future) -> QCoro::Task<> { co_await future; }(answer->future()));
        answer.reset();
        QCOMPARE(console.debug, QStringList{"Uncaught error: the operation was abandoned"});
    }

    // A setting read ahead: whoever asks before the worker has the answer hears it later, on the
    // UI thread, unless it went first; whoever asks after hears it at once.
    void settingReadAheadAnswersOnTheUiThread() {
        QSemaphore go;
        SettingPreload<int> preload([&go] {
            go.acquire();
            return 7;
        });
        // A check that fails returns early: the worker is let go so that the preload can end.
        const auto letGo = qScopeGuard([&go] { go.release(); });
        QObject kept;
        auto gone = std::make_unique<QObject>();
        QList<int> heard;
        QList<QThread *> threads;
        bool goneHeard = false;
        preload.whenKnown(&kept, [&](const int &value) {
            heard << value;
            threads << QThread::currentThread();
        });
        preload.whenKnown(gone.get(), [&](const int &) { goneHeard = true; });
        QVERIFY(!preload.known().has_value());
        gone.reset();
        go.release();
        QTRY_COMPARE(heard, QList<int>{7});
        QCOMPARE(threads, QList<QThread *>{QThread::currentThread()});
        QVERIFY(!goneHeard);

        preload.whenKnown(&kept, [&](const int &value) { heard << value; });
        QCOMPARE(heard, (QList<int>{7, 7}));
        QCOMPARE(preload.answer(), 7);
    }

    // A reader that throws leaves the setting as if the desktop said nothing, and says why.
    void settingReadAheadThatThrowsIsReported() {
        ConsoleCapture console;
        SettingPreload<int> preload([]() -> int { throw PlatformError("no desktop"); });
        QCOMPARE(preload.answer(), 0);
        QCOMPARE(console.debug, QStringList{"Uncaught error: no desktop"});
    }
};

QTEST_GUILESS_MAIN(PlatformCoreTest)
#include "tst_platform_core.moc"
