#include "support/audio_helpers.h"

#include "support/task_outcome.h"

#include <QTest>

namespace quillora::testing {

QString playAndWait(AudioPlayer &player, const QString &assetName) {
    const auto run = startTask(player.play(assetName));
    // The player's own limit for preparing a sound is 30 s.
    if (!QTest::qWaitFor([&] { return run->finished; }, 40000))
        return QStringLiteral("<timed out>");
    return run->error;
}

} // namespace quillora::testing
