#pragma once

// The home screen's state object. Only the screen and its tests include this header.

#include "toolkit/screen_state.h"

#include <QCoro/QCoroTask>

#include <chrono>
#include <memory>

namespace quillora {
class AnimationController;
class AudioPlayer;
} // namespace quillora

namespace quillora::detail {

class HomeScreenState final : public ScreenState {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds rotationPeriod{4000};
    static constexpr std::chrono::milliseconds splashFallback{10000};
    static constexpr auto splashSound = "corporate.mp3";

    HomeScreenState();
    ~HomeScreenState() override;

    QCoro::Task<> _startSplashSequence();
    void _endSplash();
    QCoro::Task<> _launchWebsite();

    // Counts build steps, so that tests can tell that animation frames rebuild nothing.
    int buildCount() const { return builds; }

    bool _showButton = false;
    bool _isSplashing = false;
    std::unique_ptr<AnimationController> _animationController;
    AudioPlayer *_audioPlayer = nullptr;

protected:
    void initState() override;
    std::unique_ptr<QWidget> build() override;
    void dispose() override;

private:
    int builds = 0;
};

} // namespace quillora::detail
