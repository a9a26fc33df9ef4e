#include "app/my_website_launcher_app.h"
#include "app/startup.h"
#include "app/window_icon.h"
#include "app/window_placement.h"
#include "platform/console.h"
#include "platform/debugger_output.h"
#include "platform/first_frame.h"
#include "platform/font_preload.h"
#include "platform/process_exit.h"
#include "platform/sound_thread.h"
#include "platform/uncaught_errors.h"
#include "platform/window_activation.h"
#include "screens/logo_image.h"
#include "screens/top_bar_title.h"
#include "toolkit/theme.h"

#include <QApplication>
#include <QLocale>
#include <QScreen>

namespace quillora {
namespace {

// No exception ever unwinds into the event loop: whatever escapes an event handler is reported.
class Application final : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject *receiver, QEvent *event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (...) {
            reportUncaughtError(std::current_exception());
            return false;
        }
    }
};

} // namespace

void chooseMediaBackend() {
#ifdef Q_OS_LINUX
    // Qt 6.4's FFmpeg media backend crashes without an audio device; GStreamer plays to a null
    // sink instead. A backend that the user chose stays chosen.
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "gstreamer");
#endif
}

std::unique_ptr<InstanceClaim> claimSingleInstance(std::function<QWidget *()> window,
                                                   const ActivationToken &startedWith) {
    SingleInstance *service = SingleInstanceSlot::current();
    if (!service)
        return std::make_unique<InstanceClaim>();
    return service->claim(
        startedWith, [window = std::move(window)](const ActivationToken &token) { bringToFront(window(), token); });
}

void bringToFront(QWidget *window, const ActivationToken &token) {
    if (!window)
        return;
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    activateWindow(window->windowHandle(), token);
}

FirstFramePreloads::FirstFramePreloads() {
    // First: a portal that does not answer may keep each for a quarter of a second, and the theme
    // waits for the look.
    look = std::make_unique<DesktopLookPreload>();
    motion = std::make_unique<MotionSettingPreload>();
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (screen)
        logo::preload(screen->devicePixelRatio());
    fonts = preloadFontDatabase();
    // Waits on the font database that the job above loads, then shapes and draws the title.
    if (screen)
        topbartitle::preload(screen->devicePixelRatio());
}

FirstFramePreloads::~FirstFramePreloads() {
    topbartitle::finishPreload();
    fonts.reset();
    logo::finishPreload();
    motion.reset();
    look.reset();
}

void setApplicationIdentity() {
    QGuiApplication::setApplicationDisplayName(QString::fromLatin1(MyWebsiteLauncherApp::title));
    // The Wayland app_id: docks and task switchers look up <app_id>.desktop for the window's name
    // and icon, so it is the desktop entry's name, which is also the AppStream id.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(desktopEntryName));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void setWindowIconAfterFirstFrame(QObject *context) {
    // The icon is not part of the first frame: decoding and scaling it waits until that is up.
    afterFirstFrame(context, [] { QApplication::setWindowIcon(applicationIcon()); });
}

std::unique_ptr<AppShell> showRootWindow(const MyWebsiteLauncherApp &root) {
    std::unique_ptr<AppShell> window = root.build();
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    showPlaced(window.get());
    return window;
}

void endSoundOrLeaveIt(std::unique_ptr<InstanceClaim> &instance, int code) {
    if (soundThreadsEnded(soundEndWait))
        return;
    // A sound thread stuck inside the sound stack (a server that never answers, a stopped JACK)
    // cannot be cancelled, and an orderly exit would wait on it or pull its libraries from under
    // it: the application object's and the libraries' teardown, static destructors and exit
    // handlers. So the process ends at once, with the code it would have had. What others can see
    // goes first: the console line, and the single-instance lock and socket, so that the next
    // start is not refused. The leak checker of the sanitizer build is an exit handler too: the
    // objects of the abandoned thread are not reported.
    console::debugPrint(QStringLiteral("the sound did not answer when the window closed (it was still %1); the "
                                       "launcher ended without waiting for it")
                            .arg(runningSoundStep()));
    instance.reset();
    exitAtOnce(code);
}

int runApp(const char *programName, const MyWebsiteLauncherApp &root) {
    attachParentConsole();
    chooseMediaBackend();
    // Before the application object, whose X11 plug-in takes the startup id out of the environment.
    const ActivationToken startedWith = activationTokenFromEnvironment();
    // Qt gets the program's name and nothing else: command-line arguments are never read.
    int argc = 1;
    char *argv[] = {const_cast<char *>(programName), nullptr};
    Application app(argc, argv);
    AppShell *shown = nullptr;
    std::unique_ptr<InstanceClaim> instance = claimSingleInstance([&shown] { return shown; }, startedWith);
    if (!instance)
        return 0;
    FirstFramePreloads preloads;
    setApplicationIdentity();
    theme::applyTheme(app, preloads.desktopLook());
    setWindowIconAfterFirstFrame(&app);
    std::unique_ptr<AppShell> window = showRootWindow(root);
    shown = window.get();
    const int code = QApplication::exec();
    // The home screen is torn down before the application object goes; later starts find no
    // window to bring forward while it is.
    shown = nullptr;
    window.reset();
    endSoundOrLeaveIt(instance, code);
    return code;
}

} // namespace quillora
