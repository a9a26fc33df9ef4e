#include "screens/enter_button.h"

#include "identity.h"
#include "toolkit/accessible_role.h"
#include "toolkit/shadow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace quillora {
namespace {

qreal shadowSigma(int elevation) { return shadow::sigmaForBlurRadius(elevation); }
qreal shadowOffset(int elevation) { return elevation / 2.0; }

QPainterPath pill(const QRectF &fill) {
    // A radius beyond half the height rounds the ends fully.
    const qreal radius = std::min(EnterButton::cornerRadius, std::min(fill.width(), fill.height()) / 2.0);
    QPainterPath path;
    path.addRoundedRect(fill, radius, radius);
    return path;
}

} // namespace

EnterButton::EnterButton(QWidget *parent) : Prerendered<QAbstractButton>(parent) {
    static const bool role = (accessibility::setRole(staticMetaObject, QAccessible::PushButton), true);
    Q_UNUSED(role);
    setText(QString::fromLatin1(label));
    setAccessibleName(QString::fromLatin1(label));
    // What a press does, for the listener who cannot see where the button leads.
    setAccessibleDescription(
        QStringLiteral("Opens %1 in your web browser").arg(QUrl(QString::fromLatin1(identity::websiteUrl)).host()));
    setFont(labelFont());
    setFocusPolicy(Qt::TabFocus);
    setMouseTracking(true);

    const QFontMetricsF metrics(labelFont());
    fillSize = QSize(
        std::max(minimumFill.width(), static_cast<int>(std::ceil(metrics.horizontalAdvance(text()))) + 2 * paddingX),
        std::max(minimumFill.height(), static_cast<int>(std::ceil(metrics.height())) + 2 * paddingY));
    // Room for the deepest shadow, which also lies furthest down.
    const int reach = shadow::reach(shadowSigma(pressedElevation));
    const int down = static_cast<int>(std::ceil(shadowOffset(pressedElevation)));
    shadowRoom = QMargins(reach, reach, reach, reach + down);
    setFixedSize(sizeHint());
}

QFont EnterButton::labelFont() { return theme::font(labelStyle); }

QSize EnterButton::sizeHint() const { return fillSize.grownBy(shadowRoom); }

QRect EnterButton::fillRect() const { return QRect(QPoint(shadowRoom.left(), shadowRoom.top()), fillSize); }

int EnterButton::elevation() const {
    switch (look()) {
    case Pressed:
    case PressedFocused:
        return pressedElevation;
    case Hovered:
    case Focused:
    case HoveredFocused:
        return raisedElevation;
    default:
        return restElevation;
    }
}

EnterButton::Look EnterButton::look() const {
    const bool ring = hasFocus() && keyboardFocus;
    if (isDown())
        return ring ? PressedFocused : Pressed;
    if (hovered)
        return ring ? HoveredFocused : Hovered;
    return ring ? Focused : Rest;
}

void EnterButton::prerender(qreal ratio) {
    const QRectF fill = fillRect();
    const QPainterPath shape = pill(fill);
    const theme::Look &page = theme::look();
    const int elevations[LookCount] = {restElevation,    raisedElevation, raisedElevation,
                                       pressedElevation, raisedElevation, pressedElevation};
    // The white highlight over the fill for each look: focus or a press takes the stronger one.
    const QRgb highlights[LookCount] = {
        0, hoverHighlight, focusHighlight, focusHighlight, hoverHighlight, focusHighlight};
    const bool rings[LookCount] = {false, false, true, false, true, true};
    // A contrast theme's hover and press take its highlight colours.
    const bool highlighted[LookCount] = {false, true, false, true, true, true};
    QColor ringColour = QColor::fromRgba(focusRingColour);
    if (page.contrast) {
        // The theme's highlight where it stands out from the button and the window, else its text.
        ringColour = page.system(QPalette::Highlight);
        if (theme::contrastRatio(ringColour, page.system(QPalette::Button)) < 3 ||
            theme::contrastRatio(ringColour, page.system(QPalette::Window)) < 3)
            ringColour = page.system(QPalette::WindowText);
    }
    for (int which = 0; which < LookCount; ++which) {
        const int elevation = elevations[which];
        QPixmap &made = looks[which];
        made = QPixmap(static_cast<int>(std::ceil(width() * ratio)), static_cast<int>(std::ceil(height() * ratio)));
        made.setDevicePixelRatio(ratio);
        made.fill(Qt::transparent);
        QPainter painter(&made);
        QColor label = QColor::fromRgba(labelColour);
        if (page.contrast) {
            painter.setRenderHint(QPainter::Antialiasing);
            const QColor border = page.system(QPalette::ButtonText);
            painter.fillPath(shape, page.system(highlighted[which] ? QPalette::Highlight : QPalette::Button));
            painter.strokePath(pill(fill.adjusted(contrastBorderWidth / 2, contrastBorderWidth / 2,
                                                  -contrastBorderWidth / 2, -contrastBorderWidth / 2)),
                               QPen(border, contrastBorderWidth));
            label = page.system(highlighted[which] ? QPalette::HighlightedText : QPalette::ButtonText);
        } else {
            painter.drawImage(0, 0,
                              shadow::paint(shape, QColor::fromRgba(shadowColour), QPointF(0, shadowOffset(elevation)),
                                            shadowSigma(elevation), rect(), ratio));
            painter.setRenderHint(QPainter::Antialiasing);
            painter.fillPath(shape, QColor::fromRgba(fillColour));
            if (qAlpha(highlights[which]) > 0)
                painter.fillPath(shape, QColor::fromRgba(highlights[which]));
        }
        if (rings[which]) {
            const qreal out = focusRingGap + focusRingWidth / 2;
            const QPainterPath ring = pill(fill.adjusted(-out, -out, out, out));
            painter.strokePath(ring, QPen(ringColour, focusRingWidth));
        }
        painter.setFont(font());
        painter.setPen(label);
        painter.drawText(fill, Qt::AlignCenter, text());
    }
}

