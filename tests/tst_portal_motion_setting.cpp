// The Linux desktop's "no animations" setting from the desktop portal, on a session bus of the
// test's own with a stand-in portal on it: the portal's answer comes first, and without one the
// other sources speak.

#include "platform/linux/desktop_settings.h"
#include "support/desktop_config_home.h"
#include "support/stand_in_portal.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QTest>

#include <optional>

using namespace std::chrono_literals;
using namespace quillora;
using namespace quillora::testing;

namespace {

const QString interfaceSchema = QStringLiteral("org.gnome.desktop.interface");
const QString animations = QStringLiteral("enable-animations");

} // namespace

Q_DECLARE_METATYPE(std::optional<bool>)
Q_DECLARE_METATYPE(std::optional<QVariant>)

class PortalMotionSettingTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // GNOME's key, for when the portal has no say: off.
        DesktopConfigHome::current().setGSettingsKeyfile("[org/gnome/desktop/interface]\nenable-animations=false\n");
    }

    void init() {
        portal.clear();
        portal.setAnswers(StandInPortal::Answers::AtOnce);
    }

    void thePortalComesFirst_data() {
        QTest::addColumn<std::optional<QVariant>>("value");
        QTest::addColumn<std::optional<bool>>("portalSays");
        QTest::addColumn<bool>("animationsOff");

        QTest::newRow("enabled: on, whatever GNOME's key says")
            << std::optional(QVariant(true)) << std::optional(true) << false;
        QTest::newRow("disabled: off") << std::optional(QVariant(false)) << std::optional(false) << true;
        QTest::newRow("disabled, in a variant in a variant: off")
            << std::optional(QVariant::fromValue(QDBusVariant(false))) << std::optional(false) << true;
        QTest::newRow("no such key: GNOME's key speaks") << std::optional<QVariant>() << std::optional<bool>() << true;
    }

    void thePortalComesFirst() {
        QFETCH(std::optional<QVariant>, value);
        QFETCH(std::optional<bool>, portalSays);
        QFETCH(bool, animationsOff);
        portal.set(interfaceSchema, animations, value);
        const int readsBefore = portal.reads();
        QCOMPARE(detail::portalAnimationsEnabled(10s), portalSays);
        QCOMPARE(portal.reads(), readsBefore + 1);
        QCOMPARE(detail::linuxAnimationsOff(), animationsOff);
    }

    // A portal that does not answer holds the start for the limit given, no longer.
    void aSilentPortalIsWaitedForOnlyUpToTheLimit() {
        portal.setAnswers(StandInPortal::Answers::Never);
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(detail::portalAnimationsEnabled(300ms), std::nullopt);
        QVERIFY2(clock.elapsed() >= 250 && clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    }

    // With no portal on the bus, none is started, the answer comes at once and the other sources
    // speak.
    void noPortalOnTheBus() {
        QVERIFY(portal.leaveTheBus());
        QTRY_VERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(
            QStringLiteral("org.freedesktop.portal.Desktop")));
        const int readsBefore = portal.reads();
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(detail::portalAnimationsEnabled(30s), std::nullopt);
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(portal.reads(), readsBefore);
        QVERIFY(detail::linuxAnimationsOff());
    }

private:
    StandInPortal portal;
};

int main(int argc, char **argv) {
    DesktopConfigHome configHome;
    QCoreApplication app(argc, argv);
    const SessionBus bus;
    if (!bus.isRunning())
        qFatal("no session bus of the test's own (dbus-daemon)");
    PortalMotionSettingTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_portal_motion_setting.moc"
