/*
 * Runs a private session bus and answers settings requests on it under the portal's name, so that
 * a test chooses what the desktop reports. SessionBus starts the daemon and puts its address in
 * the environment, where StandInPortal's connection finds it, so the bus must come first.
 * StandInPortal exports a Settings object that lives on a second thread, and the test's thread
 * changes that object's answers under a shared mutex.
 */
#include "support/stand_in_portal.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QMutex>
#include <QMutexLocker>

namespace quillora::testing {
namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");

} // namespace

SessionBus::SessionBus() {
    m_daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                   QStringLiteral("--nosyslog"), QStringLiteral("--print-address=1")});
    // Waits for the address line, or for the daemon to end. If it never started, the loop stops at
    // once, the address stays empty and the environment is left alone.
    while (m_daemon.state() != QProcess::NotRunning && !m_daemon.canReadLine())
        m_daemon.waitForReadyRead(1000);
    m_address = QString::fromUtf8(m_daemon.readLine().trimmed());
    if (!m_address.isEmpty())
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());
}

SessionBus::~SessionBus() {
    m_daemon.kill();
    // Lets the process end before its QProcess is destroyed.
    m_daemon.waitForFinished();
}

class StandInPortal::Settings : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    mutable QMutex mutex;
    QHash<QPair<QString, QString>, std::optional<QVariant>> values;
    Answers answers = Answers::AtOnce;
    int allAsked = 0;
    int reads = 0;
    QList<QDBusMessage> held;

public slots:
    QDBusVariant Read(const QString &group, const QString &key) {
        QMutexLocker lock(&mutex);
        // Counted before the mode is looked at, so calls that are held or never answered count
        // too.
        ++reads;
        if (answers == Answers::AtOnce)
            return answerTo(message(), group, key, true);
        // Tells Qt D-Bus not to send the return value as the reply, so the empty values returned
        // below never reach the caller.
        setDelayedReply(true);
        if (answers == Answers::Never)
            return {};
        held << message();
        // With allAsked 2, the first call is held and the second releases both, in the order they
        // came. With 0, each call is answered as it arrives.
        if (held.size() >= allAsked) {
            // This still runs inside the last call's slot, so connection() is valid for answering
            // the earlier calls as well.
            for (const QDBusMessage &asked : std::as_const(held)) {
                const QList<QVariant> arguments = asked.arguments();
                answerTo(asked, arguments.value(0).toString(), arguments.value(1).toString(), false);
            }
            held.clear();
        }
        return {};
    }

private:
    // Answers asked: as the slot's return value when inSlot, else with a reply message of its own.
    QDBusVariant answerTo(const QDBusMessage &asked, const QString &group, const QString &key, bool inSlot) {
        // A key never set and a key set to nullopt both give an empty optional, and so the error
        // reply.
        const std::optional<QVariant> value = values.value({group, key});
        if (!value) {
            const QDBusMessage error = asked.createErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"),
                                                              QStringLiteral("no such key"));
            // The error is sent by hand, so the slot's own reply must be held back.
            if (inSlot)
                setDelayedReply(true);
            connection().send(error);
            return {};
        }
        // Inside the slot the return value is the reply; sending one here as well would answer the
        // call twice.
        if (!inSlot)
            connection().send(asked.createReply(QVariant::fromValue(QDBusVariant(*value))));
        return QDBusVariant(*value);
    }
};

StandInPortal::StandInPortal() : m_settings(new Settings), m_connection(QStringLiteral("stand-in portal")) {
    m_thread.start();
    // Moved before it is registered, so that even the first call arrives on the portal's thread.
    m_settings->moveToThread(&m_thread);
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, m_connection);
    bus.registerObject(portalPath, m_settings, QDBusConnection::ExportAllSlots);
    // The name comes last: a caller that finds it also finds the object.
    bus.registerService(portalService);
}

StandInPortal::~StandInPortal() {
    // The name, the object and the connection go first, so that callers stop reaching the object
    // before it is deleted.
    leaveTheBus();
    QDBusConnection(m_connection).unregisterObject(portalPath);
    QDBusConnection::disconnectFromBus(m_connection);
    // The object goes on its own thread, before that thread ends.
    QMetaObject::invokeMethod(
        m_settings, [this] { delete m_settings; }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

void StandInPortal::set(const QString &group, const QString &key, std::optional<QVariant> value) {
    QMutexLocker lock(&m_settings->mutex);
    // Replaces any earlier value of the same key.
    m_settings->values.insert({group, key}, std::move(value));
}

void StandInPortal::clear() {
    QMutexLocker lock(&m_settings->mutex);
    m_settings->values.clear();
}

void StandInPortal::setAnswers(Answers answers, int allAsked) {
    QMutexLocker lock(&m_settings->mutex);
    m_settings->answers = answers;
    m_settings->allAsked = allAsked;
    // Calls still held are dropped without a reply, and the count towards allAsked starts again;
    // reads runs on.
    m_settings->held.clear();
}

int StandInPortal::reads() const {
    QMutexLocker lock(&m_settings->mutex);
    return m_settings->reads;
}

bool StandInPortal::leaveTheBus() {
    QDBusConnection bus(m_connection);
    // False when the name is already gone, so the destructor can call this after a test has.
    return bus.interface()->isServiceRegistered(portalService) && bus.unregisterService(portalService);
}

} // namespace quillora::testing

#include "stand_in_portal.moc"
