#pragma once

#include "toolkit/prerendered.h"
#include "toolkit/theme.h"

#include <QPixmap>
#include <QWidget>

namespace quillora {

// The page body: everything below the top bar, painted with a vertical gradient from teal 50 at
// its top edge to teal 200 at its bottom edge. It holds the face, which always fills it.
class PageBackground final : public Prerendered<QWidget> {
    Q_OBJECT
public:
    static constexpr QRgb gradientTop = theme::teal::shade50;
    static constexpr QRgb gradientBottom = theme::teal::shade200;

    explicit PageBackground(QWidget *parent = nullptr);

    // Puts face in the body, in place of the one it held.
    void setFace(QWidget *face);
    QWidget *face() const { return current; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void prerender(qreal ratio) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *current = nullptr;
    // The gradient is the same in every column, so one narrow band of it is tiled across.
    QPixmap band;
};

} // namespace quillora
