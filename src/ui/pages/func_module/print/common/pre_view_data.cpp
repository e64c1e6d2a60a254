#include "ui/pages/func_module/print/common/pre_view_data.h"

Json PreviewProductData::toJson() const
{
    Json rows = Json::array();
    for (const QString &r : rowValues)
        rows.push_back(r.toStdString());
    return Json{{"value", value.toStdString()}, {"type", type.toStdString()}, {"rowValues", rows}};
}
