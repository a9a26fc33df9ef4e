// A GUI program, as the launcher is, whose plug-in registration fails before main: the failure
// line must still reach the console it was started from. Run by tests/wine/console_line.sh.

#include "app/plugin_registrant.h"
#include "platform/platform_error.h"

namespace {
[[maybe_unused]] const bool registered =
    (quillora::registerEach({{QStringLiteral("BrokenPathService"),
                              [] { throw quillora::PlatformError(QStringLiteral("no folder today")); }}}),
     true);
} // namespace

int main() { return 0; }
