#include "app/app_shell.h"

#include "toolkit/accessible_role.h"
#include "toolkit/message_host.h"
#include "toolkit/screen_host.h"

#include <QLocale>
#include <QResizeEvent>

namespace quillora {

AppShell::AppShell(Settings settings, QWidget *parent) : QWidget(parent), shellSettings(std::move(settings)) {
    // To screen readers the window is a frame named by its title.
    static const bool role = (accessibility::setRole(staticMetaObject, QAccessible::Window), true);
    Q_UNUSED(role);
    setWindowTitle(shellSettings.title);
    setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    setAutoFillBackground(false);
    // The home page covers every pixel of the frame, so Qt need not fill the window with the
    // palette's background before painting it: not for the first frame, nor for each frame of the
    // turning logo.
    setAttribute(Qt::WA_OpaquePaintEvent);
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
