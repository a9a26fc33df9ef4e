#pragma once

#include <QString>
#include <QWidget>

namespace quillora {

// A line for screen readers only: it takes no room, draws nothing and takes no input, so that the
// eye sees nothing of it. say() has the reader speak a text once, as a notification: on Linux
// through the notice itself, which AT-SPI readers speak as it becomes showing (it is out of
// their review again at once), on Windows through the desktop's announcer.
class SpokenNotice final : public QWidget {
    Q_OBJECT
public:
    explicit SpokenNotice(QWidget *parent = nullptr);

    void say(const QString &text);
};

} // namespace quillora
