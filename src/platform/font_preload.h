#pragma once

#include "platform/background_job.h"

#include <memory>

namespace quillora {

// Reads the system's font configuration on a worker thread, the larger part of loading the font
// database (on Linux, fontconfig parses its configuration files once per process), so that it
// overlaps making the application object. Needs no QGuiApplication: it is the first thing start-up
// does. Nothing to read ahead on Windows, where this returns no job.
[[nodiscard]] std::unique_ptr<BackgroundJob> preloadFontConfiguration();

// Loads the system's font database on a worker thread, so that the first text painted on the UI
// thread finds it ready instead of reading the font configuration itself. It waits first for
// configuration, a job of preloadFontConfiguration() or none, which must outlive it. Needs the
// QGuiApplication, and the job must go before it does: its destructor waits for a load still
// under way.
[[nodiscard]] std::unique_ptr<BackgroundJob> preloadFontDatabase(BackgroundJob *configuration);

} // namespace quillora
