#pragma once

#include "platform/platform_error.h"

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <utility>

namespace quillora {

// A one-shot asynchronous result that a coroutine can co_await: the producer keeps the Deferred
// and settles it once; the consumer awaits its future(). Settling resumes the waiting coroutine
// right away, on the settling thread (always the UI thread here).
//
// A Deferred that is dropped unsettled fails its waiter, so that no coroutine frame is ever left
// suspended for good.
template <typename T> class Deferred {
    struct State {
        std::optional<T> value;
        std::exception_ptr error;
        std::coroutine_handle<> waiter;
        bool settled = false;
    };

public:
    class Future {
    public:
        bool await_ready() const noexcept { return state->settled; }
        void await_suspend(std::coroutine_handle<> handle) noexcept { state->waiter = handle; }
        T await_resume() {
            if (state->error)
                std::rethrow_exception(state->error);
            return std::move(*state->value);
        }

    private:
        friend class Deferred;
        explicit Future(std::shared_ptr<State> s) : state(std::move(s)) {}
        std::shared_ptr<State> state;
    };

    Deferred() : state(std::make_shared<State>()) {}
    Deferred(Deferred &&) noexcept = default;
    Deferred &operator=(Deferred &&other) noexcept {
        if (this != &other) {
            abandon();
            state = std::move(other.state);
        }
        return *this;
    }
    Deferred(const Deferred &) = delete;
    Deferred &operator=(const Deferred &) = delete;
    ~Deferred() { abandon(); }

    Future future() const { return Future(state); }
    bool isSettled() const { return !state || state->settled; }

    void resolve(T value) {
        if (isSettled())
            return;
        state->value.emplace(std::move(value));
        settle();
    }

    void reject(std::exception_ptr error) {
        if (isSettled())
            return;
        state->error = std::move(error);
        settle();
    }

private:
    void settle() {
        // The resumed coroutine may destroy this Deferred's owner: touch nothing of ours after.
        const auto keep = state;
        keep->settled = true;
        if (auto waiter = std::exchange(keep->waiter, {}))
            waiter.resume();
    }

    void abandon() {
        if (state && !state->settled)
            reject(std::make_exception_ptr(PlatformError(QStringLiteral("the operation was abandoned"))));
    }

    std::shared_ptr<State> state;
};

// Stand-in for "no value" where a Deferred carries only completion.
struct Done {};

} // namespace quillora
