#pragma once

#include "platform/deferred.h"
#include "platform/url_opener.h"

#include <QStringList>

#include <deque>
#include <memory>
#include <optional>

namespace quillora::testing {

// An opener whose answers the test gives, one per request, in any order.
class FakeUrlOpener final : public UrlOpener {
public:
    QCoro::Task<std::optional<bool>> launch(QString url) override {
        requests << url;
        auto &answer = pending.emplace_back();
        co_return co_await answer.future();
    }

    int waiting() const { return static_cast<int>(pending.size()); }
    // Answers the request at index (oldest first).
    void answer(std::optional<bool> value, int index = 0) { take(index).resolve(value); }
    void fail(const QString &message, int index = 0) {
        take(index).reject(std::make_exception_ptr(PlatformError(message)));
    }

    QStringList requests;

private:
    Deferred<std::optional<bool>> take(int index) {
        auto it = pending.begin() + index;
        auto deferred = std::move(*it);
        pending.erase(it);
        return deferred;
    }
    std::deque<Deferred<std::optional<bool>>> pending;
};

// Installs an opener in the slot for its lifetime, restoring the previous one afterwards.
class UrlOpenerInstall {
public:
    explicit UrlOpenerInstall(std::unique_ptr<UrlOpener> opener)
        : previous(UrlOpenerSlot::install(std::move(opener))) {}
    ~UrlOpenerInstall() { UrlOpenerSlot::install(std::move(previous)); }

private:
    std::unique_ptr<UrlOpener> previous;
};

} // namespace quillora::testing
