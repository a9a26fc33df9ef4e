#pragma once

#include <QAccessibleWidget>
#include <QList>

namespace quillora::accessibility {

// Whether widget takes a place of its own in the tree that assistive technology reads. Every
// widget does but an unnamed, undescribed one of the generic role, which readers present as a
// "filler" and which tells the listener nothing: a container, a layer of paint. Its children take
// its place in its parent, in its order.
bool inTree(const QWidget *widget);

// The widgets that stand in the tree for widget's children, in the order of the children.
QList<QWidget *> treeChildren(const QWidget *widget);

// A widget's node in that tree: its parent and children skip the widgets that inTree() leaves
// out, so that a reader's review and its reading order meet only what means something. A button
// is offered pressed as Qt offers its own buttons ("Press").
class TreeAccessible : public QAccessibleWidget {
public:
    TreeAccessible(QWidget *widget, QAccessible::Role role);

    QAccessibleInterface *parent() const override;
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessible::State state() const override;

    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
};

} // namespace quillora::accessibility
