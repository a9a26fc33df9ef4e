#include "platform/uncaught_errors.h"

#include "platform/console.h"

namespace quillora {

QString describeError(std::exception_ptr error) {
    try {
        if (error)
            std::rethrow_exception(error);
        return QStringLiteral("unknown error");
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

void reportUncaughtError(std::exception_ptr error) noexcept { reportUncaughtError(describeError(error)); }

void reportUncaughtError(const QString &message) noexcept {
    try {
        console::debugPrint(QStringLiteral("Uncaught error: ") + message);
    } catch (...) {
        // Reporting must never itself become the failure.
    }
}

namespace {
QCoro::Task<> reportingWrapper(QCoro::Task<> task) {
    try {
        co_await task;
    } catch (...) {
        reportUncaughtError(std::current_exception());
    }
}
} // namespace

void runDetached(QCoro::Task<> task) { reportingWrapper(std::move(task)); }

} // namespace quillora
