/*
 * Handles the goods list: it writes the query, reads and writes the returned page with its rows
 * and SKU entries, and picks the prices to show for a row. Pages, rows and SKUs go through static
 * field tables, while the query is assembled by hand because some unset options must vanish and
 * others must stay as null. A row's activity is also placed by hand after the table has written
 * the rest. The price method works on the members that reading has filled and changes nothing.
 */
#include "api_center/model/product/product_trans.h"

#include "api_center/model/record_text_list.h"
#include "common/utils/i_number.h"

#include <QLocale>

namespace {

// An id that is only sent when it names something: 0 and below are written as null.
template <typename R>
Field<R> idOrNull(const char *key, int64_t R::*member)
{
    // A unit_id of 15 is written as 15, while 0 and -3 are written as null. The limit applies to
    // writing alone; a read value is stored as checkIntValue returns it.
    return custom<R>(
        key, [member](R &r, const Json &v) { r.*member = Check::checkIntValue(v); },
        [member](const R &r, WhatJson) { return r.*member > 0 ? Json(r.*member) : Json(); });
}

const RecordFields<SpecUnitSkuItem> &skuFields()
{
    using S = SpecUnitSkuItem;
    // sku_number has a custom field so that an empty text goes out as null. The ids of the SKU and
    // the unit get similar treatment through idOrNull, whereas the specification ids use plain
    // rows.
    static const RecordFields<S> f{
        {"code", &S::code},
        idOrNull<S>("product_sku_id", &S::product_sku_id),
        {"spec_detail1st_id", &S::spec_detail1st_id},
        {"spec_detail1st_name", &S::spec_detail1st_name},
        {"spec_detail2nd_id", &S::spec_detail2nd_id},
        {"spec_detail2nd_name", &S::spec_detail2nd_name},
        {"spec_detail3rd_id", &S::spec_detail3rd_id},
        {"spec_detail3rd_name", &S::spec_detail3rd_name},
        {"spec_detail4th_id", &S::spec_detail4th_id},
        {"spec_detail4th_name", &S::spec_detail4th_name},
        {"spec_detail5th_id", &S::spec_detail5th_id},
        {"spec_detail5th_name", &S::spec_detail5th_name},
        {"unit_index", &S::unit_index},
        idOrNull<S>("unit_id", &S::unit_id),
        {"status", &S::status},
        custom<S>(
            "sku_number", [](S &s, const Json &v) { s.sku_number = Check::checkStringValue(v); },
            [](const S &s, WhatJson) { return s.sku_number.isEmpty() ? Json() : Json(s.sku_number.toStdString()); }),
        {"picture", &S::picture},
        {"spec_detail_names", &S::spec_detail_names},
        {"spec1st_name", &S::spec1st_name},
        {"spec2nd_name", &S::spec2nd_name},
    };
    return f;
}

// The activity is read here but written by hand: a row without one has no key.
const RecordFields<ProductTransItem> &productTransItemFields()
{
    using P = ProductTransItem;
    // The wd_sale_status row must stay in this table: ProductTransItem::toJson uses that key as
    // the anchor for the activity, and without it an existing activity would be missing from the
    // output. The minimum and maximum members numbered 1 and 2 are the ones getRetailAndVipPrice
    // works from.
    static const RecordFields<P> f{
        {"id", &P::id},
        {"name", &P::name},
        {"type_name", &P::type_name},
        {"unit_name", &P::unit_name},
        {"status", &P::status},
        {"picture1", &P::picture1},
        {"picture2", &P::picture2},
        {"picture3", &P::picture3},
        {"picture4", &P::picture4},
        {"picture5", &P::picture5},
        {"sum_stock", &P::sum_stock},
        {"spec_num", &P::spec_num},
        {"bar_code", &P::bar_code},
        {"bar_code1", &P::bar_code1},
        {"min_custom_prc1", &P::min_custom_prc1},
        {"min_custom_prc2", &P::min_custom_prc2},
        {"min_custom_prc3", &P::min_custom_prc3},
        {"min_custom_prc4", &P::min_custom_prc4},
        {"min_custom_prc5", &P::min_custom_prc5},
        {"min_custom_prc6", &P::min_custom_prc6},
        {"min_custom_prc7", &P::min_custom_prc7},
        {"min_custom_prc8", &P::min_custom_prc8},
        {"min_custom_prc9", &P::min_custom_prc9},
        {"min_custom_prc10", &P::min_custom_prc10},
        {"max_custom_prc1", &P::max_custom_prc1},
        {"max_custom_prc2", &P::max_custom_prc2},
        {"max_custom_prc3", &P::max_custom_prc3},
        {"max_custom_prc4", &P::max_custom_prc4},
        {"max_custom_prc5", &P::max_custom_prc5},
        {"max_custom_prc6", &P::max_custom_prc6},
        {"max_custom_prc7", &P::max_custom_prc7},
        {"max_custom_prc8", &P::max_custom_prc8},
        {"max_custom_prc9", &P::max_custom_prc9},
        {"max_custom_prc10", &P::max_custom_prc10},
        {"use_batch", &P::use_batch},
        {"use_shelf_life", &P::use_shelf_life},
        {"min_pur_prc", &P::min_pur_prc},
        {"max_pur_prc", &P::max_pur_prc},
        {"product_spec", &P::product_spec},
        {"product_sku_ids", &P::product_sku_ids},
        textListField<P>("spec_base_name_list", &P::spec_base_name_list),
        {"remark", &P::remark},
        {"product_type", &P::product_type},
        {"unit_num", &P::unit_num},
        {"sku_number", &P::sku_number},
        {"plu_code", &P::plu_code},
        {"wd_sale_status", &P::wd_sale_status},
        {"activity", &P::activity, Written::never},
        {"unit_list", &P::unit_list},
        {"printNum", &P::printNum},
        {"spec_list", &P::spec_list},
        {"spec_unit_sku_list", &P::spec_unit_sku_list},
        {"prc_list", &P::prc_list},
    };
    return f;
}

const RecordFields<ProductTrans> &productTransPageFields()
{
    // total comes from its own key and is not compared with the number of rows in list.
    static const RecordFields<ProductTrans> f{
        {"total", &ProductTrans::total},
        {"list", &ProductTrans::list},
    };
    return f;
}

} // namespace

