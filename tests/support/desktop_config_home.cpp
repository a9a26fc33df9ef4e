#include "support/desktop_config_home.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace quillora::testing {
namespace {

DesktopConfigHome *made = nullptr;

void writeFile(const QString &path, const QByteArray &text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(text), text.size());
}

} // namespace

DesktopConfigHome::DesktopConfigHome() {
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_folder.path()));
    qputenv("GSETTINGS_BACKEND", "keyfile");
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    made = this;
}

DesktopConfigHome::~DesktopConfigHome() { made = nullptr; }

DesktopConfigHome &DesktopConfigHome::current() {
    Q_ASSERT(made);
    return *made;
}

void DesktopConfigHome::setGSettingsKeyfile(const QByteArray &text) const {
    writeFile(m_folder.path() + QStringLiteral("/glib-2.0/settings/keyfile"), text);
}

void DesktopConfigHome::setKdeglobals(const QByteArray &text) const {
    const QString path = m_folder.path() + QStringLiteral("/kdeglobals");
    if (text.isNull())
        QFile::remove(path);
    else
        writeFile(path, text);
}

} // namespace quillora::testing
