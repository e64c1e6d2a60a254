#pragma once
// The desktop role editor: name, description and the permission tree as two tables of check
// cells (function rights with module, group and rights columns; sensitive data without module).
#include "router/router_arguments.h"
#include "ui/pages/setting/role_auth/role_auth_edit_logic.h"

#include <QPointer>
#include <QWidget>

class SettingCheckCell;
class QVBoxLayout;

// Back and save, the same for the desktop page and the phone editor page.
namespace roleauthedit {
void back(RoleAuthEditLogic *logic, bool translated);
void save(RoleAuthEditLogic *logic);
// A check cell per node, its state from the controller; cells kept to refresh in place.
struct CellIndex {
    QList<QPair<QPointer<SettingCheckCell>, RoleAuthLevel>> cells;
    void refresh(const RoleAuthEditLogic *logic) const;
};
} // namespace roleauthedit

class HDRoleAuthEditPage : public QWidget {
    Q_OBJECT
public:
    explicit HDRoleAuthEditPage(const SendArguments &arguments, QWidget *parent = nullptr);
    RoleAuthEditLogic *logic() const { return _logic; }
    // The check cell of a node (nullptr when it is not shown).
    SettingCheckCell *cellOf(int64_t id) const;
    QWidget *functionTable() const { return _function; }
    QWidget *sensitiveTable() const { return _sensitive; }
    // Rebuilds both tables from the node lists.
    void buildTables();
    void refreshCells();

private:
    QWidget *moduleBlock(const RoleAuthLevel &module, bool withModuleColumn);
    QWidget *groupRow(const RoleAuthLevel &group);
    SettingCheckCell *cell(const RoleAuthLevel &node, TreeLevel level);

    QPointer<RoleAuthEditLogic> _logic;
    QWidget *_function = nullptr;
    QWidget *_sensitive = nullptr;
    QVBoxLayout *_functionBody = nullptr;
    QVBoxLayout *_sensitiveBody = nullptr;
    roleauthedit::CellIndex _index;
};
