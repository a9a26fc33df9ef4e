#include "platform/windows/console_attach.h"

namespace quillora {

void attachParentConsole(ConsoleSystem &system) {
    const bool outputRedirected = system.redirected(StdStream::Output);
    const bool errorRedirected = system.redirected(StdStream::Error);
    if (outputRedirected && errorRedirected)
        return;
    if (!system.attachToParent())
        return;
    if (!outputRedirected)
        system.reopenOnConsole(StdStream::Output);
    if (!errorRedirected)
        system.reopenOnConsole(StdStream::Error);
    system.useUtf8WhileRunning();
}

} // namespace quillora
