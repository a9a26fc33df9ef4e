#include "platform/local_instance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QSaveFile>
#include <QThread>
#include <QUuid>

namespace quillora {
namespace {

// The one request a later start makes, and the holder's answer once its window is in front.
constexpr char comeToFrontRequest[] = "come-to-front\n";
constexpr char doneAnswer[] = "done\n";
constexpr qint64 longestLine = 64;

int remainingMs(const QDeadlineTimer &deadline) { return static_cast<int>(qMax<qint64>(deadline.remainingTime(), 0)); }

class Holder final : public InstanceClaim {
public:
    Holder(std::unique_ptr<QLockFile> lock, QString addressPath, std::function<void()> comeToFront)
        : lock(std::move(lock)), addressPath(std::move(addressPath)), comeToFront(std::move(comeToFront)) {
        QObject::connect(&server, &QLocalServer::newConnection, &server, [this] { acceptAll(); });
    }

    ~Holder() override {
        server.close();
        QFile::remove(addressPath);
        lock->unlock();
    }

    // Listens at name and writes its address beside the lock. Only the lock's holder gets here, so
    // a socket file left by a holder that crashed can be removed first.
    bool listen(const QString &name) {
        QLocalServer::removeServer(name);
        server.setSocketOptions(QLocalServer::UserAccessOption);
        if (!server.listen(name))
            return false;
        QSaveFile file(addressPath);
        return file.open(QIODevice::WriteOnly) && file.write(server.fullServerName().toUtf8()) >= 0 && file.commit();
    }

private:
    void acceptAll() {
        while (QLocalSocket *socket = server.nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket] { answer(socket); });
        }
    }

    void answer(QLocalSocket *socket) {
        if (!socket->canReadLine()) {
            if (socket->bytesAvailable() > longestLine)
                socket->abort();
            return;
        }
        const QByteArray line = socket->readLine(longestLine + 1);
        if (line == comeToFrontRequest) {
            comeToFront();
            socket->write(doneAnswer);
            socket->flush();
        }
        socket->disconnectFromServer();
    }

    std::unique_ptr<QLockFile> lock;
    QString addressPath;
    std::function<void()> comeToFront;
    QLocalServer server;
};

// Asks the holder at address to come to the front and waits until it says it has.
bool handOver(const QString &address, const QDeadlineTimer &deadline) {
    QLocalSocket socket;
    socket.connectToServer(address);
    if (!socket.waitForConnected(remainingMs(deadline)))
        return false;
    socket.write(comeToFrontRequest);
    if (!socket.waitForBytesWritten(remainingMs(deadline)))
        return false;
    while (!socket.canReadLine()) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(remainingMs(deadline)))
            return false;
    }
    return socket.readLine(longestLine + 1) == doneAnswer;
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

std::unique_ptr<InstanceClaim> LocalInstance::claim(std::function<void()> comeToFront) {
    auto lock = std::make_unique<QLockFile>(lockPath());
    // Held for as long as the launcher runs: only a holder that is gone leaves a stale lock, never
    // one that has run for a long time.
    lock->setStaleLockTime(0);
    const QDeadlineTimer deadline(patience);
    for (;;) {
        if (lock->tryLock(0)) {
            auto holder = std::make_unique<Holder>(std::move(lock), addressPath(), std::move(comeToFront));
#ifdef Q_OS_WIN
            // Pipe names are machine-wide and open to every session: a name nobody can guess, read
            // from the user's own folder, keeps other users from reaching or taking it.
            const QString name =
                QStringLiteral("quillora-") + QUuid::createUuid().toString(QUuid::Id128) + QLatin1Char('-') + stem;
#else
            // The folder is the user's alone, so the socket in it is too.
            const QString name = QDir(folder).filePath(stem + QStringLiteral(".socket"));
#endif
            // A holder that cannot listen still runs; later starts then wait their patience and run
            // on their own.
            holder->listen(name);
            return holder;
        }
        if (lock->error() != QLockFile::LockFailedError)
            return std::make_unique<InstanceClaim>();
        qint64 pid = 0;
        QString host, application;
        if (lock->getLockInfo(&pid, &host, &application)) {
            const QString address = readAddress(addressPath());
            if (!address.isEmpty()) {
                allowForeground(pid);
                if (handOver(address, deadline))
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
