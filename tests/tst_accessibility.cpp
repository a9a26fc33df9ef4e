// What a screen reader meets: the tree it reads, in its order, and what it is told unasked.

#include "support/design.h"
#include "support/fake_screen_reader.h"
#include "support/home_screen_fixture.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QTest>

#ifdef Q_OS_WIN
#include "platform/windows/uia_notification.h"
#endif

using namespace std::chrono_literals;
using namespace quillora;
using namespace quillora::testing;

namespace {

struct Seen {
    QAccessible::Role role;
    QString name;
    bool operator==(const Seen &) const = default;
};

char *toString(const Seen &seen) {
    return QTest::toString(QStringLiteral("%1 \"%2\"").arg(int(seen.role), 0, 16).arg(seen.name));
}

// Every node under node, depth first, in the reader's order; each must know its place.
void walk(QAccessibleInterface *node, QList<QAccessibleInterface *> &found) {
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface *child = node->child(i);
        QVERIFY(child);
        QCOMPARE(child->parent() ? child->parent()->object() : nullptr, node->object());
        QCOMPARE(node->indexOfChild(child), i);
        found << child;
        walk(child, found);
        if (QTest::currentTestFailed())
            return;
    }
}

void endSplash(HomeScreenFixture &fixture) {
    fixture.audio().player()->start();
    fixture.state().endSplash();
    QTRY_VERIFY(fixture.enterButton());
    fixture.settle();
}

} // namespace

Q_DECLARE_METATYPE(Seen)

class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void tree_data() {
        QTest::addColumn<bool>("ready");
        QTest::addColumn<QList<Seen>>("read");
        const Seen title{design::readerRole::title, QString::fromLatin1(design::topBar::title)};
        const Seen logo{QAccessible::Graphic, QString::fromLatin1(design::logoName)};
        const Seen button{QAccessible::Button, QString::fromLatin1(design::button::label)};
        QTest::newRow("splash") << false << QList<Seen>{title, logo};
        QTest::newRow("ready") << true << QList<Seen>{title, logo, button};
    }

    // The frame holds what means something and nothing else: the product's name first, as the
    // page's heading (text on Windows), then the face as it is drawn. No container or layer of
    // paint is a node a reader can land on, and what is out of sight is not showing.
    void tree() {
        QFETCH(bool, ready);
        QFETCH(QList<Seen>, read);
        HomeScreenFixture fixture({.window = HomeScreenFixture::Window::Shell, .size = {800, 600}});
        if (ready)
            endSplash(fixture);

        QAccessibleInterface *frame = QAccessible::queryAccessibleInterface(fixture.window());
        QVERIFY(frame);
        QCOMPARE(frame->role(), QAccessible::Window);
        QCOMPARE(frame->text(QAccessible::Name), QString::fromLatin1(design::appTitle));
        QList<QAccessibleInterface *> nodes;
        walk(frame, nodes);
        if (QTest::currentTestFailed())
            return;

        QList<Seen> showing;
        for (QAccessibleInterface *node : nodes) {
            const QString name = node->text(QAccessible::Name);
            QVERIFY2(
                node->role() != QAccessible::Client || !name.isEmpty(),
                qPrintable(QStringLiteral("an unnamed filler: %1").arg(node->object()->metaObject()->className())));
            if (!node->state().invisible)
                showing << Seen{node->role(), name};
        }
        QCOMPARE(showing, read);

        if (ready) {
            QAccessibleInterface *button = QAccessible::queryAccessibleInterface(fixture.enterButton());
            QCOMPARE(button->text(QAccessible::Description), QString::fromLatin1(design::button::description));
            QVERIFY(button->actionInterface());
            QVERIFY(button->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
        }
    }

    // When the button appears the reader is told, once, and the eye sees no more than the face:
    // the button takes no focus and rests at its resting elevation. Nothing is said during the
    // splash, nor again later.
    void readyFaceIsAnnouncedOnce() {
        FakeScreenReader reader;
        HomeScreenFixture fixture({.window = HomeScreenFixture::Window::Shell, .size = {800, 600}});
        fixture.time().advance(3s);
        QCOMPARE(reader.heard, QStringList());

        endSplash(fixture);
        QCOMPARE(reader.heard, QStringList{QString::fromLatin1(design::button::readyAnnouncement)});
        QCOMPARE(reader.windows.value(0), fixture.window()->windowHandle());
        QAbstractButton *button = fixture.enterButton();
        QVERIFY(!button->hasFocus());
        QCOMPARE(button->property("elevation").toInt(), design::button::restElevation);

        fixture.time().advance(design::splashFallback);
        fixture.settle();
        QCOMPARE(reader.heard.size(), 1);
    }

#ifdef Q_OS_WIN
    // The Windows announcer raises a UI Automation notification on a window's host provider,
    // which Narrator and NVDA speak. The window is a plain Win32 one: the tests' offscreen
    // platform gives Qt's windows no handle the system knows.
    void uiAutomationNotification() {
        HWND window = CreateWindowExW(0, L"STATIC", L"A window", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                                      GetModuleHandleW(nullptr), nullptr);
        QVERIFY(window);
        const HRESULT result = detail::raiseUiaNotification(window, QString::fromLatin1(design::failureMessage));
        DestroyWindow(window);
        // Where Wine is not Windows: Wine 10's UiaRaiseNotificationEvent is a stub that answers
        // S_OK and delivers nothing (Windows has it since Windows 10 1709), so under Wine this
        // shows only that the call is made and accepted; wine_uia_client reads it from Wine's
        // trace.
        QCOMPARE(result, S_OK);
    }
#endif
};

QTEST_MAIN(AccessibilityTest)
#include "tst_accessibility.moc"
