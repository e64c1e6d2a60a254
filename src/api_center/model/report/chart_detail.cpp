#include "api_center/model/report/chart_detail.h"

#include "common/utils/check.h"

ChartDetail ChartDetail::fromJson(const Json &json)
{
    ChartDetail d;
    if (!json.is_object())
        return d;
    d.product_type_name = Check::checkStringValue(json.value("product_type_name", Json()));
    d.percentage = Check::checkStringValue(json.value("percentage", Json()));
    return d;
}

Json ChartDetail::toJson() const
{
    return Json{{"product_type_name", toStd(product_type_name)}, {"percentage", toStd(percentage)}};
}
