/*
 * Maps the settlement and online payment accounts to and from JSON by tables that pair each key
 * with a member. Acct goes both ways through its table, while OnlineAcct is only read. The two
 * name methods turn the numeric codes of an online account into display text.
 */
#include "api_center/model/acct/acct.h"

#include "api_center/model/record_text_list.h"

namespace {

const RecordFields<Acct> &acctFields()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const RecordFields<Acct> f{
        {"account_id", &Acct::account_id},
        {"account_name", &Acct::account_name},
        {"account_type", &Acct::account_type},
        {"amt", &Acct::amt},
        {"remark", &Acct::remark},
        {"id", &Acct::id},
    };
    return f;
}

const RecordFields<OnlineAcct> &onlineFields()
{
    using O = OnlineAcct;
    // Most keys pair directly with a member; the two text lists go through textListField, which
    // checks their elements. A new member is not read until it has a row here.
    static const RecordFields<O> f{
        {"bank_card_code", &O::bank_card_code},
        {"apply_channel", &O::apply_channel},
        {"bank_name", &O::bank_name},
        {"business_lisence_name", &O::business_lisence_name},
        {"business_name", &O::business_name},
        {"check_msg", &O::check_msg},
        {"id", &O::id},
        {"income_type", &O::income_type},
        {"industry_name", &O::industry_name},
        {"merchant_id", &O::merchant_id},
        {"open_account_name", &O::open_account_name},
        {"remark", &O::remark},
        {"status", &O::status},
        textListField<O>("pay_list", &O::pay_list),
        textListField<O>("scan_rate_list", &O::scan_rate_list),
        {"apply_status", &O::apply_status},
    };
    return f;
}

} // namespace

Acct Acct::fromJson(const Json &map) { return acctFields().read(map); }
Json Acct::toJson(WhatJson what) const { return acctFields().write(*this, what); }

OnlineAcct OnlineAcct::fromJson(const Json &map) { return onlineFields().read(map); }

// Goes by apply_status, not by the separate status member. The default 0 is no known code and
// gives "未知".
QString OnlineAcct::applyStatusName() const
{
    switch (apply_status) {
    case 1: return QStringLiteral("正常");
    case 2: return QStringLiteral("停用");
    case 3: return QStringLiteral("删除");
    case 4: return QStringLiteral("驳回");
    case 5: return QStringLiteral("审核中");
    case 6: return QStringLiteral("审核成功");
    case 7: return QStringLiteral("申请中");
    case 8: return QStringLiteral("需要微信验证");
    default: return QStringLiteral("未知");
    }
}

// Unlike applyStatusName, an unknown code gives an empty text: income_type 0 shows nothing, 4
// shows "个体工商户".
QString OnlineAcct::incomeTypeName() const
{
    switch (income_type) {
    case 1: return QStringLiteral("小微");
    case 2: return QStringLiteral("企业");
    case 3: return QStringLiteral("快速进件");
    case 4: return QStringLiteral("个体工商户");
    default: return QString();
    }
}
