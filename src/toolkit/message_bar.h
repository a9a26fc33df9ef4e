#pragma once

#include "toolkit/theme.h"

#include <QString>
#include <QWidget>

namespace quillora {

// The look of one transient message: a full-width dark bar with one line of light body text. It
// carries no control, and it announces each new text to assistive technology.
class MessageBar final : public QWidget {
    Q_OBJECT
public:
    // The look, from the theme.
    static constexpr int barHeight = theme::page::message::height;
    static constexpr int sidePadding = theme::page::message::sidePadding;
    static constexpr QRgb background = theme::page::message::background;
    static constexpr QRgb foreground = theme::page::message::foreground;

    explicit MessageBar(QWidget *parent = nullptr);

    QString text() const { return message; }
    // Shows text and announces it as an alert.
    void setText(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString message;
};

} // namespace quillora
