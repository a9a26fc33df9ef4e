#pragma once

#include "platform/audio_player.h"
#include "screens/home_screen_state_view.h"
#include "support/console_capture.h"
#include "support/fake_audio_player.h"
#include "support/fake_motion_setting.h"
#include "support/fake_time.h"
#include "support/fake_url_opener.h"
#include "toolkit/screen_host.h"

#include <QSize>

#include <functional>
#include <memory>
#include <optional>

class QAbstractButton;
class QWidget;

namespace quillora {
class MessageHost;
} // namespace quillora

namespace quillora::testing {

// The home screen in a window, with time, its player, the console and the URL opener under the
// test's control: the one set-up of every test of the screen.
class HomeScreenFixture {
public:
    enum class Time { Fake, Real };
    enum class Window { Host, Shell };

    struct Options {
        // Host: the screen's host alone. Shell: the application's shell around it, with its
        // message host.
        Window window = Window::Host;
        QSize size{640, 480};
        // Shows the window and waits until it is exposed.
        bool show = true;
        // After show, also waits until the splash, started by the first frame, asks the fake
        // player for its sound.
        bool waitForPlay = true;
        // Real time for a test that looks at the real timers the screen arms.
        Time time = Time::Fake;
        // Makes the screen's player; empty: a fake one, under audio().
        std::function<AudioPlayer *()> player = {};
        // What the desktop's "no animations" setting says while the window is made.
        bool animationsOff = false;
    };

    HomeScreenFixture() : HomeScreenFixture(Options{}) {}
    explicit HomeScreenFixture(const Options &options);
    ~HomeScreenFixture();
    HomeScreenFixture(const HomeScreenFixture &) = delete;
    HomeScreenFixture &operator=(const HomeScreenFixture &) = delete;

    FakeTimeSource &time();
    FakeAudioService &audio();
    FakeUrlOpener &opener() const { return *urlOpener; }
    // Made before the window and gone after it, so it hears every line the screen writes.
    ConsoleCapture console;

    // The top-level window: the host, or the shell around it.
    QWidget *window() const { return topLevel.get(); }
    ScreenHost *host() const { return screenHost; }
    MessageHost *messages() const; // nullptr with Window::Host
    HomeScreenStateView state() const;

    void show();
    // The first frame starts the splash, which asks the fake player for its sound.
    void waitForPlayRequest();
    // Lets queued rebuilds run.
    void settle();
    // The button shows, the splash is over and the logo rests upright.
    bool inReadyFace() const;
    // The visible "Click to Enter" button, found by its label as a user finds it; none before the
    // ready face.
    QAbstractButton *enterButton() const;
    // Closes the window for good: the host, its screen state and its page go.
    void destroyWindow() {
        topLevel.reset();
        screenHost = nullptr;
    }

private:
    // The screen's tests never read the real desktop's setting.
    std::optional<ScopedService<MotionSetting>> motionSetting;
    std::optional<FakeTimeSource> fakeTime;
    std::optional<FakeAudioService> fakeAudio;
    // The screen's tests never open a real browser.
    FakeUrlOpener *urlOpener = new FakeUrlOpener;
    UrlOpenerInstall installedOpener{std::unique_ptr<UrlOpener>(urlOpener)};
    std::unique_ptr<QWidget> topLevel;
    ScreenHost *screenHost = nullptr;
};

} // namespace quillora::testing
