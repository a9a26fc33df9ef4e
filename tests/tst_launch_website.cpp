// The website launch behind "Click to Enter": the opener's answers and what the page shows for them.

#include "app/app_shell.h"
#include "screens/enter_button.h"
#include "screens/logo_view.h"
#include "screens/rotating_logo.h"
#include "screens/top_bar.h"
#include "support/design.h"
#include "support/home_screen_fixture.h"
#include "toolkit/message_bar.h"
#include "toolkit/message_host.h"
#include "toolkit/screen_host.h"

#include <QAbstractButton>
#include <QSignalSpy>
#include <QTest>

#include <cstdlib>

using namespace std::chrono_literals;
using namespace quillora;
using namespace quillora::testing;

namespace {

const QString failureText = QString::fromLatin1(design::failureMessage);

// The application's shell on a shown window, past its splash, with the opener, the player and
// time under the test's control.
struct LaunchFixture : HomeScreenFixture {
    explicit LaunchFixture(QSize size = {800, 600}) : HomeScreenFixture({.window = Window::Shell, .size = size}) {
        audio().player()->start();
        state().endSplash();
        QTRY_VERIFY(enterButton());
    }

    void press() {
        QAbstractButton *button = enterButton();
        QVERIFY(button);
        QVERIFY(button->isEnabled());
        button->click();
    }

    bool fullyShown() const { return messages()->shownFraction() == 1.0; }
};

enum class Answer { True, False, NoValue, Error };

} // namespace

Q_DECLARE_METATYPE(Answer)

class LaunchWebsiteTest : public QObject {
    Q_OBJECT

private slots:
    void opensTheWebsite_data() {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<bool>("messageShown");
        QTest::addColumn<QString>("consoleLine"); // empty: the console stays silent

        QTest::newRow("true: nothing shows") << Answer::True << false << QString();
        QTest::newRow("false: the message") << Answer::False << true << QString();
        QTest::newRow("error: one console line") << Answer::Error << false << QStringLiteral("no browser here");
        QTest::newRow("no value: one console line")
            << Answer::NoValue << false << QStringLiteral("answered without a value");
    }

    void opensTheWebsite() {
        QFETCH(Answer, answer);
        QFETCH(bool, messageShown);
        QFETCH(QString, consoleLine);
        LaunchFixture fixture;
        QSignalSpy shown(fixture.messages(), &MessageHost::messageShown);
        QAbstractButton *button = fixture.enterButton();
        const int builds = fixture.state().buildCount();

        fixture.press();
        QCOMPARE(fixture.opener().requests, QStringList{QString::fromLatin1(design::websiteUrl)});
        switch (answer) {
        case Answer::True:
            fixture.opener().answer(true);
            break;
        case Answer::False:
            fixture.opener().answer(false);
            break;
        case Answer::NoValue:
            fixture.opener().answer(std::nullopt);
            break;
        case Answer::Error:
            fixture.opener().fail(QStringLiteral("no browser here"));
            break;
        }

        if (messageShown) {
            QCOMPARE(fixture.messages()->currentText(), failureText);
            fixture.time().advanceUntil([&] { return fixture.fullyShown(); });
            QCOMPARE(fixture.messages()->bar()->text(), failureText);
            const QRect bar(fixture.messages()->bar()->mapTo(fixture.window(), QPoint()),
                            fixture.messages()->bar()->size());
            QCOMPARE(bar, QRect(0, 600 - design::message::height, 800, design::message::height));
            QCOMPARE(fixture.time().advanceUntil([&] { return !fixture.fullyShown(); }), design::failureDisplayTime);
            fixture.time().advanceUntil([&] { return fixture.messages()->currentText().isEmpty(); });
            QCOMPARE(shown.size(), 1);
        } else {
            fixture.time().advance(5s);
            QVERIFY(fixture.messages()->currentText().isEmpty());
            QCOMPARE(shown.size(), 0);
        }
        if (consoleLine.isEmpty()) {
            QCOMPARE(fixture.console.debug, QStringList());
        } else {
            QCOMPARE(fixture.console.debug.size(), 1);
            QVERIFY2(fixture.console.debug[0].contains(consoleLine), qPrintable(fixture.console.debug[0]));
        }

        // The page did not change, and the button works as before.
        QCoreApplication::processEvents();
        QCOMPARE(fixture.state().buildCount(), builds);
        QCOMPARE(fixture.enterButton(), button);
        fixture.press();
        QCOMPARE(fixture.opener().requests.size(), 2);
        fixture.opener().answer(false);
        QCOMPARE(fixture.messages()->currentText(), failureText);
    }

