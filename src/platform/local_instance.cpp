#include "platform/local_instance.h"

#include "platform/local_channel.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSaveFile>
#include <QThread>

#include <algorithm>
#include <array>
#include <optional>

namespace quillora {
namespace {

// The one request a later start makes, and the holder's answer once its window is in front. A
// start that came with activation tokens adds each one's kind and the token itself, in any order:
// "come-to-front xdg-activation <token> startup-id <token>\n".
constexpr char comeToFrontRequest[] = "come-to-front";
constexpr char doneAnswer[] = "done\n";

constexpr std::array<std::pair<QByteArray ActivationToken::*, const char *>, 2> tokenKinds{{
    {&ActivationToken::xdgActivation, "xdg-activation"},
    {&ActivationToken::startupId, "startup-id"},
}};

QByteArray requestWith(const ActivationToken &token) {
    QByteArray request(comeToFrontRequest);
    for (const auto &[member, name] : tokenKinds)
        if (isWellFormedActivationToken(token.*member))
            request += ' ' + QByteArray(name) + ' ' + token.*member;
    return request + '\n';
}

// The tokens a request carries; nothing when the line is not a request, or names an unknown kind,
// one kind twice, or a token that is not well formed (too long, not printable).
std::optional<ActivationToken> tokenOf(const QByteArray &line) {
    if (!line.endsWith('\n'))
        return std::nullopt;
    const QList<QByteArray> words = line.chopped(1).split(' ');
    if (words.front() != comeToFrontRequest || words.size() % 2 == 0)
        return std::nullopt;
    ActivationToken token;
    for (qsizetype i = 1; i < words.size(); i += 2) {
        const auto kind = std::find_if(tokenKinds.begin(), tokenKinds.end(),
                                       [&](const auto &known) { return words[i] == known.second; });
        if (kind == tokenKinds.end() || !(token.*kind->first).isEmpty() || !isWellFormedActivationToken(words[i + 1]))
            return std::nullopt;
        token.*kind->first = words[i + 1];
    }
    return token;
}

class Holder final : public InstanceClaim {
public:
    Holder(std::unique_ptr<QLockFile> lock, QString addressPath, SingleInstance::ComeToFront comeToFront)
        : lock(std::move(lock)), addressPath(std::move(addressPath)), comeToFront(std::move(comeToFront)),
          channel(std::make_unique<LocalChannelServer>([this](const QByteArray &line) { return answer(line); })) {}

    ~Holder() override {
        // In this order: once the lock is free, the next holder may listen at the same address.
        channel.reset();
        QFile::remove(addressPath);
        lock->unlock();
    }

    // Listens and writes the channel's address beside the lock.
    bool listen(const QString &folder, const QString &stem) {
        const QString address = channel->listen(folder, stem);
        if (address.isEmpty())
            return false;
        QSaveFile file(addressPath);
        return file.open(QIODevice::WriteOnly) && file.write(address.toUtf8()) >= 0 && file.commit();
    }

private:
    QByteArray answer(const QByteArray &line) {
        const std::optional<ActivationToken> token = tokenOf(line);
        // Anything else is refused like a stray peer's line: hung up on, unanswered.
        if (!token)
            return {};
        comeToFront(*token);
        return doneAnswer;
    }

    std::unique_ptr<QLockFile> lock;
    QString addressPath;
    SingleInstance::ComeToFront comeToFront;
    std::unique_ptr<LocalChannelServer> channel;
};

// Asks the holder at address to come to the front and waits until it says it has.
bool handOver(const QString &address, const ActivationToken &token, const QDeadlineTimer &deadline) {
    LocalChannelClient channel;
    return channel.connectTo(address, deadline) && channel.send(requestWith(token), deadline) &&
           channel.readLine(deadline) == QByteArray(doneAnswer);
}

QString readAddress(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.read(4096)).trimmed();
}

} // namespace

LocalInstance::LocalInstance(QString folder, QString key, std::chrono::milliseconds patience)
    : folder(std::move(folder)),
      stem(QStringLiteral("instance-") +
           QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex().left(16))),
      patience(patience) {}

QString LocalInstance::lockPath() const { return QDir(folder).filePath(stem + QStringLiteral(".lock")); }

QString LocalInstance::addressPath() const { return QDir(folder).filePath(stem + QStringLiteral(".address")); }

std::unique_ptr<InstanceClaim> LocalInstance::claim(const ActivationToken &token, ComeToFront comeToFront) {
    auto lock = std::make_unique<QLockFile>(lockPath());
    // Held for as long as the launcher runs: only a holder that is gone leaves a stale lock, never
    // one that has run for a long time.
    lock->setStaleLockTime(0);
    const QDeadlineTimer deadline(patience);
    for (;;) {
        if (lock->tryLock(0)) {
            auto holder = std::make_unique<Holder>(std::move(lock), addressPath(), std::move(comeToFront));
            // A holder that cannot listen still runs; later starts then wait their patience and run
            // on their own.
            holder->listen(folder, stem);
            return holder;
        }
        if (lock->error() != QLockFile::LockFailedError)
            return std::make_unique<InstanceClaim>();
        qint64 pid = 0;
        QString host, application;
        if (lock->getLockInfo(&pid, &host, &application)) {
            // A lock that names this very process cannot be ours (we would hold it): its writer is
            // gone, and the system gave its process id to this start, as Windows does soon after a
            // process ends (and Wine to the first program of each new wineserver). QLockFile only
            // asks whether that id runs under the same name, which this start does, so it would
            // never call the lock stale. Removing fails while anyone really holds the file (open
            // without delete sharing on Windows, flock on Linux), so a live holder keeps it.
            if (pid == QCoreApplication::applicationPid() && lock->removeStaleLockFile())
                continue;
            const QString address = readAddress(addressPath());
            if (!address.isEmpty()) {
                allowForeground(pid);
                if (handOver(address, token, deadline))
                    return nullptr;
            }
        }
        if (deadline.hasExpired())
            return std::make_unique<InstanceClaim>();
        // The holder is between taking the lock and listening, or was just killed: look again soon.
        QThread::msleep(20);
    }
}

} // namespace quillora