void EnterButton::paintEvent(QPaintEvent *) {
    checkPrerendered();
    QPainter(this).drawPixmap(0, 0, looks[look()]);
}

bool EnterButton::event(QEvent *event) {
    switch (event->type()) {
    case QEvent::KeyPress:
        // Should the button ever hold focus that the keyboard did not give it, Tab makes it the
        // keyboard's (Tab reaches the button before keyPressEvent() would see it).
        if (hasFocus() && !keyboardFocus) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
                keyboardFocus = true;
                update();
            }
        }
        break;
    case QEvent::Enter:
        setHovered(hitButton(static_cast<QEnterEvent *>(event)->position().toPoint()));
        break;
    case QEvent::Leave:
        setHovered(false);
        break;
    default:
        break;
    }
    return Prerendered<QAbstractButton>::event(event);
}

bool EnterButton::hitButton(const QPoint &pos) const {
    return pill(fillRect()).contains(QPointF(pos) + QPointF(0.5, 0.5));
}

void EnterButton::keyPressEvent(QKeyEvent *event) {
    // Only focus that shows is pressed with a key.
    if (!keyboardFocus) {
        event->ignore();
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (!event->isAutoRepeat())
            click();
        return;
    }
    Prerendered<QAbstractButton>::keyPressEvent(event);
}

void EnterButton::mouseMoveEvent(QMouseEvent *event) {
    setHovered(hitButton(event->position().toPoint()));
    Prerendered<QAbstractButton>::mouseMoveEvent(event);
}

void EnterButton::keyReleaseEvent(QKeyEvent *event) {
    if (!keyboardFocus && !isDown()) {
        event->ignore();
        return;
    }
    Prerendered<QAbstractButton>::keyReleaseEvent(event);
}

void EnterButton::mousePressEvent(QMouseEvent *event) {
    setHovered(hitButton(event->position().toPoint()));
    Prerendered<QAbstractButton>::mousePressEvent(event);
}

namespace {
// Focus that comes and goes with the window's activation, not with the user's choice.
bool followsTheWindow(Qt::FocusReason reason) {
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}
} // namespace

void EnterButton::focusInEvent(QFocusEvent *event) {
    Prerendered<QAbstractButton>::focusInEvent(event);
    if (!followsTheWindow(event->reason())) {
        // Tab, Backtab, a shortcut or the program: focus the user can see.
        keyboardFocus = true;
        update();
        return;
    }
    // A window that becomes active gives its first focusable widget the focus. The button keeps it
    // only when it is the focus the keyboard gave it before the window was left; otherwise it
    // gives it back at once, so that no invisible focus waits for a stray Return or Space.
    if (!keyboardFocus)
        clearFocus();
}

void EnterButton::focusOutEvent(QFocusEvent *event) {
    // Leaving the window keeps the focus for when the window comes back; anything else ends it.
    if (!followsTheWindow(event->reason()))
        keyboardFocus = false;
    Prerendered<QAbstractButton>::focusOutEvent(event);
    update();
}

void EnterButton::setHovered(bool value) {
    if (hovered == value)
        return;
    hovered = value;
    if (hovered)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    update();
}

} // namespace quillora
