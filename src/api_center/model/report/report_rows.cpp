/*
 * Maps the report rows to and from JSON. Each row type has one field table, and its fromJson and
 * toJson both hand over to that table, so a key is added or renamed in one place for both
 * directions. Members that the plain key-to-member form cannot express use custom, with one lambda
 * to read and one to write. FundFlowDetail needs a second step: its bill type and id sit in a
 * nested list, which fromJson reads after the table has run.
 */
#include "api_center/model/report/report_rows.h"

#include "api_center/model/record_text_list.h"

namespace {

// null or missing: false; a boolean itself; any other value: true.
bool reportLooseFlag(const Json &v)
{
    if (v.is_null())
        return false;
    if (v.is_boolean())
        return v.get<bool>();
    // Numbers, texts, lists and objects end here whatever they hold, so 0, "" and the text "false"
    // all give true.
    return true;
}

// The table is a function-local static, as in the functions below: it is built once, on the first
// call, and callers share it through the returned reference.
const RecordFields<CustomerSaleCensusItem> &reportCensusFields()
{
    using R = CustomerSaleCensusItem;
    static const RecordFields<R> f{
        {"bill_date", &R::bill_date},
        {"code", &R::code},
        {"company_id", &R::company_id},
        {"company_name", &R::company_name},
        {"cost_amt", &R::cost_amt},
        {"product_count", &R::product_count},
        {"id", &R::id},
        {"profit_amt", &R::profit_amt},
        {"profit_rate", &R::profit_rate},
        {"profit_rate_percent", &R::profit_rate_percent},
        {"shop_id", &R::shop_id},
        {"shop_name", &R::shop_name},
        {"total_amt", &R::total_amt},
        {"refund_amt", &R::refund_amt},
        {"type", &R::type},
        {"sales", &R::sales},
        {"company_type_name", &R::company_type_name},
        {"tax_amt", &R::tax_amt},
    };
    return f;
}

const RecordFields<HomeProductHotSale> &reportHotSaleFields()
{
    using R = HomeProductHotSale;
    static const RecordFields<R> f{
        {"product_name", &R::product_name}, {"unit_name", &R::unit_name}, {"spec_name", &R::spec_name},
        {"mqty", &R::mqty},                 {"product_spec", &R::product_spec},
    };
    return f;
}

// pics goes through textListField. A value that is not a list gives no pictures, but a list with
// one element that is not a text, such as ["a", 5], throws RecordReadError, so the whole row is
// not read.
const RecordFields<ReportProductStatistic> &reportProductStatFields()
{
    using R = ReportProductStatistic;
    static const RecordFields<R> f{
        {"product_id", &R::product_id},
        {"product_name", &R::product_name},
        {"product_spec", &R::product_spec},
        {"bar_code", &R::bar_code},
        {"spec_code", &R::spec_code},
        {"product_type_name", &R::product_type_name},
        {"product_sku_id", &R::product_sku_id},
        {"spec_detail_names", &R::spec_detail_names},
        {"sku_number", &R::sku_number},
        {"main_unit_name", &R::main_unit_name},
        {"total_amt", &R::total_amt},
        {"product_count", &R::product_count},
        {"cost_amt", &R::cost_amt},
        {"tax_amt", &R::tax_amt},
        {"profit_amt", &R::profit_amt},
        {"profit_rate", &R::profit_rate},
        textListField<R>("pics", &R::pics),
        {"display_pcode", &R::display_pcode},
    };
    return f;
}

// total_income is marked Written::never, so it is filled on reading, but a record written by
// toJson and read back holds 0.0 there.
const RecordFields<FundOverview> &reportOverviewFields()
{
    using R = FundOverview;
    static const RecordFields<R> f{
        {"pur_net_amt", &R::pur_net_amt},
        {"pur_return_amt", &R::pur_return_amt},
        {"recharge_amt", &R::recharge_amt},
        {"refund_amt", &R::refund_amt},
        {"sale_net_amt", &R::sale_net_amt},
        {"total_expense", &R::total_expense},
        {"total_income", &R::total_income, Written::never},
    };
    return f;
}

const RecordFields<FundAccount> &reportFundAccountFields()
{
    using R = FundAccount;
    static const RecordFields<R> f{
        {"acct_id", &R::acct_id}, {"acct_name", &R::acct_name}, {"in_amt", &R::in_amt},
        {"out_amt", &R::out_amt}, {"net_amt", &R::net_amt},
    };
    return f;
}

// The readers of bill_type and bill_id are empty on purpose: top-level keys of those names are
// ignored, because fromJson takes both from bill_bases. They are written as top-level keys, and
// bill_bases is not written, so reading the output of toJson back leaves them at "" and 0.
// multi_acct goes through reportLooseFlag, so a 1 from the server gives true.
const RecordFields<FundFlowDetail> &reportFundFlowFields()
{
    using R = FundFlowDetail;
    static const RecordFields<R> f{
        {"id", &R::id},
        {"fund_id", &R::fund_id},
        {"fund_type", &R::fund_type},
        {"amt_type", &R::amt_type},
        {"code", &R::code},
        {"in_amt", &R::in_amt},
        {"out_amt", &R::out_amt},
        {"sale_refund_amt", &R::sale_refund_amt},
        {"net_amt", &R::net_amt},
        {"adjust_amt", &R::adjust_amt},
        {"project_name", &R::project_name},
        {"operator_name", &R::operator_name},
        {"company_name", &R::company_name},
        {"project_detail_name", &R::project_detail_name},
        {"shop_name", &R::shop_name},
        {"bill_remark", &R::bill_remark},
        {"operator_id", &R::operator_id},
        {"company_id", &R::company_id},
        {"shop_id", &R::shop_id},
        custom<R>(
            "bill_type", [](R &, const Json &) {}, [](const R &r, WhatJson) { return Json(toStd(r.bill_type)); }),
        custom<R>(
            "bill_id", [](R &, const Json &) {}, [](const R &r, WhatJson) { return Json(r.bill_id); }),
        {"acct_id", &R::acct_id},
        {"acct_name", &R::acct_name},
        {"create_at", &R::create_at},
        custom<R>(
            "multi_acct", [](R &r, const Json &v) { r.multi_acct = reportLooseFlag(v); },
            [](const R &r, WhatJson) { return Json(r.multi_acct); }),
        {"total_amt", &R::total_amt},
        {"bill_date", &R::bill_date, Written::never},
    };
    return f;
}

Json reportSkuListJson(const QList<SpecUnitSku> &list)
{
    // Starting from an array makes an empty list come out as [] and not as null.
    Json out = Json::array();
    for (const SpecUnitSku &s : list)
        out.push_back(s.toJson());
    return out;
}

// sku_list nests another record: reportRowsOf runs SpecUnitSku::fromJson on each element in order,
// and gives an empty list when the value is not an array. Writing goes back through
// reportSkuListJson, which keeps that order.
const RecordFields<StockStatistic> &reportStockFields()
{
    using R = StockStatistic;
    static const RecordFields<R> f{
        {"id", &R::id},
        {"name", &R::name},
        {"product_spec", &R::product_spec},
        {"product_sku_id", &R::product_sku_id},
        {"spec_detail_names", &R::spec_detail_names},
        {"sku_number", &R::sku_number},
        {"bar_code", &R::bar_code},
        {"type_name", &R::type_name},
        {"main_unit_name", &R::main_unit_name},
        {"picture1", &R::picture1},
        {"picture2", &R::picture2},
        {"picture3", &R::picture3},
        {"picture4", &R::picture4},
        {"picture5", &R::picture5},
        {"last_amt", &R::last_amt},
        {"last_qty", &R::last_qty},
        {"cost_prc", &R::cost_prc},
        {"cur_stock", &R::cur_stock},
        {"cost_amt", &R::cost_amt},
        custom<R>(
            "sku_list", [](R &r, const Json &v) { r.sku_list = reportRowsOf<SpecUnitSku>(v); },
            [](const R &r, WhatJson) { return reportSkuListJson(r.sku_list); }),
    };
    return f;
}

// has_shop_and_house_auth needs its own reader because reportLooseFlag takes any value that is
// neither null nor a boolean as true.
const RecordFields<StockFlowItem> &reportFlowFields()
{
    using R = StockFlowItem;
    static const RecordFields<R> f{
        {"bill_date", &R::bill_date},
        {"code", &R::code},
        {"company_name", &R::company_name},
        {"bill_type_name", &R::bill_type_name},
        {"in_qty", &R::in_qty},
        {"out_qty", &R::out_qty},
        {"last_qty", &R::last_qty},
        {"bill_id", &R::bill_id},
        {"bill_type", &R::bill_type},
        custom<R>(
            "has_shop_and_house_auth", [](R &r, const Json &v) { r.has_shop_and_house_auth = reportLooseFlag(v); },
            [](const R &r, WhatJson) { return Json(r.has_shop_and_house_auth); }),
    };
    return f;
}

} // namespace

