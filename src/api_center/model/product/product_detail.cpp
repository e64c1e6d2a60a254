/*
 * Converts the full goods description, with its nested records, between JSON and structs. Most
 * records use one field table for both directions, but Base uses two, because the request form for
 * a goods save writes part of its keys by other rules. ProductDetail runs its table first and then
 * adds the keys that the table reads but does not write. The form asked for in toJson is handed
 * down to the nested records that accept one, so a change to a form's rules belongs in the record
 * that owns the key.
 */
#include "api_center/model/product/product_detail.h"

#include "api_center/model/record_text_list.h"

namespace {

// The keys every form of a base writes after its form-specific first part.
const RecordFields<Base> &baseCommonFields()
{
    // A key belongs either here or in the local table, not in both: Base::fromJson runs the two
    // over the same map and Base::toJson joins their output into one object.
    static const RecordFields<Base> f{
        {"has_bill", &Base::has_bill},
        {"bind_bundle", &Base::bind_bundle},
        {"name", &Base::name},
        {"origin", &Base::origin},
        {"picture1", &Base::picture1},
        {"picture2", &Base::picture2},
        {"picture3", &Base::picture3},
        {"picture4", &Base::picture4},
        {"picture5", &Base::picture5},
        {"product_type_id", &Base::product_type_id},
        {"product_type_name", &Base::product_type_name},
        {"remark", &Base::remark},
        {"use_batch", &Base::use_batch},
        {"use_shelf_life", &Base::use_shelf_life},
        {"use_spec", &Base::use_spec},
        {"weight", &Base::weight},
        {"shelf_life", &Base::shelf_life},
        {"shelf_life_date_type", &Base::shelf_life_date_type},
        {"product_spec", &Base::product_spec},
        {"update_product_spec", &Base::update_product_spec},
        {"status", &Base::status},
        {"product_type", &Base::product_type},
        {"spec_num", &Base::spec_num},
        {"unit_num", &Base::unit_num},
        {"wd_sale_status", &Base::wd_sale_status},
        {"wd_sell_status", &Base::wd_sell_status},
    };
    return f;
}

// The first part of the local form, also the reading of these keys.
const RecordFields<Base> &baseLocalFields()
{
    // The request branch of Base::toJson does not use this table. A row added here is read and
    // written locally, but stays out of a goods save until that branch sets the key as well.
    static const RecordFields<Base> f{
        {"id", &Base::id},
        {"bar_code", &Base::bar_code},
        {"brand_id", &Base::brand_id},
        {"supplier_ids", &Base::supplier_ids},
        textListField<Base>("supplier_names", &Base::supplier_names),
        {"use_shelf_life_warn", &Base::use_shelf_life_warn},
        {"shelf_life_warn", &Base::shelf_life_warn},
        {"sku_number", &Base::sku_number},
        {"qty", &Base::qty},
    };
    return f;
}

// A default-constructed Json is null, so "" is sent as null and "A1" as the string "A1".
Json textOrNull(const QString &s) { return s.isEmpty() ? Json() : Json(s.toStdString()); }

const RecordFields<CustomAttributeItem> &attributeFields()
{
    using C = CustomAttributeItem;
    static const RecordFields<C> f{
        {"custom_attribute_detail_name", &C::custom_attribute_detail_name},
        {"custom_attribute_id", &C::custom_attribute_id},
        {"custom_attribute_name", &C::custom_attribute_name},
        {"details", &C::details},
        {"select_custom_attribute_detail_id", &C::select_custom_attribute_detail_id},
        {"type", &C::type},
        custom<C>(
            "input_custom_attribute_name", [](C &, const Json &) {},
            [](const C &c, WhatJson) {
                // For type "INPUT" the typed text is written, even an empty one; for other types
                // the value is null. The reader beside it does nothing, because
                // CustomAttributeItem::fromJson fills this member from another key.
                return c.type == QLatin1String("INPUT") ? Json(c.input_custom_attribute_name.toStdString()) : Json();
            }),
    };
    return f;
}

const RecordFields<ProductType> &typeFields()
{
    static const RecordFields<ProductType> f{
        {"id", &ProductType::id},
        {"name", &ProductType::name},
        {"parent1st_id", &ProductType::parent1st_id},
        {"parent2nd_id", &ProductType::parent2nd_id},
        {"parent3rd_id", &ProductType::parent3rd_id},
        {"parent4th_id", &ProductType::parent4th_id},
    };
    return f;
}

const RecordFields<StockWarn> &warnFields()
{
    // The strict mode concerns the two switches: a number such as 1 or a text such as "true" is
    // not accepted as a boolean there.
    static const RecordFields<StockWarn> f{
        {"open_stock_warn", &StockWarn::open_stock_warn, Read::strict},
        {"same_warn_for_all_spec", &StockWarn::same_warn_for_all_spec, Read::strict},
        {"stock_warn_items", &StockWarn::stock_warn_items},
    };
    return f;
}

const RecordFields<UnitStockItem> &unitStockFields()
{
    static const RecordFields<UnitStockItem> f{
        {"unit_index", &UnitStockItem::unit_index},
        {"cur_stock", &UnitStockItem::cur_stock},
    };
    return f;
}

// Builds a field that writes an id above 0 as a number and anything else as null: 12 stays 12,
// while 0 and -1 both become null. Reading applies no such limit and stores whatever checkIntValue
// returns.
template <typename R>
Field<R> positiveOrNull(const char *key, int64_t R::*member)
{
    // The member pointer is captured by value because the field lives on in a static table after
    // this call has returned.
    return custom<R>(
        key, [member](R &r, const Json &v) { r.*member = Check::checkIntValue(v); },
        [member](const R &r, WhatJson) { return r.*member > 0 ? Json(r.*member) : Json(); });
}

const RecordFields<StockListItem> &stockFields()
{
    using S = StockListItem;
    static const RecordFields<S> f{
        positiveOrNull<S>("batch_id", &S::batch_id),
        {"batch_name", &S::batch_name},
        {"cur_stock", &S::cur_stock},
        {"house_id", &S::house_id},
        {"init_prc", &S::init_prc},
        {"init_stock", &S::init_stock},
        positiveOrNull<S>("product_sku_id", &S::product_sku_id),
        {"production_date", &S::production_date},
        {"spec_detail1st_id", &S::spec_detail1st_id},
        {"spec_detail2nd_id", &S::spec_detail2nd_id},
        {"spec_detail3rd_id", &S::spec_detail3rd_id},
        {"spec_detail4th_id", &S::spec_detail4th_id},
        {"spec_detail5th_id", &S::spec_detail5th_id},
        {"unit_index", &S::unit_index},
        {"unit_stocks", &S::unit_stocks},
        {"qty", &S::qty},
    };
    return f;
}

const RecordFields<ProductDetail> &goodsDetailFields()
{
    using D = ProductDetail;
    static const RecordFields<D> f{
        {"base", &D::base},
        {"custom_attribute_list", &D::custom_attribute_list},
        {"prc_list", &D::prc_list},
        {"spec_list", &D::spec_list},
        {"spec_unit_sku_list", &D::spec_unit_sku_list},
        custom<D>(
            "stock_list", [](D &d, const Json &v) { d.stock_list = FieldCodec<QList<StockListItem>>::read(v, Read::loose, "stock_list"); },
            [](const D &d, WhatJson what) {
                // Starting from an array makes an empty stock list come out as [].
                Json out = Json::array();
                for (const StockListItem &s : d.stock_list) {
                    Json row = s.toJson(what);
                    // The key is taken out of the finished row, so this rule holds for stock rows
                    // inside a goods detail and not for a StockListItem that is written by itself.
                    if (s.production_date.isEmpty())
                        row.erase("production_date");
                    out.push_back(std::move(row));
                }
                return out;
            }),
        // Missing or null: both switches off and no items (what a default StockWarn holds).
        custom<D>(
            "stock_warn", [](D &d, const Json &v) { d.stock_warn = v.is_null() ? StockWarn{} : StockWarn::fromJson(Check::checkMapValue(v)); },
            [](const D &d, WhatJson what) { return d.stock_warn.toJson(what); }),
        {"unit_list", &D::unit_list},
        {"product_type", &D::product_type, Written::never},
        {"activity", &D::activity, Written::never},
    };
    return f;
}

} // namespace

