#pragma once

#include <QWidget>

#include <functional>

namespace quillora {

class EnterButton;
class LogoView;
class SpokenNotice;

// The face shown once the splash is over: the logo at rest, a gap of 20 and the "Click to
// Enter" button, each centred across, the group centred top to bottom. A body too small for the
// group shows its middle and clips the rest. When it first shows, screen readers are told that the
// button is ready; the eye sees no change beyond the face itself (the button gets no focus).
class ReadyFace final : public QWidget {
    Q_OBJECT
public:
    // Between the logo and the button.
    static constexpr int gap = 20;
    static constexpr auto readyNotice = "Click to Enter is ready";

    ReadyFace(const std::function<void()> &onEnter, QWidget *parent = nullptr);

    LogoView *logo() const { return logoView; }
    EnterButton *button() const { return enterButton; }
    // The height of the group: logo, gap and the button's fill.
    int groupHeight() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    LogoView *logoView;
    EnterButton *enterButton;
    SpokenNotice *notice;
    bool announced = false;
};

} // namespace quillora
