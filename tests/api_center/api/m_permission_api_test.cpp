/*
 * Checks the role and permission calls: the requests they send, how a user's permissions are
 * turned into a map and stored, and when a call is dropped before sending. queryOneUserPermission
 * is the one with side effects: it reads the signed-in user from storage, skips the owner, and
 * saves the answer through permissionMap into AuthStorage. Tests that expect no change store or
 * load a known map first and compare it afterwards.
 */
#include "account_fixture.h"
#include "api_center/api/m_permission_api.h"
#include "storage/bill_storage.h"

using namespace apitest;

class MPermissionApiTest : public AccountFixture {
protected:
    // Only the id varies: 0 stands for a role not yet created, which insertRole accepts and the
    // update and delete guards refuse.
    static Role role(int64_t id)
    {
        Role r;
        r.id = id;
        r.name = QStringLiteral("收银员");
        r.remark = QStringLiteral("收银与开单");
        return r;
    }
};

TEST_F(MPermissionApiTest, PathsAndBodies)
{
    // Left out, the paging arguments give page 1 with 10 rows. Inserting sends no id, updating
    // adds it to the same body, and deleting sends nothing but the id. Permission ids keep the
    // order given, 101 before 7.
    runRows({
        {"queryRoles", [](Outcome &o) { MPermissionApi::queryRoles(ApiContext::none(), o.onError(), o.onSuccess()); },
         "/v1/corporation/role/query", R"({"page_num":1,"page_size":10})"},
        {"queryRoles (100)", [](Outcome &o) { MPermissionApi::queryRoles(ApiContext::none(), o.onError(), o.onSuccess(), 2, 100); },
         "/v1/corporation/role/query", R"({"page_num":2,"page_size":100})"},
        {"queryOneUserPermission",
         [](Outcome &o) { MPermissionApi::queryOneUserPermission(ApiContext::none(), o.onError(), o.onSuccess()); },
         "/v1/corporation/role/permission/get", R"({"operator_id":10001})"},
        {"queryRoleSettingPermission",
         [](Outcome &o) { MPermissionApi::queryRoleSettingPermission(ApiContext::none(), 2, o.onError(), o.onSuccess()); },
         "/v1/corporation/role/permission/setting/get", R"({"role_id":2})"},
        {"insertRole", [](Outcome &o) { MPermissionApi::insertRole(ApiContext::none(), role(0), o.onError(), o.onSuccess()); },
         "/v1/corporation/role/insert", R"({"name":"收银员","remark":"收银与开单"})"},
        {"updateRole", [](Outcome &o) { MPermissionApi::updateRole(ApiContext::none(), role(2), o.onError(), o.onSuccess()); },
         "/v1/corporation/role/update", R"({"name":"收银员","remark":"收银与开单","id":2})"},
        {"setRoleSettingPermission",
         [](Outcome &o) { MPermissionApi::setRoleSettingPermission(ApiContext::none(), {101, 7}, 2, o.onError(), o.onSuccess()); },
         "/v1/corporation/role/permission/set", R"({"role_id":2,"permission_ids":[101,7]})"},
        {"deleteRole", [](Outcome &o) { MPermissionApi::deleteRole(ApiContext::none(), o.onError(), role(2), o.onSuccess()); },
         "/v1/corporation/role/delete", R"({"id":2})"},
    });
}

TEST_F(MPermissionApiTest, PermissionsAreStoredByTheirIdText)
{
    EXPECT_EQ(MPermissionApi::permissionMap(Json::parse(R"([{"permission_id":12},{"permission_id":3}])")).dump(),
              R"({"12":12,"3":3})");
    // A text id is read as a number, and an element that is not an object counts as id 0.
    // Comparing the dump makes order count too: "45" stays ahead of "0", as in the array.
    EXPECT_EQ(MPermissionApi::permissionMap(Json::parse(R"([{"permission_id":"45"},7])")).dump(), R"({"45":45,"0":0})");
    // A null answer becomes an empty object, so what gets stored is still a map.
    EXPECT_EQ(MPermissionApi::permissionMap(Json()).dump(), "{}");

    Outcome o;
    MPermissionApi::queryOneUserPermission(ApiContext::none(), nullptr, o.onSuccess());
    wait(o);
    ASSERT_EQ(o.successes.size(), 1u);
    // Each id is both key and value, which lets a permission be looked up by the text of its id.
    EXPECT_EQ(AuthStorage::getPermissionInfo().dump(), R"({"101":101,"102":102,"201":201})");

    // A refused query keeps what was stored.
    cloud.setEnvelope("/v1/corporation/role/permission/get", Json{{"code", "A0301"}, {"msg", "无权限"}});
    Outcome bad;
    MPermissionApi::queryOneUserPermission(ApiContext::none(), bad.onError(), bad.onSuccess());
    wait(bad);
    ASSERT_EQ(bad.errors.size(), 1u);
    EXPECT_EQ(AuthStorage::getPermissionInfo().dump(), R"({"101":101,"102":102,"201":201})");
}

TEST_F(MPermissionApiTest, TheOwnerIsNotAskedForPermissions)
{
    storeLogin(10001, 2001, 1);
    // A map that the cloud's usual answer does not contain, so the last check can tell an
    // untouched store from a refreshed one.
    AuthStorage::savePermissionInfo(Json{{"5", 5}});
    expectDropped([](Outcome &o) { MPermissionApi::queryOneUserPermission(ApiContext::none(), o.onError(), o.onSuccess()); },
                  QString());
    EXPECT_EQ(AuthStorage::getPermissionInfo(), (Json{{"5", 5}}));
}

TEST_F(MPermissionApiTest, Guards)
{
    // Role ids of 0 and -1 are refused with the same text, and neither call reaches the cloud.
    expectDropped([](Outcome &o) { MPermissionApi::updateRole(ApiContext::none(), role(0), o.onError(), o.onSuccess()); },
                  QStringLiteral("角色ID不能为0"));
    expectDropped([](Outcome &o) { MPermissionApi::setRoleSettingPermission(ApiContext::none(), {1}, -1, o.onError(), o.onSuccess()); },
                  QStringLiteral("角色ID不能为0"));
    expectDropped([](Outcome &o) { MPermissionApi::deleteRole(ApiContext::none(), o.onError(), role(0), o.onSuccess()); },
                  QStringLiteral("角色ID不能为0"));
    // Done last because the role guards above should run with a user signed in; from here on the
    // permission query has no id to ask for.
    UserStorage::clearUserInfo();
    expectDropped([](Outcome &o) { MPermissionApi::queryOneUserPermission(ApiContext::none(), o.onError(), o.onSuccess()); },
                  QStringLiteral("用户id不能为0"));
}
