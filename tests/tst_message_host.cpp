// The message host: one transient message at a time at the bottom of the page, driven by fake time.

#include "support/design.h"
#include "support/fake_screen_reader.h"
#include "support/fake_time.h"
#include "toolkit/message_bar.h"
#include "toolkit/message_host.h"

#include <QAccessible>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <functional>

using namespace std::chrono_literals;
using namespace quillora;
using namespace quillora::testing;

namespace {

constexpr QRgb pageColour = 0xFFE0F2F1;

// A shown page with a button in its bottom strip, where the messages show, and a host over it.
struct PageFixture {
    FakeTimeSource time;
    QWidget page;
    QPushButton *button = nullptr;
    MessageHost *host = nullptr;

    PageFixture() {
        page.resize(640, 480);
        page.setAutoFillBackground(true);
        QPalette palette = page.palette();
        palette.setColor(QPalette::Window, QColor::fromRgba(pageColour));
        page.setPalette(palette);
        button = new QPushButton(QStringLiteral("Under the bar"), &page);
        button->setGeometry(270, 440, 100, 30);
        host = new MessageHost(&page);
        page.show();
        if (!QTest::qWaitForWindowExposed(&page))
            qFatal("the page was never exposed");
    }

    bool fullyShown() const { return host->shownFraction() == 1.0; }
    bool idle() const { return host->currentText().isEmpty(); }

    QRect barRect() const { return QRect(host->bar()->mapTo(&page, QPoint()), host->bar()->size()); }
};

} // namespace

class MessageHostTest : public QObject {
    Q_OBJECT

private slots:
    // Each message slides in, stays its own display time counted from fully shown, slides out, and
    // only then does the next one come in: those asked for meanwhile wait, and show in the order
    // they were asked for.
    void showsMessagesOneAfterTheOther_data() {
        QTest::addColumn<QList<int>>("displayMs");
        QTest::newRow("default times") << QList<int>{int(design::message::defaultDisplayTime.count()),
                                                     int(design::message::defaultDisplayTime.count())};
        QTest::newRow("times of their own") << QList<int>{1500, 2500};
        QTest::newRow("three: the waiting ones oldest first") << QList<int>{1000, 2000, 3000};
    }

    void showsMessagesOneAfterTheOther() {
        QFETCH(QList<int>, displayMs);
        PageFixture fixture;
        QSignalSpy shown(fixture.host, &MessageHost::messageShown);
        QSignalSpy hidden(fixture.host, &MessageHost::messageHidden);
        const auto slide = design::message::slide;
        const int count = int(displayMs.size());
        QStringList texts;
        for (int i = 0; i < count; ++i)
            texts << QStringLiteral("message %1").arg(i + 1);

        fixture.host->showMessage(texts[0], std::chrono::milliseconds(displayMs[0]));
        fixture.time.advance(100ms);
        for (int i = 1; i < count; ++i)
            fixture.host->showMessage(texts[i], std::chrono::milliseconds(displayMs[i]));
        QCOMPARE(fixture.host->currentText(), texts[0]);
        QCOMPARE(fixture.host->waitingCount(), count - 1);
        QCOMPARE(fixture.time.advanceUntil([&] { return fixture.fullyShown(); }), slide - 100ms);

        for (int i = 0; i < count; ++i) {
            QVERIFY(fixture.fullyShown());
            QCOMPARE(fixture.host->currentText(), texts[i]);
            QCOMPARE(shown.size(), i + 1);
            QCOMPARE(shown.last().at(0).toString(), texts[i]);
            QCOMPARE(fixture.barRect(), QRect(0, 480 - 48, 640, 48));

            fixture.time.advance(std::chrono::milliseconds(displayMs[i]) - 1ms);
            QVERIFY(fixture.fullyShown());
            QCOMPARE(fixture.time.advanceUntil([&] { return fixture.host->shownFraction() < 1.0; }), 1ms);
            QCOMPARE(fixture.time.advanceUntil([&] { return hidden.size() == i + 1; }), slide - 1ms);
            QCOMPARE(hidden.last().at(0).toString(), texts[i]);
            if (i + 1 < count)
                QCOMPARE(fixture.time.advanceUntil([&] { return fixture.fullyShown(); }), slide);
        }
        QVERIFY(fixture.idle());
        QCOMPARE(fixture.host->waitingCount(), 0);
        QCOMPARE(shown.size(), count);
    }

