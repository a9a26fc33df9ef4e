#pragma once

#include "toolkit/prerendered.h"
#include "toolkit/theme.h"

#include <QAbstractButton>
#include <QPixmap>

#include <array>

namespace quillora {

// The raised, pill-shaped "Click to Enter" button. The widget leaves room around its fill for the
// shadow, which deepens with the elevation: raised while hovered or focused, more while pressed.
// A white highlight lies over the fill while it is hovered, focused or pressed, and
// keyboard focus draws a dark ring around the fill. It is reached with Tab and pressed with the
// mouse, Enter or Space; the mouse does not focus it. With a contrast theme on it is drawn in the
// system's button colours with a border and no shadow, in the highlight colours while hovered or
// pressed, and its label follows the desktop's text size (the button grows with it).
class EnterButton final : public Prerendered<QAbstractButton> {
    Q_OBJECT
    Q_PROPERTY(int elevation READ elevation)
public:
    static constexpr auto label = "Click to Enter";
    static constexpr QRgb fillColour = theme::primary;
    static constexpr QRgb labelColour = theme::white;
    static constexpr QRgb shadowColour = theme::withOpacity(theme::primary, 0.6);
    static constexpr theme::TextStyle labelStyle{20, 700, 1.2};
    static constexpr qreal cornerRadius = 30;
    static constexpr int paddingX = 36;
    static constexpr int paddingY = 16;
    static constexpr QSize minimumFill{64, 36};
    static constexpr int restElevation = 8;
    static constexpr int raisedElevation = 10; // hovered or focused
    static constexpr int pressedElevation = 14;
    // The white highlight over the fill: hovered, and focused or pressed. Light enough that the
    // white label keeps 3:1 on every fill.
    static constexpr QRgb hoverHighlight = 0x14FFFFFF;
    static constexpr QRgb focusHighlight = 0x1FFFFFFF;
    // Keyboard focus: a ring around the fill, set off from it by a gap in which the page and the
    // shadow still show, dark enough for 3:1 against the fill in each of its states and against
    // the page.
    static constexpr QRgb focusRingColour = 0xFF212121;
    static constexpr qreal focusRingGap = 2;
    static constexpr qreal focusRingWidth = 2;
    // With a contrast theme on: the border around the fill, in the button's text colour.
    static constexpr qreal contrastBorderWidth = 2;

    explicit EnterButton(QWidget *parent = nullptr);

    int elevation() const;
    // The rounded fill inside the widget; the rest of the widget is room for the shadow.
    QRect fillRect() const;
    QSize sizeHint() const override;

    // The label's font: the theme's family in labelStyle, at the text size the desktop asks for.
    static QFont labelFont();

protected:
    void prerender(qreal ratio) override;
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;
    bool hitButton(const QPoint &pos) const override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    enum Look { Rest, Hovered, Focused, Pressed, HoveredFocused, PressedFocused, LookCount };
    Look look() const;
    void setHovered(bool value);

    QSize fillSize;
    QMargins shadowRoom;
    std::array<QPixmap, LookCount> looks;
    bool hovered = false;
    // The button has focus that the keyboard gave it (Tab), and shows it. It never holds focus
    // without showing it: focus that the window's activation hands it is declined.
    bool keyboardFocus = false;
};

} // namespace quillora
