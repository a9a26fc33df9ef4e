#pragma once

#include "platform/single_instance.h"

#include <functional>
#include <memory>

namespace quillora::testing {

// A single-instance service whose answer the test sets: either this start is the first (its claim
// is held until it goes, and laterStart() plays a start that hands over to it) or another launcher
// runs, and the claim hands over.
class FakeSingleInstance final : public SingleInstance {
public:
    explicit FakeSingleInstance(bool anotherRuns = false) : anotherRuns(anotherRuns) {}

    std::unique_ptr<InstanceClaim> claim(std::function<void()> comeToFront) override {
        ++claims;
        if (anotherRuns)
            return nullptr;
        front = std::move(comeToFront);
        return std::make_unique<Claim>(this);
    }

    // A later start hands over to the held claim. False when no claim is held.
    bool laterStart() {
        if (!held)
            return false;
        front();
        return true;
    }

    bool anotherRuns;
    int claims = 0;
    bool held = false;

private:
    class Claim final : public InstanceClaim {
    public:
        explicit Claim(FakeSingleInstance *owner) : owner(owner) { owner->held = true; }
        ~Claim() override { owner->held = false; }

    private:
        FakeSingleInstance *owner;
    };

    std::function<void()> front;
};

} // namespace quillora::testing
