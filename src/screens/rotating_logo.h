#pragma once

#include "toolkit/prerendered.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

namespace quillora {

class AnimationController;

// The logo turned about its centre by the rotation's value, in full turns, clockwise on screen.
// The widget is large enough for the logo's box at any angle; the logo's centre is the widget's.
// Only this widget follows the rotation, and each frame repaints only the logo's turned bounds.
class RotatingLogo final : public Prerendered<QWidget> {
    Q_OBJECT
public:
    // Room for the 150 x 150 box at any angle (its diagonal is 212.1), with the same parity as
    // the box so that the logo sits where the still one does.
    static constexpr int side = 214;

    explicit RotatingLogo(AnimationController *rotation, QWidget *parent = nullptr);

    // The angle painted now, in full turns.
    double turns() const;
    // Where the logo lies when turned by turns: its rotated box, within the circle that its visible
    // pixels reach (a round logo's bounds hardly change as it turns), rounded outwards.
    QRect turnedBounds(double turns) const;

protected:
    void prerender(qreal ratio) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void onTurned();

    QPointer<AnimationController> rotation;
    QPixmap logo;
    qreal reach = 0.0; // how far the visible pixels are from the centre; 0 until prerendered
    QRect painted;
};

} // namespace quillora
