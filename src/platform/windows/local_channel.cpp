#include "platform/local_channel.h"
#include "platform/windows/win32.h"

#include "identity.h"

#include <QUuid>
#include <QWinEventNotifier>

#include <algorithm>
#include <list>
#include <vector>

namespace quillora {
namespace {

DWORD remainingMs(const QDeadlineTimer &deadline) {
    if (deadline.isForever())
        return INFINITE;
    return DWORD(std::clamp<qint64>(deadline.remainingTime(), 0, INFINITE - 1));
}

// How an overlapped operation ended.
struct Outcome {
    enum { Done, Failed, TimedOut } how;
    DWORD count = 0;
};

// Waits until the overlapped operation that began with `started` (what ReadFile or WriteFile
// returned) ends, for no longer than the deadline; then it is cancelled, and waited for, since
// the system writes into overlapped until it has ended.
Outcome finish(HANDLE pipe, OVERLAPPED &overlapped, BOOL started, const QDeadlineTimer &deadline) {
    if (!started && GetLastError() != ERROR_IO_PENDING)
        return {Outcome::Failed};
    DWORD count = 0;
    if (WaitForSingleObject(overlapped.hEvent, remainingMs(deadline)) != WAIT_OBJECT_0) {
        CancelIoEx(pipe, &overlapped);
        if (GetOverlappedResult(pipe, &overlapped, &count, TRUE))
            return {Outcome::Done, count}; // it ended before the cancellation reached it
        return {GetLastError() == ERROR_OPERATION_ABORTED ? Outcome::TimedOut : Outcome::Failed};
    }
    if (!GetOverlappedResult(pipe, &overlapped, &count, FALSE))
        return {Outcome::Failed};
    return {Outcome::Done, count};
}

// Ends the overlapped operation on pipe that may still be running, and waits until it has.
void cancel(HANDLE pipe, OVERLAPPED &overlapped) {
    DWORD count = 0;
    if (CancelIoEx(pipe, &overlapped) || GetLastError() != ERROR_NOT_FOUND)
        GetOverlappedResult(pipe, &overlapped, &count, TRUE);
}

// A security descriptor whose access list lets in the user this process runs as and nobody
// else; without one a pipe is open to everyone for reading.
class UserAlone {
public:
    bool make() {
        HANDLE token = nullptr;
        if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
            return false;
        DWORD size = 0;
        GetTokenInformation(token, TokenUser, nullptr, 0, &size);
        user.resize(size);
        const bool known = size > 0 && GetTokenInformation(token, TokenUser, user.data(), size, &size);
        CloseHandle(token);
        if (!known)
            return false;
        const PSID sid = reinterpret_cast<TOKEN_USER *>(user.data())->User.Sid;
        const DWORD aclSize = sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) - sizeof(DWORD) + GetLengthSid(sid);
        acl.resize(aclSize);
        auto *list = reinterpret_cast<ACL *>(acl.data());
        if (!InitializeAcl(list, aclSize, ACL_REVISION) ||
            !AddAccessAllowedAce(list, ACL_REVISION, FILE_ALL_ACCESS, sid) ||
            !InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION) ||
            !SetSecurityDescriptorDacl(&descriptor, TRUE, list, FALSE))
            return false;
        attributes = {sizeof(attributes), &descriptor, FALSE};
        return true;
    }

    SECURITY_ATTRIBUTES attributes{};

private:
    // From operator new, which aligns them for the structures they hold.
    std::vector<char> user;
    std::vector<char> acl;
    SECURITY_DESCRIPTOR descriptor{};
};

} // namespace

// ---- The listening end ----

// Each peer has a pipe instance of its own, and another instance always waits for the next peer,
// so that a peer that connects and sends nothing keeps no one else out.
class LocalChannelServer::Private {
public:
    explicit Private(Answer answer)
        : answer(std::move(answer)), waitingEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

    ~Private() {
        for (Peer &peer : peers)
            close(peer);
        peers.clear();
        waitingNotifier.reset();
        stopWaiting();
        if (waitingEvent)
            CloseHandle(waitingEvent);
    }

    QString listen(const QString &, const QString &stem) {
        if (!name.isEmpty() || !waitingEvent || !security.make())
            return {};
        // Pipe names are machine-wide and open to every session: a name nobody can guess, read
        // from the user's own folder, keeps other users from reaching or taking it.
        name = QStringLiteral("\\\\.\\pipe\\%1-").arg(QLatin1String(identity::executableName)) +
               QUuid::createUuid().toString(QUuid::Id128) + QLatin1Char('-') + stem;
        waitingNotifier = std::make_unique<QWinEventNotifier>(waitingEvent);
        QObject::connect(waitingNotifier.get(), &QWinEventNotifier::activated, waitingNotifier.get(),
                         [this] { connected(); });
        // The first instance is made with FILE_FLAG_FIRST_PIPE_INSTANCE: should the name be taken
        // after all, this fails instead of joining someone else's pipe.
        if (!waitForPeer(true)) {
            waitingNotifier.reset();
            return {};
        }
        return name;
    }

private:
    struct Peer {
        HANDLE pipe = INVALID_HANDLE_VALUE;
        HANDLE event = nullptr;
        OVERLAPPED overlapped{};
        bool reading = false;
        bool answered = false;
        char buffer[localChannelLongestLine];
        QByteArray received;
        std::unique_ptr<QWinEventNotifier> notifier;
    };
    using PeerList = std::list<Peer>;

