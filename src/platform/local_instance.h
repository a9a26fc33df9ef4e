#pragma once

#include "platform/single_instance.h"

#include <QString>

#include <chrono>

namespace quillora {

// One launcher per key in a folder that only the user may enter: the first start holds a lock
// file there (QLockFile, which a later start takes over when the process that wrote it is gone)
// and listens on a local channel open to the user alone (local_channel.h); a later start finds the
// channel's address beside the lock, asks the holder to come to the front and waits for its answer.
class LocalInstance final : public SingleInstance {
public:
    // How long a later start keeps trying to reach a holder that has the lock but does not answer
    // (one between taking the lock and listening, or one that hangs) before it runs on its own.
    static constexpr std::chrono::milliseconds defaultPatience{5000};

    LocalInstance(QString folder, QString key, std::chrono::milliseconds patience = defaultPatience);

    std::unique_ptr<InstanceClaim> claim(const ActivationToken &token, ComeToFront comeToFront) override;

    // The lock file and the file that holds the socket's address, for this folder and key.
    QString lockPath() const;
    QString addressPath() const;

private:
    QString folder;
    QString stem;
    std::chrono::milliseconds patience;
};

// Names the user's desktop session: another session of the same user gets another name. On Linux
// the login session (XDG_SESSION_ID) and the display the windows go to; on Windows the session id.
QString instanceSessionKey();

// Lets the process pid take the foreground when it is asked to (Windows does not let a background
// process do so on its own); nothing elsewhere.
void allowForeground(qint64 pid);

} // namespace quillora