    // The smallest window the launcher makes, 640 × 400: the top bar's title, the whole ready face
    // and the message at the bottom each keep their own place, none over another.
    void layoutAtTheSmallestWindow() {
        LaunchFixture fixture(QSize(640, 400));
        QCOMPARE(fixture.window()->size(), QSize(640, 400));
        fixture.press();
        fixture.opener().answer(false);
        fixture.time().advanceUntil([&] { return fixture.fullyShown(); });

        const auto inWindow = [&](const QWidget *widget, QRect rect) {
            return QRect(widget->mapTo(fixture.window(), rect.topLeft()), rect.size());
        };
        const MessageBar *bar = fixture.messages()->bar();
        const QRect barRect = inWindow(bar, bar->rect());
        QCOMPARE(barRect, QRect(0, 400 - design::message::height, 640, design::message::height));
        const QFontMetrics barText(bar->font());
        QVERIFY(barText.horizontalAdvance(failureText) + 2 * design::message::sidePadding <= 640);

        const auto *button = qobject_cast<const EnterButton *>(fixture.enterButton());
        QVERIFY(button);
        const QRect fill = inWindow(button, button->fillRect());
        const QWidget *logo = fixture.window()->findChild<LogoView *>();
        QVERIFY(logo && logo->isVisible());
        const QRect logoRect = inWindow(logo, logo->rect());
        QCOMPARE(logoRect.size(), QSize(design::logoBox, design::logoBox));
        QVERIFY2(logoRect.top() >= design::topBar::height,
                 qPrintable(QStringLiteral("logo at %1").arg(logoRect.top())));
        QCOMPARE(fill.top() - logoRect.bottom() - 1, design::logoButtonGap);
        QVERIFY2(
            fill.bottom() < barRect.top(),
            qPrintable(
                QStringLiteral("fill ends at %1, the message starts at %2").arg(fill.bottom()).arg(barRect.top())));

        const QWidget *topBar = fixture.window()->findChild<TopBar *>();
        QVERIFY(topBar);
        QVERIFY(QFontMetrics(topBar->font()).horizontalAdvance(QString::fromLatin1(design::topBar::title)) < 640);
    }

    // A tiling window manager gives the window less than its smallest size, here a 476-pixel tile:
    // both faces stay centred in the width the window has, and the message spans all of it, so
    // nothing is cut at one side only.
    void layoutInANarrowTile() {
        const QSize tile(476, 600);
        HomeScreenFixture fixture({.window = HomeScreenFixture::Window::Shell, .size = tile});
        QCOMPARE(fixture.window()->size(), tile);
        const auto inWindow = [&](const QWidget *widget, QRect rect) {
            return QRect(widget->mapTo(fixture.window(), rect.topLeft()), rect.size());
        };
        // The centre of a box of even width lies between two pixels: twice its x, in pixels.
        const auto doubleCentreX = [](const QRect &rect) { return 2 * rect.left() + rect.width(); };
        const int bodyHeight = tile.height() - design::topBar::height;

        // The turning logo's widget has room for the box at any angle, centred on the box's centre.
        const QWidget *splashLogo = fixture.window()->findChild<RotatingLogo *>();
        QVERIFY(splashLogo && splashLogo->isVisible());
        const QRect splashRect = inWindow(splashLogo, splashLogo->rect());
        QCOMPARE(doubleCentreX(splashRect), tile.width());
        QCOMPARE(2 * splashRect.top() + splashRect.height(), 2 * design::topBar::height + bodyHeight);

        fixture.audio().player()->start();
        fixture.state().endSplash();
        QTRY_VERIFY(fixture.enterButton());
        auto *button = qobject_cast<EnterButton *>(fixture.enterButton());
        QVERIFY(button);
        const QWidget *readyLogo = fixture.window()->findChild<LogoView *>();
        QVERIFY(readyLogo && readyLogo->isVisible());
        QCOMPARE(doubleCentreX(inWindow(readyLogo, readyLogo->rect())), tile.width());
        // The pill's width follows its label's and may be odd: then its centre is half a pixel off.
        const int buttonCentre = doubleCentreX(inWindow(button, button->fillRect()));
        QVERIFY2(std::abs(buttonCentre - tile.width()) <= 1,
                 qPrintable(QStringLiteral("the button's centre at %1").arg(buttonCentre / 2.0)));

        button->click();
        fixture.opener().answer(false);
        fixture.time().advanceUntil([&] { return fixture.messages()->shownFraction() == 1.0; });
        const MessageBar *bar = fixture.messages()->bar();
        QCOMPARE(inWindow(bar, bar->rect()),
                 QRect(0, tile.height() - design::message::height, tile.width(), design::message::height));
    }

