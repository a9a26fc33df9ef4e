#include "screens/ready_face.h"

#include "screens/enter_button.h"
#include "screens/logo_view.h"

#include <QResizeEvent>

namespace quillora {

ReadyFace::ReadyFace(const std::function<void()> &onEnter, QWidget *parent)
    : QWidget(parent), still(new LogoView(this)), enter(new EnterButton(this)) {
    if (onEnter)
        connect(enter, &EnterButton::clicked, this, [onEnter] { onEnter(); });
}

int ReadyFace::groupHeight() const { return still->height() + gap + enter->fillRect().height(); }

void ReadyFace::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    const int top = (height() - groupHeight()) / 2;
    still->move((width() - still->width()) / 2, top);
    // The button's widget leaves room for its shadow around the fill: the fill is what lines up.
    const QRect fill = enter->fillRect();
    enter->move((width() - fill.width()) / 2 - fill.left(), top + still->height() + gap - fill.top());
}

} // namespace quillora
