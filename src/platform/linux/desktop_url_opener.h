#pragma once

#include "platform/url_opener.h"

#include <chrono>

namespace quillora {

// Opens addresses with the desktop's launcher, xdg-open, found on PATH and started without a shell
// with the address as its only argument (on X11 with a startup id for the press that asked). The answer is true when
// the launcher exits with 0, or is still running after launcherGrace (some launchers stay in the foreground as long as
// the browser they started); false when it exits otherwise or cannot be started.
class XdgUrlOpener final : public UrlOpener {
public:
    static constexpr std::chrono::milliseconds defaultLauncherGrace{3000};
    static constexpr auto launcherName = "xdg-open";

    explicit XdgUrlOpener(std::chrono::milliseconds launcherGrace = defaultLauncherGrace);

    QCoro::Task<std::optional<bool>> launch(QString url) override;

    // Lets go of every launcher that is still running, without stopping it: from then on it runs on
    // its own and outlives this process. Runs by itself when the application object goes.
    static void releaseRunningLaunchers();

private:
    std::chrono::milliseconds grace;
};

} // namespace quillora
