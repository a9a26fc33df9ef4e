#include "app/app_shell.h"

#include "platform/message_host.h"
#include "platform/screen_state.h"

#include <QLocale>
#include <QResizeEvent>

namespace quillora {

AppShell::AppShell(Settings settings, QWidget *parent) : QWidget(parent), shellSettings(std::move(settings)) {
    setWindowTitle(shellSettings.title);
    setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    setAutoFillBackground(false);
    screenHost = new ScreenHost(shellSettings.home.createState(), this);
    messages = new MessageHost(this);
    messages->raise();
}

AppShell::~AppShell() {
    // The screen leaves the view tree before the rest of the frame goes.
    delete screenHost;
    screenHost = nullptr;
}

void AppShell::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    screenHost->setGeometry(rect());
    messages->setGeometry(rect());
}

} // namespace quillora
