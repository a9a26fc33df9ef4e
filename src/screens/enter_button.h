#pragma once

#include "toolkit/prerendered.h"
#include "toolkit/theme.h"

#include <QAbstractButton>
#include <QPixmap>

#include <array>

namespace quillora {

// The raised, pill-shaped "Click to Enter" button. The widget leaves room around its fill for the
// shadow, which deepens with the elevation: 8 at rest, 10 while hovered or focused, 14 while
// pressed. A white highlight lies over the fill while it is hovered, focused or pressed. It is
// reached with Tab and pressed with the mouse, Enter or Space; the mouse does not focus it.
class EnterButton final : public Prerendered<QAbstractButton> {
    Q_OBJECT
    Q_PROPERTY(int elevation READ elevation)
public:
    static constexpr auto label = "Click to Enter";
    static constexpr QRgb fillColour = theme::primary;
    static constexpr QRgb labelColour = theme::white;
    static constexpr QRgb shadowColour = theme::withOpacity(theme::primary, 0.6);
    static constexpr theme::TextStyle labelStyle{20, 700, 1.2}; // bold
    static constexpr qreal cornerRadius = 30;
    static constexpr int paddingX = 36;
    static constexpr int paddingY = 16;
    static constexpr QSize minimumFill{64, 36};
    static constexpr int restElevation = 8;
    static constexpr int raisedElevation = 10; // hovered or focused
    static constexpr int pressedElevation = 14;
    // The white highlight over the fill: hovered, and focused or pressed.
    static constexpr QRgb hoverHighlight = 0x14FFFFFF;
    static constexpr QRgb focusHighlight = 0x3DFFFFFF;

    explicit EnterButton(QWidget *parent = nullptr);

    int elevation() const;
    // The rounded fill inside the widget; the rest of the widget is room for the shadow.
    QRect fillRect() const;
    QSize sizeHint() const override;

    // The label's font: the theme's family at 20 pixels, bold, letter spacing 1.2.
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
    enum Look { Rest, Hovered, Focused, Pressed, LookCount };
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
