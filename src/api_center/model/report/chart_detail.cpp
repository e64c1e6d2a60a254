/*
 * Reads a chart share key by key, handing a missing key to its converter as a null Json, and
 * writes the same four keys back.
 */
#include "api_center/model/report/chart_detail.h"

#include "api_center/model/record_fields.h"
#include "common/utils/check.h"

ChartDetail ChartDetail::fromJson(const Json &json)
{
    ChartDetail d;
    // value() throws on anything but an object, so other input returns the defaults here.
    if (!json.is_object())
        return d;
    d.sale_num = record_detail::recordNumber(json.value("sale_num", Json()), "sale_num");
    d.product_type_name = Check::checkStringValue(json.value("product_type_name", Json()));
    d.percentage = Check::checkStringValue(json.value("percentage", Json()));
    d.product_type_id = Check::checkIntValue(json.value("product_type_id", Json()));
    return d;
}

Json ChartDetail::toJson() const
{
    Json out = Json::object();
    out["sale_num"] = sale_num;
    out["product_type_name"] = toStd(product_type_name);
    out["percentage"] = toStd(percentage);
    out["product_type_id"] = product_type_id;
    return out;
}