    // Each failure has its own turn: the second message waits, then shows for its own 4 s.
    void twoFailuresShowOneAfterTheOther() {
        LaunchFixture fixture;
        QSignalSpy shown(fixture.messages(), &MessageHost::messageShown);
        QSignalSpy hidden(fixture.messages(), &MessageHost::messageHidden);

        fixture.press();
        fixture.press();
        fixture.opener().answer(false);
        fixture.opener().answer(false);
        QCOMPARE(fixture.messages()->currentText(), failureText);
        QCOMPARE(fixture.messages()->waitingCount(), 1);

        for (int i = 1; i <= 2; ++i) {
            fixture.time().advanceUntil([&] { return shown.size() == i; });
            QCOMPARE(fixture.time().advanceUntil([&] { return !fixture.fullyShown(); }), design::failureDisplayTime);
            fixture.time().advanceUntil([&] { return hidden.size() == i; });
        }
        QVERIFY(fixture.messages()->currentText().isEmpty());
        QCOMPARE(fixture.messages()->waitingCount(), 0);
    }

    // A press while an answer is awaited sends its own request at once; each run handles its own
    // answer, in the order the answers arrive.
    void pressesDoNotWaitForEachOther() {
        LaunchFixture fixture;
        fixture.press();
        QCOMPARE(fixture.opener().waiting(), 1);
        fixture.press();
        QCOMPARE(fixture.opener().waiting(), 2);
        QCOMPARE(fixture.opener().requests,
                 QStringList({QString::fromLatin1(design::websiteUrl), QString::fromLatin1(design::websiteUrl)}));

        fixture.opener().answer(false, 1);
        QCOMPARE(fixture.messages()->currentText(), failureText);
        fixture.opener().answer(true, 0);
        QCOMPARE(fixture.messages()->waitingCount(), 0);
        QVERIFY(fixture.console.debug.isEmpty());
    }

    // A hundred presses in a second: a hundred requests and a hundred queued messages, each shown
    // in turn; afterwards nothing is left behind (no timer, no ticker, no waiting message).
    void hundredPressesInASecond() {
        LaunchFixture fixture;
        QSignalSpy shown(fixture.messages(), &MessageHost::messageShown);
        for (int i = 0; i < 100; ++i) {
            fixture.press();
            fixture.time().advance(10ms);
        }
        QCOMPARE(fixture.opener().waiting(), 100);
        while (fixture.opener().waiting() > 0)
            fixture.opener().answer(false);
        QCOMPARE(fixture.messages()->waitingCount(), 99);
        QVERIFY(fixture.enterButton()->isEnabled());

        fixture.time().advanceUntil([&] { return shown.size() == 100 && fixture.messages()->currentText().isEmpty(); },
                                    100 * 5s);
        QCOMPARE(shown.size(), 100);
        // Each message had its own 4 s on screen.
        QVERIFY(fixture.time().now() >= 400s);
        QCOMPARE(fixture.messages()->waitingCount(), 0);
        QCOMPARE(fixture.time().pendingTimers(), 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(fixture.time().tickerCount(), 1); // the logo's rotation ticker, stopped
        QVERIFY(fixture.console.debug.isEmpty());
    }

    // The answer comes too late for the screen: nothing shows, nothing breaks.
    void answerAfterTheScreenHasGone_data() {
        QTest::addColumn<bool>("destroyed");
        QTest::newRow("screen left the view tree") << false;
        QTest::newRow("state destroyed") << true;
    }

    void answerAfterTheScreenHasGone() {
        QFETCH(bool, destroyed);
        LaunchFixture fixture;
        fixture.press();
        QPointer<MessageHost> messages = fixture.messages();
        if (destroyed)
            fixture.destroyWindow();
        else
            fixture.host()->unmount();

        fixture.opener().answer(false);
        QVERIFY(messages.isNull() || messages->currentText().isEmpty());
        QVERIFY(fixture.console.debug.isEmpty());
    }
};

QTEST_MAIN(LaunchWebsiteTest)
#include "tst_launch_website.moc"
