#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace quillora {

// A channel between processes of one user on one machine, open to that user alone, that carries
// one line each way: a peer sends a line, the listening end answers it with a line and hangs up.
// On Linux a local (AF_UNIX) stream socket, on Windows a named pipe. Linking Qt Network for this
// would load ten more libraries at every start.

// The longest line either end takes, newline included: a peer that sends more without a newline
// is hung up on. Room for a request that carries both kinds of activation token, up to 255 bytes
// each.
inline constexpr qsizetype localChannelLongestLine = 640;

// What the bytes received so far hold, for either end.
struct ReceivedLine {
    enum Status {
        Complete, // line holds the first line, newline included, now taken out of the bytes
        Partial,  // no newline yet, and room for more
        TooLong,  // no newline within localChannelLongestLine bytes: hang up
    };
    Status status;
    QByteArray line;
};

inline ReceivedLine takeReceivedLine(QByteArray &received) {
    const qsizetype end = received.indexOf('\n');
    if (end < 0)
        return {received.size() >= localChannelLongestLine ? ReceivedLine::TooLong : ReceivedLine::Partial, {}};
    ReceivedLine taken{ReceivedLine::Complete, received.left(end + 1)};
    received.remove(0, end + 1);
    return taken;
}

// The listening end. It serves its peers on the event loop of the thread it was made on, each on
// its own, so a peer that sends nothing keeps nobody else waiting.
class LocalChannelServer {
public:
    // Given each line a peer sends (its newline included), returns what to send back, which may be
    // nothing; then the peer is hung up on.
    using Answer = std::function<QByteArray(const QByteArray &line)>;

    explicit LocalChannelServer(Answer answer);
    ~LocalChannelServer();
    LocalChannelServer(const LocalChannelServer &) = delete;
    LocalChannelServer &operator=(const LocalChannelServer &) = delete;

    // Starts listening at an address named after stem and returns the address peers connect to,
    // or nothing when it cannot. On Linux that is a socket file in folder, which must be the
    // user's alone (a file of that name left by a process that was killed is replaced); on Windows
    // a pipe whose name nobody can guess, since pipe names are open to every session of the
    // machine.
    QString listen(const QString &folder, const QString &stem);

private:
    class Private;
    std::unique_ptr<Private> d;
};

// The asking end, which blocks its thread for no longer than the deadline it is given.
class LocalChannelClient {
public:
    LocalChannelClient();
    ~LocalChannelClient();
    LocalChannelClient(const LocalChannelClient &) = delete;
    LocalChannelClient &operator=(const LocalChannelClient &) = delete;

    // Connects to the listening end at address (one listen() returned).
    bool connectTo(const QString &address, const QDeadlineTimer &deadline);
    // Sends all of bytes; false when the other end has hung up or the deadline passed.
    bool send(const QByteArray &bytes, const QDeadlineTimer &deadline);
    // The line the other end sent, its newline included, once it is all in; an empty line when it
    // hung up without one (or sent too much); nothing when the deadline passed first.
    std::optional<QByteArray> readLine(const QDeadlineTimer &deadline);
    void hangUp();

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace quillora
