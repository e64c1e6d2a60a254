/*
 * Converts stocktake bills, and the pages and rows of their list, between JSON and structs. Each
 * flat record has one key table that serves both directions, while Pdd is put together by hand
 * from its header and its lines. The tables are local statics, built at the first call and shared
 * by later ones. A member without a row in its table is neither read nor written.
 */
#include "api_center/model/bill/pdd.h"

namespace {

const RecordFields<PddBase> &pddBaseFields()
{
    using B = PddBase;
    // The three quantities are plain fields: reading and writing do not add up the lines.
    // PddEditDispatcher::calcPddBaseQty makes the totals, so it has to run before a changed bill
    // is written if the header is to match its lines.
    static const RecordFields<B> f{
        {"actual_qty", &B::actual_qty},
        {"current_qty", &B::current_qty},
        {"diff_qty", &B::diff_qty},
        {"house_id", &B::house_id},
        {"remark", &B::remark},
        {"pictures", &B::pictures},
        {"bill_date", &B::bill_date},
        {"operator_id", &B::operator_id},
        {"operator_name", &B::operator_name},
        {"maker_id", &B::maker_id},
        {"maker_name", &B::maker_name},
        {"house_name", &B::house_name},
        {"invalid_at", &B::invalid_at},
        {"create_at", &B::create_at},
        {"id", &B::id},
        {"code", &B::code},
        {"print_times", &B::print_times},
        {"qty_float_num", &B::qty_float_num},
    };
    return f;
}

const RecordFields<PddBatchItem> &batchFields()
{
    using B = PddBatchItem;
    // isCreate is the one key here that is not in snake case. Keys must match the JSON exactly, so
    // respelling it like its neighbours would lose the flag.
    static const RecordFields<B> f{
        {"actual_qty", &B::actual_qty},
        {"current_qty", &B::current_qty},
        {"diff_qty", &B::diff_qty},
        {"product_id", &B::product_id},
        {"product_sku_id", &B::product_sku_id},
        {"unit_index", &B::unit_index},
        {"unit_name", &B::unit_name},
        {"production_date", &B::production_date},
        {"expired_date", &B::expired_date},
        {"batch_name", &B::batch_name},
        {"use_batch", &B::use_batch},
        {"use_shelf_life", &B::use_shelf_life},
        {"unit_stocks", &B::unit_stocks},
        {"isCreate", &B::isCreate},
        {"units", &B::units},
    };
    return f;
}

const RecordFields<PddItem> &pddItemFields()
{
    using I = PddItem;
    // batches_items, unit_stocks and units are lists of records, so one line carries a small tree.
    // The line's own dates and batch name are separate from those of its batches; nothing here
    // copies one to the other.
    static const RecordFields<I> f{
        {"id", &I::id},
        {"actual_qty", &I::actual_qty},
        {"current_qty", &I::current_qty},
        {"diff_qty", &I::diff_qty},
        {"batches_items", &I::batches_items},
        {"product_id", &I::product_id},
        {"product_sku_id", &I::product_sku_id},
        {"unit_index", &I::unit_index},
        {"remark", &I::remark},
        {"spec_num", &I::spec_num},
        {"product_spec", &I::product_spec},
        {"unit_name", &I::unit_name},
        {"product_name", &I::product_name},
        {"picture1", &I::picture1},
        {"bar_code", &I::bar_code},
        {"spec_detail_names", &I::spec_detail_names},
        {"spec_code", &I::spec_code},
        {"house_id", &I::house_id},
        {"unit_id", &I::unit_id},
        {"production_date", &I::production_date},
        {"expired_date", &I::expired_date},
        {"batch_name", &I::batch_name},
        {"use_batch", &I::use_batch},
        {"use_shelf_life", &I::use_shelf_life},
        {"unit_stocks", &I::unit_stocks},
        {"isCreate", &I::isCreate},
        {"sku_number", &I::sku_number},
        {"sku_status", &I::sku_status},
        {"units", &I::units},
        {"spec_detail1st_id", &I::spec_detail1st_id},
        {"spec_detail2nd_id", &I::spec_detail2nd_id},
        {"spec_detail3rd_id", &I::spec_detail3rd_id},
        {"is_new", &I::is_new},
    };
    return f;
}

const RecordFields<PddTransItem> &pddRowFields()
{
    using R = PddTransItem;
    static const RecordFields<R> f{
        {"bill_date", &R::bill_date},
        {"code", &R::code},
        {"create_at", &R::create_at},
        {"diff_qty", &R::diff_qty},
        {"house_name", &R::house_name},
        {"id", &R::id},
        {"operator_name", &R::operator_name},
        {"remark", &R::remark},
        {"status", &R::status},
        {"qty_float_num", &R::qty_float_num},
    };
    return f;
}

const RecordFields<PddTrans> &pddPageFields()
{
    // total and sum_diff_qty are taken as sent, not worked out from list, which holds the rows of
    // one page.
    static const RecordFields<PddTrans> f{
        {"total", &PddTrans::total},
        {"list", &PddTrans::list},
        {"sum_diff_qty", &PddTrans::sum_diff_qty},
    };
    return f;
}

} // namespace

PddBase PddBase::fromJson(const Json &map) { return pddBaseFields().read(map); }
Json PddBase::toJson(WhatJson what) const { return pddBaseFields().write(*this, what); }

PddBatchItem PddBatchItem::fromJson(const Json &map) { return batchFields().read(map); }
Json PddBatchItem::toJson(WhatJson what) const { return batchFields().write(*this, what); }

PddItem PddItem::fromJson(const Json &map) { return pddItemFields().read(map); }
Json PddItem::toJson(WhatJson what) const { return pddItemFields().write(*this, what); }

Pdd Pdd::fromJson(const Json &map)
{
    Pdd p{};
    // A null, a list or {} ends here with a default bill, before any key is looked up.
    if (!map.is_object() || map.empty())
        return p;
    const Json &base = Check::checkMapValue(valueAt(map, "base"));
    if (!base.empty())
        p.base = PddBase::fromJson(base);
    // Lines are read even when the header was empty, so a bill can come back with lines under a
    // default header.
    p.items = FieldCodec<QList<PddItem>>::read(valueAt(map, "items"), Read::loose, "items");
    return p;
}

Json Pdd::toJson(WhatJson what) const
{
    Json out = Json::object();
    out["base"] = base.toJson(what);
    // Starting from an array lets a bill without lines write an empty list; a default Json would
    // be written as null.
    Json lines = Json::array();
    for (const PddItem &item : items)
        lines.push_back(item.toJson(what));
    out["items"] = std::move(lines);
    // The member is not consulted: a bill holding true still writes false.
    out["init_finish"] = false;
    return out;
}

PddTransItem PddTransItem::fromJson(const Json &map) { return pddRowFields().read(map); }
Json PddTransItem::toJson(WhatJson what) const { return pddRowFields().write(*this, what); }

PddTrans PddTrans::fromJson(const Json &map) { return pddPageFields().read(map); }
Json PddTrans::toJson(WhatJson what) const { return pddPageFields().write(*this, what); }
