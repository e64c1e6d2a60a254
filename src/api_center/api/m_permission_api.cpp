/*
 * Manages roles and the permissions attached to them, and loads the logged-in operator's own
 * permissions into AuthStorage. Role calls are plain posts whose answers go only to the caller;
 * those that change an existing role first pass roleWithoutId. queryOneUserPermission is the one
 * call that writes to the store: it turns the cloud's list into a map through permissionMap, so
 * that a right can be looked up by its id. Editing a role does not refresh that stored map, which
 * changes only when the operator's permissions are queried again.
 */
#include "api_center/api/m_permission_api.h"

#include "api_center/api/api_hooks.h"
#include "api_center/model/corporation/corporation.h"
#include "common/utils/check.h"
#include "common/utils/mine_log_util.h"
#include "storage/bill_storage.h"
#include "storage/user_storage.h"
#include "common/i18n/i18n_text.h"

using namespace accountapi;

namespace {

// Saving a role with no id: the toast says it, and the request ends there.
bool roleWithoutId(int64_t roleId)
{
    // Returns true when the caller must stop. Neither callback runs then, so the toast is the only
    // sign of the refusal.
    if (roleId > 0)
        return false;
    ApiHooks::toast(QStringLiteral("角色ID不能为0"));
    return true;
}

} // namespace

void MPermissionApi::queryRoles(const ApiContext &context, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack, int64_t page_num,
                                int64_t page_size)
{
    ApiCall::post(context, QStringLiteral("/v1/corporation/role/query"), Json{{"page_num", page_num}, {"page_size", page_size}},
                  std::move(errorCallBack), std::move(successCallBack));
}

// Keys are texts because a JSON object allows no others, so a lookup has to turn the id into text
// too. A list with the ids 12, 30 and 12 gives {"12": 12, "30": 30}: a repeated id overwrites its
// own entry.
Json MPermissionApi::permissionMap(const Json &list)
{
    Json map = Json::object();
    for (const Json &entry : Check::checkListValue(list)) {
        const Json &item = Check::checkMapValue(entry);
        const auto it = item.find("permission_id");
        // An entry with no "permission_id" counts as id 0 and lands under the key "0" instead of
        // ending the loop.
        const int64_t id = it == item.end() ? 0 : Check::checkIntValue(*it);
        map[std::to_string(id)] = id;
    }
    return map;
}

void MPermissionApi::queryOneUserPermission(const ApiContext &context, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack)
{
    // Returns before any store access, so nothing is written for an owner. A rights check has to
    // look at is_owner itself and cannot take a missing entry as a refusal.
    if (UserStorage::getBaseCorp().is_owner == 1) {
        MineLogUtil::log(QStringLiteral("管理员没有权限这个说法")); // the owner holds every right
        return;
    }
    // Without a stored user there is no one to ask for; this too ends with no callback.
    const int64_t uid = storedUid();
    if (uid == 0) {
        ApiHooks::toast(iTr(QStringLiteral("用户id不能为0")));
        return;
    }
    // Stored whoever asked: the rights checks read the store.
    const auto stored = [](const ResponseData &r) {
        // On failure the permissions stored earlier stay as they are.
        if (r.code != BackCode::success)
            return;
        // A success without "list" is handed on as a null Json and the save still runs, so
        // permissionMap has to cope with a value that is no list.
        const auto it = r.result.find("list");
        AuthStorage::savePermissionInfo(permissionMap(it == r.result.end() ? Json() : *it));
    };
    // The caller's success callback gets the cloud's raw answer, not the map; code that wants the
    // map reads it from the store.
    ApiCall::postStoring(context, QStringLiteral("/v1/corporation/role/permission/get"), Json{{"operator_id", uid}}, stored,
                         ApiCall::handedOn(std::move(errorCallBack), std::move(successCallBack)));
}

void MPermissionApi::queryRoleSettingPermission(const ApiContext &context, int64_t roleId, ApiErrorCallBack errorCallBack,
                                                ApiSuccessCallBack successCallBack)
{
    // Reading is not guarded by roleWithoutId: the role id goes out as given.
    ApiCall::post(context, QStringLiteral("/v1/corporation/role/permission/setting/get"), Json{{"role_id", roleId}},
                  std::move(errorCallBack), std::move(successCallBack));
}

void MPermissionApi::insertRole(const ApiContext &context, const Role &role, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack)
{
    // Only the name and the remark are sent. role.id is ignored, since the role does not exist
    // yet.
    ApiCall::post(context, QStringLiteral("/v1/corporation/role/insert"),
                  Json{{"name", toStd(role.name)}, {"remark", toStd(role.remark)}}, std::move(errorCallBack),
                  std::move(successCallBack));
}

void MPermissionApi::updateRole(const ApiContext &context, const Role &role, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack)
{
    if (roleWithoutId(role.id))
        return;
    // Same fields as insertRole plus the id, which tells the cloud which role to change. The
    // role's permissions are not part of this; they go through setRoleSettingPermission.
    ApiCall::post(context, QStringLiteral("/v1/corporation/role/update"),
                  Json{{"name", toStd(role.name)}, {"remark", toStd(role.remark)}, {"id", role.id}},
                  std::move(errorCallBack), std::move(successCallBack));
}

void MPermissionApi::setRoleSettingPermission(const ApiContext &context, const QList<int64_t> &permissionIds, int64_t roleId,
                                              ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack)
{
    if (roleWithoutId(roleId))
        return;
    // Starting from an explicit array makes an empty selection go out as [] and not as null, which
    // a default Json would be.
    Json ids = Json::array();
    for (const int64_t id : permissionIds)
        ids.push_back(id);
    ApiCall::post(context, QStringLiteral("/v1/corporation/role/permission/set"),
                  Json{{"role_id", roleId}, {"permission_ids", std::move(ids)}}, std::move(errorCallBack),
                  std::move(successCallBack));
}

void MPermissionApi::deleteRole(const ApiContext &context, ApiErrorCallBack errorCallBack, const Role &role, ApiSuccessCallBack successCallBack)
{
    if (roleWithoutId(role.id))
        return;
    // The caller passes a whole Role, but only its id is sent.
    ApiCall::post(context, QStringLiteral("/v1/corporation/role/delete"), Json{{"id", role.id}}, std::move(errorCallBack),
                  std::move(successCallBack));
}
