#include "platform/linux/desktop_settings.h"

#include <QDir>

namespace quillora::detail {

QList<QByteArray> kdeglobalsEntries(const QByteArray &kdeglobals, const QByteArray &group, const QByteArray &wanted) {
    QList<QByteArray> values;
    bool inGroup = false;
    for (const QByteArray &rawLine : kdeglobals.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        if (line.startsWith('[')) {
            inGroup = line == '[' + group + ']';
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (!inGroup || equals < 0)
            continue;
        QByteArray key = line.left(equals).trimmed();
        // A key may carry options in brackets, such as [$i] for a value the user may not change.
        if (const qsizetype options = key.indexOf('['); options >= 0)
            key = key.left(options).trimmed();
        if (key == wanted)
            values.append(line.mid(equals + 1).trimmed());
    }
    return values;
}

std::optional<bool> kdeAnimationsEnabled(const QByteArray &kdeglobals) {
    const QList<QByteArray> values = kdeglobalsEntries(kdeglobals, "KDE", "AnimationDurationFactor");
    // The last valid entry wins, as KDE reads it.
    for (auto value = values.crbegin(); value != values.crend(); ++value) {
        bool isNumber = false;
        const double factor = value->toDouble(&isNumber);
        if (isNumber)
            return factor != 0.0;
    }
    return std::nullopt;
}

QString kdeglobalsPath() {
    QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!QDir::isAbsolutePath(configHome))
        configHome = QDir::homePath() + QStringLiteral("/.config");
    return configHome + QStringLiteral("/kdeglobals");
}

} // namespace quillora::detail
