#include "platform/url_opener.h"

#include "platform/platform_error.h"

namespace quillora {

QCoro::Task<bool> openUrl(QString url) {
    UrlOpener *opener = UrlOpenerSlot::current();
    if (!opener)
        throw PlatformError(QStringLiteral("no URL opener is registered"));
    // A named task, not a temporary in the co_await: GCC 12 (mingw-w64) destroyed a garbage task
    // when a temporary awaited there threw.
    QCoro::Task<std::optional<bool>> launching = opener->launch(url);
    const std::optional<bool> answer = co_await launching;
    if (!answer)
        throw PlatformError(QStringLiteral("the URL opener answered without a value for %1").arg(url));
    co_return *answer;
}

} // namespace quillora
