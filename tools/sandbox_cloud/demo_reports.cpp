// The demo shop's reports: sales, goods, stock and fund figures computed from its live bills, its
// goods and its stored-value records, so a sale made through the sandbox shows up in every report.
#include "demo_data.h"
#include "json_read.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace sandbox {

namespace {

// Accepts numbers written as text as well. Text is read up to the first character that does not
// belong to a number, so "12.5kg" gives 12.5, and text that does not start with a number gives 0.
double rptNum(const Json &v)
{
    if (v.is_number())
        return v.get<double>();
    if (v.is_string()) {
        try {
            return std::stod(v.get<std::string>());
        } catch (...) {
            return 0.0;
        }
    }
    return 0.0;
}

int64_t rptInt(const Json &v)
{
    // Whole numbers are returned directly, because the way through double below would lose digits
    // of ids above 2^53.
    if (v.is_number_integer())
        return v.get<int64_t>();
    return int64_t(std::llround(rptNum(v)));
}

std::string rptText(const Json &v) { return v.is_string() ? v.get<std::string>() : std::string(); }

// The scale sets the decimals: 100 for money, 10000 for rates and 1e6 for quantities. At 10000,
// 0.33333 becomes 0.3333.
double rptRound(double v, double scale = 100.0) { return std::round(v * scale) / scale; }

Json rptOk(Json data)
{
    return SandboxCloud::ok(std::move(data));
}

// The failure answer keeps "data" present as null, so a reader finds the key even when the request
// is refused.
Json rptFail(const std::string &msg)
{
    Json j;
    j["code"] = "A0400";
    j["msg"] = msg;
    j["data"] = nullptr;
    return j;
}

// One page of rows by "page_num" (from 1) and "page_size".
Json rptPage(const Json &rows, const Json &body)
{
    const int64_t total = int64_t(rows.size());
    int64_t size = rptInt(jsonField(body, "page_size"));
    // A missing or non-positive size becomes 10, and the next step caps a large one at 1000.
    if (size <= 0)
        size = 10;
    size = std::min<int64_t>(size, 1000);
    const int64_t pageNum = std::max<int64_t>(1, rptInt(jsonField(body, "page_num")));
    Json list = Json::array();
    // With 25 rows and a size of 10, page 3 takes rows 20 to 24. A page past the end is empty but
    // still reports the full total, so the caller can tell how many pages there are.
    for (int64_t i = (pageNum - 1) * size; i < total && i < pageNum * size; ++i)
        list.push_back(rows[size_t(i)]);
    Json out;
    out["total"] = total;
    out["list"] = std::move(list);
    return out;
}

// Looks at the length and the two hyphens only. A date followed by a time is too long and fails,
// which makes rptDays return no days.
bool rptIsDate(const std::string &d)
{
    return d.size() == 10 && d[4] == '-' && d[7] == '-';
}

// The calendar days from start to end inclusive ("yyyy-MM-dd"), at most 400 of them.
std::vector<std::string> rptDays(const std::string &start, const std::string &end)
{
    std::vector<std::string> out;
    // The text comparison works because year, month and day come in that order with fixed widths.
    // A malformed or reversed range gives an empty list.
    if (!rptIsDate(start) || !rptIsDate(end) || start > end)
        return out;
    std::tm tm{};
    tm.tm_year = std::stoi(start.substr(0, 4)) - 1900;
    tm.tm_mon = std::stoi(start.substr(5, 2)) - 1;
    tm.tm_mday = std::stoi(start.substr(8, 2));
    // Noon keeps the result on the intended day when a clock change shifts the time by an hour; at
    // midnight such a shift could land on the day before.
    tm.tm_hour = 12;
    tm.tm_isdst = -1;
    for (int i = 0; i < 400; ++i) {
        // Each round starts from a fresh copy of the first day and lets mktime carry the overflow,
        // so January 32 turns into February 1 without any month lengths here.
        std::tm day = tm;
        day.tm_mday += i;
        std::mktime(&day);
        char buf[16];
        std::strftime(buf, sizeof buf, "%Y-%m-%d", &day);
        if (std::string(buf) > end)
            break;
        out.push_back(buf);
    }
    return out;
}

std::string rptLower(std::string s)
{
    // The character is taken as unsigned because tolower is undefined for negative values, which
    // bytes of UTF-8 text can be where char is signed.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// Only the hay is lowered here. The needle must arrive in lower case, which callers do once before
// their loop; a capital in it would never match.
bool rptHas(const std::string &hay, const std::string &needleLower)
{
    return rptLower(hay).find(needleLower) != std::string::npos;
}

// Takes a share and not a percentage: 0.1234 gives "12.34%".
std::string rptPercent(double share)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f%%", share * 100.0);
    return buf;
}

bool rptIsReturn(const Json &bill) { return rptText(jsonField(bill["base"], "type")) == "RETURN"; }

} // namespace

void DemoData::addReportHandlers()
{
    _handlers["/v1/report/sale/retail/query/statistics"] = &DemoData::reportSaleStatistics;
    _handlers["/v1/bill/sale/retail/statistics/list"] = &DemoData::reportSaleOrders;
    _handlers["/v1/report/homepage/query/hotsale/index"] = &DemoData::reportHotSale;
    _handlers["/v1/report/sale/product/type/chart"] = &DemoData::reportTypeChart;
    _handlers["/v1/report/sale/query/statistics/list/by/product"] = &DemoData::reportProductStatistics;
    _handlers["/v1/baseinfo/product/query/stocklist"] = &DemoData::reportStockList;
    _handlers["/v1/report/stock/statistic/qty/list"] = &DemoData::reportStockFlow;
    _handlers["/v1/bill/cost/adjust/create"] = &DemoData::reportCostAdjust;
    _handlers["/v1/bill/fund/retail/overview"] = &DemoData::reportFundOverview;
    _handlers["/v1/bill/fund/retail/account/analysis"] = &DemoData::reportFundAccounts;
    _handlers["/v1/report/fund/retail/flow/query/list"] = &DemoData::reportFundFlow;
}

