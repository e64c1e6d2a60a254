/*
 * Builds the JSON body of the account change query on a fresh object, sending the id lists through
 * the shared field codec.
 */
#include "api_center/model/report/fund_flow_request.h"

#include "api_center/model/record_fields.h"

namespace {

Json ids(const QList<int64_t> &list) { return FieldCodec<QList<int64_t>>::write(list, WhatJson::none); }

} // namespace

Json FundFlowRequest::toJson() const
{
    Json out = Json::object();
    out["page_num"] = page_num;
    out["page_size"] = page_size;
    out["amt_type"] = orNull(amt_type);
    out["start_date"] = toStd(start_date);
    out["end_date"] = toStd(end_date);
    out["fuzzy_code"] = orNull(fuzzy_code);
    out["fuzzy_link_code"] = orNull(fuzzy_link_code);
    out["fuzzy_remark"] = orNull(fuzzy_remark);
    out["is_desc"] = is_desc;
    out["project_ids"] = ids(project_ids);
    // Only an unset list takes the null branch; a set but empty one still goes through ids.
    out["acct_ids"] = acct_ids ? ids(*acct_ids) : Json();
    out["trade_types"] = ids(trade_types);
    return out;
}
