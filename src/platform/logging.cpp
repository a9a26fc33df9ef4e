#include "platform/logging.h"

namespace quillora::logging {

void RecordStream::listen(RecordHandler onData) {
    listeners.push_back(std::make_shared<RecordHandler>(std::move(onData)));
}

void RecordStream::add(const LogRecord &record) {
    // A listener may subscribe or cancel while a record is delivered: deliver to a snapshot.
    const auto snapshot = listeners;
    for (const auto &listener : snapshot)
        (*listener)(record);
}

Logger &Logger::root() {
    // Intentionally never destroyed: records may still be written from static destructors.
    static Logger *const instance = new Logger();
    return *instance;
}

RecordStream &Logger::onRecord() {
    if (!records)
        records = std::make_unique<RecordStream>();
    return *records;
}

void Logger::log(const Level &level, const QString &message) {
    if (!isLoggable(level) || !records)
        return;
    records->add(LogRecord{level, message, loggerName, QDateTime::currentDateTime(), nextSequenceNumber++});
}

QString formatRecord(const LogRecord &record) {
    const QString who = record.loggerName.isEmpty() ? QString() : record.loggerName + QStringLiteral(": ");
    return QStringLiteral("[%1] %2 %3%4")
        .arg(record.level.name, record.time.toString(Qt::ISODateWithMs), who, record.message);
}

} // namespace quillora::logging
