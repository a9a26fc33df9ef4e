#include "screens/ready_face.h"

#include "screens/enter_button.h"
#include "screens/logo_view.h"
#include "toolkit/message_bar.h"
#include "toolkit/spoken_notice.h"

#include <QResizeEvent>

#include <algorithm>

namespace quillora {

ReadyFace::ReadyFace(const std::function<void()> &onEnter, QWidget *parent)
    : QWidget(parent), logoView(new LogoView(this)), enterButton(new EnterButton(this)),
      notice(new SpokenNotice(this)) {
    if (onEnter)
        connect(enterButton, &EnterButton::clicked, this, [onEnter] { onEnter(); });
}

int ReadyFace::groupHeight() const { return logoView->height() + gap + enterButton->fillRect().height(); }

void ReadyFace::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // Centred, unless a message at the bottom would then cover the button: larger text makes both
    // taller, and the group moves up to clear the message where the body has room for that.
    int top = (height() - groupHeight()) / 2;
    if (const int clear = height() - MessageBar::barHeightForText() - groupHeight(); clear >= 0)
        top = std::min(top, clear);
    logoView->move((width() - logoView->width()) / 2, top);
    // The button's widget leaves room for its shadow around the fill: the fill is what lines up.
    const QRect fill = enterButton->fillRect();
    enterButton->move((width() - fill.width()) / 2 - fill.left(), top + logoView->height() + gap - fill.top());
}

void ReadyFace::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // Once: the face is made once per build, and a window that comes back from being minimised
    // shows it again.
    if (announced)
        return;
    announced = true;
    notice->say(QString::fromLatin1(readyNotice));
}

} // namespace quillora
