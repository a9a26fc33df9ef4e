#pragma once

#include <future>

namespace quillora::platform {

// Loads the system's font database on a worker thread, so that the first text painted on the UI
// thread finds it ready instead of reading the font configuration itself. Needs the
// QGuiApplication, and the result must go before it does: its destructor waits for a load still
// under way.
[[nodiscard]] std::future<void> preloadFontDatabase();

} // namespace quillora::platform
