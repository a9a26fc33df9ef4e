#pragma once

// The start-up steps; main and the benchmarks run them through startApplication, and tests call
// them one by one.

#include "identity.h"
#include "platform/background_job.h"
#include "platform/look_preload.h"
#include "platform/motion_preload.h"
#include "platform/single_instance.h"

#include <chrono>
#include <functional>
#include <memory>

class QObject;
class QWidget;

namespace quillora {

class AppShell;
class MyWebsiteLauncherApp;

namespace detail {
// Lets every log record through to the debug console, one line each.
void _setupLogging();
} // namespace detail

// The steps of runApp, in the order it takes them.

// Outside Windows, has Qt Multimedia use GStreamer unless the environment already names a backend.
// Runs before the application object is made, which reads the choice.
void chooseMediaBackend();

// The name of the installed desktop entry without ".desktop", and the AppStream id: the window's
// app_id on Wayland.
inline constexpr auto desktopEntryName = identity::desktopId;

// Makes this process the session's one launcher, or hands over to the one that runs (it comes to
// the front, with startedWith, the activation token this start came with) and returns nothing:
// runApp then ends with 0 before anything is shown or played. Taken once the application object
// exists. While the claim is held, each later start brings what window() gives then to the front
// (nothing before the window is built) with that start's token. Without a registered service
// every start runs on its own.
std::unique_ptr<InstanceClaim> claimSingleInstance(std::function<QWidget *()> window,
                                                   const ActivationToken &startedWith = {});

// Shows the window in front and active: restored when minimised (a maximised window stays
// maximised), raised, activated with the token a later start handed over (window_activation.h).
void bringToFront(QWidget *window, const ActivationToken &token = {});

// What the first frame needs, or may wait for, is made off the UI thread while it builds the
// window: the desktop's contrast and text-size settings, which the theme waits for, the logo,
// decoded for the primary screen, the font database that the title's text is looked up in, and
// the desktop's motion setting, which the logo's turn waits for (it may come after the first
// frame). Made once the application object is; all are finished when this goes, before the
// application object does.
class FirstFramePreloads {
public:
    FirstFramePreloads();
    ~FirstFramePreloads();
    FirstFramePreloads(const FirstFramePreloads &) = delete;
    FirstFramePreloads &operator=(const FirstFramePreloads &) = delete;

    // The desktop's contrast and text-size settings, waited for.
    DesktopLook desktopLook() { return look->answer(); }

private:
    std::unique_ptr<DesktopLookPreload> look;
    std::unique_ptr<MotionSettingPreload> motion;
    std::unique_ptr<BackgroundJob> fonts;
};

// The application's display name (the title), its desktop entry's name and its locale (US English).
void setApplicationIdentity();

// Sets the window icon once the first frame is out; nothing happens if context goes first.
void setWindowIconAfterFirstFrame(QObject *context);

// Builds the root view's window, sizes and places it (showPlaced in window_placement.h) and shows
// it. The caller keeps it past the event loop and deletes it before the application object.
std::unique_ptr<AppShell> showRootWindow(const MyWebsiteLauncherApp &root);

// How long the sound threads get, once the window has gone, to free their players and end: short
// enough that a close always ends the process within 2 s.
inline constexpr std::chrono::milliseconds soundEndWait{1000};

// After the window's teardown: returns once the sound threads have ended. A thread still running
// after soundEndWait is stuck in the sound stack and left behind: one console line says so, the
// claim goes (the single-instance lock and socket), and the process ends at once with code.
void endSoundOrLeaveIt(std::unique_ptr<InstanceClaim> &instance, int code);

// The whole of it: the console, the media backend, the activation token the start came with, the
// application made with only the program's name (arguments are never read), the single instance
// (a second start ends there with 0), the preloads, the identity, the theme as the desktop's
// settings ask for it, the icon, the root view's window, then the event loop, then the window's
// teardown and the sound's end. Returns the exit code.
int runApp(const char *programName, const MyWebsiteLauncherApp &root);

// The whole start of the program: the desktop plug-ins are registered before main (a program that
// calls this links that registration in), then _setupLogging, then runApp with the root view.
int startApplication(const char *programName);

} // namespace quillora
