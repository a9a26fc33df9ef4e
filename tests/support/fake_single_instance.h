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

    std::unique_ptr<InstanceClaim> claim(const ActivationToken &token, ComeToFront comeToFront) override {
        ++claims;
        handedOver = token;
        if (anotherRuns)
            return nullptr;
        front = std::move(comeToFront);
        return std::make_unique<Claim>(this);
    }

    // A later start, which came with token, hands over to the held claim. False when no claim is
    // held.
    bool laterStart(const ActivationToken &token = {}) {
        if (!held)
            return false;
        front(token);
        return true;
    }

    bool anotherRuns;
    int claims = 0;
    // The token the last claim was made with.
    ActivationToken handedOver;
    bool held = false;

private:
    class Claim final : public InstanceClaim {
    public:
        explicit Claim(FakeSingleInstance *owner) : owner(owner) { owner->held = true; }
        ~Claim() override { owner->held = false; }

    private:
        FakeSingleInstance *owner;
    };

    ComeToFront front;
};

} // namespace quillora::testing
