#include "platform/window_activation.h"

#ifdef Q_OS_LINUX
#include "platform/linux/x11_startup.h"
#endif

#include <QGuiApplication>
#include <QWindow>

namespace quillora {

void activateWindow(QWindow *window, const ActivationToken &token) {
    if (!window)
        return;
    const QString platform = QGuiApplication::platformName();
    if (platform.startsWith(QLatin1String("wayland"))) {
        constexpr char variable[] = "XDG_ACTIVATION_TOKEN";
        const bool withToken = !token.xdgActivation.isEmpty();
        if (withToken)
            qputenv(variable, token.xdgActivation);
        window->requestActivate();
        // A token is good for one activation; one left behind would go to the next request, or
        // to a program this process starts.
        if (withToken)
            qunsetenv(variable);
        return;
    }
    window->requestActivate();
#ifdef Q_OS_LINUX
    if (platform != QLatin1String("xcb"))
        return;
    if (!token.startupId.isEmpty())
        x11::completeStartup(window, token.startupId);
    else
        x11::requestAttention(window);
#endif
}

} // namespace quillora
