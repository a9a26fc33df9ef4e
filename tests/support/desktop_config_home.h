#pragma once

#include <QByteArray>
#include <QTemporaryDir>

namespace quillora::testing {

// A configuration folder of the test's own for the Linux desktop's settings (XDG_CONFIG_HOME),
// with GSettings on its keyfile backend there, and no session bus, as on a machine with no
// desktop: the portal has no say. Make one first in main(): GLib keeps the first answer it reads
// for the life of the process.
class DesktopConfigHome {
public:
    DesktopConfigHome();
    ~DesktopConfigHome();
    DesktopConfigHome(const DesktopConfigHome &) = delete;
    DesktopConfigHome &operator=(const DesktopConfigHome &) = delete;

    // The one the running test made.
    static DesktopConfigHome &current();

    // GSettings' keyfile as `gsettings set` writes it. Empty text sets nothing; the file is never
    // removed, as the backend does not notice that and keeps what it read last.
    void setGSettingsKeyfile(const QByteArray &text) const;
    // KDE's kdeglobals; a null text removes it.
    void setKdeglobals(const QByteArray &text) const;

private:
    QTemporaryDir m_folder;
};

} // namespace quillora::testing
