#include "toolkit/accessible_role.h"

#include "toolkit/accessible_tree.h"

#include <QHash>
#include <QWidget>

namespace quillora::accessibility {
namespace {

QHash<QString, QAccessible::Role> &roles() {
    static QHash<QString, QAccessible::Role> byClass;
    return byClass;
}

QAccessibleInterface *roleFactory(const QString &className, QObject *object) {
    const auto found = roles().constFind(className);
    if (found == roles().constEnd() || !object || !object->isWidgetType())
        return nullptr;
    return new TreeAccessible(static_cast<QWidget *>(object), *found);
}

QAccessible::Role platformRole(QAccessible::Role role) {
#ifdef Q_OS_WIN
    if (role == QAccessible::Heading || role == QAccessible::Notification)
        return QAccessible::StaticText;
#endif
    return role;
}

} // namespace

void setRole(const QMetaObject &type, QAccessible::Role role) {
    static const bool installed = [] {
        QAccessible::installFactory(&roleFactory);
        return true;
    }();
    Q_UNUSED(installed);
    roles().insert(QString::fromLatin1(type.className()), platformRole(role));
}

} // namespace quillora::accessibility
