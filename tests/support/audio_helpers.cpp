#include "support/audio_helpers.h"

#include "platform/uncaught_errors.h"

#include <QTest>

namespace quillora::testing {

std::shared_ptr<PlayRun> startPlay(AudioPlayer &player, const QString &assetName) {
    auto run = std::make_shared<PlayRun>();
    runDetached([](AudioPlayer &p, QString name, std::shared_ptr<PlayRun> r) -> QCoro::Task<> {
        try {
            QCoro::Task<> playing = p.play(name);
            co_await playing;
        } catch (const std::exception &e) {
            r->error = QString::fromUtf8(e.what());
        }
        r->finished = true;
    }(player, assetName, run));
    return run;
}

QString playAndWait(AudioPlayer &player, const QString &assetName) {
    const auto run = startPlay(player, assetName);
    // The player's own limit for preparing a sound is 30 s.
    if (!QTest::qWaitFor([&] { return run->finished; }, 40000))
        return QStringLiteral("<timed out>");
    return run->error;
}

} // namespace quillora::testing
