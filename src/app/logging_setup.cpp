#include "app/startup.h"

#include "platform/console.h"
#include "platform/logging.h"

namespace quillora::detail {

void _setupLogging() {
    logging::Logger &root = logging::Logger::root();
    root.setLevel(logging::levels::All);
    // The subscription lasts as long as the process; nothing keeps it, nothing cancels it. The
    // debug-print routine is looked up per record, so a replacement made later still applies.
    root.onRecord().listen(
        [](const logging::LogRecord &record) { console::debugPrint(logging::formatRecord(record)); });
}

} // namespace quillora::detail