    bool waitForPeer(bool first) {
        const std::wstring pipeName = name.toStdWString();
        waiting = CreateNamedPipeW(
            pipeName.c_str(), PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED | (first ? FILE_FLAG_FIRST_PIPE_INSTANCE : 0),
            PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, PIPE_UNLIMITED_INSTANCES,
            DWORD(localChannelLongestLine) * 8, DWORD(localChannelLongestLine) * 8, 0, &security.attributes);
        if (waiting == INVALID_HANDLE_VALUE)
            return false;
        ResetEvent(waitingEvent);
        waitingOverlapped = {};
        waitingOverlapped.hEvent = waitingEvent;
        connectedAlready = false;
        if (!ConnectNamedPipe(waiting, &waitingOverlapped)) {
            const DWORD error = GetLastError();
            if (error == ERROR_PIPE_CONNECTED) {
                // The peer came between the two calls: it is served like any other.
                connectedAlready = true;
                SetEvent(waitingEvent);
            } else if (error != ERROR_IO_PENDING) {
                CloseHandle(waiting);
                waiting = INVALID_HANDLE_VALUE;
                return false;
            }
        }
        return true;
    }

    void stopWaiting() {
        if (waiting == INVALID_HANDLE_VALUE)
            return;
        if (!connectedAlready)
            cancel(waiting, waitingOverlapped);
        CloseHandle(waiting);
        waiting = INVALID_HANDLE_VALUE;
    }

    void connected() {
        // Reset at once: left signalled, the event would wake the notifier again and again.
        ResetEvent(waitingEvent);
        if (waiting == INVALID_HANDLE_VALUE)
            return;
        DWORD count = 0;
        if (!connectedAlready && !GetOverlappedResult(waiting, &waitingOverlapped, &count, FALSE)) {
            if (GetLastError() == ERROR_IO_INCOMPLETE)
                return;
            // That peer left before it was served; the instance is not worth keeping.
            stopWaiting();
        } else {
            const HANDLE pipe = waiting;
            waiting = INVALID_HANDLE_VALUE;
            serve(pipe);
        }
        // Should no further instance be made, the peers connected so far are still answered.
        waitForPeer(false);
    }

    void serve(HANDLE pipe) {
        const HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        if (!event) {
            DisconnectNamedPipe(pipe);
            CloseHandle(pipe);
            return;
        }
        Peer &peer = peers.emplace_back();
        peer.pipe = pipe;
        peer.event = event;
        peer.notifier = std::make_unique<QWinEventNotifier>(event);
        const PeerList::iterator at = std::prev(peers.end());
        QObject::connect(peer.notifier.get(), &QWinEventNotifier::activated, peer.notifier.get(),
                         [this, at] { readDone(at); });
        read(at);
    }

    void read(PeerList::iterator peer) {
        ResetEvent(peer->event);
        peer->overlapped = {};
        peer->overlapped.hEvent = peer->event;
        // Once answered, what comes is only read to learn when the peer hangs up.
        const qsizetype room =
            peer->answered ? localChannelLongestLine : localChannelLongestLine - peer->received.size();
        if (!ReadFile(peer->pipe, peer->buffer, DWORD(room), nullptr, &peer->overlapped) &&
            GetLastError() != ERROR_IO_PENDING)
            return drop(peer);
        // Done at once or not, the event tells.
        peer->reading = true;
    }

    void readDone(PeerList::iterator peer) {
        ResetEvent(peer->event);
        if (!peer->reading)
            return;
        DWORD count = 0;
        if (!GetOverlappedResult(peer->pipe, &peer->overlapped, &count, FALSE)) {
            if (GetLastError() == ERROR_IO_INCOMPLETE)
                return;
            peer->reading = false;
            return drop(peer); // hung up, or failed
        }
        peer->reading = false;
        if (peer->answered)
            return read(peer);
        peer->received.append(peer->buffer, count);
        const ReceivedLine taken = takeReceivedLine(peer->received);
        if (taken.status == ReceivedLine::TooLong)
            return drop(peer);
        if (taken.status == ReceivedLine::Complete) {
            const QByteArray reply = answer(taken.line);
            if (reply.isEmpty() || !write(*peer, reply))
                return drop(peer);
            // Disconnecting the pipe would throw away an answer the peer has not read yet: the
            // instance goes when the peer hangs up.
            peer->answered = true;
            return read(peer);
        }
        read(peer);
    }

    // A small answer goes into the pipe's empty buffer at once, so this does not wait on the peer.
    static bool write(Peer &peer, const QByteArray &bytes) {
        OVERLAPPED overlapped{};
        overlapped.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        if (!overlapped.hEvent)
            return false;
        const BOOL started = WriteFile(peer.pipe, bytes.constData(), DWORD(bytes.size()), nullptr, &overlapped);
        DWORD count = 0;
        const bool written = (started || GetLastError() == ERROR_IO_PENDING) &&
                             GetOverlappedResult(peer.pipe, &overlapped, &count, TRUE) && count == DWORD(bytes.size());
        CloseHandle(overlapped.hEvent);
        return written;
    }

