#pragma once

// The start-up steps; main and the benchmarks run them through startApplication, and tests call
// them one by one.

namespace quillora {

class MyWebsiteLauncherApp;

namespace detail {
// Lets every log record through to the debug console, one line each.
void _setupLogging();
} // namespace detail

// Makes the application with only the program's name (arguments are never read), shows the root
// view's window and runs the event loop. Returns the exit code.
int runApp(const char *programName, const MyWebsiteLauncherApp &root);

// The whole start of the program: the desktop plug-ins are registered before main (a program that
// calls this links that registration in), then _setupLogging, then runApp with the root view.
int startApplication(const char *programName);

} // namespace quillora
