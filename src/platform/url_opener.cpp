#include "platform/url_opener.h"

#include "platform/platform_error.h"

namespace quillora {

QCoro::Task<bool> openUrl(QString url) {
    UrlOpener *opener = UrlOpenerSlot::current();
    if (!opener)
        throw PlatformError(QStringLiteral("no URL opener is registered"));
    const std::optional<bool> answer = co_await opener->launch(url);
    if (!answer)
        throw PlatformError(QStringLiteral("the URL opener answered without a value for %1").arg(url));
    co_return *answer;
}

} // namespace quillora
