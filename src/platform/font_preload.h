#pragma once

#include "platform/background_job.h"

#include <memory>

namespace quillora {

// Loads the system's font database on a worker thread, so that the first text painted on the UI
// thread finds it ready instead of reading the font configuration itself. Needs the
// QGuiApplication, and the job must go before it does: its destructor waits for a load still
// under way.
[[nodiscard]] std::unique_ptr<BackgroundJob> preloadFontDatabase();

} // namespace quillora
