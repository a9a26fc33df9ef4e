#pragma once

#include "toolkit/theme.h"

#include <QString>
#include <QWidget>

namespace quillora {

// The look of one transient message: a full-width dark bar with one line of light body text. It
// carries no control. To assistive technology it is a notification named by its text, announced
// each time the bar is shown.
class MessageBar final : public QWidget {
    Q_OBJECT
public:
    static constexpr int barHeight = 48;
    static constexpr int sidePadding = 16;
    static constexpr QRgb background = 0xFF323232;
    static constexpr QRgb foreground = 0xDEFFFFFF; // white at 87 %
    static constexpr theme::TextStyle textStyle{14, 400, 0.25};
    // Above and below the line of text, where larger text makes the bar taller than barHeight.
    static constexpr int verticalPadding = 14;
    // With a contrast theme on: the line along the bar's top, in the window's text colour.
    static constexpr int contrastRuleWidth = 2;

    explicit MessageBar(QWidget *parent = nullptr);

    QString text() const { return message; }
    // The text it shows from now on, and is announced with when it is next shown.
    void setText(const QString &text);
    // barHeight, or more when the desktop's text size (theme::look()) needs it.
    static int barHeightForText();

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString message;
};

} // namespace quillora