// Sales and returns come back together, since both are live bills. A caller that needs them apart
// has to ask rptIsReturn.
std::vector<const Json *> DemoData::liveBillsIn(const std::string &start, const std::string &end) const
{
    return liveIn(_bills, start, end);
}

std::vector<const Json *> DemoData::liveIn(const std::vector<Json> &bills, const std::string &start, const std::string &end)
{
    // The result points into the list passed in. It is valid only while that list is neither
    // changed nor destroyed, so a temporary list must not be passed.
    std::vector<const Json *> out;
    for (const Json &bill : bills) {
        const Json &b = bill["base"];
        if (rptText(jsonField(b, "status")) == "INVALID")
            continue;
        const std::string date = rptText(jsonField(b, "bill_date")).substr(0, 10);
        // The bounds must be plain ten-character dates. The bill date is cut to ten characters
        // here but the bounds are not, so a start with a time added would sort after its own day
        // and shut that day out.
        if ((!start.empty() && date < start) || (!end.empty() && date > end))
            continue;
        out.push_back(&bill);
    }
    return out;
}

// The line's quantity in the goods' base unit, always positive.
double DemoData::lineBaseQty(const Json &line) const
{
    const Goods *g = goodsById(rptInt(jsonField(line, "product_id")));
    // A negative index is raised to 0 before the cast to an unsigned type, so it selects the first
    // unit.
    const size_t ui = size_t(std::max<int64_t>(0, rptInt(jsonField(line, "unit_index"))));
    // Unknown goods or an index beyond the unit list count with a ratio of 1. Otherwise 2 boxes
    // with a ratio of 12 give 24 base units.
    const double ratio = g && ui < g->units.size() ? g->units[ui].ratio : 1.0;
    return std::abs(rptNum(jsonField(line, "qty"))) * ratio;
}

double DemoData::costPriceOf(const Goods &g) const
{
    // A price set through reportCostAdjust wins over the purchase price of the first unit. It is
    // found by its presence, so an adjusted cost of 0 holds as well.
    auto it = _costPrices.find(g.id);
    if (it != _costPrices.end())
        return it->second;
    return g.units.empty() ? 0.0 : g.units[0].pur;
}

// The goods cost of a line, always positive: the stored purchase price or the goods' cost price.
double DemoData::lineCost(const Json &line) const
{
    const Goods *g = goodsById(rptInt(jsonField(line, "product_id")));
    const double stored = rptNum(jsonField(line, "pur_prc"));
    // The stored price is per unit as sold, so it is multiplied by the plain quantity; the goods'
    // cost price is per base unit and needs the converted one. For 2 boxes of 12, a stored 30
    // gives 60, and so does a cost price of 2.5 times 24. A later cost adjustment therefore leaves
    // lines with a stored price as they were.
    if (stored > 0)
        return std::abs(rptNum(jsonField(line, "qty"))) * stored;
    return g ? lineBaseQty(line) * costPriceOf(*g) : 0.0;
}

double DemoData::refundedOn(int64_t saleId) const
{
    double sum = 0;
    for (const Json &bill : _bills) {
        const Json &b = bill["base"];
        // All bills are searched, not just those of a report's period, so a return made after the
        // period still counts against its sale. The amount is taken without its sign, as a return
        // may be stored as a negative.
        if (rptIsReturn(bill) && rptText(jsonField(b, "status")) != "INVALID" && rptInt(jsonField(b, "bind_sale_id")) == saleId)
            sum += std::abs(rptNum(jsonField(b, "total_amt")));
    }
    return rptRound(sum);
}

// ---- sales ----------------------------------------------------------------------------------

