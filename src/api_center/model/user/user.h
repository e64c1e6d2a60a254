#pragma once
// The person behind the screen and the merchant's staff: user, captcha pass, WeChat QR answer,
// staff member, role and permission node.
#include "api_center/model/record_fields.h"
#include "common/utils/i_params.h"

// The logged-in user (stored under "user").
struct BaseUser {
    QString access_token{}; // the user token of user-level requests
    int64_t uid = 0;      // the prefix of user-bound store keys
    QString phone{};
    QString ccode{};
    QString email{};
    QString nickname{};
    QString avatar{};
    int64_t qm_uid = 0;
    QString qm_token{};
    int64_t need_bind_phone = 0;

    static BaseUser fromJson(const Json &map);
    Json toJson(WhatJson what = WhatJson::none) const;
};

// The pass of the slider captcha a password login carries; captcha_id "" means none.
struct NCLogin {
    QString bind_key{};
    QString captcha_id{};

    Json toJson(WhatJson what = WhatJson::none) const;
};

struct BaseWeiXinLogin {
    QString phone{};
    QString email{};
    int64_t uid = 0;

    static BaseWeiXinLogin fromJson(const Json &map);
    Json toJson(WhatJson what = WhatJson::none) const;
};

// The answer of the WeChat QR-code check.
struct WeiXinLogin : BaseWeiXinLogin {
    bool need_phone_login = false;
    int64_t status = 0; // 1 scanned, 2 refused, 3 bound to another account, 5 done
    int64_t type = 0;
    QString union_id{};
    QString biz_process{};

    static WeiXinLogin fromJson(const Json &map);
    Json toJson(WhatJson what = WhatJson::none) const; // the base keys first
};

// A staff member of the merchant.
struct Operator {
    QString avatar{};
    QString email{};
    QString gender{};
    int64_t is_owner = 0;
    QString nickname{};
    int64_t operator_id = 0; // 0: not yet created
    QString operator_name{};
    QString phone{};
    int64_t role_id = 0;
    QString role_name{};
    int64_t user_status = 1; // 1 enabled, 2 stopped, 4 not activated; a read one without it holds 0
    QList<int64_t> shop_ids{};
    QList<int64_t> house_ids{};
    QString ccode{};
    int64_t type = 1; // also 1 when read without the key
    QString house_names{};
    QString shop_names{};
    bool bind_apple = false;
    bool bind_weixin = false;
    bool bind_google = false;

    static Operator fromJson(const Json &map);
    // The request shape (adding and updating a staff member) has only the first eight keys.
    Json toJson(WhatJson what = WhatJson::none) const;
};

// A role of the merchant; also the argument record of the role editor page.
struct Role : IParams {
    int64_t id = 0; // 0: a new role
    QString name{};
    int64_t corp_id = 0;
    int64_t operator_count = 0;
    int64_t is_sys = 0;
    QString remark{};
    QString create_at{};
    QString revise_at{};

    static Role fromJson(const Json &map);
    Json toJson() const override { return toJson(WhatJson::none); }
    Json toJson(WhatJson what) const;
    QString typeName() const override { return QStringLiteral("Role"); }
};

// One node of a role's permission tree.
struct RoleAuthLevel {
    int64_t permission_id = 0;
    int64_t type = 0;
    QString label{};
    QString name{};
    int64_t code = 0;
    int64_t level1_id = 0; // 0 or less for a first-level node
    int64_t level2_id = 0; // 0 or less for first- and second-level nodes
    bool selected = false; // strict: anything but a boolean or null stops the read

    // 1, 2 or 3, from the two ancestor ids.
    int level() const { return level2_id >= 1 ? 3 : level1_id >= 1 ? 2 : 1; }

    static RoleAuthLevel fromJson(const Json &map);
    Json toJson(WhatJson what = WhatJson::none) const;
};
