#pragma once

// The start-up steps that main runs; tests call them one by one.

namespace quillora {

class MyWebsiteLauncherApp;

namespace detail {
// Lets every log record through to the debug console, one line each.
void _setupLogging();
} // namespace detail

// Makes the application with only the program's name (arguments are never read), shows the root
// view's window and runs the event loop. Returns the exit code.
int runApp(const char *programName, const MyWebsiteLauncherApp &root);

} // namespace quillora
