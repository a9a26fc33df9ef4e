#include "toolkit/spoken_notice.h"

#include "platform/screen_reader_announcer.h"
#include "toolkit/accessible_role.h"

namespace quillora {

SpokenNotice::SpokenNotice(QWidget *parent) : QWidget(parent) {
    static const bool role = (accessibility::setRole(staticMetaObject, QAccessible::Notification), true);
    Q_UNUSED(role);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(0, 0);
    hide();
}

void SpokenNotice::say(const QString &text) {
    setAccessibleName(text);
    // Shown, it is announced; hidden again before anything is painted, it leaves nothing for a
    // reader's review to land on. The reader asks for its name after the fact, which stays.
    show();
    hide();
    announceToScreenReader(window()->windowHandle(), text);
}

} // namespace quillora
