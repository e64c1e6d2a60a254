/*
 * Builds the two request bodies key by key, write only, with no field table: each body has the
 * same keys every time, and members left at their defaults go out as such.
 */
#include "api_center/model/company/prestore_request.h"

Json PrestoreRefundRequest::toJson() const
{
    Json out = Json::object();
    out["company_id"] = company_id;
    out["acct_id"] = acct_id;
    out["remark"] = toStd(remark);
    out["refund_amt"] = refund_amt;
    out["shop_id"] = shop_id;
    return out;
}

Json PrestoreRechargeRequest::toJson() const
{
    Json out = Json::object();
    out["company_id"] = company_id;
    out["acct_id"] = acct_id;
    out["online_pay"] = online_pay;
    out["recharge_amt"] = recharge_amt;
    out["remark"] = "";
    out["shop_id"] = shop_id;
    out["gift_amt"] = gift_amt;
    return out;
}
