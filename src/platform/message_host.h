#pragma once

#include <QPointer>
#include <QWidget>

#include <chrono>
#include <deque>

class QLabel;

namespace quillora {

class AnimationController;

// Shows transient messages at the bottom of the page, over it, one at a time in the order asked.
// Each stays for its display time, counted from the moment it is fully shown, then slides out and
// the next one slides in.
class MessageHost : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds defaultDisplayTime{4000};

    explicit MessageHost(QWidget *parent = nullptr);
    ~MessageHost() override;

    // A handle to one message; callers may ignore it.
    struct Handle {
        quint64 id = 0;
    };

    Handle showMessage(const QString &text, std::chrono::milliseconds displayTime = defaultDisplayTime);

    // The nearest message host above widget in the view tree, or nullptr.
    static MessageHost *of(const QWidget *widget);

    // What is on screen now (empty when nothing is), and how many wait behind it.
    QString currentText() const;
    int waitingCount() const { return static_cast<int>(queue.size()); }

signals:
    void messageShown(const QString &text);
    void messageHidden(const QString &text);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Message {
        quint64 id;
        QString text;
        std::chrono::milliseconds displayTime;
    };
    void showNext();
    void placeBar();
    void onSlide(double value);

    std::deque<Message> queue;
    std::optional<Message> current;
    QLabel *bar = nullptr;
    AnimationController *slide = nullptr;
    bool leaving = false;
    quint64 nextId = 1;
};

} // namespace quillora
