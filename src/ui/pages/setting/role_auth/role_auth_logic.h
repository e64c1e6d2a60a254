#pragma once
// The merchant's roles, ten a page: the list both layouts show, and the road to the editor and to
// deleting a role. Each changing operation asks its own right here, whatever view called it.
#include "api_center/model/user/user.h"
#include "ui/base/base_list_controller.h"

class RoleAuthLogic : public BaseListController<Role> {
    Q_OBJECT
public:
    static constexpr int kPageSize = 10;

    RoleAuthLogic();

    void initConstant() override;
    void viewWillAppear() override;
    void loadData(const ListTicket &ticket) override;

    // A new role (id 0) needs the add right, an existing one the modify right. The editor gets a
    // copy; the list reloads only when the editor closes after a save.
    void toEditRoleAuthPage(const Role &role, const QString &routeKey);
    void deleteRole(const Role &role);

    // The empty role a new one starts from.
    static Role newRole();
};
