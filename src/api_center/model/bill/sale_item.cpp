/*
 * Turns bill lines, and the ten custom prices a line may carry, into JSON and back. Each of the
 * two types has one table pairing JSON keys with members, and reading, writing and comparing all
 * run through it. Reading a line then settles two values the table cannot decide alone, the
 * product type and the return flag. Writing one for the cloud adds qty, amt and disc after the
 * table has run, because their rows serve the local shape.
 */
#include "api_center/model/bill/sale_item.h"

#include "common/utils/i_number.h"
#include "common/utils/mine_log_util.h"

#include <cmath>

namespace {

const RecordFields<PrcDetail> &prcDetailFields()
{
    // No row carries a Written mark, so both shapes hold the same ten keys.
    static const RecordFields<PrcDetail> f{
        {"custom_prc1", &PrcDetail::custom_prc1}, {"custom_prc2", &PrcDetail::custom_prc2},
        {"custom_prc3", &PrcDetail::custom_prc3}, {"custom_prc4", &PrcDetail::custom_prc4},
        {"custom_prc5", &PrcDetail::custom_prc5}, {"custom_prc6", &PrcDetail::custom_prc6},
        {"custom_prc7", &PrcDetail::custom_prc7}, {"custom_prc8", &PrcDetail::custom_prc8},
        {"custom_prc9", &PrcDetail::custom_prc9}, {"custom_prc10", &PrcDetail::custom_prc10},
    };
    return f;
}

// Local shape: every value; request shape: only the columns somebody filled in.
Json customHeaders(const SaleItem &s, WhatJson what)
{
    // Starts as an array so that a line with no columns to write gives [] and not null. With
    // columns holding "A", "" and "B", the request gets two elements and the local shape three.
    Json out = Json::array();
    for (const CustomHeaderItem &c : s.custom_header_data_list)
        if (what != WhatJson::request || !c.custom_data.isEmpty())
            out.push_back(c.toJson(what));
    return out;
}

const RecordFields<SaleItem> &saleItemFields()
{
    using S = SaleItem;
    // A member takes part in reading, writing and comparing through its row here, so a new member
    // needs one. A row without a mark also goes to the cloud; Written::local keeps it out of the
    // request.
    static const RecordFields<SaleItem> f{
        // Both shapes, in the order the cloud has always seen them.
        {"id", &S::id},
        {"sale_id", &S::sale_id},
        {"product_status", &S::product_status},
        {"product_type", &S::product_type},
        {"product_id", &S::product_id},
        {"product_name", &S::product_name},
        {"bar_code", &S::bar_code},
        {"product_sku_id", &S::product_sku_id},
        {"spec_detail_names", &S::spec_detail_names},
        {"unit_index", &S::unit_index},
        {"unit_name", &S::unit_name},
        {"trust_column", &S::trust_column},
        {"remark", &S::remark},
        {"picture1", &S::picture1},
        {"picture2", &S::picture2},
        {"picture3", &S::picture3},
        {"picture4", &S::picture4},
        {"picture5", &S::picture5},
        {"spec_code", &S::spec_code},
        {"house_id", &S::house_id},
        {"house_name", &S::house_name},
        {"batches_items", &S::batches_items},
        {"product_spec", &S::product_spec},
        {"sku_number", &S::sku_number},
        {"pur_prc", &S::pur_prc},
        {"oprc", &S::oprc},
        {"prc", &S::prc},
        {"bundle_detail", &S::bundle_detail},
        {"sorder_item_id", &S::sorder_item_id},
        {"wd_sorder_item_id", &S::wd_sorder_item_id},
        custom<S>(
            "custom_header_data_list",
            [](S &s, const Json &v) {
                // A row with its own writer has to bring its reader too, so the value is handed to
                // the list codec by hand.
                s.custom_header_data_list = FieldCodec<QList<CustomHeaderItem>>::read(v, Read::loose, "custom_header_data_list");
            },
            customHeaders, Written::always, sameMember<S>(&S::custom_header_data_list)),
        {"production_date", &S::production_date},
        {"batch_name", &S::batch_name},
        {"activity_detail", &S::activity_detail},
        {"is_new", &S::is_new},
        custom<S>(
            "is_modify_weight", [](S &s, const Json &) { s.is_modify_weight = false; },
            [](const S &s, WhatJson) { return Json(s.is_modify_weight); }, Written::always, sameMember<S>(&S::is_modify_weight)),
        {"is_use_member_prc", &S::is_use_member_prc},
        {"origin_qty", &S::origin_qty},
        {"custom_prc2", &S::custom_prc2},
        {"custom_prc1", &S::custom_prc1},
        {"activity", &S::activity},
        {"refund_prc", &S::refund_prc},
        {"prc_detail", &S::prc_detail},
        {"is_show_activity", &S::is_show_activity},
        {"is_show_stock_tip", &S::is_show_stock_tip},
        {"spec_list", &S::spec_list},
        {"prcs", &S::prcs},
        {"units", &S::units},
        // Local shape only (the request writes its own qty, amt and disc after these).
        {"disc", &S::disc, Written::local},
        {"qty", &S::qty, Written::local},
        {"amt", &S::amt, Written::local},
        {"last_stock_prc", &S::last_stock_prc, Written::local},
        {"cur_stock", &S::cur_stock, Written::local},
        {"use_batch", &S::use_batch, Written::local},
        {"use_shelf_life", &S::use_shelf_life, Written::local},
        {"is_short_stock", &S::is_short_stock, Written::local},
        {"sku_status", &S::sku_status, Written::local},
        {"spec_num", &S::spec_num, Written::local},
        {"flag", &S::flag, Written::local},
        {"subtotal_amt", &S::subtotal_amt, Written::local},
        {"tax_oprc", &S::tax_oprc, Written::local},
        {"tax_prc", &S::tax_prc, Written::local},
        {"spec_detail1st_id", &S::spec_detail1st_id, Written::local},
        {"spec_detail2nd_id", &S::spec_detail2nd_id, Written::local},
        {"spec_detail3rd_id", &S::spec_detail3rd_id, Written::local},
        // Read only.
        {"tax_rate", &S::tax_rate, Written::never},
    };
    return f;
}

} // namespace

