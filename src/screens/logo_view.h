#pragma once

#include "toolkit/prerendered.h"

#include <QPixmap>
#include <QWidget>

namespace quillora {

// The logo at rest in its 150 x 150 box, centred.
class LogoView final : public Prerendered<QWidget> {
    Q_OBJECT
public:
    explicit LogoView(QWidget *parent = nullptr);

protected:
    void prerender(qreal ratio) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap logo;
};

} // namespace quillora