Json DemoData::reportSaleStatistics(const Json &body)
{
    const std::string start = rptText(jsonField(body, "start_date"));
    const std::string end = rptText(jsonField(body, "end_date"));
    // Group type 2 sums by month; any other value, or none, sums by day.
    const bool byMonth = rptInt(jsonField(body, "group_type")) == 2;
    double amt = 0, cost = 0;
    int64_t count = 0;
    std::map<std::string, double> byKey;
    for (const Json *bill : liveBillsIn(start, end)) {
        const Json &b = (*bill)["base"];
        const bool ret = rptIsReturn(*bill);
        const double total = std::abs(rptNum(jsonField(b, "total_amt")));
        double lineCosts = 0;
        for (const auto &l : (*bill)["items"])
            lineCosts += lineCost(l);
        // A return lowers takings and cost on its own date, not on the date of the sale it belongs
        // to. A period with a return but not its sale can therefore come out negative.
        amt += ret ? -total : total;
        cost += ret ? -lineCosts : lineCosts;
        // Returns are not counted as sales, and neither is a sale whose refund status is 3, though
        // its amounts stay in the sums.
        if (!ret && rptInt(jsonField(b, "refund_status")) != 3)
            ++count;
        const std::string date = rptText(jsonField(b, "bill_date")).substr(0, 10);
        byKey[byMonth ? date.substr(0, 7) : date] += ret ? -total : total;
    }
    Json items = Json::array();
    double most = 0, least = 0;
    bool first = true;
    std::string lastKey;
    // Walking the calendar instead of the sums gives a point for days without bills too: the
    // lookup below creates a zero for them. Without two valid dates there are no points, while the
    // totals above still stand.
    for (const std::string &day : rptDays(start, end)) {
        const std::string key = byMonth ? day.substr(0, 7) : day;
        // In month grouping about thirty days in a row share one key. The days come in order, so
        // comparing with the previous key is enough to enter each month once.
        if (key == lastKey)
            continue;
        lastKey = key;
        const double v = rptRound(byKey[key]);
        items.push_back({{"date", key}, {"sales_amt", v}});
        // The first point sets both extremes. Starting from 0 instead would report a lowest value
        // of 0 for a range in which every day sold something.
        most = first ? v : std::max(most, v);
        least = first ? v : std::min(least, v);
        first = false;
    }
    const double profit = rptRound(amt - cost);
    Json out;
    out["sales_amt"] = rptRound(amt);
    out["sales_num"] = count;
    out["profit"] = profit;
    // The guard avoids a division by zero when returns cancel the sales. Takings of 200 at a cost
    // of 150 give a profit of 50 and a rate of 0.25.
    out["profit_rate"] = std::abs(amt) > 1e-9 ? rptRound(profit / amt, 10000.0) : 0.0;
    // The points and their extremes are sent only on request. The type test comes first, so the
    // direct access after it meets a field that exists and is a boolean.
    if (jsonField(body, "need_item").is_boolean() && body["need_item"].get<bool>()) {
        out["items"] = items;
        out["item_max_sales_amt"] = most;
        out["item_min_sales_amt"] = least;
    }
    return rptOk(out);
}

Json DemoData::reportSaleOrders(const Json &body)
{
    Json rows = Json::array();
    for (const Json *bill : liveBillsIn(rptText(jsonField(body, "start_date")), rptText(jsonField(body, "end_date")))) {
        // A return gets no row of its own; it shows through the refund and cost of the sale it is
        // bound to.
        if (rptIsReturn(*bill))
            continue;
        const Json &b = (*bill)["base"];
        double cost = 0, qty = 0;
        for (const auto &l : (*bill)["items"]) {
            cost += lineCost(l);
            qty += std::abs(rptNum(jsonField(l, "qty")));
        }
        const double total = rptNum(jsonField(b, "total_amt"));
        // A returned part takes its takings and its goods cost out of the row, as the overview does.
        const double refund = refundedOn(rptInt(jsonField(b, "id")));
        cost -= returnedCostOn(rptInt(jsonField(b, "id")));
        const double kept = total - refund;
        // A sale of 100 costing 60, of which goods worth 30 and costing 18 came back, keeps 70 at
        // a cost of 42. That gives a profit of 28 and a rate of 0.4, although total_amt still
        // shows 100.
        const double profit = rptRound(kept - cost);
        const double rate = std::abs(kept) > 1e-9 ? rptRound(profit / kept, 10000.0) : 0.0;
        Json r;
        r["bill_date"] = rptText(jsonField(b, "create_at"));
        r["code"] = jsonField(b, "code");
        r["company_id"] = rptInt(jsonField(b, "company_id"));
        r["company_name"] = rptText(jsonField(b, "company_name"));
        r["cost_amt"] = rptRound(cost);
        // The count is in the units sold, not base units, and returns do not reduce it.
        r["product_count"] = qty;
        r["id"] = rptInt(jsonField(b, "id"));
        r["profit_amt"] = profit;
        r["profit_rate"] = rate;
        r["profit_rate_percent"] = rptPercent(rate);
        r["shop_id"] = rptInt(jsonField(b, "shop_id"));
        r["shop_name"] = rptText(jsonField(b, "shop_name"));
        r["total_amt"] = total;
        r["refund_amt"] = refund;
        r["type"] = "SALE";
        r["sales"] = total;
        r["company_type_name"] = "";
        r["tax_amt"] = 0.0;
        rows.push_back(r);
    }
    const bool byAmount = rptInt(jsonField(body, "order_by")) == 2;
    // Descending is the default: only an explicit false turns the order round.
    const bool desc = !jsonField(body, "desc").is_boolean() || body["desc"].get<bool>();
    std::stable_sort(rows.begin(), rows.end(), [&](const Json &a, const Json &b) {
        const bool less = byAmount ? rptNum(a["total_amt"]) < rptNum(b["total_amt"])
                                   : rptText(a["bill_date"]) < rptText(b["bill_date"]);
        // Both directions need their own strict comparison. Negating the first one for descending
        // order would call equal rows greater than each other, which the sort does not allow.
        const bool more = byAmount ? rptNum(a["total_amt"]) > rptNum(b["total_amt"])
                                   : rptText(a["bill_date"]) > rptText(b["bill_date"]);
        return desc ? more : less;
    });
    // Paging comes after sorting, so the pages together follow one order over the whole result.
    return rptOk(rptPage(rows, body));
}

// ---- goods ----------------------------------------------------------------------------------

namespace {

// Net figures for one goods over the period, with returns already subtracted. Members start at 0,
// so a map entry can be added to as soon as it is created. The hot-sale list fills the quantity
// only.
struct RptGoodsSum {
    double qty = 0;
    double amt = 0;
    double cost = 0;
};

} // namespace

