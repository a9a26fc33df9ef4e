#include "screens/home_page.h"

#include "screens/enter_button.h"
#include "screens/page_background.h"
#include "screens/ready_face.h"
#include "screens/rotating_logo.h"
#include "screens/splash_face.h"
#include "screens/top_bar.h"

#include <QResizeEvent>

namespace quillora {

HomePage::HomePage(const HomePageModel &model, QWidget *parent)
    : QWidget(parent), topBarWidget(new TopBar(this)), bodyWidget(new PageBackground(this)),
      barShadow(new TopBarShadow(this)) {
    // Made in reading order, which is also the order of painting: the bar with the product's
    // name first (readers meet the title before the face), then the body, then the bar's shadow
    // falling on the body. The bar overlaps neither of the others. None of them is marked opaque,
    // so the page itself still receives the paint events that tell its host a frame has been
    // drawn.
    if (model.showButton)
        bodyWidget->setFace(new ReadyFace(model.onEnter));
    else
        bodyWidget->setFace(new SplashFace(model.rotation));
}

RotatingLogo *HomePage::rotatingLogo() const {
    auto *splash = qobject_cast<SplashFace *>(bodyWidget->face());
    return splash ? splash->logo() : nullptr;
}

EnterButton *HomePage::enterButton() const {
    auto *ready = qobject_cast<ReadyFace *>(bodyWidget->face());
    return ready ? ready->button() : nullptr;
}

void HomePage::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    topBarWidget->setGeometry(0, 0, width(), TopBar::barHeight);
    bodyWidget->setGeometry(0, TopBar::barHeight, width(), std::max(0, height() - TopBar::barHeight));
    barShadow->setGeometry(0, TopBar::barHeight, width(), TopBarShadow::depth());
}

std::unique_ptr<QWidget> buildHomePage(const HomePageModel &model) { return std::make_unique<HomePage>(model); }

} // namespace quillora
