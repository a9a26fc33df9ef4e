#include "platform/local_instance.h"
#include "platform/windows/win32.h"

namespace quillora {

QString instanceSessionKey() {
    // The temporary folder is the user's, but the same in every session of theirs (a remote desktop
    // beside the console): the session id tells them apart.
    DWORD session = 0;
    if (!ProcessIdToSessionId(GetCurrentProcessId(), &session))
        return QStringLiteral("session=unknown");
    return QStringLiteral("session=%1").arg(session);
}

void allowForeground(qint64 pid) {
    // A process started by the user may take the foreground and may pass that on; the holder,
    // running in the background, could not take it otherwise.
    if (pid > 0)
        AllowSetForegroundWindow(static_cast<DWORD>(pid));
}

} // namespace quillora
