#include "screens/home_screen_state.h"

#include "identity.h"
#include "platform/audio_player.h"
#include "platform/platform_error.h"
#include "platform/time_source.h"
#include "platform/uncaught_errors.h"
#include "platform/url_opener.h"
#include "screens/home_page.h"
#include "toolkit/animation_controller.h"
#include "toolkit/message_host.h"

#include <QPointer>
#include <QUrl>

namespace quillora::detail {

HomeScreenState::HomeScreenState() : _audioPlayer(createAudioPlayer()) {}

HomeScreenState::~HomeScreenState() = default;

void HomeScreenState::initState() {
    _animationController = std::make_unique<AnimationController>(rotationPeriod, createTicker());
    addPostFrameCallback([this] { runDetached(_startSplashSequence()); });
}

QCoro::Task<> HomeScreenState::_startSplashSequence() {
    // The state can be torn down and destroyed while playback is being prepared.
    const QPointer<HomeScreenState> self(this);
    _isSplashing = true;
    _animationController->repeat();
    try {
        // A named task, not a temporary in the co_await: GCC 12's code for a temporary awaited
        // inside try destroyed a garbage task when the play request threw (seen with mingw-w64).
        QCoro::Task<> playing = _audioPlayer->play(QString::fromLatin1(splashSound));
        co_await playing;
    } catch (...) {
        if (!self || !mounted())
            co_return;
        // No sound must never keep the user from the button: end the splash right away.
        reportUncaughtError(std::current_exception());
        _endSplash();
        co_return;
    }
    if (!self || !mounted() || !_audioPlayer)
        co_return;
    connect(_audioPlayer, &AudioPlayer::completed, this, [this] { _endSplash(); });
    TimeSource::current().singleShot(splashFallback, this, [this] {
        if (_isSplashing)
            _endSplash();
    });
}

void HomeScreenState::_endSplash() {
    if (!mounted())
        return;
    _isSplashing = false;
    _animationController->stop();
    _animationController->setValue(0.0);
    _audioPlayer->stop();
    setState([this] { _showButton = true; });
}

QCoro::Task<> HomeScreenState::_launchWebsite() {
    static constexpr auto failureText = "Could not open the website";
    static constexpr std::chrono::milliseconds failureDisplayTime{4000};

    const QUrl address(QString::fromLatin1(identity::websiteUrl), QUrl::StrictMode);
    if (!address.isValid())
        throw PlatformError(QStringLiteral("the website address is not valid: %1").arg(address.errorString()));
    // The screen can leave the view tree, and its state be destroyed, while the opener decides.
    const QPointer<HomeScreenState> self(this);
    QCoro::Task<bool> opening = openUrl(address.toString(QUrl::FullyEncoded));
    const bool opened = co_await opening;
    if (opened || !self || !mounted())
        co_return;
    MessageHost *host = MessageHost::of(context());
    if (!host)
        throw PlatformError(QStringLiteral("no message host to say: %1").arg(QLatin1String(failureText)));
    host->showMessage(QString::fromLatin1(failureText), failureDisplayTime);
}

std::unique_ptr<QWidget> HomeScreenState::build() {
    ++builds;
    HomePageModel model;
    model.showButton = _showButton;
    if (!_showButton)
        model.rotation = _animationController.get();
    model.onEnter = [this] { runDetached(_launchWebsite()); };
    return buildHomePage(model);
}

void HomeScreenState::dispose() {
    _animationController->release();
    if (_audioPlayer) {
        _audioPlayer->release();
        _audioPlayer = nullptr;
    }
    ScreenState::dispose();
}

} // namespace quillora::detail
