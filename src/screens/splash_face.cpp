#include "screens/splash_face.h"

#include "screens/rotating_logo.h"

#include <QResizeEvent>

namespace quillora {

SplashFace::SplashFace(AnimationController *rotation, QWidget *parent)
    : QWidget(parent), turning(new RotatingLogo(rotation, this)) {}

void SplashFace::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    turning->move((width() - turning->width()) / 2, (height() - turning->height()) / 2);
}

} // namespace quillora
