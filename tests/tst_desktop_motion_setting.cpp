// The Linux desktop's "no animations" setting, read for real: GNOME's key through GSettings (its
// keyfile backend, in a configuration folder of the test's own), KDE's kdeglobals there too, and
// no portal when there is no session bus.

#include "app/plugin_registrant.h"
#include "platform/linux/desktop_settings.h"
#include "platform/motion_setting.h"
#include "support/desktop_config_home.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTest>

#include <optional>

using namespace std::chrono_literals;
using namespace quillora;

namespace {

// Writes GNOME's key as `gsettings set` would with the keyfile backend; null sets nothing.
void setGnomeKey(const QByteArray &value) {
    testing::DesktopConfigHome::current().setGSettingsKeyfile(
        value.isNull() ? QByteArray("") : "[org/gnome/desktop/interface]\nenable-animations=" + value + "\n");
}

void setKdeglobals(const QByteArray &text) { testing::DesktopConfigHome::current().setKdeglobals(text); }

} // namespace

Q_DECLARE_METATYPE(std::optional<bool>)

class DesktopMotionSettingTest : public QObject {
    Q_OBJECT

private slots:
    // Each case starts from a desktop with nothing set, as GSettings sees it once its file monitor
    // has caught up.
    void cleanup() {
        setGnomeKey({});
        setKdeglobals({});
        QTRY_COMPARE(detail::gnomeAnimationsEnabled(), std::optional<bool>(true));
    }

    // What the desktop says, through each source and through the registered setting.
    void readsTheDesktop_data() {
        QTest::addColumn<QByteArray>("gnome"); // null: the key is not set
        QTest::addColumn<QByteArray>("kde");   // null: no kdeglobals
        QTest::addColumn<bool>("animationsOff");

        QTest::newRow("nothing set: on") << QByteArray() << QByteArray() << false;
        QTest::newRow("GNOME false: off") << QByteArray("false") << QByteArray() << true;
        QTest::newRow("GNOME true: on") << QByteArray("true") << QByteArray() << false;
        QTest::newRow("KDE factor 0: off") << QByteArray() << QByteArray("[KDE]\nAnimationDurationFactor=0\n") << true;
        QTest::newRow("KDE factor 0.5: on")
            << QByteArray() << QByteArray("[KDE]\nAnimationDurationFactor=0.5\n") << false;
        QTest::newRow("GNOME true, KDE factor 0: off")
            << QByteArray("true") << QByteArray("[KDE]\nAnimationDurationFactor=0\n") << true;
        QTest::newRow("GNOME false, KDE factor 1: off")
            << QByteArray("false") << QByteArray("[KDE]\nAnimationDurationFactor=1\n") << true;
    }

    void readsTheDesktop() {
        QFETCH(QByteArray, gnome);
        QFETCH(QByteArray, kde);
        QFETCH(bool, animationsOff);
        setGnomeKey(gnome);
        setKdeglobals(kde);
        // GSettings notices a changed keyfile through a file monitor: wait until it has.
        const std::optional<bool> gnomeEnabled = gnome.isNull() ? true : gnome == "true";
        QTRY_COMPARE(detail::gnomeAnimationsEnabled(), gnomeEnabled);

        QCOMPARE(makeDesktopMotionSetting()->animationsOff(), animationsOff);
        // The same through the registration that start-up runs.
        ScopedService<MotionSetting> slot;
        QVERIFY(!desktopAnimationsOff());
        registerEach(desktopSettingPlugins());
        QCOMPARE(desktopAnimationsOff(), animationsOff);
    }

    // The answer is read once: a change on the desktop afterwards leaves it as it was.
    void readsOnce() {
        const std::unique_ptr<MotionSetting> setting = makeDesktopMotionSetting();
        QVERIFY(!setting->animationsOff());
        setGnomeKey("false");
        QTRY_COMPARE(detail::gnomeAnimationsEnabled(), std::optional<bool>(false));
        QVERIFY(!setting->animationsOff());
        QVERIFY(makeDesktopMotionSetting()->animationsOff());
    }

