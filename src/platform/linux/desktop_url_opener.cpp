#include "platform/url_opener.h"

namespace quillora {
namespace {

// Placeholder until the launcher-backed opener lands: reports that nothing was opened.
class DesktopUrlOpener final : public UrlOpener {
public:
    QCoro::Task<std::optional<bool>> launch(QString) override { co_return false; }
};

} // namespace

std::unique_ptr<UrlOpener> makeDesktopUrlOpener() { return std::make_unique<DesktopUrlOpener>(); }

} // namespace quillora
