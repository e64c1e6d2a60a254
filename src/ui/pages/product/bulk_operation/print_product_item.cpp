/*
 * Builds label rows from a goods bundle and converts rows, print requests and code replies between
 * structs and JSON. rowsOf makes one row per SKU entry, drawing on the goods record, the SKU and
 * the price list. SKU id and unit index together identify a row; keyOf joins them into one string
 * and splitKey takes it apart. No state is kept between calls.
 */
#include "ui/pages/product/bulk_operation/print_product_item.h"

#include "common/utils/check.h"

namespace {

Json printTextList(const QList<QString> &list)
{
    // Starting from an explicit array makes an empty list go out as [] instead of null.
    Json out = Json::array();
    for (const QString &s : list)
        out.push_back(s.toStdString());
    return out;
}

} // namespace

QString PrintProductItem::keyOf(int64_t skuId, int64_t unitIndex)
{
    return QString::number(skuId) + QLatin1Char('_') + QString::number(unitIndex);
}

std::pair<int64_t, int64_t> PrintProductItem::splitKey(const QString &key)
{
    // "12_3" gives {12, 3}. A part that is no number reads as 0 by itself, so "12_x" gives {12,
    // 0}.
    const QStringList parts = key.split(QLatin1Char('_'));
    if (parts.size() != 2)
        return {0, 0};
    return {parts[0].toLongLong(), parts[1].toLongLong()};
}

Json PrintProductItem::toJson() const
{
    Json skus = Json::array();
    for (const SpecUnitSkuItem &s : spec_unit_sku_list)
        skus.push_back(s.toJson());
    return Json{{"bar_code", bar_code.toStdString()},
                {"name", name.toStdString()},
                {"picture1", picture1.toStdString()},
                {"sku_number", sku_number.toStdString()},
                {"spec_base_name_list", printTextList(spec_base_name_list)},
                {"spec_detail_names", spec_detail_names.toStdString()},
                {"product_sku_id", product_sku_id},
                {"unit_index", unit_index},
                {"unit_name", unit_name.toStdString()},
                {"qty", qty},
                {"default_print_count", default_print_count},
                {"isSelect", isSelect},
                {"custom_prc1", custom_prc1},
                {"custom_prc2", custom_prc2},
                {"spec_unit_sku_list", skus}};
}

QList<PrintProductItem> PrintProductItem::rowsOf(const Skus &bundle)
{
    QList<PrintProductItem> rows;
    for (const SpecUnitSkuItem &sku : bundle.spec_unit_sku_list) {
        PrintProductItem r;
        r.name = bundle.base.name;
        r.picture1 = bundle.base.picture1;
        // The price row of the SKU's unit, else the first one (none: no prices).
        const Prc *prc = nullptr;
        // Prices are matched by unit index, not by position: with prices for units 0 and 2, a SKU
        // in unit 2 takes the second entry and one in unit 1 falls back to the first.
        for (const Prc &p : bundle.prc_list)
            if (p.unit_index == sku.unit_index) {
                prc = &p;
                break;
            }
        if (!prc && !bundle.prc_list.isEmpty())
            prc = &bundle.prc_list.first();
        if (prc) {
            r.custom_prc1 = prc->custom_prc1;
            r.custom_prc2 = prc->custom_prc2;
        }
        r.bar_code = sku.code;
        // The goods' own code stands in only without specs and with at most one unit; otherwise
        // different labels could carry the same code.
        if (r.bar_code.isEmpty() && bundle.base.spec_num == 0 && bundle.base.unit_num <= 1)
            r.bar_code = bundle.base.bar_code;
        r.product_sku_id = sku.product_sku_id;
        r.unit_index = sku.unit_index;
        r.sku_number = sku.sku_number;
        // Here the unit index is a position in unit_list; outside its range the unit name stays
        // empty.
        if (sku.unit_index >= 0 && sku.unit_index < bundle.unit_list.size())
            r.unit_name = bundle.unit_list.at(int(sku.unit_index)).name;
        // The goods' spec text goes in whole as one entry; only without it are the SKU's names
        // split, "red/L" giving two entries.
        if (!bundle.base.product_spec.isEmpty())
            r.spec_base_name_list = {bundle.base.product_spec};
        else if (!sku.spec_detail_names.isEmpty())
            r.spec_base_name_list = sku.spec_detail_names.split(QLatin1Char('/'));
        r.spec_unit_sku_list = bundle.spec_unit_sku_list;
        rows << r;
    }
    return rows;
}

ProductTransItem PrintProductItem::toTransItem() const
{
    ProductTransItem t;
    t.id = product_sku_id;
    t.name = name;
    t.status = 1;
    t.bar_code = bar_code;
    t.unit_name = unit_name;
    t.min_custom_prc1 = t.max_custom_prc1 = custom_prc1;
    t.min_custom_prc2 = t.max_custom_prc2 = custom_prc2;
    t.spec_unit_sku_list = spec_unit_sku_list;
    return t;
}

Json PrintProductRequest::toJson() const
{
    Json list = Json::array();
    for (const PrintProductInItem &i : product_in)
        list.push_back(i.toJson());
    return Json{{"product_in", list}};
}

Json PrintProducts::toJson() const
{
    // An unset isSingle goes out as null, which keeps it distinct from false.
    return Json{{"printProductRequest", printProductRequest.toJson()},
                {"selectCount", selectCount},
                {"printCount", printCount},
                {"isSingle", isSingle ? Json(*isSingle) : Json()}};
}

PrintProductGencodeResponse PrintProductGencodeResponse::fromJson(const Json &map)
{
    PrintProductGencodeResponse r;
    if (!map.is_object())
        return r;
    // contains is asked first because a const Json must not be indexed with an absent key; a
    // missing field reaches Check as null.
    const auto field = [&](const char *key) { return map.contains(key) ? map[key] : Json(); };
    r.product_sku_id = Check::checkIntValue(field("product_sku_id"));
    r.unit_index = Check::checkIntValue(field("unit_index"));
    r.code = Check::checkStringValue(field("code"));
    return r;
}
