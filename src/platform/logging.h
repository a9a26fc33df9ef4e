#pragma once

#include <QDateTime>
#include <QString>

#include <compare>
#include <functional>
#include <memory>
#include <vector>

namespace quillora::logging {

// A level is ordered by its value alone; the name is for people.
struct Level {
    QString name;
    int value = 0;

    friend bool operator==(const Level &a, const Level &b) { return a.value == b.value; }
    friend std::strong_ordering operator<=>(const Level &a, const Level &b) { return a.value <=> b.value; }
};

namespace levels {
inline const Level All{QStringLiteral("ALL"), 0};
inline const Level Finest{QStringLiteral("FINEST"), 300};
inline const Level Finer{QStringLiteral("FINER"), 400};
inline const Level Fine{QStringLiteral("FINE"), 500};
inline const Level Config{QStringLiteral("CONFIG"), 700};
inline const Level Info{QStringLiteral("INFO"), 800};
inline const Level Warning{QStringLiteral("WARNING"), 900};
inline const Level Severe{QStringLiteral("SEVERE"), 1000};
inline const Level Shout{QStringLiteral("SHOUT"), 1200};
inline const Level Off{QStringLiteral("OFF"), 2000};
} // namespace levels

struct LogRecord {
    Level level;
    QString message;
    QString loggerName;
    QDateTime time;
    qint64 sequenceNumber = 0;
};

using RecordHandler = std::function<void(const LogRecord &)>;

// A broadcast stream: every listener gets every record, synchronously inside the call that writes
// it, in the order the records were written.
class RecordStream {
public:
    // Adds a listener for the rest of the stream's life: nothing here cancels one.
    void listen(RecordHandler onData);
    void add(const LogRecord &record);

private:
    std::vector<std::shared_ptr<RecordHandler>> listeners;
};

class Logger {
public:
    // The one process-wide logger, made on first use with the threshold INFO.
    static Logger &root();

    const QString &name() const { return loggerName; }
    Level level() const { return threshold; }
    void setLevel(const Level &level) { threshold = level; }
    bool isLoggable(const Level &level) const { return level >= threshold; }

    // The stream is made the first time it is asked for.
    RecordStream &onRecord();
    bool hasRecordStream() const { return records != nullptr; }

    void log(const Level &level, const QString &message);

private:
    Logger() = default;

    QString loggerName;
    Level threshold = levels::Info;
    std::unique_ptr<RecordStream> records;
    qint64 nextSequenceNumber = 0;
};

// One console line for a record: "[LEVEL] time logger: message".
QString formatRecord(const LogRecord &record);

} // namespace quillora::logging