CustomerSaleCensusItem CustomerSaleCensusItem::fromJson(const Json &map) { return reportCensusFields().read(map); }
Json CustomerSaleCensusItem::toJson() const { return reportCensusFields().write(*this); }

HomeProductHotSale HomeProductHotSale::fromJson(const Json &map) { return reportHotSaleFields().read(map); }
Json HomeProductHotSale::toJson() const { return reportHotSaleFields().write(*this); }

ReportProductStatistic ReportProductStatistic::fromJson(const Json &map) { return reportProductStatFields().read(map); }
Json ReportProductStatistic::toJson() const { return reportProductStatFields().write(*this); }

FundOverview FundOverview::fromJson(const Json &map) { return reportOverviewFields().read(map); }
Json FundOverview::toJson() const { return reportOverviewFields().write(*this); }

FundAccount FundAccount::fromJson(const Json &map) { return reportFundAccountFields().read(map); }
Json FundAccount::toJson() const { return reportFundAccountFields().write(*this); }

// Runs the table first, then fills the two members the table leaves alone. Only the first
// bill_bases entry counts: with [{"bill_type": "A", "bill_id": 7}, {"bill_type": "B", "bill_id":
// 9}] the row gets "A" and 7.
FundFlowDetail FundFlowDetail::fromJson(const Json &map)
{
    FundFlowDetail d = reportFundFlowFields().read(map);
    // value() throws on a non-object, so the key is looked up only in an object and other input
    // goes on as null.
    const Json &bases = Check::checkListValue(map.is_object() ? map.value("bill_bases", Json()) : Json());
    // at(0) throws on an empty array; without entries bill_type and bill_id keep their defaults.
    if (!bases.empty()) {
        const Json &first = Check::checkMapValue(bases.at(0));
        d.bill_type = Check::checkStringValue(first.value("bill_type", Json()));
        d.bill_id = Check::checkIntValue(first.value("bill_id", Json()));
    }
    return d;
}
Json FundFlowDetail::toJson() const { return reportFundFlowFields().write(*this); }

