#pragma once

#include "platform/uncaught_errors.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <exception>
#include <memory>
#include <type_traits>

namespace quillora::testing {

// What a task left behind once it ended: its value, or the text of the error it threw.
template <typename T> struct TaskOutcome {
    bool finished = false;
    T value{};
    QString error; // empty unless it threw
};

template <> struct TaskOutcome<void> {
    bool finished = false;
    QString error;
};

// Record keeps a thrown error in the outcome; Escape lets it go on to the uncaught-error report,
// as for any task that nobody awaits, and the outcome never finishes.
enum class TaskErrors { Record, Escape };

// Runs task on the event loop without waiting for it; the outcome fills in when it ends.
template <typename T>
std::shared_ptr<TaskOutcome<T>> startTask(QCoro::Task<T> task, TaskErrors errors = TaskErrors::Record) {
    auto outcome = std::make_shared<TaskOutcome<T>>();
    // The task is awaited as a named coroutine parameter, never as a temporary: GCC 12 destroyed a
    // garbage task when a temporary awaited inside try threw.
    runDetached([](QCoro::Task<T> running, std::shared_ptr<TaskOutcome<T>> into, TaskErrors on) -> QCoro::Task<> {
        try {
            if constexpr (std::is_void_v<T>)
                co_await running;
            else
                into->value = co_await running;
        } catch (const std::exception &e) {
            if (on == TaskErrors::Escape)
                throw;
            into->error = QString::fromUtf8(e.what());
        }
        into->finished = true;
    }(std::move(task), outcome, errors));
    return outcome;
}

} // namespace quillora::testing
