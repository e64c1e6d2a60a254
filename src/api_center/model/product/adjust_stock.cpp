/*
 * Builds the body of a stock adjustment and converts goods search hits in both directions. An
 * adjustment is only written: its base and its items each go through their own field table, and
 * AdjustStock joins the results under two keys. Quantities are written as the caller set them, and
 * no step here derives one from another.
 */
#include "api_center/model/product/adjust_stock.h"

namespace {

const RecordFields<AdjustStockBase> &adjustStockBaseFields()
{
    using B = AdjustStockBase;
    // diff_qty must be set by the caller together with the other two: a stock going from 8 to 5
    // needs actual_qty 5, current_qty 8 and diff_qty -3.
    static const RecordFields<B> f{
        {"actual_qty", &B::actual_qty},
        {"current_qty", &B::current_qty},
        {"diff_qty", &B::diff_qty},
        {"house_id", &B::house_id},
        {"operator_id", &B::operator_id},
        {"remark", &B::remark},
    };
    return f;
}

const RecordFields<AdjustStockItem> &adjustStockItemFields()
{
    using I = AdjustStockItem;
    static const RecordFields<I> f{
        {"actual_qty", &I::actual_qty},
        {"current_qty", &I::current_qty},
        {"diff_qty", &I::diff_qty},
        {"product_id", &I::product_id},
        {"product_sku_id", &I::product_sku_id},
        {"remark", &I::remark},
        {"unit_index", &I::unit_index},
    };
    return f;
}

const RecordFields<ProductSearch> &searchFields()
{
    using S = ProductSearch;
    static const RecordFields<S> f{
        {"name", &S::name},
        {"code", &S::code},
        {"picture", &S::picture},
        {"spec", &S::spec},
        {"unit", &S::unit},
        {"cate1", &S::cate1},
        {"cate2", &S::cate2},
        {"price", &S::price},
    };
    return f;
}

} // namespace

Json AdjustStockBase::toJson() const { return adjustStockBaseFields().write(*this); }
Json AdjustStockItem::toJson() const { return adjustStockItemFields().write(*this); }

Json AdjustStock::toJson() const
{
    // Created as an array up front, so an adjustment without items writes [] and not null.
    Json items_ = Json::array();
    for (const AdjustStockItem &item : items)
        items_.push_back(item.toJson());
    Json out = Json::object();
    out["base"] = base.toJson();
    out["items"] = std::move(items_);
    return out;
}

ProductSearch ProductSearch::fromJson(const Json &map) { return searchFields().read(map); }
Json ProductSearch::toJson(WhatJson what) const { return searchFields().write(*this, what); }
