#include "support/audio_helpers.h"

#include "support/task_outcome.h"

#include <QTest>

namespace quillora::testing {

QString playAndWait(AudioPlayer &player, const QString &assetName) {
    const auto run = startTask(player.play(assetName));
    // The player's own limit for starting a sound is 10 s.
    if (!QTest::qWaitFor([&] { return run->finished; }, 20000))
        return QStringLiteral("<timed out>");
    return run->error;
}

} // namespace quillora::testing