Json DemoData::reportHotSale(const Json &body)
{
    std::map<int64_t, RptGoodsSum> sums;
    for (const Json *bill : liveBillsIn(rptText(jsonField(body, "start_date")), rptText(jsonField(body, "end_date")))) {
        const double sign = rptIsReturn(*bill) ? -1.0 : 1.0;
        for (const auto &l : (*bill)["items"])
            sums[rptInt(jsonField(l, "product_id"))].qty += sign * lineBaseQty(l);
    }
    std::vector<std::pair<int64_t, double>> order;
    // Rounding removes the small errors of repeated addition, so equal quantities really compare
    // as equal. Such ties then stay in the order of the product id, which the map supplies and the
    // stable sort keeps.
    for (const auto &[id, s] : sums)
        order.push_back({id, rptRound(s.qty, 1e6)});
    std::stable_sort(order.begin(), order.end(), [](const auto &a, const auto &b) { return a.second > b.second; });
    Json list = Json::array();
    for (const auto &[id, qty] : order) {
        const Goods *g = goodsById(id);
        // Goods that no longer exist are passed over without using up one of the ten places.
        if (!g || list.size() >= 10)
            continue;
        list.push_back({{"product_name", g->name},
                        {"unit_name", g->units.empty() ? std::string() : g->units[0].name},
                        {"spec_name", g->spec},
                        {"mqty", qty},
                        {"product_spec", g->spec}});
    }
    Json out;
    out["total"] = int64_t(list.size());
    out["list"] = list;
    return rptOk(out);
}

Json DemoData::reportTypeChart(const Json &body)
{
    // By first-level category: a sub-category counts for its parent.
    std::map<int64_t, double> byType;
    double all = 0;
    for (const Json *bill : liveBillsIn(rptText(jsonField(body, "start_date")), rptText(jsonField(body, "end_date")))) {
        const double sign = rptIsReturn(*bill) ? -1.0 : 1.0;
        for (const auto &l : (*bill)["items"]) {
            const Goods *g = goodsById(rptInt(jsonField(l, "product_id")));
            if (!g)
                continue;
            // The goods' own category stands unless the loop finds a parent for it. The search
            // goes up a single step, so it reaches the first level only from the second.
            int64_t top = g->typeId;
            for (const auto &c : _categories)
                if (rptInt(jsonField(c, "id")) == g->typeId && rptInt(jsonField(c, "parent_id")) > 0)
                    top = rptInt(jsonField(c, "parent_id"));
            // Signs are kept here, so returns lower both the category and the overall quantity
            // that the percentages are taken from.
            byType[top] += sign * lineBaseQty(l);
            all += sign * lineBaseQty(l);
        }
    }
    Json list = Json::array();
    for (const auto &[id, qty] : byType) {
        // A category whose returns cancel or exceed its sales has no share to draw and is left out
        // of the chart.
        if (qty <= 1e-9)
            continue;
        std::string name;
        for (const auto &c : _categories)
            if (rptInt(jsonField(c, "id")) == id)
                name = rptText(jsonField(c, "name"));
        list.push_back({{"sale_num", rptRound(qty, 1e6)},
                        {"product_type_name", name},
                        {"percentage", rptPercent(all > 1e-9 ? qty / all : 0.0)},
                        {"product_type_id", id}});
    }
    std::stable_sort(list.begin(), list.end(), [](const Json &a, const Json &b) { return rptNum(a["sale_num"]) > rptNum(b["sale_num"]); });
    return rptOk(Json{{"detail_list", list}});
}

