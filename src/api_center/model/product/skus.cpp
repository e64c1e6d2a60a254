/*
 * Converts SKU bundles, stock rows and bulk-edit goods rows between JSON and structs, and builds
 * the bodies of the queries around them. Each record that is read has one table pairing JSON keys
 * with members, and its fromJson and toJson both go through that table, so the two directions stay
 * in step. Request bodies are only written, so they are put together key by key. A table is built
 * on first use and then shared unchanged by later calls.
 */
#include "api_center/model/product/skus.h"

#include "api_center/model/record_text_list.h"

namespace {

// A member added to SkuBase is neither read nor written until it gets a row here. The string is
// the name used in the JSON, so changing it changes the exchanged format even if the member keeps
// its name.
const RecordFields<SkuBase> &skuBaseFields()
{
    using B = SkuBase;
    // A function-local static is built at the first call, and the language guarantees that threads
    // arriving together build it once. It also works when a static object of another source file
    // converts a record before main starts.
    static const RecordFields<B> f{
        {"id", &B::id},
        {"name", &B::name},
        {"product_spec", &B::product_spec},
        {"type_name", &B::type_name},
        {"status", &B::status},
        {"bar_code", &B::bar_code},
        {"picture1", &B::picture1},
        {"picture2", &B::picture2},
        {"picture3", &B::picture3},
        {"picture4", &B::picture4},
        {"picture5", &B::picture5},
        {"remark", &B::remark},
        {"use_batch", &B::use_batch},
        {"use_shelf_life", &B::use_shelf_life},
        {"shelf_life", &B::shelf_life},
        {"weight", &B::weight},
        {"sku_number", &B::sku_number},
        {"unit_num", &B::unit_num},
        {"spec_num", &B::spec_num},
        {"product_type", &B::product_type},
        textListField<B>("spec_base_name_list", &B::spec_base_name_list),
    };
    return f;
}

// Batch name and production date are part of what identifies a stock row. Without either key, two
// batches of one SKU in one warehouse could look alike after a read.
const RecordFields<Stock> &skuStockFields()
{
    static const RecordFields<Stock> f{
        {"product_sku_id", &Stock::product_sku_id},
        {"house_id", &Stock::house_id},
        {"batch_name", &Stock::batch_name},
        {"production_date", &Stock::production_date},
        {"cur_stock", &Stock::cur_stock},
        {"unit_stocks", &Stock::unit_stocks},
    };
    return f;
}

// These rows carry no product or SKU id, so the goods they belong to is known only from the
// enclosing Skus.
const RecordFields<BundleStock> &bundleFields()
{
    static const RecordFields<BundleStock> f{
        {"house_id", &BundleStock::house_id},
        {"stock", &BundleStock::stock},
        {"house_name", &BundleStock::house_name},
    };
    return f;
}

// Two rows need their own conversions. The reader of custom_attribute_list does nothing, so input
// of whatever type is accepted and ignored, and its writer gives [] without looking at the member.
// The writer of activity is marked never, because a table row alone would have to put something
// under the key; Skus::toJson adds it when there is one.
const RecordFields<Skus> &skusFields()
{
    static const RecordFields<Skus> f{
        {"base", &Skus::base},
        {"unit_list", &Skus::unit_list},
        {"spec_unit_sku_list", &Skus::spec_unit_sku_list},
        {"prc_list", &Skus::prc_list},
        {"stock_list", &Skus::stock_list},
        custom<Skus>(
            "custom_attribute_list", [](Skus &, const Json &) {}, [](const Skus &, WhatJson) { return Json::array(); }),
        {"product_bundle_stock_detail_list", &Skus::product_bundle_stock_detail_list},
        // Null or missing: none; an object: the activity; anything else stops the read.
        custom<Skus>(
            "activity",
            [](Skus &s, const Json &v) {
                // Null is tested first because it is not an object either: with the two tests
                // swapped, a bundle without an activity would throw. An empty object {} passes
                // both tests and counts as an activity being present.
                if (v.is_null())
                    s.activity = std::nullopt;
                else if (!v.is_object())
                    throw RecordReadError("type error at \"activity\": not a JSON object");
                else
                    s.activity = MarketingProductDetail::fromJson(v);
            },
            [](const Skus &, WhatJson) { return Json(); }, Written::never),
    };
    return f;
}

const RecordFields<SpecUnitSku> &specUnitSkuFields()
{
    using S = SpecUnitSku;
    static const RecordFields<S> f{
        {"product_sku_id", &S::product_sku_id},
        {"spec_detail_names", &S::spec_detail_names},
        {"unit_index", &S::unit_index},
        {"code", &S::code},
        {"recent_batches", &S::recent_batches},
        {"sku_number", &S::sku_number},
        {"status", &S::status},
    };
    return f;
}

// The same key spec_base_name_list is read here as raw JSON values, while skuBaseFields uses
// textListField for it. The check that each name is a text is put off to specBaseNames.
const RecordFields<ProductBatchItem> &batchItemFields()
{
    using P = ProductBatchItem;
    static const RecordFields<P> f{
        {"bar_code", &P::bar_code},
        {"name", &P::name},
        {"picture1", &P::picture1},
        {"sku_number", &P::sku_number},
        {"product_spec", &P::product_spec},
        {"spec_base_name_list", &P::spec_base_name_list},
        {"spec_detail_names", &P::spec_detail_names},
        {"id", &P::id},
        {"product_sku_id", &P::product_sku_id},
    };
    return f;
}

// Gives SkuItemRequest and ProductBatchOpt one shape: pair(12, 34) is {"product_id": 12,
// "product_sku_id": 34}. Both arguments have the same type, so a swapped call would still compile.
// An id of 0 is written as 0.
Json pair(int64_t productId, int64_t skuId)
{
    Json out = Json::object();
    out["product_id"] = productId;
    out["product_sku_id"] = skuId;
    return out;
}

} // namespace

