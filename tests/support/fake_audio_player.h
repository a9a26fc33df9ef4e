#pragma once

#include "platform/audio_player.h"
#include "platform/deferred.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

namespace quillora::testing {

// What a fake player did, kept beyond the player's own life so tests can look after release.
struct AudioPlayerLog {
    QStringList played;
    int stops = 0;
    bool released = false;
};

// A player whose play requests are answered by the test: start(), fail(), finish().
class FakeAudioPlayer final : public AudioPlayer {
    Q_OBJECT
public:
    explicit FakeAudioPlayer(std::shared_ptr<AudioPlayerLog> log) : log(std::move(log)) {}

    QCoro::Task<> play(QString assetName) override;
    void stop() override { ++log->stops; }
    void release() override;

    bool playPending() const { return pending.has_value(); }
    // Playback has started: the pending play request completes.
    void start();
    // The pending play request fails.
    void fail(const QString &message);
    // The sound reached its end.
    void finish() { notifyCompleted(); }

private:
    std::shared_ptr<AudioPlayerLog> log;
    std::optional<Deferred<Done>> pending;
};

// Makes players with a function of the test's: a real player on a folder of the test's, say.
class AudioPlayerMaker final : public AudioPlayerFactory {
public:
    explicit AudioPlayerMaker(std::function<AudioPlayer *()> make) : make(std::move(make)) {}
    AudioPlayer *create() override { return make(); }

private:
    std::function<AudioPlayer *()> make;
};

// Installs a factory of fake players for its lifetime and remembers the last one made.
class FakeAudioService final : public AudioPlayerFactory {
public:
    FakeAudioService() = default;
    ~FakeAudioService() override;

    AudioPlayer *create() override;
    FakeAudioPlayer *player() const { return last.data(); }
    const AudioPlayerLog &log() const { return *lastLog; }

private:
    QPointer<FakeAudioPlayer> last;
    std::shared_ptr<AudioPlayerLog> lastLog = std::make_shared<AudioPlayerLog>();
    ScopedService<AudioPlayerFactory> installed{*this};
};

} // namespace quillora::testing