Json DemoData::reportProductStatistics(const Json &body)
{
    const std::string needle = rptLower(rptText(jsonField(body, "strcmp")));
    const int64_t typeId = rptInt(jsonField(body, "product_type_id"));
    std::map<int64_t, RptGoodsSum> sums;
    for (const Json *bill : liveBillsIn(rptText(jsonField(body, "start_date")), rptText(jsonField(body, "end_date")))) {
        const double sign = rptIsReturn(*bill) ? -1.0 : 1.0;
        for (const auto &l : (*bill)["items"]) {
            // The entry is created by the first line that names the product, so goods without a
            // bill in the period get no row.
            RptGoodsSum &s = sums[rptInt(jsonField(l, "product_id"))];
            s.qty += sign * lineBaseQty(l);
            s.amt += sign * std::abs(rptNum(jsonField(l, "amt")));
            s.cost += sign * lineCost(l);
        }
    }
    Json rows = Json::array();
    double sumQty = 0, sumAmt = 0, sumProfit = 0;
    for (const auto &[id, s] : sums) {
        const Goods *g = goodsById(id);
        if (!g)
            continue;
        const std::string barCode = g->units.empty() ? std::string() : g->units[0].barCode;
        // The search text may match the name, the first unit's bar code or the initials. An empty
        // one matches everything.
        if (!needle.empty() && !rptHas(g->name, needle) && !rptHas(barCode, needle) && !rptHas(g->initials, needle))
            continue;
        // A category of 0, or none, means all goods.
        if (typeId > 0 && !inCategory(g->typeId, typeId))
            continue;
        const double amt = rptRound(s.amt);
        // Profit comes from the unrounded sums and is rounded once, so the rounding of takings and
        // cost does not add up in it.
        const double profit = rptRound(s.amt - s.cost);
        Json r;
        r["product_id"] = g->id;
        r["product_name"] = g->name;
        r["product_spec"] = g->spec;
        r["bar_code"] = barCode;
        r["spec_code"] = "";
        r["product_type_name"] = g->typeName;
        r["product_sku_id"] = g->skuId();
        r["spec_detail_names"] = "";
        r["sku_number"] = g->skuNumber;
        r["main_unit_name"] = g->units.empty() ? std::string() : g->units[0].name;
        r["total_amt"] = amt;
        r["product_count"] = rptRound(s.qty, 1e6);
        r["cost_amt"] = rptRound(s.cost);
        r["tax_amt"] = 0;
        r["profit_amt"] = profit;
        r["profit_rate"] = std::abs(amt) > 1e-9 ? rptRound(profit / amt, 10000.0) : 0.0;
        r["pics"] = Json::array();
        rows.push_back(r);
        sumQty += s.qty;
        // The totals add the rounded row figures, so they agree with what a reader gets by adding
        // up the rows.
        sumAmt += amt;
        sumProfit += profit;
    }
    const std::string orderBy = rptText(jsonField(body, "order_by"));
    // An unknown order falls back to the quantity. The key must name a numeric field that is set
    // on the rows above, since the sort reads it from each of them.
    const char *key = orderBy == "TOTAL_AMT" ? "total_amt" : orderBy == "PROFIT_AMT" ? "profit_amt" : "product_count";
    const bool desc = !jsonField(body, "desc").is_boolean() || body["desc"].get<bool>();
    std::stable_sort(rows.begin(), rows.end(), [&](const Json &a, const Json &b) {
        return desc ? rptNum(a[key]) > rptNum(b[key]) : rptNum(a[key]) < rptNum(b[key]);
    });
    // The sums below cover all rows that passed the filters, not just this page, so they stay the
    // same while paging.
    Json out = rptPage(rows, body);
    out["sum_product_count"] = rptRound(sumQty, 1e6);
    out["sum_total_amt"] = rptRound(sumAmt);
    out["sum_profit_amt"] = rptRound(sumProfit);
    out["sum_profit_rate"] = std::abs(sumAmt) > 1e-9 ? rptRound(sumProfit / sumAmt, 10000.0) : 0.0;
    return rptOk(out);
}

// ---- stock ----------------------------------------------------------------------------------

Json DemoData::reportStockList(const Json &body)
{
    const std::string needle = rptLower(rptText(jsonField(body, "strcmp")));
    const int64_t typeId = rptInt(jsonField(body, "product_type_id"));
    // Both switches count only when sent as a true boolean; a 1 or the text "true" leaves them
    // off.
    const bool hideNoStock = jsonField(body, "hide_no_stock").is_boolean() && body["hide_no_stock"].get<bool>();
    const bool hideStop = jsonField(body, "hide_stop").is_boolean() && body["hide_stop"].get<bool>();
    Json rows = Json::array();
    double sumQty = 0, sumAmt = 0;
    for (const Goods &g : _goods) {
        const std::string barCode = g.units.empty() ? std::string() : g.units[0].barCode;
        if (!needle.empty() && !rptHas(g.name, needle) && !rptHas(barCode, needle) && !rptHas(g.initials, needle))
            continue;
        if (typeId > 0 && !inCategory(g.typeId, typeId))
            continue;
        // The small tolerance treats leftovers of fractional arithmetic as no stock. Negative
        // stock is not hidden, as only its distance from zero is tested.
        if ((hideNoStock && std::abs(g.stock) < 1e-9) || (hideStop && g.status == 2))
            continue;
        // This includes an adjusted cost, so a cost adjustment changes the stock value at once.
        const double cost = costPriceOf(g);
        Json r;
        r["id"] = g.id;
        r["name"] = g.name;
        r["product_spec"] = g.spec;
        r["product_sku_id"] = 0;
        r["spec_detail_names"] = "";
        r["sku_number"] = g.skuNumber;
        r["bar_code"] = barCode;
        r["type_name"] = g.typeName;
        r["main_unit_name"] = g.units.empty() ? std::string() : g.units[0].name;
        for (const char *k : {"picture1", "picture2", "picture3", "picture4", "picture5"})
            r[k] = "";
        r["last_amt"] = 0.0;
        r["last_qty"] = 0.0;
        r["cost_prc"] = cost;
        r["cur_stock"] = g.stock;
        r["cost_amt"] = rptRound(cost * g.stock);
        r["sku_list"] = Json::array({{{"product_sku_id", 0}, {"spec_detail_names", ""}, {"unit_index", 0}, {"code", barCode}}});
        rows.push_back(r);
        sumQty += g.stock;
        sumAmt += rptRound(cost * g.stock);
    }
    // Only CUR_AMT sorts by value; everything else sorts by the quantity in stock.
    const char *key = rptText(jsonField(body, "order_by")) == "CUR_AMT" ? "cost_amt" : "cur_stock";
    const bool desc = !jsonField(body, "desc").is_boolean() || body["desc"].get<bool>();
    std::stable_sort(rows.begin(), rows.end(), [&](const Json &a, const Json &b) {
        return desc ? rptNum(a[key]) > rptNum(b[key]) : rptNum(a[key]) < rptNum(b[key]);
    });
    Json out = rptPage(rows, body);
    // These totals are today's stock and its value over all filtered goods, not over the page, and
    // the value adds the rounded row amounts.
    out["extra"] = {{"sum_last_qty", rptRound(sumQty, 1e6)}, {"sum_last_amt", rptRound(sumAmt)}};
    return rptOk(out);
}

