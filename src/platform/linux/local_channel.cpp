#include "platform/local_channel.h"

#include <QDir>
#include <QFile>
#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <list>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace quillora {
namespace {

// The socket's address for path, or nothing when the path does not fit in one.
std::optional<sockaddr_un> addressOf(const QString &path) {
    const QByteArray encoded = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (encoded.isEmpty() || encoded.size() >= qsizetype(sizeof(address.sun_path)))
        return std::nullopt;
    std::memcpy(address.sun_path, encoded.constData(), encoded.size());
    return address;
}

int remainingMs(const QDeadlineTimer &deadline) {
    if (deadline.isForever())
        return -1;
    return int(std::clamp<qint64>(deadline.remainingTime(), 0, std::numeric_limits<int>::max()));
}

// Waits until fd is ready for events or the deadline passes; false when it passed.
bool waitFor(int fd, short events, const QDeadlineTimer &deadline) {
    for (;;) {
        pollfd entry{fd, events, 0};
        // Recomputed after an interruption, so that signals do not stretch the wait.
        const int ready = ::poll(&entry, 1, remainingMs(deadline));
        if (ready > 0)
            return true;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

void closeDescriptor(int fd) {
    // Linux releases the descriptor even when close() is interrupted: retrying could close one
    // that another thread has just been given.
    if (fd >= 0)
        ::close(fd);
}

} // namespace

// ---- The listening end ----

class LocalChannelServer::Private {
public:
    explicit Private(Answer answer) : answer(std::move(answer)) {}

    ~Private() {
        // Not inside a notifier's signal here: the notifiers can go at once.
        for (Peer &peer : peers) {
            peer.reading.reset();
            closeDescriptor(peer.fd);
        }
        peers.clear();
        if (listener >= 0) {
            accepting.reset();
            closeDescriptor(listener);
            QFile::remove(path);
        }
    }

    QString listen(const QString &folder, const QString &stem) {
        const QString socketPath = QDir(folder).filePath(stem + QStringLiteral(".socket"));
        const std::optional<sockaddr_un> address = addressOf(socketPath);
        if (!address || listener >= 0)
            return {};
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0)
            return {};
        // Only the lock's holder gets here, so a socket file left by a holder that was killed is
        // nobody's. The mode is set on the socket before bind() makes its file, so the file is
        // never open to others, not even for a moment.
        ::unlink(address->sun_path);
        if (::fchmod(fd, S_IRUSR | S_IWUSR) != 0 ||
            ::bind(fd, reinterpret_cast<const sockaddr *>(&*address), sizeof(*address)) != 0) {
            closeDescriptor(fd);
            return {};
        }
        if (::listen(fd, SOMAXCONN) != 0) {
            closeDescriptor(fd);
            ::unlink(address->sun_path);
            return {};
        }
        listener = fd;
        path = socketPath;
        accepting = std::make_unique<QSocketNotifier>(listener, QSocketNotifier::Read);
        QObject::connect(accepting.get(), &QSocketNotifier::activated, accepting.get(), [this] { acceptAll(); });
        return path;
    }

private:
    struct Peer {
        int fd = -1;
        QByteArray received;
        std::unique_ptr<QSocketNotifier> reading;
    };
    using PeerList = std::list<Peer>;

    void acceptAll() {
        for (;;) {
            const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (fd < 0) {
                if (errno == EINTR || errno == ECONNABORTED)
                    continue;
                // EAGAIN: none left. Anything else (out of descriptors) leaves the peer waiting in
                // the queue, with the notifier off until a peer of ours frees one: the listener
                // stays readable, and the notifier would wake this thread without end.
                if (errno != EAGAIN && errno != EWOULDBLOCK)
                    accepting->setEnabled(false);
                return;
            }
            peers.push_back(Peer{fd, {}, std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read)});
            const PeerList::iterator peer = std::prev(peers.end());
            QObject::connect(peer->reading.get(), &QSocketNotifier::activated, peer->reading.get(),
                             [this, peer] { read(peer); });
        }
    }