SkuBase SkuBase::fromJson(const Json &map) { return skuBaseFields().read(map); }
Json SkuBase::toJson(WhatJson what) const { return skuBaseFields().write(*this, what); }

Stock Stock::fromJson(const Json &map) { return skuStockFields().read(map); }
Json Stock::toJson(WhatJson what) const { return skuStockFields().write(*this, what); }

BundleStock BundleStock::fromJson(const Json &map) { return bundleFields().read(map); }
Json BundleStock::toJson(WhatJson what) const { return bundleFields().write(*this, what); }

Skus Skus::fromJson(const Json &map) { return skusFields().read(map); }

Json Skus::toJson(WhatJson what) const
{
    // The table leaves activity out, so the key exists only if the next step sets it. The
    // requested shape goes to the table but is not handed on to the activity.
    Json out = skusFields().write(*this, what);
    if (activity)
        out["activity"] = activity->toJson();
    return out;
}

SpecUnitSku SpecUnitSku::fromJson(const Json &map) { return specUnitSkuFields().read(map); }
Json SpecUnitSku::toJson(WhatJson what) const { return specUnitSkuFields().write(*this, what); }

Json SkuItemRequest::toJson() const { return pair(product_id, product_sku_id); }

// With the single SKU {12, 34} and only house_id = 5 set, the body is {"sku_list": [{"product_id":
// 12, "product_sku_id": 34}], "house_id": 5}. A flag set to false is a value, not an absence, and
// stays.
Json SkuListByIdsRequest::toJson() const
{
    // Starting from an array keeps an empty selection as []. A default Json is null, and the
    // removal at the end would then drop the key.
    Json list = Json::array();
    for (const SkuItemRequest &s : sku_list)
        list.push_back(s.toJson());
    Json out = Json::object();
    out["sku_list"] = std::move(list);
    out["company_id"] = orNull(company_id);
    out["shop_id"] = orNull(shop_id);
    out["house_id"] = orNull(house_id);
    out["need_stock_prc"] = orNull(need_stock_prc);
    out["need_product_bundle"] = orNull(need_product_bundle);
    out["need_activity"] = orNull(need_activity);
    // This has to follow the last assignment, since a null stored afterwards would stay in the
    // body.
    removeNullEntries(out);
    return out;
}

// There is no removal of nulls here, so the set of keys is the same for every request. A default
// one sends page_num 1, page_size 10 and product_type_id 0, with shop_id and the other unset
// optionals as null.
Json ProductSkuRequest::toJson() const
{
    Json out = Json::object();
    out["page_num"] = page_num;
    out["page_size"] = page_size;
    out["shop_id"] = orNull(shop_id);
    out["house_id"] = orNull(house_id);
    out["company_id"] = orNull(company_id);
    out["product_type_id"] = product_type_id;
    out["supplier_id"] = orNull(supplier_id);
    out["strcmp"] = orNull(strcmp);
    out["custom_attribute_list"] = Json::array();
    out["hide_stop"] = orNull(hide_stop);
    out["hide_no_stock"] = orNull(hide_no_stock);
    out["batch_opt_size"] = orNull(batch_opt_size);
    out["need_batch_opt"] = orNull(need_batch_opt);
    out["need_product_bundle"] = orNull(need_product_bundle);
    // The optional already holds a Json, so its value goes in unchanged, whatever its type. An
    // optional holding a JSON null therefore gives the same body as an empty one.
    out["wd_sale_status"] = wd_sale_status ? *wd_sale_status : Json();
    out["need_spec_unit_sku_detail"] = orNull(need_spec_unit_sku_detail);
    return out;
}

// The names are checked at each call, not once at reading: ["colour", "size"] gives two texts,
// while ["colour", 7] throws. A loop over a page of rows has to expect that from a single row.
QList<QString> ProductBatchItem::specBaseNames() const
{
    // readTexts works on one JSON value, so the separate elements are first gathered into an array
    // again, in their order.
    Json list = Json::array();
    for (const Json &e : spec_base_name_list)
        list.push_back(e);
    return record_text_list::readTexts(list, "spec_base_name_list");
}

ProductBatchItem ProductBatchItem::fromJson(const Json &map) { return batchItemFields().read(map); }
Json ProductBatchItem::toJson(WhatJson what) const { return batchItemFields().write(*this, what); }

Json ProductBatchOpt::toJson() const { return pair(product_id, product_sku_id); }
