#include "toolkit/message_host.h"

#include "platform/frame_ticker.h"
#include "platform/motion_setting.h"
#include "platform/time_source.h"
#include "toolkit/message_bar.h"

#include <QEasingCurve>
#include <QEvent>

#include <algorithm>
#include <cmath>

namespace quillora {

MessageHost::MessageHost(QWidget *parent) : QWidget(parent) {
    // The host lies over the whole page: the page's buttons must stay within reach, under and
    // around the bar alike.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    messageBar = new MessageBar(this);
    messageBar->hide();
    if (parent)
        parent->installEventFilter(this);
    coverParent();
    // Shown only while a message is: idle, it takes no part in painting.
    setVisible(false);
}

MessageHost::~MessageHost() = default;

MessageHost *MessageHost::of(const QWidget *widget) {
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *host = qobject_cast<MessageHost *>(const_cast<QWidget *>(w)))
            return host;
        if (auto *host = w->findChild<MessageHost *>(QString(), Qt::FindDirectChildrenOnly))
            return host;
    }
    return nullptr;
}

void MessageHost::showMessage(const QString &text, std::chrono::milliseconds displayTime) {
    queue.push_back(Message{nextId++, text, displayTime});
    if (phase == Phase::Idle)
        showNext();
}

QString MessageHost::currentText() const { return current ? current->text : QString(); }

void MessageHost::showNext() {
    if (queue.empty()) {
        current.reset();
        phase = Phase::Idle;
        messageBar->hide();
        hide();
        // Idle costs nothing: no ticker waits for a frame. It goes once its own tick is over.
        if (slideTicker)
            slideTicker->deleteLater();
        slideTicker.clear();
        return;
    }
    current = queue.front();
    queue.pop_front();
    shown = 0.0;
    coverParent();
    placeBar();
    // The text first: screen readers read the bar as it shows. The bar is shown anew for each
    // message, waiting ones too (it lies out of sight between them), so that each is announced.
    messageBar->hide();
    messageBar->setText(current->text);
    show();
    raise();
    messageBar->show();
    startSlide(Phase::Entering);
}

// The slide runs on a frame ticker of the time source rather than a QPropertyAnimation: the
// message's whole life (in, its display time from the moment it is fully in, out) then follows
// one clock, which tests drive with fake time.
void MessageHost::startSlide(Phase direction) {
    phase = direction;
    // Read for the first message, long after the first frame, which it is no part of.
    if (!noAnimations)
        noAnimations = desktopAnimationsOff();
    if (*noAnimations) {
        // No slide: the bar is at its end at once, and no ticker is made.
        shown = direction == Phase::Entering ? 1.0 : 0.0;
        placeBar();
        finishSlide();
        return;
    }
    if (!slideTicker) {
        slideTicker = TimeSource::current().createTicker().release();
        slideTicker->setParent(this);
        connect(slideTicker.data(), &FrameTicker::tick, this, &MessageHost::onSlideTick);
    }
    slideTicker->start();
}

void MessageHost::onSlideTick(std::chrono::milliseconds elapsed) {
    const double progress = std::clamp(double(elapsed.count()) / double(slideDuration.count()), 0.0, 1.0);
    shown = phase == Phase::Entering ? progress : 1.0 - progress;
    placeBar();
    if (progress < 1.0)
        return;
    slideTicker->stop();
    finishSlide();
}

void MessageHost::finishSlide() {
    const QString text = current->text;
    if (phase == Phase::Entering) {
        phase = Phase::Showing;
        const quint64 id = current->id;
        TimeSource::current().singleShot(current->displayTime, this, [this, id] { onDisplayTimeOver(id); });
        emit messageShown(text);
    } else {
        emit messageHidden(text);
        showNext();
    }
}

void MessageHost::onDisplayTimeOver(quint64 id) {
    if (phase != Phase::Showing || !current || current->id != id)
        return;
    startSlide(Phase::Leaving);
}

void MessageHost::coverParent() {
    if (const QWidget *page = parentWidget(); page && geometry() != page->rect())
        setGeometry(page->rect());
}

void MessageHost::placeBar() {
    // Slides in decelerating and leaves accelerating, along the same path.
    static const QEasingCurve curve(QEasingCurve::OutCubic);
    const int height = messageBar->barHeightForText();
    const int visible = int(std::lround(height * curve.valueForProgress(shown)));
    messageBar->setGeometry(0, this->height() - visible, width(), height);
}

bool MessageHost::eventFilter(QObject *watched, QEvent *event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        coverParent();
    return QWidget::eventFilter(watched, event);
}

void MessageHost::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    placeBar();
}

} // namespace quillora
