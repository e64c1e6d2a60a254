/*
 * Checks how the user records are read from JSON and written back. The tests feed small JSON texts
 * to fromJson, compare single fields for the loose conversions, and then compare the keys of
 * toJson, whose order counts. Several tests also compare the result of reread with toJson, so a
 * field handled in only one direction would show up. A change to a default, to a conversion or to
 * the position of a key in a record is meant to fail here.
 */
#include "api_center/model/user/user.h"
#include "../model_test_util.h"

#include <gtest/gtest.h>

using namespace modeltest;

TEST(Operator, ReadDefaultsDifferFromConstructorDefaults)
{
    const Operator read = Operator::fromJson(j("{}"));
    EXPECT_EQ(read.type, 1);
    EXPECT_EQ(read.user_status, 0);
    // Reading does not fall back on the member initialisers: a missing user_status reads as 0,
    // while a newly constructed Operator holds 1.
    EXPECT_EQ(Operator{}.user_status, 1);
    // Text that is no number gives 0, not the default of 1. Null counts like a missing key and
    // gives 1, and "3" is parsed to 3.
    EXPECT_EQ(Operator::fromJson(j(R"({"type":"x"})")).type, 0);
    EXPECT_EQ(Operator::fromJson(j(R"({"type":null})")).type, 1);
    EXPECT_EQ(Operator::fromJson(j(R"({"type":"3"})")).type, 3);
    // List elements are converted one by one, so "2" becomes 2 and 3.7 is cut to 3. A value that
    // is not an array gives an empty list instead of an error.
    const Operator ids = Operator::fromJson(j(R"({"shop_ids":[1,"2",3.7],"house_ids":"x"})"));
    EXPECT_EQ(ids.shop_ids, (QList<int64_t>{1, 2, 3}));
    EXPECT_TRUE(ids.house_ids.isEmpty());
}

TEST(Operator, RequestShapeHasOnlyTheEditableKeys)
{
    Operator o;
    o.operator_id = 8;
    o.shop_ids = {1, 2};
    const std::vector<std::string> request{"operator_id", "operator_name", "phone", "role_id",
                                           "ccode",       "house_ids",     "shop_ids", "email"};
    EXPECT_EQ(keysOf(o.toJson(WhatJson::request)), request);
    for (WhatJson what : {WhatJson::none, WhatJson::operator_, WhatJson::shop, WhatJson::response}) {
        const Json full = o.toJson(what);
        EXPECT_EQ(full.size(), 20u) << enumName(what).toStdString();
        const std::vector<std::string> keys = keysOf(full);
        // The full shape has to start with the eight request keys in the same order; the other
        // twelve follow them.
        EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + 8), request);
    }
    EXPECT_EQ(reread(o), o.toJson());
}

TEST(Operator, LooseFlags)
{
    const struct {
        const char *json;
        bool weixin;
    } cases[] = {{R"({"bind_weixin":1})", true}, {R"({"bind_weixin":false})", false}, {R"({"bind_weixin":true})", true},
                 {R"({"bind_weixin":null})", false}, {"{}", false}};
    for (const auto &c : cases)
        EXPECT_EQ(Operator::fromJson(j(c.json)).bind_weixin, c.weixin) << c.json;
}

TEST(WeiXinLogin, BaseKeysComeFirst)
{
    const WeiXinLogin w = WeiXinLogin::fromJson(j(R"({"status":"3","union_id":"","uid":"9","need_phone_login":1})"));
    EXPECT_EQ(w.status, 3);
    EXPECT_EQ(w.union_id, "");
    EXPECT_EQ(w.uid, 9);
    EXPECT_TRUE(w.need_phone_login);
    EXPECT_EQ(keysOf(w.toJson()), (std::vector<std::string>{"phone", "email", "uid", "need_phone_login", "status", "type",
                                                            "union_id", "biz_process"}));
    // The base record reads the derived record's eight keys, ignores the five it does not know and
    // writes back its own three.
    EXPECT_EQ(keysOf(BaseWeiXinLogin::fromJson(w.toJson()).toJson()), (std::vector<std::string>{"phone", "email", "uid"}));
    EXPECT_EQ(reread(w), w.toJson());
}

TEST(RoleAuthLevel, LevelsAndStrictSelection)
{
    // A level2_id of 3 gives level 3 even when level1_id is -1. With level2_id at 0, a level1_id
    // of 12 gives 2, and both at 0 give 1.
    EXPECT_EQ((RoleAuthLevel{.level1_id = 12, .level2_id = 0}).level(), 2);
    EXPECT_EQ((RoleAuthLevel{.level1_id = 0, .level2_id = 0}).level(), 1);
    EXPECT_EQ((RoleAuthLevel{.level1_id = -1, .level2_id = 3}).level(), 3);
    EXPECT_TRUE(RoleAuthLevel::fromJson(j(R"({"selected":true})")).selected);
    EXPECT_FALSE(RoleAuthLevel::fromJson(j(R"({"selected":null})")).selected);
    // Unlike bind_weixin above, selected takes no number: 1 throws, while null still reads as
    // false.
    EXPECT_THROW(RoleAuthLevel::fromJson(j(R"({"selected":1})")), RecordReadError);
    const RoleAuthLevel r = RoleAuthLevel::fromJson(j(R"({"permission_id":"1001","label":"收银","selected":false})"));
    EXPECT_EQ(r.permission_id, 1001);
    EXPECT_EQ(keysOf(r.toJson()).size(), 8u);
    EXPECT_EQ(reread(r), r.toJson());
}

TEST(UserRecords, BaseUserRoleAndCaptcha)
{
    const BaseUser u = BaseUser::fromJson(j(R"({"uid":"77","access_token":"tok","need_bind_phone":1,"qm_uid":5})"));
    EXPECT_EQ(u.uid, 77);
    EXPECT_EQ(keysOf(u.toJson()), (std::vector<std::string>{"access_token", "uid", "phone", "ccode", "email", "nickname",
                                                            "avatar", "qm_uid", "qm_token", "need_bind_phone"}));
    EXPECT_EQ(reread(u), u.toJson());
    const Role role = Role::fromJson(j(R"({"id":2,"name":"店长","operator_count":"3"})"));
    // Comparing the dumped text fixes key order, value types and defaults together: "3" comes out
    // as the number 3, and the missing corp_id as 0.
    EXPECT_EQ(role.toJson().dump(),
              R"({"id":2,"name":"店长","corp_id":0,"operator_count":3,"is_sys":0,"remark":"","create_at":"","revise_at":""})");
    EXPECT_EQ(NCLogin{}.toJson().dump(), R"({"bind_key":"","captcha_id":""})");
}
