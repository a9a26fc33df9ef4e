#include "support/fake_audio_player.h"

namespace quillora::testing {

QCoro::Task<> FakeAudioPlayer::play(QString assetName) {
    log->played << assetName;
    pending.emplace();
    co_await pending->future();
}

void FakeAudioPlayer::start() {
    if (!pending)
        return;
    auto done = std::move(*pending);
    pending.reset();
    done.resolve(Done{});
}

void FakeAudioPlayer::fail(const QString &message) {
    if (!pending)
        return;
    auto failed = std::move(*pending);
    pending.reset();
    failed.reject(std::make_exception_ptr(PlatformError(message)));
}

void FakeAudioPlayer::release() {
    log->released = true;
    closeStreams();
    if (pending)
        fail(QStringLiteral("the audio player was released"));
    deleteLater();
}

AudioPlayer *FakeAudioService::create() {
    lastLog = std::make_shared<AudioPlayerLog>();
    auto *made = new FakeAudioPlayer(lastLog);
    last = made;
    return made;
}

FakeAudioService::~FakeAudioService() { delete last.data(); }

} // namespace quillora::testing