Json DemoData::reportStockFlow(const Json &body)
{
    const Goods *g = goodsById(rptInt(jsonField(body, "product_id")));
    // Unknown goods are answered with an empty successful page, not with a failure, and with the
    // same keys as a filled one.
    if (!g)
        return rptOk(Json{{"total", 0}, {"list", Json::array()}, {"extra", {{"last_qty", 0.0}}}});
    // Oldest first to run the balance back from today's stock, then newest first as asked.
    struct Move {
        const Json *bill;
        double in = 0, out = 0;
    };
    std::vector<Move> moves;
    // Empty bounds take in the live bills of all dates. The balance is worked back from today's
    // stock, so a bill left out would shift the balances before it.
    for (const Json *bill : liveBillsIn(std::string(), std::string())) {
        Move m{bill};
        for (const auto &l : (*bill)["items"])
            if (rptInt(jsonField(l, "product_id")) == g->id)
                (rptIsReturn(*bill) ? m.in : m.out) += lineBaseQty(l);
        // Several lines of the same goods on one bill merge into one move, and a bill without
        // these goods makes none.
        if (m.in > 0 || m.out > 0)
            moves.push_back(m);
    }
    std::stable_sort(moves.begin(), moves.end(), [](const Move &a, const Move &b) {
        return rptText(jsonField((*a.bill)["base"], "create_at")) < rptText(jsonField((*b.bill)["base"], "create_at"));
    });
    // The opening stock is today's stock with all moves undone. With 10 in stock after selling 4
    // and taking 1 back, it is 10 + 4 - 1 = 13; the rows then show 9 and 10, so the last balance
    // meets today's stock again.
    double opening = g->stock;
    for (const Move &m : moves)
        opening -= m.in - m.out;
    Json rows = Json::array();
    double balance = opening;
    for (const Move &m : moves) {
        const Json &b = (*m.bill)["base"];
        balance += m.in - m.out;
        const bool ret = rptIsReturn(*m.bill);
        rows.push_back({{"bill_date", rptText(jsonField(b, "bill_date"))},
                        {"code", jsonField(b, "code")},
                        {"company_name", rptText(jsonField(b, "company_name"))},
                        {"bill_type_name", ret ? "销售退货单" : "销售单"},
                        {"in_qty", rptRound(m.in, 1e6)},
                        {"out_qty", rptRound(m.out, 1e6)},
                        {"last_qty", rptRound(balance, 1e6)},
                        {"bill_id", rptInt(jsonField(b, "id"))},
                        {"bill_type", ret ? 40 : 60},
                        {"has_shop_and_house_auth", true}});
    }
    // The rows are turned round only after the balances are worked out, so each row keeps the
    // stock as it was after its own bill.
    if (rptInt(jsonField(body, "sort_type")) == 1)
        std::reverse(rows.begin(), rows.end());
    Json out = rptPage(rows, body);
    // The figure sent beside the page is the opening stock before the oldest move, whichever page
    // is asked for.
    out["extra"] = {{"last_qty", rptRound(opening, 1e6)}};
    return rptOk(out);
}

Json DemoData::reportCostAdjust(const Json &body)
{
    const Json &items = jsonField(body, "items");
    if (!items.is_array() || items.empty())
        return rptFail("调整商品不能为空");
    // All items are checked before any price is stored, so a refused request changes nothing.
    for (const auto &it : items) {
        if (!goodsById(rptInt(jsonField(it, "product_id"))))
            return rptFail("商品不存在");
        // The price must be a real JSON number: text is refused here even though rptNum could read
        // it. Zero is accepted.
        if (!jsonField(it, "cost_prc").is_number() || rptNum(it["cost_prc"]) < 0)
            return rptFail("成本单价不正确");
    }
    // costPriceOf finds these prices from now on. If a product is listed twice, the later price
    // stands.
    for (const auto &it : items)
        _costPrices[rptInt(it["product_id"])] = rptNum(it["cost_prc"]);
    return rptOk(nullptr);
}

// ---- fund flow ------------------------------------------------------------------------------