SpecUnitSkuItem SpecUnitSkuItem::fromJson(const Json &map) { return skuFields().read(map); }
Json SpecUnitSkuItem::toJson(WhatJson what) const { return skuFields().write(*this, what); }

QString SpecUnitSkuItem::getSpecDetailName(const QString &specName) const
{
    // The second specification is tested first, so it wins if both have the same name. With
    // Colour/Red as the first and Size/L as the second, "Size" gives "L" and "Colour" gives "Red".
    if (specName == spec2nd_name)
        return spec_detail2nd_name;
    if (specName == spec1st_name)
        return spec_detail1st_name;
    // An unknown name gives an empty text, which a caller cannot tell from a matching
    // specification whose detail name is empty.
    return QString();
}

// Writes the query in two stages around removeNullEntries, so the position of a statement decides
// how an unset option appears in the body.
Json ProductTransRequest::toJson() const
{
    // Gives null for an unset optional, otherwise the held value as written by the codec of its
    // type. The decay removes reference and const from *o, so the codec is chosen by the plain
    // value type.
    auto opt = [](const auto &o) { return o ? FieldCodec<std::decay_t<decltype(*o)>>::write(*o, WhatJson::none) : Json(); };
    Json out = Json::object();
    out["company_id"] = opt(company_id);
    out["custom_attribute_list"] = opt(custom_attribute_list);
    out["hide_no_stock"] = opt(hide_no_stock);
    out["hide_stop"] = opt(hide_stop);
    out["need_prc"] = need_prc;
    out["need_product_bundle"] = need_product_bundle;
    out["need_stock"] = need_stock;
    out["page_num"] = page_num;
    out["page_size"] = page_size;
    out["product_type_id"] = product_type_id;
    out["strcmp"] = strcmp.toStdString();
    // An empty array is not null, so this key outlasts the removal below. Like need_activity, it
    // is fixed here and does not depend on the request's members.
    out["sum_stock_house_id"] = Json::array();
    out["need_activity"] = true;
    out["sorting_type"] = opt(sorting_type);
    // Keys set before this call disappear when null; keys set after it stay. If hide_stop and
    // only_weight_unit are both unset, the body has no hide_stop but does have only_weight_unit as
    // null. A new optional key must be put on the side that fits the wanted result.
    removeNullEntries(out);
    out["need_spec_unit_sku_detail"] = need_spec_unit_sku_detail;
    out["only_weight_unit"] = opt(only_weight_unit);
    out["plu_codes"] = plu_codes ? record_text_list::writeTexts(*plu_codes) : Json();
    return out;
}

ProductTransItem ProductTransItem::fromJson(const Json &map) { return productTransItemFields().read(map); }

Json ProductTransItem::toJson(WhatJson what) const
{
    Json out = productTransItemFields().write(*this, what);
    // With no activity there is nothing to place, so the table's output is returned without the
    // rebuilding below.
    if (!activity)
        return out;
    // Its place is right after wd_sale_status.
    Json placed = Json::object();
    // Rebuilds the object key by key to get the activity into the middle: wd_sale_status, then
    // activity, then unit_list. The values are moved out, which is fine because out is not used
    // after the loop.
    for (auto it = out.begin(); it != out.end(); ++it) {
        // The value alone is moved, so it.key() is still valid for the comparison that follows.
        record_detail::appendKey(placed, it.key(), std::move(it.value()));
        if (it.key() == "wd_sale_status")
            record_detail::appendKey(placed, "activity", activity->toJson());
    }
    return placed;
}

ProductTrans ProductTrans::fromJson(const Json &map) { return productTransPageFields().read(map); }
Json ProductTrans::toJson(WhatJson what) const { return productTransPageFields().write(*this, what); }

// Returns the retail price first and the VIP price second, each as text, from the first and second
// pair of custom prices. priceDigits is handed to the formatter for both.
std::pair<QString, QString> ProductTransItem::getRetailAndVipPrice(int priceDigits) const
{
    const auto pick = [priceDigits](double minPrc, double maxPrc) {
        // The minimum is preferred, and the maximum is used when the minimum compares equal to 0:
        // 9.9 and 12.5 select 9.9, 0 and 12.5 select 12.5. If both are 0, the result is the text
        // for 0.
        const double prc = INumber::compare(minPrc, 0.0) == Compare::AEqualB ? maxPrc : minPrc;
        // The shortest text that reads back as the same double, then rounded as an exact decimal.
        return INumber::formatStringNumber(QString::number(prc, 'f', QLocale::FloatingPointShortest), priceDigits);
    };
    return {pick(min_custom_prc1, max_custom_prc1), pick(min_custom_prc2, max_custom_prc2)};
}
