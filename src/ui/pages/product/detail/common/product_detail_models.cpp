/*
 * Turns the reply of a goods deletion into records and back into JSON. Reading goes through one
 * lookup that answers a null value for an absent key, and the Check functions then coerce whatever
 * was found, so a partial reply still yields a complete record.
 */
#include "ui/pages/product/detail/common/product_detail_models.h"

#include "common/utils/check.h"

namespace {

const Json &detailModelsAt(const Json &map, const char *key)
{
    // Static because a reference is returned: a null made for each call would be gone before the
    // caller read it.
    static const Json none;
    return map.is_object() && map.contains(key) ? map[key] : none;
}

} // namespace

FailedProductItem FailedProductItem::fromJson(const Json &map)
{
    FailedProductItem f;
    f.name = Check::checkStringValue(detailModelsAt(map, "name"));
    f.reason = Check::checkStringValue(detailModelsAt(map, "reason"));
    return f;
}

Json FailedProductItem::toJson() const { return Json{{"name", name.toStdString()}, {"reason", reason.toStdString()}}; }

DeleteProductData DeleteProductData::fromJson(const Json &map)
{
    DeleteProductData d;
    d.success_count = Check::checkIntValue(detailModelsAt(map, "success_count"));
    d.failed_count = Check::checkIntValue(detailModelsAt(map, "failed_count"));
    // Rows that are not objects are left out, so failed_products can be shorter than failed_count
    // says.
    for (const Json &row : Check::checkListValue(detailModelsAt(map, "failed_products")))
        if (row.is_object())
            d.failed_products << FailedProductItem::fromJson(row);
    return d;
}

Json DeleteProductData::toJson() const
{
    Json list = Json::array();
    for (const FailedProductItem &f : failed_products)
        list.push_back(f.toJson());
    return Json{{"success_count", success_count}, {"failed_count", failed_count}, {"failed_products", list}};
}