    void read(PeerList::iterator peer) {
        for (;;) {
            char buffer[localChannelLongestLine];
            const qsizetype room = localChannelLongestLine - peer->received.size();
            const ssize_t count = ::recv(peer->fd, buffer, size_t(room), 0);
            if (count < 0 && errno == EINTR)
                continue;
            if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return;
            if (count <= 0)
                return drop(peer); // hung up, or failed
            peer->received.append(buffer, count);
            const ReceivedLine taken = takeReceivedLine(peer->received);
            if (taken.status == ReceivedLine::TooLong)
                return drop(peer);
            if (taken.status == ReceivedLine::Complete) {
                const QByteArray reply = answer(taken.line);
                // A small answer into an empty send buffer goes at once; a peer that hung up in
                // the meantime must not end this process with SIGPIPE.
                if (!reply.isEmpty())
                    while (::send(peer->fd, reply.constData(), size_t(reply.size()), MSG_NOSIGNAL) < 0 &&
                           errno == EINTR) {
                    }
                return drop(peer);
            }
        }
    }

    void drop(PeerList::iterator peer) {
        // The notifier may be the one whose signal is being handled: it goes once that is over.
        QObject::disconnect(peer->reading.get(), nullptr, nullptr, nullptr);
        peer->reading->setEnabled(false);
        peer->reading.release()->deleteLater();
        closeDescriptor(peer->fd);
        peers.erase(peer);
        accepting->setEnabled(true);
    }

    Answer answer;
    int listener = -1;
    QString path;
    std::unique_ptr<QSocketNotifier> accepting;
    PeerList peers;
};

LocalChannelServer::LocalChannelServer(Answer answer) : d(std::make_unique<Private>(std::move(answer))) {}

LocalChannelServer::~LocalChannelServer() = default;

QString LocalChannelServer::listen(const QString &folder, const QString &stem) { return d->listen(folder, stem); }

// ---- The asking end ----

class LocalChannelClient::Private {
public:
    int fd = -1;
    QByteArray received;
    bool ended = false;
};

LocalChannelClient::LocalChannelClient() : d(std::make_unique<Private>()) {}

LocalChannelClient::~LocalChannelClient() { hangUp(); }

bool LocalChannelClient::connectTo(const QString &address, const QDeadlineTimer &deadline) {
    hangUp();
    const std::optional<sockaddr_un> socketAddress = addressOf(address);
    if (!socketAddress)
        return false;
    d->fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (d->fd < 0)
        return false;
    for (;;) {
        if (::connect(d->fd, reinterpret_cast<const sockaddr *>(&*socketAddress), sizeof(*socketAddress)) == 0)
            return true;
        // A local socket connects at once or not at all, except when the listener's queue is
        // full (EAGAIN): that holder is not accepting, and the caller tries again while it has
        // time.
        if (errno == EINTR)
            continue;
        if (errno == EINPROGRESS && waitFor(d->fd, POLLOUT, deadline)) {
            int error = 0;
            socklen_t length = sizeof(error);
            if (::getsockopt(d->fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0)
                return true;
        }
        hangUp();
        return false;
    }
}

bool LocalChannelClient::send(const QByteArray &bytes, const QDeadlineTimer &deadline) {
    if (d->fd < 0)
        return false;
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        const ssize_t count = ::send(d->fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (count >= 0) {
            sent += count;
            continue;
        }
        if (errno == EINTR)
            continue;
        if ((errno != EAGAIN && errno != EWOULDBLOCK) || !waitFor(d->fd, POLLOUT, deadline))
            return false;
    }
    return true;
}

std::optional<QByteArray> LocalChannelClient::readLine(const QDeadlineTimer &deadline) {
    if (d->fd < 0)
        return QByteArray();
    for (;;) {
        ReceivedLine taken = takeReceivedLine(d->received);
        if (taken.status == ReceivedLine::Complete)
            return std::move(taken.line);
        if (d->ended || taken.status == ReceivedLine::TooLong)
            return QByteArray();
        char buffer[localChannelLongestLine];
        const ssize_t count = ::recv(d->fd, buffer, size_t(localChannelLongestLine - d->received.size()), MSG_DONTWAIT);
        if (count > 0) {
            d->received.append(buffer, count);
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!waitFor(d->fd, POLLIN, deadline))
                return std::nullopt;
            continue;
        }
        // The other end hung up (0), or dropped this one with its request unread (ECONNRESET).
        d->ended = true;
    }
}

void LocalChannelClient::hangUp() {
    closeDescriptor(d->fd);
    d->fd = -1;
    d->received.clear();
    d->ended = false;
}

} // namespace quillora
