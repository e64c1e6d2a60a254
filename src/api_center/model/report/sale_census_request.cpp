/*
 * Assigns each key of the order list query on a fresh object. The four optional ids go through the
 * shared optional codec, so their keys stay present when no filter is chosen; the other members
 * are written as they stand.
 */
#include "api_center/model/report/sale_census_request.h"

#include "api_center/model/record_fields.h"

Json SaleCensusRequest::toJson() const
{
    using Opt = FieldCodec<std::optional<int64_t>>;
    Json out = Json::object();
    out["page_num"] = page_num;
    out["start_date"] = toStd(start_date);
    out["end_date"] = toStd(end_date);
    out["shop_id"] = Opt::write(shop_id, WhatJson::none);
    out["company_id"] = Opt::write(company_id, WhatJson::none);
    out["company_type_id"] = Opt::write(company_type_id, WhatJson::none);
    out["operator_id"] = Opt::write(operator_id, WhatJson::none);
    out["page_size"] = page_size;
    out["order_by"] = order_by;
    out["strcmp"] = toStd(strcmp);
    out["desc"] = desc;
    return out;
}
