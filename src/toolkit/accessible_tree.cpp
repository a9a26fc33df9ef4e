#include "toolkit/accessible_tree.h"

#include <QAbstractButton>

namespace quillora::accessibility {

bool inTree(const QWidget *widget) {
    if (!widget || widget->isWindow())
        return true;
    QAccessibleInterface *node = QAccessible::queryAccessibleInterface(const_cast<QWidget *>(widget));
    if (!node)
        return false;
    return node->role() != QAccessible::Client || !node->text(QAccessible::Name).isEmpty() ||
           !node->text(QAccessible::Description).isEmpty();
}

QList<QWidget *> treeChildren(const QWidget *widget) {
    QList<QWidget *> found;
    for (QObject *object : widget->children()) {
        auto *child = qobject_cast<QWidget *>(object);
        // Other windows are children of the application, not of this one.
        if (!child || child->isWindow())
            continue;
        if (inTree(child))
            found.append(child);
        else
            found.append(treeChildren(child));
    }
    return found;
}

TreeAccessible::TreeAccessible(QWidget *widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

QAccessibleInterface *TreeAccessible::parent() const {
    if (widget()->isWindow())
        return QAccessibleWidget::parent();
    QWidget *above = widget()->parentWidget();
    while (above && !inTree(above))
        above = above->parentWidget();
    return above ? QAccessible::queryAccessibleInterface(above) : QAccessibleWidget::parent();
}

int TreeAccessible::childCount() const { return int(treeChildren(widget()).size()); }

QAccessibleInterface *TreeAccessible::child(int index) const {
    const QList<QWidget *> children = treeChildren(widget());
    if (index < 0 || index >= children.size())
        return nullptr;
    return QAccessible::queryAccessibleInterface(children.at(index));
}

int TreeAccessible::indexOfChild(const QAccessibleInterface *child) const {
    if (!child || !child->object() || !child->object()->isWidgetType())
        return -1;
    return int(treeChildren(widget()).indexOf(static_cast<QWidget *>(child->object())));
}

QAccessibleInterface *TreeAccessible::childAt(int x, int y) const {
    const QList<QWidget *> children = treeChildren(widget());
    // The last child is drawn on top: it is the one under the point.
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        QAccessibleInterface *node = QAccessible::queryAccessibleInterface(*it);
        if (node && !node->state().invisible && node->rect().contains(x, y))
            return node;
    }
    return nullptr;
}

QAccessible::State TreeAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    if (auto *button = qobject_cast<const QAbstractButton *>(widget()))
        state.pressed = button->isDown();
    return state;
}

QStringList TreeAccessible::actionNames() const {
    QStringList names = QAccessibleWidget::actionNames();
    if (qobject_cast<const QAbstractButton *>(widget()) && widget()->isEnabled())
        names.prepend(pressAction());
    return names;
}

void TreeAccessible::doAction(const QString &actionName) {
    auto *button = qobject_cast<QAbstractButton *>(widget());
    if (button && actionName == pressAction()) {
        if (button->isEnabled())
            button->animateClick();
        return;
    }
    QAccessibleWidget::doAction(actionName);
}

} // namespace quillora::accessibility
