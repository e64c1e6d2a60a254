/*
 * Maps the user, WeChat, staff, role and permission records to and from JSON. Each record that can
 * be read has one field table, shared by its fromJson and toJson, and the WhatJson argument
 * travels from toJson to the table to choose which keys are written. NCLogin is only ever written
 * here, so it builds its object by hand.
 */
#include "api_center/model/user/user.h"

namespace {

// No entry has a Written mark, so the output of toJson carries access_token and qm_token along
// with the profile.
const RecordFields<BaseUser> &userFields()
{
    static const RecordFields<BaseUser> f{
        {"access_token", &BaseUser::access_token},
        {"uid", &BaseUser::uid},
        {"phone", &BaseUser::phone},
        {"ccode", &BaseUser::ccode},
        {"email", &BaseUser::email},
        {"nickname", &BaseUser::nickname},
        {"avatar", &BaseUser::avatar},
        {"qm_uid", &BaseUser::qm_uid},
        {"qm_token", &BaseUser::qm_token},
        {"need_bind_phone", &BaseUser::need_bind_phone},
    };
    return f;
}

const RecordFields<BaseWeiXinLogin> &baseWeiXinFields()
{
    static const RecordFields<BaseWeiXinLogin> f{
        {"phone", &BaseWeiXinLogin::phone},
        {"email", &BaseWeiXinLogin::email},
        {"uid", &BaseWeiXinLogin::uid},
    };
    return f;
}

// The three base keys are listed again because this table does not build on baseWeiXinFields; a
// key added to the base record has to be added in both tables.
const RecordFields<WeiXinLogin> &weiXinFields()
{
    static const RecordFields<WeiXinLogin> f{
        {"phone", &WeiXinLogin::phone},
        {"email", &WeiXinLogin::email},
        {"uid", &WeiXinLogin::uid},
        {"need_phone_login", &WeiXinLogin::need_phone_login},
        {"status", &WeiXinLogin::status},
        {"type", &WeiXinLogin::type},
        {"union_id", &WeiXinLogin::union_id},
        {"biz_process", &WeiXinLogin::biz_process},
    };
    return f;
}

// The entries down to email go into the request shape too, while those marked Written::local are
// left out of it. An operator written in the request shape and read back therefore loses avatar,
// role_name, the bind flags and the rest of that group.
const RecordFields<Operator> &operatorFields()
{
    using O = Operator;
    // type has its own reader because a null must give 1, where a plain integer field would give
    // 0; a value of 2 stays 2.
    static const RecordFields<Operator> f{
        {"operator_id", &O::operator_id},
        {"operator_name", &O::operator_name},
        {"phone", &O::phone},
        {"role_id", &O::role_id},
        {"ccode", &O::ccode},
        {"house_ids", &O::house_ids},
        {"shop_ids", &O::shop_ids},
        {"email", &O::email},
        // The full set: storing the current operator and copies.
        {"avatar", &O::avatar, Written::local},
        {"gender", &O::gender, Written::local},
        {"is_owner", &O::is_owner, Written::local},
        {"nickname", &O::nickname, Written::local},
        {"role_name", &O::role_name, Written::local},
        {"user_status", &O::user_status, Written::local},
        custom<O>(
            "type", [](O &o, const Json &v) { o.type = v.is_null() ? 1 : Check::checkIntValue(v); },
            [](const O &o, WhatJson) { return Json(o.type); }, Written::local),
        {"bind_apple", &O::bind_apple, Written::local},
        {"bind_weixin", &O::bind_weixin, Written::local},
        {"bind_google", &O::bind_google, Written::local},
        {"house_names", &O::house_names, Written::local},
        {"shop_names", &O::shop_names, Written::local},
    };
    return f;
}

const RecordFields<Role> &roleFields()
{
    static const RecordFields<Role> f{
        {"id", &Role::id},
        {"name", &Role::name},
        {"corp_id", &Role::corp_id},
        {"operator_count", &Role::operator_count},
        {"is_sys", &Role::is_sys},
        {"remark", &Role::remark},
        {"create_at", &Role::create_at},
        {"revise_at", &Role::revise_at},
    };
    return f;
}

// selected is the one entry read with Read::strict: a 1 there stops the read and is not converted
// to true.
const RecordFields<RoleAuthLevel> &authLevelFields()
{
    using R = RoleAuthLevel;
    static const RecordFields<RoleAuthLevel> f{
        {"permission_id", &R::permission_id},
        {"type", &R::type},
        {"label", &R::label},
        {"name", &R::name},
        {"code", &R::code},
        {"level1_id", &R::level1_id},
        {"level2_id", &R::level2_id},
        {"selected", &R::selected, Read::strict},
    };
    return f;
}

} // namespace

BaseUser BaseUser::fromJson(const Json &map) { return userFields().read(map); }
Json BaseUser::toJson(WhatJson what) const { return userFields().write(*this, what); }

// The shape argument is ignored, so both keys are written in any case, and a captcha_id that is
// empty goes out as "".
Json NCLogin::toJson(WhatJson) const
{
    Json out = Json::object();
    out["bind_key"] = bind_key.toStdString();
    out["captcha_id"] = captcha_id.toStdString();
    return out;
}

BaseWeiXinLogin BaseWeiXinLogin::fromJson(const Json &map) { return baseWeiXinFields().read(map); }
Json BaseWeiXinLogin::toJson(WhatJson what) const { return baseWeiXinFields().write(*this, what); }

WeiXinLogin WeiXinLogin::fromJson(const Json &map) { return weiXinFields().read(map); }
// Hides the base version and is not virtual: called through a BaseWeiXinLogin reference, toJson
// writes just phone, email and uid.
Json WeiXinLogin::toJson(WhatJson what) const { return weiXinFields().write(*this, what); }

Operator Operator::fromJson(const Json &map) { return operatorFields().read(map); }
Json Operator::toJson(WhatJson what) const { return operatorFields().write(*this, what); }

Role Role::fromJson(const Json &map) { return roleFields().read(map); }
// This overload has no default argument because Role also overrides toJson() without parameters;
// with a default, a plain toJson() call would be ambiguous.
Json Role::toJson(WhatJson what) const { return roleFields().write(*this, what); }

RoleAuthLevel RoleAuthLevel::fromJson(const Json &map) { return authLevelFields().read(map); }
Json RoleAuthLevel::toJson(WhatJson what) const { return authLevelFields().write(*this, what); }