    // With no message, the host is out of the way: hidden, with no timer and no ticker left.
    void idleCostsNothing() {
        PageFixture fixture;
        QVERIFY(!fixture.host->isVisible());
        QCOMPARE(fixture.time.pendingTimers(), 0);
        QCOMPARE(fixture.time.tickerCount(), 0);

        fixture.host->showMessage(QStringLiteral("once"));
        QVERIFY(fixture.host->isVisible());
        fixture.time.advanceUntil([&] { return fixture.idle(); });
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!fixture.host->isVisible());
        QCOMPARE(fixture.time.pendingTimers(), 0);
        QCOMPARE(fixture.time.tickerCount(), 0);
    }

    // The painted bar: dark, full width, 48 high at the bottom, with light text from the left padding.
    void paintsADarkBarAtTheBottom() {
        PageFixture fixture;
        QCOMPARE(fixture.page.grab().toImage().pixel(5, 475), pageColour);

        fixture.host->showMessage(QStringLiteral("Could not open the website"));
        fixture.time.advanceUntil([&] { return fixture.fullyShown(); });
        const QImage image = fixture.page.grab().toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(image.pixel(1, 480 - 48), design::message::background);
        QCOMPARE(image.pixel(638, 479), design::message::background);
        QCOMPARE(image.pixel(1, 480 - 49), pageColour);
        int firstLightColumn = -1;
        for (int x = 0; x < image.width() && firstLightColumn < 0; ++x)
            for (int y = 480 - 48; y < 480; ++y)
                if (qGray(image.pixel(x, y)) > 160) {
                    firstLightColumn = x;
                    break;
                }
        QVERIFY2(firstLightColumn >= design::message::sidePadding &&
                     firstLightColumn < design::message::sidePadding + 6,
                 qPrintable(QString::number(firstLightColumn)));

        // The bar follows the page's size.
        fixture.page.resize(800, 300);
        QCOMPARE(fixture.barRect(), QRect(0, 300 - 48, 800, 48));
    }

    // Clicks reach the page through the host and through the bar: nothing on the page is covered.
    void letsMouseEventsThrough() {
        PageFixture fixture;
        const QPoint onButton = fixture.button->geometry().center();
        QCOMPARE(fixture.page.childAt(onButton), fixture.button);

        fixture.host->showMessage(QStringLiteral("over the button"));
        fixture.time.advanceUntil([&] { return fixture.fullyShown(); });
        QVERIFY(fixture.barRect().contains(onButton));
        QCOMPARE(fixture.page.childAt(onButton), fixture.button);
        QCOMPARE(fixture.page.childAt(QPoint(10, 10)), nullptr);
    }

    void eachMessageIsAnnouncedOnceAsItShows_data() {
        QTest::addColumn<int>("count");
        QTest::newRow("one") << 1;
        QTest::newRow("two, the second waiting") << 2;
        QTest::newRow("three, two waiting") << 3;
    }

    // Each message is announced to the screen reader once, as it comes into sight, the waiting
    // ones too, and not before: to the reader the bar is a notification named by the text alone,
    // which its review finds while it shows and no longer once it has left.
    void eachMessageIsAnnouncedOnceAsItShows() {
        QFETCH(int, count);
        FakeScreenReader reader;
        PageFixture fixture;
        QStringList texts;
        for (int i = 0; i < count; ++i) {
            texts << QStringLiteral("message %1").arg(i + 1);
            fixture.host->showMessage(texts[i]);
        }
        QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(fixture.host->bar());
        QVERIFY(bar);
        for (int i = 0; i < count; ++i) {
            QCOMPARE(reader.heard, texts.mid(0, i + 1));
            QCOMPARE(reader.windows.value(i), fixture.page.windowHandle());
            fixture.time.advanceUntil([&] { return fixture.fullyShown(); });
            QCOMPARE(bar->role(), design::readerRole::message);
            QCOMPARE(bar->text(QAccessible::Name), texts[i]);
            QCOMPARE(bar->text(QAccessible::Description), QString());
            QVERIFY(!bar->state().invisible);
            // Shown all its time, it is not announced again.
            fixture.time.advance(design::message::defaultDisplayTime - 1ms);
            QCOMPARE(reader.heard.size(), i + 1);
            fixture.time.advanceUntil([&] { return fixture.host->currentText() != texts[i]; });
        }
        QVERIFY(fixture.idle());
        QCOMPARE(reader.heard, texts);
        QVERIFY(bar->state().invisible);
    }

    void isFoundFromBelow() {
        PageFixture fixture;
        auto *deep = new QWidget(new QWidget(&fixture.page));
        QCOMPARE(MessageHost::of(deep), fixture.host);
        QCOMPARE(MessageHost::of(fixture.button), fixture.host);
        QWidget elsewhere;
        QCOMPARE(MessageHost::of(&elsewhere), nullptr);
        QCOMPARE(MessageHost::of(nullptr), nullptr);
    }
};

QTEST_MAIN(MessageHostTest)
#include "tst_message_host.moc"
