/*
 * Builds the screen in a top-level window with its replaced services already in place, then hands
 * tests the running pieces. The constructor installs the motion setting, the clock and the audio
 * source before it makes the window, and only then sizes, shows and waits. Later calls go through
 * topLevel and screenHost, so state() and enterButton() need a window that destroyWindow() has not
 * yet taken.
 */
#include "support/home_screen_fixture.h"

#include "app/app_shell.h"
#include "screens/home_screen.h"
#include "support/design.h"
#include "toolkit/animation_controller.h"
#include "toolkit/screen_host.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QTest>

namespace quillora::testing {

HomeScreenFixture::HomeScreenFixture(const Options &options) {
    motionSetting.emplace(std::make_unique<FakeMotionSetting>(options.animationsOff));
    if (options.time == Time::Fake)
        fakeTime.emplace();
    // The state makes its player as it is made: the factory only has to be there for that.
    std::optional<ScopedService<AudioPlayerFactory>> maker;
    if (options.player)
        maker.emplace(std::make_unique<AudioPlayerMaker>(options.player));
    else
        fakeAudio.emplace();
    if (options.window == Window::Shell) {
        auto made = std::make_unique<AppShell>(AppShell::Settings{QString::fromLatin1(design::appTitle), HomeScreen{}});
        // Taken before the move empties made; topLevel alone owns the window, and screenHost only
        // points into it.
        screenHost = made->homeHost();
        topLevel = std::move(made);
    } else {
        auto made = std::make_unique<ScreenHost>(HomeScreen().createState());
        screenHost = made.get();
        topLevel = std::move(made);
    }
    maker.reset();
    topLevel->resize(options.size);
    if (options.show)
        show();
    // With a player from the options there is no fakeAudio, and audio() would end the run, so the
    // wait is skipped.
    if (options.show && options.waitForPlay && fakeAudio)
        waitForPlayRequest();
}

HomeScreenFixture::~HomeScreenFixture() = default;

FakeTimeSource &HomeScreenFixture::time() {
    if (!fakeTime)
        qFatal("HomeScreenFixture::time(): this fixture runs on real time");
    return *fakeTime;
}

FakeAudioService &HomeScreenFixture::audio() {
    if (!fakeAudio)
        qFatal("HomeScreenFixture::audio(): this fixture was given a real player");
    return *fakeAudio;
}

MessageHost *HomeScreenFixture::messages() const {
    // The cast gives null for a bare ScreenHost and also once the window is destroyed.
    auto *shell = qobject_cast<AppShell *>(topLevel.get());
    return shell ? shell->messageHost() : nullptr;
}

HomeScreenStateView HomeScreenFixture::state() const { return HomeScreenStateView(screenHost->state()); }

void HomeScreenFixture::show() {
    topLevel->show();
    QVERIFY(QTest::qWaitForWindowExposed(topLevel.get()));
}

void HomeScreenFixture::waitForPlayRequest() {
    // The sequence starts after the first frame has been drawn.
    QTRY_VERIFY(audio().player() && audio().player()->playPending());
}

// Handles what is already pending and returns without waiting for later events.
void HomeScreenFixture::settle() { QCoreApplication::processEvents(); }

bool HomeScreenFixture::inReadyFace() const {
    const HomeScreenStateView view = state();
    // A value of 0 is not enough, since a running animation can start at 0 or pass through it.
    return view.showButton() && !view.isSplashing() && view.rotation()->value() == 0.0 &&
           !view.rotation()->isAnimating();
}

QAbstractButton *HomeScreenFixture::enterButton() const {
    const QString label = QString::fromLatin1(design::button::label);
    // Either the text or the accessible name may carry the label; the first visible match wins.
    for (QAbstractButton *button : window()->findChildren<QAbstractButton *>())
        if (button->isVisible() && (button->text() == label || button->accessibleName() == label))
            return button;
    return nullptr;
}

} // namespace quillora::testing