    // A kdeglobals file as KDE writes and reads it.
    void kdeglobalsText_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<std::optional<bool>>("enabled");

        const std::optional<bool> noSay;
        QTest::newRow("factor 0") << QByteArray("[KDE]\nAnimationDurationFactor=0\n") << std::optional(false);
        QTest::newRow("factor 0.0") << QByteArray("[KDE]\nAnimationDurationFactor=0.0\n") << std::optional(false);
        QTest::newRow("factor 1") << QByteArray("[KDE]\nAnimationDurationFactor=1\n") << std::optional(true);
        QTest::newRow("factor 0.25 (faster)")
            << QByteArray("[KDE]\nAnimationDurationFactor=0.25\n") << std::optional(true);
        QTest::newRow("spaces around") << QByteArray("[KDE]\n  AnimationDurationFactor = 0 \n") << std::optional(false);
        QTest::newRow("immutable entry") << QByteArray("[KDE]\nAnimationDurationFactor[$i]=0\n")
                                         << std::optional(false);
        QTest::newRow("among other groups and keys")
            << QByteArray("[General]\nColorScheme=BreezeLight\n\n[KDE]\nLookAndFeelPackage=org.kde.breeze\n"
                          "AnimationDurationFactor=0\nwidgetStyle=Breeze\n\n[WM]\nactiveBlend=252,252,252\n")
            << std::optional(false);
        QTest::newRow("last entry wins") << QByteArray("[KDE]\nAnimationDurationFactor=0\nAnimationDurationFactor=1\n")
                                         << std::optional(true);
        QTest::newRow("in another group") << QByteArray("[General]\nAnimationDurationFactor=0\n") << noSay;
        QTest::newRow("in a group under KDE") << QByteArray("[KDE][Sub]\nAnimationDurationFactor=0\n") << noSay;
        QTest::newRow("after the KDE group ended")
            << QByteArray("[KDE]\nwidgetStyle=Breeze\n[General]\nAnimationDurationFactor=0\n") << noSay;
        QTest::newRow("commented out") << QByteArray("[KDE]\n#AnimationDurationFactor=0\n") << noSay;
        QTest::newRow("not a number") << QByteArray("[KDE]\nAnimationDurationFactor=none\n") << noSay;
        QTest::newRow("no key") << QByteArray("[KDE]\nwidgetStyle=Breeze\n") << noSay;
        QTest::newRow("empty file") << QByteArray() << noSay;
    }

    void kdeglobalsText() {
        QFETCH(QByteArray, text);
        QFETCH(std::optional<bool>, enabled);
        QCOMPARE(detail::kdeAnimationsEnabled(text), enabled);
    }

    // kdeglobals is in $XDG_CONFIG_HOME, or in ~/.config when that is not an absolute path.
    void kdeglobalsPlace_data() {
        QTest::addColumn<QByteArray>("xdgConfigHome");
        QTest::addColumn<QString>("expected");

        const QString home = QDir::homePath();
        QTest::newRow("absolute") << QByteArray("/somewhere/config") << QStringLiteral("/somewhere/config/kdeglobals");
        QTest::newRow("relative: ignored") << QByteArray("config") << home + QStringLiteral("/.config/kdeglobals");
        QTest::newRow("empty") << QByteArray("") << home + QStringLiteral("/.config/kdeglobals");
    }

    void kdeglobalsPlace() {
        QFETCH(QByteArray, xdgConfigHome);
        QFETCH(QString, expected);
        const QByteArray before = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", xdgConfigHome);
        const QString path = detail::kdeglobalsPath();
        qputenv("XDG_CONFIG_HOME", before);
        QCOMPARE(path, expected);
    }

    // With no session bus, the portal is not asked, and nothing waits.
    void noSessionBusNoWait() {
        QVERIFY(qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"));
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(detail::portalAnimationsEnabled(30s), std::nullopt);
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    }
};

int main(int argc, char **argv) {
    testing::DesktopConfigHome configHome;
    QCoreApplication app(argc, argv);
    DesktopMotionSettingTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_desktop_motion_setting.moc"
