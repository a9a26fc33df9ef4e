#include "screens/home_page.h"

#include "platform/animation_controller.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillora {
namespace {

class PlainLogo : public QWidget {
public:
    explicit PlainLogo(AnimationController *rotation) : rotation(rotation) {
        setFixedSize(213, 213);
        logo.load(QStringLiteral(":/assets/Logo.png"));
        if (rotation)
            connect(rotation, &AnimationController::valueChanged, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.translate(width() / 2.0, height() / 2.0);
        if (rotation)
            p.rotate(360.0 * rotation->value());
        p.drawPixmap(QRectF(-75, -75, 150, 150), logo, logo.rect());
    }

private:
    AnimationController *rotation;
    QPixmap logo;
};

} // namespace

std::unique_ptr<QWidget> buildHomePage(const HomePageModel &model) {
    auto page = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(page.get());
    auto *title = new QLabel(QStringLiteral("Quillora"));
    title->setAlignment(Qt::AlignCenter);
    title->setFixedHeight(56);
    layout->addWidget(title);
    layout->addStretch();
    layout->addWidget(new PlainLogo(model.showButton ? nullptr : model.rotation), 0, Qt::AlignHCenter);
    if (model.showButton) {
        auto *button = new QPushButton(QStringLiteral("Click to Enter"));
        QObject::connect(button, &QPushButton::clicked, page.get(), model.onEnter);
        layout->addWidget(button, 0, Qt::AlignHCenter);
    }
    layout->addStretch();
    return page;
}

} // namespace quillora