PrcDetail PrcDetail::fromJson(const Json &map) { return prcDetailFields().read(map); }
Json PrcDetail::toJson(WhatJson what) const { return prcDetailFields().write(*this, what); }
bool PrcDetail::same(const PrcDetail &a, const PrcDetail &b) { return prcDetailFields().same(a, b); }

bool SaleItem::same(const SaleItem &a, const SaleItem &b) { return saleItemFields().same(a, b); }

SaleItem SaleItem::fromJson(const Json &map)
{
    // A key missing from the map does not leave the struct's default in place, so the type and the
    // flag are settled below; a type of 0 becomes 1.
    SaleItem s = saleItemFields().read(map);
    if (s.product_type == 0)
        s.product_type = 1;
    // The margin keeps rounding residue from making a return: -2 stored with "z" becomes "f",
    // while -0.00000001 keeps its stored flag. A positive quantity keeps a stored "f" as well; an
    // empty flag becomes "z".
    if (s.qty < -1e-7)
        s.flag = QStringLiteral("f"); // a negative quantity is a return line whatever was stored
    else if (s.flag.isEmpty())
        s.flag = QStringLiteral("z");
    if (MineLogUtil::consoleEnabled()) {
        MineLogUtil::log(QStringLiteral("----------- qty: ") + Check::doubleToString(s.qty) +
                         QStringLiteral(", flag: ") + s.flag);
        // Taken from the incoming map, so it shows the activity as it came and not as it was
        // parsed.
        MineLogUtil::log(QStringLiteral("activity activity activity  ") + Check::checkStringValue(valueAt(map, "activity")));
    }
    return s;
}

Json SaleItem::toJson(WhatJson what) const
{
    Json out = saleItemFields().write(*this, what);
    // Has to follow the table, which leaves these three keys out of a request. With oprc 80 and
    // prc 60, disc is 60 / 80 * 100 = 75, sent as a text. An oprc within 1e-7 of zero cannot be
    // divided by, so disc is then the number 100.0.
    if (what == WhatJson::request) {
        out["qty"] = INumber::formatDoubleNumber(6, qty).toStdString();
        out["amt"] = INumber::formatDoubleNumber(2, amt).toStdString();
        // The cloud takes the line discount as a percentage of the prices, not the held rate.
        if (std::abs(oprc) > 1e-7)
            out["disc"] = INumber::formatDoubleNumber(9, prc / oprc * 100).toStdString();
        else
            out["disc"] = 100.0;
    }
    if (MineLogUtil::consoleEnabled()) {
        // The key is tested first because [] on a missing key would insert a null "activity" into
        // the object that is about to be returned.
        MineLogUtil::log(QStringLiteral("activity1111 activity111 activity222 ") +
                         (out.contains("activity") ? jsonText(out["activity"]) : QStringLiteral("null")));
        MineLogUtil::log(QStringLiteral("json json json json: ") + jsonText(out));
    }
    return out;
}