    void drop(PeerList::iterator peer) {
        // The notifier may be the one whose signal is being handled: it goes once that is over.
        QObject::disconnect(peer->notifier.get(), nullptr, nullptr, nullptr);
        peer->notifier->setEnabled(false);
        peer->notifier.release()->deleteLater();
        close(*peer);
        peers.erase(peer);
    }

    static void close(Peer &peer) {
        peer.notifier.reset();
        if (peer.reading)
            cancel(peer.pipe, peer.overlapped);
        DisconnectNamedPipe(peer.pipe);
        CloseHandle(peer.pipe);
        CloseHandle(peer.event);
    }

    Answer answer;
    QString name;
    UserAlone security;
    HANDLE waiting = INVALID_HANDLE_VALUE;
    HANDLE waitingEvent = nullptr;
    OVERLAPPED waitingOverlapped{};
    bool connectedAlready = false;
    std::unique_ptr<QWinEventNotifier> waitingNotifier;
    PeerList peers;
};

LocalChannelServer::LocalChannelServer(Answer answer) : d(std::make_unique<Private>(std::move(answer))) {}

LocalChannelServer::~LocalChannelServer() = default;

QString LocalChannelServer::listen(const QString &folder, const QString &stem) { return d->listen(folder, stem); }

// ---- The asking end ----

class LocalChannelClient::Private {
public:
    Private() : event(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
    ~Private() {
        if (event)
            CloseHandle(event);
    }

    // One overlapped read or write of this pipe, on this client's event.
    OVERLAPPED next() {
        ResetEvent(event);
        OVERLAPPED overlapped{};
        overlapped.hEvent = event;
        return overlapped;
    }

    HANDLE pipe = INVALID_HANDLE_VALUE;
    HANDLE event = nullptr;
    QByteArray received;
    bool ended = false;
};

LocalChannelClient::LocalChannelClient() : d(std::make_unique<Private>()) {}

LocalChannelClient::~LocalChannelClient() { hangUp(); }

bool LocalChannelClient::connectTo(const QString &address, const QDeadlineTimer &deadline) {
    hangUp();
    if (!d->event)
        return false;
    const std::wstring name = address.toStdWString();
    for (;;) {
        // Anonymous: the other end has no use for this user's identity, and may not act as them.
        d->pipe = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_FLAG_OVERLAPPED | SECURITY_SQOS_PRESENT | SECURITY_ANONYMOUS, nullptr);
        if (d->pipe != INVALID_HANDLE_VALUE)
            return true;
        if (GetLastError() != ERROR_PIPE_BUSY || deadline.hasExpired())
            return false;
        // Every instance is taken: wait for the next one, for no longer than the deadline (0 would
        // mean the pipe's default wait).
        WaitNamedPipeW(name.c_str(), std::max<DWORD>(remainingMs(deadline), 1));
    }
}

bool LocalChannelClient::send(const QByteArray &bytes, const QDeadlineTimer &deadline) {
    qsizetype sent = 0;
    while (d->pipe != INVALID_HANDLE_VALUE && sent < bytes.size()) {
        OVERLAPPED overlapped = d->next();
        const BOOL started =
            WriteFile(d->pipe, bytes.constData() + sent, DWORD(bytes.size() - sent), nullptr, &overlapped);
        const Outcome outcome = finish(d->pipe, overlapped, started, deadline);
        if (outcome.how != Outcome::Done)
            return false;
        sent += outcome.count;
    }
    return d->pipe != INVALID_HANDLE_VALUE;
}

std::optional<QByteArray> LocalChannelClient::readLine(const QDeadlineTimer &deadline) {
    if (d->pipe == INVALID_HANDLE_VALUE)
        return QByteArray();
    for (;;) {
        ReceivedLine taken = takeReceivedLine(d->received);
        if (taken.status == ReceivedLine::Complete)
            return std::move(taken.line);
        if (d->ended || taken.status == ReceivedLine::TooLong)
            return QByteArray();
        char buffer[localChannelLongestLine];
        OVERLAPPED overlapped = d->next();
        const BOOL started =
            ReadFile(d->pipe, buffer, DWORD(localChannelLongestLine - d->received.size()), nullptr, &overlapped);
        const Outcome outcome = finish(d->pipe, overlapped, started, deadline);
        if (outcome.how == Outcome::TimedOut)
            return std::nullopt;
        if (outcome.how == Outcome::Failed)
            d->ended = true; // the other end hung up
        else
            d->received.append(buffer, outcome.count);
    }
}

void LocalChannelClient::hangUp() {
    if (d->pipe != INVALID_HANDLE_VALUE)
        CloseHandle(d->pipe);
    d->pipe = INVALID_HANDLE_VALUE;
    d->received.clear();
    d->ended = false;
}

} // namespace quillora
