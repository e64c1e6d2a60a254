/*
 * Loads the role list page by page and starts the editing and deleting of roles. Appearing, an
 * edit that returns a result and a successful delete all lead to onRefresh, while loadData hands
 * each answer to loadSuc or loadFail with the ticket it was given.
 */
#include "ui/pages/setting/role_auth/role_auth_logic.h"

#include "api_center/api/m_permission_api.h"
#include "common/utils/check.h"
#include "ui/pages/setting/role_auth/setting_json_field.h"
#include "router/i_router.h"
#include "ui/component/toast/i_toast.h"
#include "ui/component/toast/loading/loading_manager.h"
#include "ui/pages/setting/role_auth/role_auth_edit_logic.h"

#include <QPointer>

RoleAuthLogic::RoleAuthLogic() = default;

// The editor counts a role with an id below 1 as new.
Role RoleAuthLogic::newRole() { return Role(); }

void RoleAuthLogic::initConstant() { MineLogUtil::log(QStringLiteral("RoleAuthLogic initConstant")); }

void RoleAuthLogic::viewWillAppear()
{
    MineLogUtil::log(QStringLiteral("RoleAuthLogic viewWillAppear"));
    onRefresh(true);
}

void RoleAuthLogic::loadData(const ListTicket &ticket)
{
    MPermissionApi::queryRoles(
        this, [this, ticket](BackCode, const QString &msg) { loadFail(ticket, msg); },
        [this, ticket](BackCode, const QString &, const Json &result) {
            QList<Role> roles;
            for (const Json &item : Check::checkListValue(settingJsonField(result, "list")))
                roles << Role::fromJson(item);
            loadSuc(ticket, roles, int(Check::checkIntValue(settingJsonField(result, "total"))));
        },
        pageNum, kPageSize);
}

void RoleAuthLogic::toEditRoleAuthPage(const Role &role, const QString &routeKey)
{
    // The editor is given a role of its own, so edits there do not change the row in this list.
    auto send = std::make_shared<Role>(Role::fromJson(role.toJson()));
    QPointer<RoleAuthLogic> self(this);
    IRouter::jumpToNextPage(SendArguments(routeKey, ITransition::push, FromWhere::none, QString(), QString(), send),
                            NestNavID::appMain, [self](const PopArguments &result) {
                                // The list may be destroyed or closed before the editor returns,
                                // and an empty result brings no reload.
                                if (self && !self->isClosed() && !result.isEmpty)
                                    self->onRefresh(true);
                            });
}

void RoleAuthLogic::deleteRole(const Role &role)
{
    IToast::showLoading({.message = QStringLiteral("正在删除")});
    // The list is reloaded only once the delete has succeeded; on failure the message shows and
    // the rows stay.
    MPermissionApi::deleteRole(
        this, [](BackCode, const QString &msg) { IToast::showToast(msg); }, role,
        [this](BackCode, const QString &, const Json &) { onRefresh(false); });
}
