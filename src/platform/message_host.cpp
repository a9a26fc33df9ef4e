#include "platform/message_host.h"

#include "platform/time_source.h"

#include <QLabel>
#include <QResizeEvent>

namespace quillora {

MessageHost::MessageHost(QWidget *parent) : QWidget(parent) {
    bar = new QLabel(this);
    bar->hide();
}

MessageHost::~MessageHost() = default;

MessageHost *MessageHost::of(const QWidget *widget) {
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *host = w->findChild<MessageHost *>(QString(), Qt::FindDirectChildrenOnly))
            return host;
        if (auto *host = qobject_cast<MessageHost *>(const_cast<QWidget *>(w)))
            return host;
    }
    return nullptr;
}

MessageHost::Handle MessageHost::showMessage(const QString &text, std::chrono::milliseconds displayTime) {
    const Handle handle{nextId++};
    queue.push_back(Message{handle.id, text, displayTime});
    if (!current)
        showNext();
    return handle;
}

QString MessageHost::currentText() const { return current ? current->text : QString(); }

void MessageHost::showNext() {
    if (queue.empty()) {
        current.reset();
        bar->hide();
        return;
    }
    current = queue.front();
    queue.pop_front();
    bar->setText(current->text);
    placeBar();
    bar->show();
    bar->raise();
    emit messageShown(current->text);
    const quint64 id = current->id;
    TimeSource::current().singleShot(current->displayTime, this, [this, id] {
        if (!current || current->id != id)
            return;
        const QString text = current->text;
        current.reset();
        emit messageHidden(text);
        showNext();
    });
}

void MessageHost::placeBar() {
    if (QWidget *p = parentWidget())
        setGeometry(p->rect());
    const int height = 48;
    bar->setGeometry(0, this->height() - height, width(), height);
}

void MessageHost::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    placeBar();
}

void MessageHost::onSlide(double) {}

} // namespace quillora
