#pragma once

// The home screen's state object; the tests and the benchmarks watch it through
// HomeScreenStateView (home_screen_state_view.h).

#include "toolkit/screen_state.h"

#include <QCoro/QCoroTask>

#include <chrono>
#include <memory>

namespace quillora {
class AnimationController;
class AudioPlayer;
class HomeScreenStateView;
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

protected:
    void initState() override;
    std::unique_ptr<QWidget> build() override;
    void dispose() override;

private:
    friend class quillora::HomeScreenStateView;

    // The underscore names are the screen's published member names, kept as they stand so that
    // its description and the code say the same; no other class uses the prefix.
    QCoro::Task<> _startSplashSequence();
    void _endSplash();
    QCoro::Task<> _launchWebsite();

    bool _showButton = false;
    bool _isSplashing = false;
    std::unique_ptr<AnimationController> _animationController;
    AudioPlayer *_audioPlayer = nullptr;
    // Counts build steps, so that tests can tell that animation frames rebuild nothing.
    int builds = 0;
};

} // namespace quillora::detail
