#pragma once

#include <QWidget>

#include <functional>
#include <memory>

namespace quillora {

class AnimationController;
class EnterButton;
class PageBackground;
class RotatingLogo;
class TopBar;
class TopBarShadow;

// What the home page is built from: a fresh description on every build.
struct HomePageModel {
    bool showButton = false;
    // Read by the splash face only; the rotation follows its value when painting.
    AnimationController *rotation = nullptr;
    std::function<void()> onEnter;
};

// The whole page: the top bar with the product's name over the body, which carries the splash
// face (the turning logo) or the ready face (the logo above the "Click to Enter" button). The
// page is made once per build and never changed afterwards; only the logo's turn moves.
class HomePage final : public QWidget {
    Q_OBJECT
public:
    explicit HomePage(const HomePageModel &model, QWidget *parent = nullptr);

    TopBar *topBar() const { return topBarWidget; }
    PageBackground *body() const { return bodyWidget; }
    // The face's parts; each is null in the other face.
    RotatingLogo *rotatingLogo() const;
    EnterButton *enterButton() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    TopBar *topBarWidget;
    PageBackground *bodyWidget;
    TopBarShadow *barShadow;
};

std::unique_ptr<QWidget> buildHomePage(const HomePageModel &model);

} // namespace quillora
