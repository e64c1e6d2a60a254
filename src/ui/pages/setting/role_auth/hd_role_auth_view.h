#pragma once
// The role list: the settings hub's pane (desktop) and the phone page "/mobile_role_auth" with
// its cells, both on the one registered RoleAuthLogic.
#include "ui/pages/setting/role_auth/role_auth_logic.h"

#include <QPointer>
#include <QWidget>

class CommonListView;
class ICommonRefresher;

class HDRoleAuthView : public QWidget {
    Q_OBJECT
public:
    explicit HDRoleAuthView(QWidget *parent = nullptr);
    RoleAuthLogic *logic() const { return _logic; }
    CommonListView *table() const { return _table; }
    // The labels of a row's action cell ("" for an empty slot).
    static QStringList actionLabels(const Role &role);
    // A tap on action slot `slot` of row `index`.
    void tapAction(int index, int slot);

private:
    QPointer<RoleAuthLogic> _logic;
    CommonListView *_table = nullptr;
};

// One phone row: the name, then the staff count, "名  |  " and the description with the dots.
class MobileRoleAuthCell {
public:
    static constexpr int kHeight = 76;
    // dots is the page's more-actions picture, drawn into the row's dots area.
    static void paint(QPainter &p, const QRect &r, const Role &role, QWidget *dots);
    // The dots' tap area inside a row.
    static QRect dotsRect(const QRect &r);
    static QString secondLine(const Role &role);
    // The sheet's entries for this role, in order (tags "modify", "delete").
    static QStringList menuTags(const Role &role);
    static void showMenu(RoleAuthLogic *logic, const Role &role);
};

class MobileRoleAuthPage : public QWidget {
    Q_OBJECT
public:
    explicit MobileRoleAuthPage(QWidget *parent = nullptr);
    RoleAuthLogic *logic() const { return _logic; }
    CommonListView *list() const { return _list; }
    QWidget *dots() const { return _dots; }

private:
    QPointer<RoleAuthLogic> _logic;
    CommonListView *_list = nullptr;
    QWidget *_dots = nullptr;
};

// The confirmation of deleting a role, then the delete.
void confirmDeleteRole(RoleAuthLogic *logic, const Role &role);
// The registered role list, or one made now.
RoleAuthLogic *obtainRoleAuthLogic();
