#pragma once

#include "screens/home_screen.h"

#include <QString>
#include <QWidget>

namespace quillora {

class MessageHost;
class ScreenHost;

// The application frame: the window's content. It shows the home screen as its only page and
// provides the message host over it.
class AppShell : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        QString title;
        HomeScreen home;
    };

    explicit AppShell(Settings settings, QWidget *parent = nullptr);
    ~AppShell() override;

    ScreenHost *homeHost() const { return screenHost; }
    MessageHost *messageHost() const { return messages; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    Settings shellSettings;
    ScreenHost *screenHost = nullptr;
    MessageHost *messages = nullptr;
};

} // namespace quillora
