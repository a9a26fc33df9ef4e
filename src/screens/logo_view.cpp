#include "screens/logo_view.h"

#include "screens/logo_image.h"
#include "toolkit/accessible_role.h"

#include <QPainter>

namespace quillora {

LogoView::LogoView(QWidget *parent) : Prerendered<QWidget>(parent) {
    static const bool role = (accessibility::setRole(staticMetaObject, QAccessible::Graphic), true);
    Q_UNUSED(role);
    setFixedSize(logo::boxSize, logo::boxSize);
    setAccessibleName(logo::accessibleName());
}

void LogoView::prerender(qreal ratio) { logo = logo::pixmap(ratio); }

void LogoView::paintEvent(QPaintEvent *) {
    checkPrerendered();
    QPainter painter(this);
    const QSizeF size = logo::displaySize();
    painter.drawPixmap(QPointF((width() - size.width()) / 2.0, (height() - size.height()) / 2.0), logo);
}

} // namespace quillora
