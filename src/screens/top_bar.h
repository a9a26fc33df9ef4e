#pragma once

#include "identity.h"
#include "toolkit/prerendered.h"
#include "toolkit/shadow.h"
#include "toolkit/theme.h"

#include <QPixmap>
#include <QWidget>

namespace quillora {

// The strip across the top of the page: a diagonal teal gradient with the product's name
// centred in white. Its shadow is drawn by TopBarShadow, over the page body below it.
class TopBar final : public Prerendered<QWidget> {
    Q_OBJECT
public:
    static constexpr int barHeight = 56;
    // The gradient runs from the top-left corner to the bottom-right one.
    static constexpr QRgb gradientStart = theme::teal::shade800;
    static constexpr QRgb gradientEnd = theme::teal::shade400;
    static constexpr QRgb titleColour = theme::white;
    static constexpr theme::TextStyle titleStyle{20, 600, 1.1}; // semi-bold
    // The brand: the product's name.
    static constexpr auto title = identity::productName;
    // With a contrast theme on: the line under the bar, in the window's text colour.
    static constexpr int contrastRuleWidth = 2;

    explicit TopBar(QWidget *parent = nullptr);

    // The title's font: the theme's family in titleStyle, at the text size the desktop asks for.
    static QFont titleFont();

protected:
    void prerender(qreal ratio) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap look;
};

// The top bar's drop shadow where it falls on the page body: a strip just below the bar, drawn
// over the body and transparent to the mouse.
class TopBarShadow final : public Prerendered<QWidget> {
    Q_OBJECT
public:
    static constexpr QRgb colour = 0x42000000; // black at alpha 66
    static constexpr qreal offsetDown = 3.0;
    static constexpr qreal blurRadius = 5.0;
    static constexpr qreal sigma = shadow::sigmaForBlurRadius(blurRadius);

    explicit TopBarShadow(QWidget *parent = nullptr);

    // How far below the bar the shadow reaches.
    static int depth();

protected:
    void prerender(qreal ratio) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QImage look;
};

} // namespace quillora