// trade type ids of the fund flow: 1 sale, 2 sale refund, 3 recharge, 4 recharge refund, 5 purchase.
std::vector<DemoData::FundRow> DemoData::fundRows(const Json &body) const
{
    const std::string start = rptText(jsonField(body, "start_date"));
    const std::string end = rptText(jsonField(body, "end_date"));
    std::vector<FundRow> rows;
    // Rows are numbered in the order they are built, before sorting and filtering. The numbers
    // start again with each call, so they identify a row within one answer but not across
    // requests.
    int64_t seq = 0;
    const std::string shopName = rptText(jsonField(_merchant["shops"][0], "name"));
    // Gives each row the full set of columns with neutral values, so the three sources below set
    // only what differs. It captures the counter by reference, so each call uses up a number.
    auto base = [&](const std::string &code, const std::string &at, const std::string &company, int64_t acctId) {
        Json r;
        r["id"] = ++seq;
        r["fund_id"] = seq;
        r["fund_type"] = "";
        r["amt_type"] = 0;
        r["code"] = code;
        r["bill_date"] = at;
        r["in_amt"] = 0.0;
        r["out_amt"] = 0.0;
        r["sale_refund_amt"] = 0.0;
        r["net_amt"] = 0.0;
        r["adjust_amt"] = 0.0;
        r["project_name"] = "";
        r["project_detail_name"] = "";
        r["operator_id"] = rptInt(jsonField(_merchant["user"], "uid"));
        r["operator_name"] = rptText(jsonField(_merchant["corporation_login"], "operator_name"));
        r["company_id"] = 0;
        r["company_name"] = company;
        r["shop_id"] = 1;
        r["shop_name"] = shopName;
        r["bill_remark"] = "";
        r["acct_id"] = acctId;
        r["acct_name"] = accountName(acctId);
        r["create_at"] = at;
        r["multi_acct"] = false;
        r["total_amt"] = 0.0;
        r["bill_bases"] = Json::array();
        return r;
    };
    for (const Json *bill : liveBillsIn(start, end)) {
        const Json &b = (*bill)["base"];
        const bool ret = rptIsReturn(*bill);
        const double total = std::abs(rptNum(jsonField(b, "total_amt")));
        // What reached an account: the bill less its debt and its stored-value part.
        const double paid = rptRound(std::max(0.0, total - std::abs(rptNum(jsonField(b, "owe_amt"))) - std::abs(rptNum(jsonField(b, "prepaid_amt")))));
        Json r = base(rptText(jsonField(b, "code")), rptText(jsonField(b, "create_at")), rptText(jsonField(b, "company_name")),
                      rptInt(jsonField(b, "acct_id")));
        const Json &pays = (*bill)["pay_records"];
        const double sign = ret ? -1.0 : 1.0;
        std::vector<std::pair<int64_t, double>> accounts;
        // Payment records decide how the money splits over accounts. Without them the paid sum
        // goes to the bill's own account, and a bill with nothing paid moves no account.
        if (pays.is_array() && !pays.empty()) {
            for (const auto &p : pays)
                if (rptInt(jsonField(p, "acct_id")) != 0) // the member's stored value moves no account
                    accounts.emplace_back(rptInt(p["acct_id"]), sign * std::abs(rptNum(jsonField(p, "amt"))));
        } else if (paid > 0) {
            accounts.emplace_back(rptInt(jsonField(b, "acct_id")), sign * paid);
        }
        // A stored-value record counts here too, so a bill paid partly in cash and partly from
        // stored value is marked as combined although only one account moved.
        if (pays.is_array() && pays.size() > 1)
            r["multi_acct"] = true;
        // A sale of 100 with 20 owed and 30 paid from stored value shows 50 coming in, while
        // total_amt stays at 100.
        r["in_amt"] = ret ? 0.0 : paid;
        r["out_amt"] = ret ? paid : 0.0;
        r["net_amt"] = ret ? -paid : paid;
        r["total_amt"] = total;
        r["project_name"] = ret ? "销售退款" : "销售";
        r["project_detail_name"] = ret ? "销售退款" : "销售";
        // Refunds are shown on the sale for information and do not lower its net amount. The
        // return has its own row going out, so subtracting here as well would count it twice.
        r["sale_refund_amt"] = ret ? 0.0 : refundedOn(rptInt(jsonField(b, "id")));
        r["bill_bases"] = Json::array({{{"bill_type", ret ? "SALE_RETURN" : "SALE"}, {"bill_id", rptInt(jsonField(b, "id"))}}});
        rows.push_back({r, ret ? 2 : 1, accounts});
    }
    // Purchases pay the supplier out of an account; a purchase return brings the money back.
    for (const Json *bill : liveIn(_purBills, start, end)) {
        const Json &b = (*bill)["base"];
        const bool ret = rptText(jsonField(b, "type")) == "RETURN";
        // Purchases use the amount actually paid, so a bill bought on credit appears with its full
        // total but with less money going out.
        const double paid = rptRound(std::abs(rptNum(jsonField(b, "pay_amt"))));
        const int64_t acct = rptInt(jsonField(b, "acct_id"));
        Json r = base(rptText(jsonField(b, "code")), rptText(jsonField(b, "create_at")), rptText(jsonField(b, "company_name")), acct);
        r["in_amt"] = ret ? paid : 0.0;
        r["out_amt"] = ret ? 0.0 : paid;
        // The signs run opposite to those of a sale: a purchase takes money out and its return
        // brings money in.
        r["net_amt"] = ret ? paid : -paid;
        r["total_amt"] = std::abs(rptNum(jsonField(b, "total_amt")));
        r["project_name"] = ret ? "进货退货" : "进货";
        r["project_detail_name"] = r["project_name"];
        r["bill_bases"] = Json::array({{{"bill_type", "PUR"}, {"bill_id", rptInt(jsonField(b, "id"))}}});
        std::vector<std::pair<int64_t, double>> accounts;
        // An unpaid purchase, or one without an account, keeps its row in the flow but does not
        // reach the account analysis.
        if (acct != 0 && paid > 0)
            accounts.emplace_back(acct, ret ? paid : -paid);
        // Purchases and purchase returns share trade type 5, so a filter on it finds both; the
        // project name tells them apart.
        rows.push_back({r, 5, accounts});
    }
    for (const auto &p : _prepaidRecords) {
        const int64_t type = rptInt(jsonField(p, "type"));
        if (type != 1 && type != 7)
            continue; // stored value spent or given back on a bill moves no account
        // These records are dated by their creation time, cut to the day for the range test and
        // kept whole for the row.
        const std::string at = rptText(jsonField(p, "create_at"));
        const std::string date = at.substr(0, 10);
        if ((!start.empty() && date < start) || (!end.empty() && date > end))
            continue;
        const double amt = std::abs(rptNum(jsonField(p, "recharge_amt")));
        Json r = base(rptText(jsonField(p, "bill_code")), at, rptText(jsonField(p, "company_name")), rptInt(jsonField(p, "acct_id")));
        // Type 1 is a recharge and brings money in, type 7 pays a recharge back. A recharge of 200
        // gives +200 on its account, and its refund -200.
        r["in_amt"] = type == 1 ? amt : 0.0;
        r["out_amt"] = type == 7 ? amt : 0.0;
        r["net_amt"] = type == 1 ? amt : -amt;
        r["total_amt"] = amt;
        r["project_name"] = type == 1 ? "充值" : "充值退款";
        r["project_detail_name"] = r["project_name"];
        rows.push_back({r, type == 1 ? 3 : 4, {{rptInt(jsonField(p, "acct_id")), type == 1 ? amt : -amt}}});
    }
    // Newest first over all three sources. The stable sort keeps rows with the same time in the
    // order they were built: sales bills, then purchases, then stored-value records.
    std::stable_sort(rows.begin(), rows.end(), [](const FundRow &a, const FundRow &b) {
        return rptText(a.row["create_at"]) > rptText(b.row["create_at"]);
    });
    return rows;
}

