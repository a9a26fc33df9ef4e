#pragma once

#include <QWidget>

#include <functional>
#include <memory>

namespace quillora {

class AnimationController;

// What the home page is built from: a fresh description on every build.
struct HomePageModel {
    bool showButton = false;
    // Read by the splash face only; the rotation follows its value when painting.
    AnimationController *rotation = nullptr;
    std::function<void()> onEnter;
};

// The whole page: the top bar with the product's name over the body, which carries the splash
// face (the turning logo) or the ready face (the logo above the "Click to Enter" button).
std::unique_ptr<QWidget> buildHomePage(const HomePageModel &model);

} // namespace quillora
