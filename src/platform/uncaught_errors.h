#pragma once

#include <QString>

#include <QCoro/QCoroTask>

#include <exception>
#include <utility>

namespace quillora {

// The one place where an error that nobody caught (from a detached coroutine, a callback or an
// event handler) is written: one line on the debug console. Never throws.
void reportUncaughtError(std::exception_ptr error) noexcept;
void reportUncaughtError(const QString &message) noexcept;
QString describeError(std::exception_ptr error);

// Starts a coroutine that nobody waits for. An error escaping it is reported, not lost.
void runDetached(QCoro::Task<> task);

// Wraps a callback so that an error escaping it is reported instead of unwinding into the event
// loop.
template <typename F> auto guarded(F callback) {
    return [callback = std::move(callback)](auto &&...args) noexcept {
        try {
            callback(std::forward<decltype(args)>(args)...);
        } catch (...) {
            reportUncaughtError(std::current_exception());
        }
    };
}

} // namespace quillora
