#pragma once

#include <QHash>
#include <QProcess>
#include <QString>
#include <QThread>
#include <QVariant>

#include <memory>
#include <optional>

namespace quillora::testing {

// A session bus of the test's own (dbus-daemon), named in DBUS_SESSION_BUS_ADDRESS while it lives.
// Make it in main(), before anything connects to a session bus.
class SessionBus {
public:
    SessionBus();
    ~SessionBus();
    SessionBus(const SessionBus &) = delete;
    SessionBus &operator=(const SessionBus &) = delete;

    bool isRunning() const { return !m_address.isEmpty(); }

private:
    QProcess m_daemon;
    QString m_address;
};

// The desktop portal's Settings interface (its Read method) on the session bus, as the test sets
// it. It answers on a thread of its own, so that it answers while the test's thread waits.
class StandInPortal {
public:
    enum class Answers {
        AtOnce,
        // Holds every Read until this many have come since it was set, then answers them all: a
        // caller that waits for each answer before it asks the next is held to its limit.
        OnceAllAsked,
        // Never: the caller waits until its own limit.
        Never,
    };

    StandInPortal();
    ~StandInPortal();
    StandInPortal(const StandInPortal &) = delete;
    StandInPortal &operator=(const StandInPortal &) = delete;

    // A key's value; a key with none answers the portal's NotFound error.
    void set(const QString &group, const QString &key, std::optional<QVariant> value);
    void clear();
    void setAnswers(Answers answers, int allAsked = 0);
    int reads() const;
    // Takes the portal off the bus, as on a desktop with no portal running.
    bool leaveTheBus();

private:
    class Settings;
    QThread m_thread;
    Settings *m_settings;
    QString m_connection;
};

} // namespace quillora::testing
