/*
 * Copies the stock filters one to one into a JSON object; no member is optional, so an untouched
 * filter goes out as its default, such as 0 for supplier_id.
 */
#include "api_center/model/report/stock_statistic_request.h"

Json StockStatisticRequest::toJson() const
{
    Json out = Json::object();
    out["start_date"] = toStd(start_date);
    out["end_date"] = toStd(end_date);
    out["page_num"] = page_num;
    out["page_size"] = page_size;
    out["strcmp"] = toStd(strcmp);
    out["product_type_id"] = product_type_id;
    out["order_by"] = toStd(order_by);
    out["desc"] = desc;
    out["hide_no_stock"] = hide_no_stock;
    out["hide_stop"] = hide_stop;
    out["supplier_id"] = supplier_id;
    return out;
}
