#pragma once

#include <memory>
#include <utility>

namespace quillora {

template <typename Service> class ScopedService;

// The one way to make a platform service replaceable: one process-wide current implementation,
// written at start-up by the registration step and by tests (through ScopedService), read by the
// code that uses the service. A service with a built-in default says so where it is declared, and
// its reader falls back to it while the slot is empty.
template <typename Service> class ServiceSlot {
public:
    static Service *current() { return state().active; }
    // Counts every change of the slot, so that a reader that keeps what it got from a service can
    // tell that the service was replaced, even by one at the same address.
    static unsigned long long changes() { return state().changes; }

    // Installs a new implementation, owned by the slot, and hands back the previous one if the
    // slot owned it.
    static std::unique_ptr<Service> install(std::unique_ptr<Service> implementation) {
        State &slot = state();
        auto previous = std::move(slot.owned);
        slot.owned = std::move(implementation);
        slot.active = slot.owned.get();
        ++slot.changes;
        return previous;
    }

private:
    friend class ScopedService<Service>;

    struct State {
        std::unique_ptr<Service> owned;
        Service *active = nullptr;
        unsigned long long changes = 0;
    };
    static State &state() {
        static State slot;
        return slot;
    }
};

// Puts an implementation in the slot for the lifetime of this object, then puts back what was
// there before, owned or not. A borrowed implementation must outlive this object.
template <typename Service> class ScopedService {
public:
    explicit ScopedService(std::unique_ptr<Service> implementation) : ScopedService(implementation.get()) {
        ServiceSlot<Service>::state().owned = std::move(implementation);
    }
    explicit ScopedService(Service &borrowed) : ScopedService(&borrowed) {}
    // An empty slot for the lifetime: the service's built-in default, or none.
    ScopedService() : ScopedService(static_cast<Service *>(nullptr)) {}

    ~ScopedService() {
        auto &slot = ServiceSlot<Service>::state();
        slot.owned = std::move(previousOwned);
        slot.active = previousActive;
        ++slot.changes;
    }
    ScopedService(const ScopedService &) = delete;
    ScopedService &operator=(const ScopedService &) = delete;

private:
    explicit ScopedService(Service *implementation) {
        auto &slot = ServiceSlot<Service>::state();
        previousOwned = std::move(slot.owned);
        previousActive = std::exchange(slot.active, implementation);
        ++slot.changes;
    }

    std::unique_ptr<Service> previousOwned;
    Service *previousActive = nullptr;
};

} // namespace quillora
