#pragma once

// The application's side of every benchmark: the real start-up path, shell, home screen, audio
// player and time source, watched from outside.

#include "scenarios.h"

#include "screens/home_screen_state_view.h"

#include <QPointer>

#include <optional>

namespace quillora {
class AnimationController;
class AppShell;
class HomePage;
} // namespace quillora

namespace bench {

// Runs what the application's main runs (_setupLogging, then runApp with MyWebsiteLauncherApp; the
// plug-ins are registered before main, as in the application) with the measurement named by mode
// set up the moment the QApplication exists, before the window is built.
int runApplication(const char *programName, const QString &mode);

class AppSubject final : public Subject {
    Q_OBJECT
public:
    explicit AppSubject(QObject *parent = nullptr);

    QWidget *window() const override;
    QWidget *turningWidget() const override;
    double turns() const override;
    bool animating() const override;
    QList<QObject *> extraRoots() const override;

private:
    void onFirstFrame(quillora::HomePage *page);
    void onPageBuilt(QWidget *page);
    void watchPlayer();
    // Called when the native player's playback state changes; connected by the signal's name.
    Q_SLOT void checkPlaying();
    std::optional<quillora::HomeScreenStateView> state() const;
    const quillora::AnimationController *controller() const;

    QPointer<quillora::HomePage> firstPage;
    QPointer<quillora::AppShell> shell;
    // The audio player's QMediaPlayer, known only through its meta-object: the benchmark links no Qt
    // Multimedia of its own, so that it loads what the launcher loads and nothing more.
    QPointer<QObject> player;
    bool playingSeen = false;
};

} // namespace bench