Base Base::fromJson(const Json &map)
{
    Base b{};
    // The two tables have no key or member in common, so neither read can overwrite what the other
    // has stored.
    baseLocalFields().readInto(b, map);
    baseCommonFields().readInto(b, map);
    return b;
}

Json Base::toJson(WhatJson what) const
{
    Json out = Json::object();
    if (what == WhatJson::request) {
        // The JSON type changes with the state: id 0 is sent as an empty text, id 42 as the number
        // 42.
        out["id"] = id > 0 ? Json(id) : Json("");
        out["bar_code"] = textOrNull(bar_code);
        out["brand_id"] = brand_id > 0 ? Json(brand_id) : Json();
        out["supplier_ids"] = supplier_ids.isEmpty() ? Json() : FieldCodec<QList<int64_t>>::write(supplier_ids, what);
        out["shelf_life_warn"] = shelf_life_warn;
        // The stored switch is ignored in this form. With shelf_life_warn 7 the request says true
        // even if the member use_shelf_life_warn is false, and with 0 it says false even if the
        // member is true.
        out["use_shelf_life_warn"] = shelf_life_warn > 0;
        out["sku_number"] = textOrNull(sku_number);
    } else {
        // The other forms write the switch, the id and the empty values as the record holds them.
        out = baseLocalFields().write(*this, what);
    }
    // The object begun above is moved in and the common keys join it, so form-specific keys have
    // to be set before this call.
    return baseCommonFields().write(*this, what, std::move(out));
}

