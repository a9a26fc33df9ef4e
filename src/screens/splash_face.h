#pragma once

#include <QWidget>

namespace quillora {

class AnimationController;
class RotatingLogo;

// The face shown during the splash: the logo alone, turning about the centre of the page body.
class SplashFace final : public QWidget {
    Q_OBJECT
public:
    explicit SplashFace(AnimationController *rotation, QWidget *parent = nullptr);

    RotatingLogo *logo() const { return turning; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    RotatingLogo *turning;
};

} // namespace quillora
