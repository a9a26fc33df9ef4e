// The Linux desktop's "no animations" setting from the desktop portal, on a session bus of the
// test's own with a stand-in portal on it: the portal's answer comes first, and without one the
// other sources speak.

#include "platform/linux/desktop_settings.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusVariant>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <optional>

using namespace std::chrono_literals;
using namespace quillora;

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");

enum class Answer { Enabled, Disabled, DisabledWrappedTwice, NoSuchKey, Silent };

// The portal's Settings interface, answering Read for GNOME's key as the test says. It lives on a
// thread of its own, so that it answers while the test's thread waits for its answer.
class StandInPortal : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    std::atomic<Answer> answer{Answer::Enabled};
    std::atomic<int> reads{0};

public slots:
    QDBusVariant Read(const QString &nameSpace, const QString &key) {
        ++reads;
        if (nameSpace != QLatin1String("org.gnome.desktop.interface") || key != QLatin1String("enable-animations")) {
            sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"), QStringLiteral("no such key"));
            return {};
        }
        switch (answer.load()) {
        case Answer::Enabled:
            return QDBusVariant(true);
        case Answer::Disabled:
            return QDBusVariant(false);
        case Answer::DisabledWrappedTwice:
            return QDBusVariant(QVariant::fromValue(QDBusVariant(false)));
        case Answer::NoSuchKey:
            sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"), QStringLiteral("no such key"));
            return {};
        case Answer::Silent:
            // Holds the caller until its own limit.
            setDelayedReply(true);
            return {};
        }
        return {};
    }
};

QTemporaryDir *configHome = nullptr;
QString busAddress;

} // namespace

Q_DECLARE_METATYPE(Answer)
Q_DECLARE_METATYPE(std::optional<bool>)

class PortalMotionSettingTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(!busAddress.isEmpty());
        portalThread.start();
        portal->moveToThread(&portalThread);
        portalBus.emplace(QDBusConnection::connectToBus(busAddress, QStringLiteral("stand-in portal")));
        QVERIFY(portalBus->isConnected());
        QVERIFY(portalBus->registerObject(portalPath, portal, QDBusConnection::ExportAllSlots));
        QVERIFY(portalBus->registerService(portalService));
        // GNOME's key, for when the portal has no say: off.
        const QString keyfile = configHome->path() + QStringLiteral("/glib-2.0/settings/keyfile");
        QDir().mkpath(QFileInfo(keyfile).absolutePath());
        QFile file(keyfile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[org/gnome/desktop/interface]\nenable-animations=false\n");
    }

    void cleanupTestCase() {
        portalBus->unregisterService(portalService);
        portalBus->unregisterObject(portalPath);
        // The portal goes on its own thread, before that thread ends.
        QMetaObject::invokeMethod(
            portal, [this] { delete portal; }, Qt::BlockingQueuedConnection);
        portalThread.quit();
        portalThread.wait();
    }

    void thePortalComesFirst_data() {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<std::optional<bool>>("portalSays");
        QTest::addColumn<bool>("animationsOff");

        QTest::newRow("enabled: on, whatever GNOME's key says") << Answer::Enabled << std::optional(true) << false;
        QTest::newRow("disabled: off") << Answer::Disabled << std::optional(false) << true;
        QTest::newRow("disabled, in a variant in a variant: off")
            << Answer::DisabledWrappedTwice << std::optional(false) << true;
        QTest::newRow("no such key: GNOME's key speaks") << Answer::NoSuchKey << std::optional<bool>() << true;
    }

    void thePortalComesFirst() {
        QFETCH(Answer, answer);
        QFETCH(std::optional<bool>, portalSays);
        QFETCH(bool, animationsOff);
        portal->answer = answer;
        const int readsBefore = portal->reads;
        QCOMPARE(detail::portalAnimationsEnabled(10s), portalSays);
        QCOMPARE(portal->reads, readsBefore + 1);
        QCOMPARE(detail::linuxAnimationsOff(), animationsOff);
    }

    // A portal that does not answer holds the start for the limit given, no longer.
    void aSilentPortalIsWaitedForOnlyUpToTheLimit() {
        portal->answer = Answer::Silent;
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(detail::portalAnimationsEnabled(300ms), std::nullopt);
        QVERIFY2(clock.elapsed() >= 250 && clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    }

    // With no portal on the bus, none is started, the answer comes at once and the other sources
    // speak.
    void noPortalOnTheBus() {
        QVERIFY(portalBus->unregisterService(portalService));
        QTRY_VERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(portalService));
        const int readsBefore = portal->reads;
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(detail::portalAnimationsEnabled(30s), std::nullopt);
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(portal->reads, readsBefore);
        QVERIFY(detail::linuxAnimationsOff());
    }

private:
    QThread portalThread;
    StandInPortal *portal = new StandInPortal;
    std::optional<QDBusConnection> portalBus;
};

int main(int argc, char **argv) {
    QTemporaryDir dir;
    configHome = &dir;
    // Named to GLib before anything of GLib's reads it: GLib keeps the first answer.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
    qputenv("GSETTINGS_BACKEND", "keyfile");
    QCoreApplication app(argc, argv);
    // A session bus of the test's own, named before anything connects to one.
    QProcess bus;
    bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                              QStringLiteral("--nosyslog"), QStringLiteral("--print-address=1")});
    while (bus.state() != QProcess::NotRunning && !bus.canReadLine())
        bus.waitForReadyRead(1000);
    busAddress = QString::fromUtf8(bus.readLine().trimmed());
    qputenv("DBUS_SESSION_BUS_ADDRESS", busAddress.toUtf8());
    PortalMotionSettingTest test;
    const int result = QTest::qExec(&test, argc, argv);
    bus.kill();
    bus.waitForFinished();
    return result;
}

#include "tst_portal_motion_setting.moc"