CustomAttributeItem CustomAttributeItem::fromJson(const Json &map)
{
    CustomAttributeItem c = attributeFields().read(map);
    // This must follow the table read, which fills the detail name. A value that the map holds
    // under input_custom_attribute_name itself is not used.
    c.input_custom_attribute_name = c.custom_attribute_detail_name; // the typed value comes back as the detail name
    return c;
}
Json CustomAttributeItem::toJson(WhatJson what) const { return attributeFields().write(*this, what); }

ProductType ProductType::fromJson(const Json &map) { return typeFields().read(map); }
Json ProductType::toJson(WhatJson what) const { return typeFields().write(*this, what); }

StockWarn StockWarn::fromJson(const Json &map) { return warnFields().read(map); }
Json StockWarn::toJson(WhatJson what) const { return warnFields().write(*this, what); }

UnitStockItem UnitStockItem::fromJson(const Json &map) { return unitStockFields().read(map); }
Json UnitStockItem::toJson(WhatJson what) const { return unitStockFields().write(*this, what); }

StockListItem StockListItem::fromJson(const Json &map) { return stockFields().read(map); }
Json StockListItem::toJson(WhatJson what) const { return stockFields().write(*this, what); }

ProductDetail ProductDetail::fromJson(const Json &map) { return goodsDetailFields().read(map); }

Json ProductDetail::toJson(WhatJson what) const
{
    // The table marks product_type and activity as Written::never, so the statements below are the
    // one place that puts them into the output.
    Json out = goodsDetailFields().write(*this, what);
    // Without a category the key is absent, not null, so a consumer has to test for its presence.
    if (product_type)
        out["product_type"] = product_type->toJson(what);
    // The activity's toJson is called without a form, so a request and a local copy hold the same
    // activity. ProductTransItem::toJson differs here: it leaves the key out when there is no
    // activity.
    out["activity"] = activity ? activity->toJson() : Json();
    return out;
}
