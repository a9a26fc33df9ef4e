#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <chrono>
#include <deque>
#include <optional>

namespace quillora {

class FrameTicker;
class MessageBar;

// Shows transient messages at the bottom of its parent, over it, one at a time in the order asked.
// Each slides up, stays for its display time counted from the moment it is fully shown, slides
// down, and then the next one comes in. When the desktop asks for no animations
// (desktopAnimationsOff, read for the first message), each appears and leaves at once instead, with
// the same display time. The host covers its parent but lets every mouse event through, and while
// no message shows it is hidden and runs no timer.
class MessageHost : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds defaultDisplayTime{4000};
    static constexpr std::chrono::milliseconds slideDuration{250};

    explicit MessageHost(QWidget *parent = nullptr);
    ~MessageHost() override;

    void showMessage(const QString &text, std::chrono::milliseconds displayTime = defaultDisplayTime);

    // The nearest message host above widget in the view tree, or nullptr.
    static MessageHost *of(const QWidget *widget);

    // What is on screen now (empty when nothing is), and how many wait behind it.
    QString currentText() const;
    int waitingCount() const { return static_cast<int>(queue.size()); }
    // How far the current message is in: 0.0 out of sight, 1.0 fully shown.
    double shownFraction() const { return shown; }
    MessageBar *bar() const { return messageBar; }

signals:
    // The message is fully in: its display time starts now.
    void messageShown(const QString &text);
    // The message has fully left.
    void messageHidden(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Message {
        quint64 id;
        QString text;
        std::chrono::milliseconds displayTime;
    };
    enum class Phase { Idle, Entering, Showing, Leaving };

    void showNext();
    void startSlide(Phase direction);
    void onSlideTick(std::chrono::milliseconds elapsed);
    void finishSlide();
    void onDisplayTimeOver(quint64 id);
    void coverParent();
    void placeBar();

    std::deque<Message> queue;
    std::optional<Message> current;
    Phase phase = Phase::Idle;
    double shown = 0.0;
    MessageBar *messageBar = nullptr;
    QPointer<FrameTicker> slideTicker;
    quint64 nextId = 1;
    std::optional<bool> noAnimations;
};

} // namespace quillora
