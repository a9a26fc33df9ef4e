#pragma once

#include <QAccessible>
#include <QMetaObject>

namespace quillora::accessibility {

// Gives every widget of the class that type describes (and of its subclasses) the role role for
// assistive technology, in place of the generic widget's, which screen readers read as "filler",
// and a node in the tree without fillers (TreeAccessible). Its name stays the widget's accessible
// name, or a window's title. Takes effect for widgets whose accessible interface has not been made
// yet: call it before the first widget of the class is made.
void setRole(const QMetaObject &type, QAccessible::Role role);

} // namespace quillora::accessibility
