#pragma once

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
    // The look, from the theme.
    static constexpr int barHeight = theme::page::topBar::height;
    static constexpr QRgb gradientStart = theme::page::topBar::gradientTopLeft;
    static constexpr QRgb gradientEnd = theme::page::topBar::gradientBottomRight;
    static constexpr QRgb titleColour = theme::page::topBar::titleColour;
    static constexpr auto title = "Quillora";

    explicit TopBar(QWidget *parent = nullptr);

    // The title's font: the theme's family at 20 pixels, semi-bold, letter spacing 1.1.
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
    static constexpr QRgb colour = theme::page::topBar::shadowColour;
    static constexpr qreal offsetDown = theme::page::topBar::shadowOffsetDown;
    static constexpr qreal blurRadius = theme::page::topBar::shadowBlurRadius;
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