StockStatistic StockStatistic::fromJson(const Json &map) { return reportStockFields().read(map); }
Json StockStatistic::toJson() const { return reportStockFields().write(*this); }

// Looks at the first SKU entry only: with the codes "" and "B2" the result is bar_code, not "B2".
// The result is empty when bar_code is empty too.
QString StockStatistic::shownCode() const
{
    if (!sku_list.isEmpty() && !sku_list.first().code.isEmpty())
        return sku_list.first().code;
    return bar_code;
}

StockFlowItem StockFlowItem::fromJson(const Json &map) { return reportFlowFields().read(map); }
Json StockFlowItem::toJson() const { return reportFlowFields().write(*this); }

// Members not set here keep their defaults, so the line has no date or code, and its quantities in
// and out are 0. The text put in bill_type_name is what isOpeningLine compares with, so the two
// literals must change together.
StockFlowItem StockFlowItem::openingLine(double lastQty)
{
    StockFlowItem line;
    line.bill_type_name = QStringLiteral("期初库存");
    line.last_qty = lastQty;
    // The member starts as false, and this line has no server value to read it from.
    line.has_shop_and_house_auth = true;
    return line;
}

// The type name is the only mark, so a line read by fromJson with this same text counts as an
// opening line too.
bool StockFlowItem::isOpeningLine() const { return bill_type_name == QStringLiteral("期初库存"); }
