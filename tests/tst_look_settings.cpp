// The Linux desktop's contrast theme and text size, read for real: GNOME's keys through GSettings
// (its keyfile backend, in a configuration folder of the test's own), KDE's colour scheme in
// kdeglobals there too, and a stand-in desktop portal on a session bus of the test's own; then the
// theme start-up applies with them.

#include "app/plugin_registrant.h"
#include "platform/linux/desktop_settings.h"
#include "platform/look_preload.h"
#include "screens/enter_button.h"
#include "screens/home_page.h"
#include "support/design.h"
#include "support/desktop_config_home.h"
#include "support/stand_in_portal.h"
#include "toolkit/theme.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <cmath>
#include <optional>

using namespace quillora;
using namespace quillora::testing;

namespace {

const QString a11ySchema = QStringLiteral("org.gnome.desktop.a11y.interface");
const QString interfaceSchema = QStringLiteral("org.gnome.desktop.interface");

// GNOME's keys as `gsettings set` writes them with the keyfile backend; null leaves a key unset.
void setGnomeKeys(const QByteArray &highContrast, const QByteArray &textScaling) {
    QByteArray text;
    if (!highContrast.isNull())
        text += "[org/gnome/desktop/a11y/interface]\nhigh-contrast=" + highContrast + "\n";
    if (!textScaling.isNull())
        text += "[org/gnome/desktop/interface]\ntext-scaling-factor=" + textScaling + "\n";
    DesktopConfigHome::current().setGSettingsKeyfile(text);
}

void setKdeglobals(const QByteArray &text) { DesktopConfigHome::current().setKdeglobals(text); }

// GSettings notices a changed keyfile through a file monitor: true once it reads what was written.
bool gsettingsCaughtUp(const QByteArray &highContrast, const QByteArray &textScaling) {
    const bool contrast = highContrast == "true";
    const double scaling = textScaling.isNull() ? 1.0 : textScaling.toDouble();
    return detail::gsettingsBool("org.gnome.desktop.a11y.interface", "high-contrast") == contrast &&
           detail::gsettingsDouble("org.gnome.desktop.interface", "text-scaling-factor") == scaling;
}

} // namespace

Q_DECLARE_METATYPE(std::optional<bool>)
Q_DECLARE_METATYPE(std::optional<QVariant>)
Q_DECLARE_METATYPE(DesktopLook)

namespace quillora {
// How QCOMPARE prints a look that differs.
char *toString(const DesktopLook &look) {
    return QTest::toString(QStringLiteral("contrast %1, text %2").arg(look.highContrast).arg(look.textScale));
}
} // namespace quillora

class LookSettingsTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() {
        portal.clear();
        portal.setAnswers(StandInPortal::Answers::AtOnce);
        setGnomeKeys({}, {});
        setKdeglobals({});
        QTRY_VERIFY(gsettingsCaughtUp({}, {}));
        theme::setLook({});
    }

    // What the desktop says, read through the registration that start-up runs and on the worker
    // that start-up reads it on, and the theme and look that start-up then applies. The portal is
    // there but has neither key, as where it serves no GNOME settings.
    void readsTheDesktop_data() {
        QTest::addColumn<QByteArray>("highContrast"); // GNOME's key; null: not set
        QTest::addColumn<QByteArray>("textScaling");  // GNOME's key; null: not set
        QTest::addColumn<QByteArray>("kde");          // kdeglobals; null: none
        QTest::addColumn<bool>("contrastOn");
        QTest::addColumn<double>("textScale");

        QTest::newRow("nothing set: the design") << QByteArray() << QByteArray() << QByteArray() << false << 1.0;
        QTest::newRow("GNOME high contrast") << QByteArray("true") << QByteArray() << QByteArray() << true << 1.0;
        QTest::newRow("GNOME high contrast off") << QByteArray("false") << QByteArray() << QByteArray() << false << 1.0;
        QTest::newRow("GNOME large text 1.5") << QByteArray() << QByteArray("1.5") << QByteArray() << false << 1.5;
        QTest::newRow("GNOME text 2.25 and high contrast")
            << QByteArray("true") << QByteArray("2.25") << QByteArray() << true << 2.25;
        QTest::newRow("GNOME text 3.0: the largest the page is laid out for")
            << QByteArray() << QByteArray("3.0") << QByteArray() << false << 2.25;
        QTest::newRow("GNOME small text 0.8") << QByteArray() << QByteArray("0.8") << QByteArray() << false << 0.8;
        QTest::newRow("KDE high-contrast colour scheme")
            << QByteArray() << QByteArray() << QByteArray("[General]\nColorScheme=BreezeHighContrast\n") << true << 1.0;
        QTest::newRow("KDE other colour scheme")
            << QByteArray() << QByteArray() << QByteArray("[General]\nColorScheme=BreezeLight\n") << false << 1.0;
    }

    void readsTheDesktop() {
        QFETCH(QByteArray, highContrast);
        QFETCH(QByteArray, textScaling);
        QFETCH(QByteArray, kde);
        QFETCH(bool, contrastOn);
        QFETCH(double, textScale);
        setGnomeKeys(highContrast, textScaling);
        setKdeglobals(kde);
        QTRY_VERIFY(gsettingsCaughtUp(highContrast, textScaling));

        ScopedService<LookSettings> slot;
        registerEach(desktopSettingPlugins());
        DesktopLookPreload preload;
        const DesktopLook look = preload.answer();
        QCOMPARE(look.highContrast, contrastOn);
        QCOMPARE(look.textScale, textScale);

        theme::applyTheme(*qApp, look);
        QCOMPARE(theme::look().contrast.has_value(), contrastOn);
        QCOMPARE(theme::look().textScale, textScale);
        // The design's teal highlight goes with a contrast theme, for the system's own.
        QCOMPARE(QApplication::palette().color(QPalette::Highlight) == QColor::fromRgba(design::teal500), !contrastOn);

        // The page built after it, as start-up builds it: the body in the window's colour or the
        // design's gradient, and the button's label at the desktop's text size.
        HomePage page(HomePageModel{true, nullptr, [] {}});
        page.resize(640, 400);
        const QImage grab = page.grab().toImage();
        const QColor body = grab.pixelColor(20, design::topBar::height + 20);
        if (contrastOn)
            QCOMPARE(body, QApplication::palette().color(QPalette::Window));
        else
            QVERIFY2(std::abs(body.green() - qGreen(design::teal50)) <= 4, qPrintable(body.name()));
        QCOMPARE(page.enterButton()->font().pixelSize(), int(std::lround(design::button::labelSize * textScale)));
    }

    // The portal's copies of GNOME's keys beside the other sources: the portal's text size comes
    // first; a contrast theme is on when any source says so.
    void thePortalBesideTheOtherSources_data() {
        QTest::addColumn<std::optional<QVariant>>("portalContrast");
        QTest::addColumn<std::optional<QVariant>>("portalTextScale");
        QTest::addColumn<QByteArray>("textScaling"); // GNOME's key through GSettings; null: not set
        QTest::addColumn<QByteArray>("kde");         // kdeglobals; null: none
        QTest::addColumn<DesktopLook>("expected");
        using Value = std::optional<QVariant>;
        QTest::newRow("the portal alone")
            << Value(true) << Value(1.5) << QByteArray() << QByteArray() << DesktopLook{true, 1.5};
        QTest::newRow("the portal's text size before GSettings'")
            << Value(false) << Value(1.25) << QByteArray("2.0") << QByteArray() << DesktopLook{false, 1.25};
        QTest::newRow("no text size from the portal: GSettings'")
            << Value() << Value() << QByteArray("2.0") << QByteArray() << DesktopLook{false, 2.0};
        QTest::newRow("the portal's contrast off does not hide KDE's contrast scheme")
            << Value(false) << Value(1.0) << QByteArray() << QByteArray("[General]\nColorScheme=BreezeHighContrast\n")
            << DesktopLook{true, 1.0};
    }

    void thePortalBesideTheOtherSources() {
        QFETCH(std::optional<QVariant>, portalContrast);
        QFETCH(std::optional<QVariant>, portalTextScale);
        QFETCH(QByteArray, textScaling);
        QFETCH(QByteArray, kde);
        QFETCH(DesktopLook, expected);
        portal.set(a11ySchema, QStringLiteral("high-contrast"), portalContrast);
        portal.set(interfaceSchema, QStringLiteral("text-scaling-factor"), portalTextScale);
        setGnomeKeys({}, textScaling);
        setKdeglobals(kde);
        QTRY_VERIFY(gsettingsCaughtUp({}, textScaling));
        const int readsBefore = portal.reads();
        QCOMPARE(makeDesktopLookSettings()->read(), expected);
        QCOMPARE(portal.reads(), readsBefore + 2);
    }

    // Both keys are asked before either answer is waited for, so a portal that is slow or never
    // answers holds the theme for one limit, not one per key. This portal answers only once both
    // are asked: a reader that waits for the first before it asks the second loses it to its limit.
    void thePortalIsAskedForBothKeysAtOnce() {
        portal.set(a11ySchema, QStringLiteral("high-contrast"), QVariant(true));
        portal.set(interfaceSchema, QStringLiteral("text-scaling-factor"), QVariant(1.5));
        portal.setAnswers(StandInPortal::Answers::OnceAllAsked, 2);
        QCOMPARE(makeDesktopLookSettings()->read(), (DesktopLook{true, 1.5}));
    }

    // A portal that never answers: the other sources speak once the limit has passed. The first
    // frame waits for this read, so the silent portal may cost it one short limit for both keys,
    // never D-Bus's own 25 s per call: the bound is far above a quarter second, for a loaded
    // machine and the sanitizers, and far below that.
    void aSilentPortalLeavesItToTheOtherSources() {
        portal.setAnswers(StandInPortal::Answers::Never);
        setGnomeKeys("true", "1.5");
        QTRY_VERIFY(gsettingsCaughtUp("true", "1.5"));
        const int readsBefore = portal.reads();
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(makeDesktopLookSettings()->read(), (DesktopLook{true, 1.5}));
        QVERIFY2(clock.elapsed() < 3000, qPrintable(QStringLiteral("%1 ms").arg(clock.elapsed())));
        QTRY_COMPARE(portal.reads(), readsBefore + 2);
    }

    // No registered settings: the design's look.
    void noSettingsTheDesign() {
        ScopedService<LookSettings> none;
        DesktopLookPreload preload;
        QCOMPARE(preload.answer(), DesktopLook());
    }

    void kdeColourScheme_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<std::optional<bool>>("highContrast");
        QTest::newRow("Breeze High Contrast")
            << QByteArray("[General]\nColorScheme=BreezeHighContrast\n") << std::optional(true);
        QTest::newRow("a name with spaces")
            << QByteArray("[General]\nColorScheme=Breeze High Contrast\n") << std::optional(true);
        QTest::newRow("Breeze Dark") << QByteArray("[General]\nColorScheme=BreezeDark\n") << std::optional(false);
        QTest::newRow("last entry wins") << QByteArray("[General]\nColorScheme=HighContrast\nColorScheme=Breeze\n")
                                         << std::optional(false);
        QTest::newRow("in another group") << QByteArray("[KDE]\nColorScheme=HighContrast\n") << std::optional<bool>();
        QTest::newRow("none") << QByteArray() << std::optional<bool>();
    }

    void kdeColourScheme() {
        QFETCH(QByteArray, text);
        QFETCH(std::optional<bool>, highContrast);
        QCOMPARE(detail::kdeHighContrast(text), highContrast);
    }

private:
    StandInPortal portal;
};

int main(int argc, char **argv) {
    DesktopConfigHome configHome;
    QApplication app(argc, argv);
    const SessionBus bus;
    if (!bus.isRunning())
        qFatal("no session bus of the test's own (dbus-daemon)");
    LookSettingsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_look_settings.moc"
