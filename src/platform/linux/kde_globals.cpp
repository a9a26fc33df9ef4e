#include "platform/linux/motion_sources.h"

#include <QDir>

namespace quillora::detail {

std::optional<bool> kdeAnimationsEnabled(const QByteArray &kdeglobals) {
    std::optional<bool> answer;
    bool inKdeGroup = false;
    for (const QByteArray &rawLine : kdeglobals.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        if (line.startsWith('[')) {
            inKdeGroup = line == "[KDE]";
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (!inKdeGroup || equals < 0)
            continue;
        QByteArray key = line.left(equals).trimmed();
        // A key may carry options in brackets, such as [$i] for a value the user may not change.
        if (const qsizetype options = key.indexOf('['); options >= 0)
            key = key.left(options).trimmed();
        if (key != "AnimationDurationFactor")
            continue;
        bool isNumber = false;
        const double factor = line.mid(equals + 1).trimmed().toDouble(&isNumber);
        // The last valid entry wins, as KDE reads it.
        if (isNumber)
            answer = factor != 0.0;
    }
    return answer;
}

QString kdeglobalsPath() {
    QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!QDir::isAbsolutePath(configHome))
        configHome = QDir::homePath() + QStringLiteral("/.config");
    return configHome + QStringLiteral("/kdeglobals");
}

} // namespace quillora::detail
