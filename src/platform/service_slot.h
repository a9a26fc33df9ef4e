#pragma once

#include <memory>

namespace quillora {

// One process-wide current implementation of a platform service. Written at start-up by the
// registration step (and by tests); read by the code that uses the service.
template <typename Service> class ServiceSlot {
public:
    static Service *current() { return storage().get(); }

    // Installs a new implementation and hands back the previous one.
    static std::unique_ptr<Service> install(std::unique_ptr<Service> implementation) {
        auto previous = std::move(storage());
        storage() = std::move(implementation);
        return previous;
    }

private:
    static std::unique_ptr<Service> &storage() {
        static std::unique_ptr<Service> slot;
        return slot;
    }
};

} // namespace quillora