Json DemoData::fundFlowRows(const Json &body) const
{
    const Json &types = jsonField(body, "trade_types");
    // Only the first trade type of the list is used; an empty or missing list, or a 0, lets all
    // types through.
    const int64_t tradeType = types.is_array() && !types.empty() ? rptInt(types[0]) : 0;
    const Json &accts = jsonField(body, "acct_ids");
    Json out = Json::array();
    for (const FundRow &r : fundRows(body)) {
        if (tradeType != 0 && r.tradeType != tradeType)
            continue;
        if (accts.is_array() && !accts.empty()) {
            // A combined payment is found under each account it was paid to.
            bool hit = false;
            for (const auto &a : accts) {
                // The row's own account is compared as well as the accounts that moved, so a bill
                // without any payment is still found under the account it names.
                hit = hit || rptInt(a) == rptInt(r.row["acct_id"]);
                for (const auto &[id, amt] : r.accounts)
                    hit = hit || rptInt(a) == id;
            }
            if (!hit)
                continue;
        }
        out.push_back(r.row);
    }
    return out;
}

Json DemoData::reportFundFlow(const Json &body)
{
    // This has to come before the rows are built, since fundRows reads the purchase bills but,
    // being const, does not create them.
    seedStockBills(); // the purchases of the last days belong to the flow
    return rptOk(rptPage(fundFlowRows(body), body));
}

Json DemoData::reportFundOverview(const Json &body)
{
    seedStockBills();
    double sale = 0, recharge = 0, refund = 0, pur = 0, purReturn = 0;
    // Only the dates are handed on, so a trade type or account filter in the request does not
    // narrow the overview.
    for (const auto &r : fundFlowRows(Json{{"start_date", jsonField(body, "start_date")}, {"end_date", jsonField(body, "end_date")}})) {
        // Rows are sorted into sums by the project names that fundRows writes. The texts must stay
        // the same in both places, because a name not matched here ends up among the refunds.
        const std::string kind = rptText(r["project_name"]);
        if (kind == "销售")
            sale += rptNum(r["in_amt"]);
        else if (kind == "充值")
            recharge += rptNum(r["in_amt"]);
        else if (kind == "进货")
            pur += rptNum(r["out_amt"]);
        else if (kind == "进货退货")
            purReturn += rptNum(r["in_amt"]);
        else
            refund += rptNum(r["out_amt"]); // sale and recharge refunds
    }
    Json out;
    out["sale_net_amt"] = rptRound(sale);
    out["recharge_amt"] = rptRound(recharge);
    out["pur_return_amt"] = rptRound(purReturn);
    // Income is sales, recharges and returned purchases; expense is refunds and purchases. Sales
    // of 500, recharges of 200 and purchase returns of 50 make an income of 750, with refunds
    // shown on the expense side instead of being subtracted here.
    out["total_income"] = rptRound(sale + recharge + purReturn);
    out["pur_net_amt"] = rptRound(pur);
    out["refund_amt"] = rptRound(refund);
    out["total_expense"] = rptRound(refund + pur);
    return rptOk(out);
}

Json DemoData::reportFundAccounts(const Json &body)
{
    seedStockBills();
    // The first number of each pair is money in and the second money out, both kept positive.
    std::map<int64_t, std::pair<double, double>> byAcct;
    std::vector<int64_t> order;
    // Working from the account moves instead of the rows splits a combined payment: a sale paid 30
    // to one account and 70 to another adds to each its own part.
    for (const FundRow &r : fundRows(Json{{"start_date", jsonField(body, "start_date")}, {"end_date", jsonField(body, "end_date")}}))
        for (const auto &[id, amt] : r.accounts) {
            // This test must come before the sum below, because that access creates the entry and
            // the account would then never be listed.
            if (!byAcct.count(id))
                order.push_back(id);
            (amt >= 0 ? byAcct[id].first : byAcct[id].second) += std::abs(amt);
        }
    // Accounts are listed by id, so their order does not depend on which one moved last. An
    // account without moves in the period is absent.
    std::sort(order.begin(), order.end());
    Json list = Json::array();
    for (int64_t id : order) {
        const auto &[in, out] = byAcct[id];
        list.push_back({{"acct_id", id},
                        {"acct_name", accountName(id)},
                        {"in_amt", rptRound(in)},
                        {"out_amt", rptRound(out)},
                        {"net_amt", rptRound(in - out)}});
    }
    return rptOk(Json{{"total", int64_t(list.size())}, {"list", list}});
}

} // namespace sandbox
