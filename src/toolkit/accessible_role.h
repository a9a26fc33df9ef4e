#pragma once

#include <QAccessible>
#include <QMetaObject>

namespace quillora::accessibility {

// Gives every widget of the class that type describes (and of its subclasses) the role role for
// assistive technology, in place of the generic widget's, which screen readers read as "filler",
// and a node in the tree without fillers (TreeAccessible). Its name stays the widget's accessible
// name, or a window's title. Takes effect for widgets whose accessible interface has not been made
// yet: call it before the first widget of the class is made.
//
// Where the platform's bridge has nothing for a role, the widget is given the nearest role it
// has, so that a reader hears what the widget says rather than an unknown kind of thing. On
// Windows, Qt 6.4's UI Automation bridge knows neither the heading nor the notification role and
// gives both the Custom control type, which Narrator and NVDA announce as "custom" and skip when
// they read by text: there they are static text (the Text control type). Linux keeps both, which
// AT-SPI carries and Orca speaks (a heading as such, a notification as it shows).
void setRole(const QMetaObject &type, QAccessible::Role role);

} // namespace quillora::accessibility
