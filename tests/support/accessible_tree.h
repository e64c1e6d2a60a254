#pragma once
// What an assistive tool reads of a window: its accessible tree, walked as a screen reader walks
// it (roles, names, states), and a control found by role and name as such a tool finds it.
#include <QAccessible>
#include <QList>
#include <QString>
#include <QWidget>
#include <string>

namespace testkit {

struct AccessibleNode {
    QAccessibleInterface *iface = nullptr;
    QAccessible::Role role = QAccessible::NoRole;
    QString name;
    QAccessible::State state;
    int depth = 0;
};

// Every shown node under root, depth first (hidden ones and what they hold left out).
inline QList<AccessibleNode> accessibleTree(QWidget *root)
{
    QList<AccessibleNode> out;
    const auto walk = [&out](auto &self, QAccessibleInterface *i, int depth) -> void {
        if (!i || !i->isValid() || i->state().invisible)
            return;
        out.append({i, i->role(), i->text(QAccessible::Name).simplified(), i->state(), depth});
        for (int c = 0; c < i->childCount(); ++c)
            self(self, i->child(c), depth + 1);
    };
    walk(walk, QAccessible::queryAccessibleInterface(root), 0);
    return out;
}

inline QAccessibleInterface *findAccessible(const QList<AccessibleNode> &tree, QAccessible::Role role, const QString &name)
{
    for (const AccessibleNode &n : tree)
        if (n.role == role && n.name == name)
            return n.iface;
    return nullptr;
}

// The tree as lines, for a failure message.
inline std::string accessibleDump(const QList<AccessibleNode> &tree)
{
    std::string out;
    for (const AccessibleNode &n : tree)
        out += std::string(size_t(n.depth) * 2, ' ') + std::to_string(int(n.role)) + " \"" + n.name.toStdString() + "\"" +
               (n.state.checked ? " checked" : "") + (n.state.selected ? " selected" : "") + "\n";
    return out;
}

} // namespace testkit
