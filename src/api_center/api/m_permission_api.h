#pragma once
// Roles and their permissions, and the permissions of the logged-in operator.
#include "api_center/api/account_support.h"

#include <QList>

class MPermissionApi {
public:
    static void queryRoles(const ApiContext &context, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack, int64_t page_num = 1,
                           int64_t page_size = 10);
    // Stores the operator's permission ids (also when the answer comes after the asker has gone).
    // The owner holds every permission and is not asked for: nothing is sent and neither callback
    // runs. The error callback may be left out.
    static void queryOneUserPermission(const ApiContext &context, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack);
    static void queryRoleSettingPermission(const ApiContext &context, int64_t roleId, ApiErrorCallBack errorCallBack,
                                           ApiSuccessCallBack successCallBack);
    static void insertRole(const ApiContext &context, const Role &role, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack);
    static void updateRole(const ApiContext &context, const Role &role, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack);
    static void setRoleSettingPermission(const ApiContext &context, const QList<int64_t> &permissionIds, int64_t roleId,
                                         ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack);
    static void deleteRole(const ApiContext &context, ApiErrorCallBack errorCallBack, const Role &role, ApiSuccessCallBack successCallBack);

    // The stored form of a permission list: "<id>" -> id.
    static Json permissionMap(const Json &list);
};
