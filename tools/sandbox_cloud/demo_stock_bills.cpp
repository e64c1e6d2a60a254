// Purchase bills (purchases and returns to the supplier on one bill) and stocktake bills of the
// demo shop: kept in memory like the sales, with paging, search, sums, modification and voiding,
// and moving the goods' stock as the cloud does.
#include "demo_data.h"
#include "json_read.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace sandbox {

namespace {

// Reads a field as text whether it was posted as a string or as a whole number. Everything else
// (null, a fraction, a boolean, an object) becomes an empty string, so the callers can test for
// "not given" with a single empty() check.
std::string stockBillText(const Json &v)
{
    if (v.is_string())
        return v.get<std::string>();
    if (v.is_number_integer())
        return std::to_string(v.get<int64_t>());
    return {};
}

// Scales, rounds to the nearest whole number with halves going away from zero, then scales back:
// 12.3456 with 2 digits becomes 1234.56, then 1235, then 12.35. In this code money uses 2 digits
// and stock quantities 6.
double stockBillRound(double v, int digits)
{
    const double f = std::pow(10.0, digits);
    return std::round(v * f) / f;
}

std::string stockBillLower(std::string s)
{
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which the bytes of Chinese UTF-8 text would be where char is signed.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// The needle must already be lower-case, since only the haystack is converted here. An empty
// needle matches everything, which is how a list request without search text keeps all its bills.
bool stockBillMatches(const std::string &haystack, const std::string &needleLower)
{
    return needleLower.empty() || stockBillLower(haystack).find(needleLower) != std::string::npos;
}

// Formats in local time. localtime_r fills the caller's own tm rather than a shared static one.
// The buffer has ample room for the two formats used below, the longer of which gives 19
// characters.
std::string stockBillTime(std::time_t t, const char *format)
{
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[64];
    std::strftime(buf, sizeof buf, format, &tm);
    return buf;
}

std::string stockBillNow() { return stockBillTime(DemoData::now(), "%Y-%m-%d %H:%M:%S"); }
std::string stockBillDaysAgo(int days) { return stockBillTime(DemoData::now() - days * 86400, "%Y-%m-%d"); }

// The refusal envelope: an error code, a message and a null data field. The bill methods return it
// rather than throwing.
Json stockBillFail(const std::string &code, const std::string &msg)
{
    Json j;
    j["code"] = code;
    j["msg"] = msg;
    j["data"] = nullptr;
    return j;
}

// Cuts one page out of rows that are already filtered and sorted. With 45 rows, page_size 20 and
// page_num 3 it starts at index 40 and stops at 45, giving 5 rows. A page past the end gives an
// empty list, while total still counts all rows.
Json stockBillPage(const std::vector<Json> &rows, const Json &body)
{
    const int64_t total = int64_t(rows.size());
    int64_t size = jsonInteger(jsonField(body, "page_size"));
    // Without a usable page_size the whole result becomes one page; the cap of 1000 on the next
    // statement applies to that case too.
    if (size <= 0)
        size = total;
    size = std::min<int64_t>(size, 1000);
    const int64_t pageNum = std::max<int64_t>(1, jsonInteger(jsonField(body, "page_num")));
    Json list = Json::array();
    for (int64_t i = (pageNum - 1) * size; i < total && i < pageNum * size; ++i)
        list.push_back(rows[size_t(i)]);
    Json out;
    out["total"] = total;
    out["list"] = std::move(list);
    return out;
}

// Builds a bill number from prefix, date without dashes and the last four digits of the id: "JH",
// "2024-03-05" and 7 give JH202403050007. The date must have the ten-character form that
// stockBillDate returns, because substr throws when its start lies beyond the end of the string.
// Ids 10000 apart share the same digits, so bills are looked up by id and not by this code.
std::string stockBillCode(const char *prefix, const std::string &date, int64_t id)
{
    char code[48];
    std::snprintf(code, sizeof code, "%s%s%04lld", prefix, (date.substr(0, 4) + date.substr(5, 2) + date.substr(8, 2)).c_str(),
                  static_cast<long long>(id % 10000));
    return code;
}

// Takes the day of the posted bill_date and drops a time of day after it. A missing or differently
// shaped value falls back to today. The test covers length and dash positions, not whether the
// digits form a real date.
std::string stockBillDate(const Json &base)
{
    std::string date = stockBillText(jsonField(base, "bill_date")).substr(0, 10);
    if (date.size() != 10 || date[4] != '-' || date[7] != '-')
        date = stockBillNow().substr(0, 10);
    return date;
}

} // namespace

// ---- purchase bills -------------------------------------------------------------------------

void DemoData::moveStockOf(const Json &items, double sign)
{
    for (const auto &it : items)
        for (auto &g : _goods)
            if (g.id == jsonInteger(jsonField(it, "product_id"))) {
                const size_t ui = size_t(std::max<int64_t>(0, jsonInteger(jsonField(it, "unit_index"))));
                // Quantities are converted with the ratio of the line's unit: 2 of a unit with
                // ratio 12 move the stock by 24. A negative index counts as 0, and an index beyond
                // the goods' units falls back to a factor of 1.
                const double factor = ui < g.units.size() ? g.units[ui].ratio : 1.0;
                // Rounding to 6 digits after each move keeps binary fractions from piling up when
                // bills are posted, undone and posted again.
                g.stock = stockBillRound(g.stock + sign * jsonNumber(jsonField(it, "qty")) * factor, 6);
            }
}

// Returns a pointer into _purBills itself, so callers change the stored bill through it. It is
// null when no bill has the id, and voided bills are found as well.
Json *DemoData::purById(int64_t id)
{
    for (auto &b : _purBills)
        if (jsonInteger(jsonField(b["base"], "id")) == id)
            return &b;
    return nullptr;
}

// A posted bill in the shape the cloud keeps: numbers as numbers, names looked up, the sums made.
Json DemoData::normalisePur(Json bill, int64_t id, const std::string &code, const std::string &createAt)
{
    Json &base = bill["base"];
    if (!base.is_object())
        base = Json::object();
    // The day is read before bill_date is overwritten below, so that the stored field always has
    // the checked ten-character form.
    const std::string date = stockBillDate(base);
    base["id"] = id;
    base["code"] = code;
    // Fields tested for being empty keep what the client sent and get a default otherwise. Fields
    // assigned without a test, such as id, code, status and the maker, are set here whatever was
    // posted.
    if (stockBillText(jsonField(base, "type")).empty())
        base["type"] = "PUR";
    base["status"] = "NORMAL";
    base["bill_date"] = date;
    base["create_at"] = createAt;
    base["invalid_at"] = "";
    base["shop_name"] = stockBillText(jsonField(_merchant["shops"][0], "name"));
    if (jsonInteger(jsonField(base, "house_id")) <= 0)
        base["house_id"] = 1;
    base["house_name"] = stockBillText(jsonField(_merchant["houses"][0], "name"));
    const std::string operatorName = stockBillText(jsonField(_merchant["corporation_login"], "operator_name"));
    if (stockBillText(jsonField(base, "operator_name")).empty())
        base["operator_name"] = operatorName;
    base["maker_id"] = jsonInteger(jsonField(_merchant["user"], "uid"));
    base["maker_name"] = operatorName;
    const int64_t supplierId = jsonInteger(jsonField(base, "company_id"));
    // A posted supplier name wins; otherwise it is looked up by company_id. When no supplier has
    // that id, the name stays as it came.
    if (stockBillText(jsonField(base, "company_name")).empty())
        for (const auto &s : _suppliers)
            if (jsonInteger(jsonField(s, "id")) == supplierId)
                base["company_name"] = stockBillText(jsonField(s, "name"));
    base["acct_name"] = jsonInteger(jsonField(base, "acct_id")) == 0 ? std::string() : accountName(jsonInteger(jsonField(base, "acct_id")));
    // The amounts must be numbers before the sums below, because get<double>() throws on a string
    // or null.
    for (const char *k : {"bill_amt", "disc", "disc_amt", "express_amt", "total_amt", "small_change_amt", "bill_pay_amt",
                          "deduction_amt", "preferential_amt", "deposit_amt", "surplus_deposit_amt"})
        base[k] = jsonNumber(jsonField(base, k));
    // A discount is a percentage in which 100 means full price, so a missing or zero value becomes
    // 100 rather than making the bill free.
    if (base["disc"].get<double>() <= 0)
        base["disc"] = 100.0;
    base["fund_pay_amt"] = 0.0;
    // What counts as paid is the payment on the bill plus the deduction, and the rest of the total
    // is owed. With a total of 100, a payment of 80 and a deduction of 5, pay_amt is 85 and
    // owe_amt is 15.
    base["pay_amt"] = stockBillRound(base["bill_pay_amt"].get<double>() + base["deduction_amt"].get<double>(), 2);
    base["owe_amt"] = stockBillRound(base["total_amt"].get<double>() - base["pay_amt"].get<double>(), 2);
    base["link_fund"] = false;
    for (const char *k : {"price_float_num", "qty_float_num"})
        if (jsonInteger(jsonField(base, k)) <= 0)
            base[k] = 2;
    if (!bill["items"].is_array())
        bill["items"] = Json::array();
    int64_t lineId = id * 100;
    for (auto &it : bill["items"]) {
        it["id"] = ++lineId;
        it["sale_id"] = id;
        for (const char *k : {"qty", "amt", "prc", "oprc", "pur_prc"})
            it[k] = jsonNumber(jsonField(it, k));
        if (jsonNumber(jsonField(it, "disc")) == 0)
            it["disc"] = 100.0;
        // Gaps in a line are filled from the goods: the name from the goods itself, unit name and
        // bar code from the unit the line uses. Posted texts are kept, and a line with an unknown
        // product or unit index keeps its gaps.
        if (const Goods *g = goodsById(jsonInteger(jsonField(it, "product_id")))) {
            if (stockBillText(jsonField(it, "product_name")).empty())
                it["product_name"] = g->name;
            const size_t ui = size_t(std::max<int64_t>(0, jsonInteger(jsonField(it, "unit_index"))));
            if (stockBillText(jsonField(it, "unit_name")).empty() && ui < g->units.size())
                it["unit_name"] = g->units[ui].name;
            if (stockBillText(jsonField(it, "bar_code")).empty() && ui < g->units.size())
                it["bar_code"] = g->units[ui].barCode;
        }
    }
    // This field belongs to the request and is not stored with the bill. Erasing by key does
    // nothing when it is absent.
    bill.erase("need_pur_prc_change_info");
    return bill;
}

// Takes _mutex itself, so it must not be called by a thread that already holds it.
void DemoData::setNextSaleId(int64_t id)
{
    std::lock_guard<std::mutex> lock(_mutex);
    _nextBillId = id;
}

void DemoData::setNextPurId(int64_t id)
{
    std::lock_guard<std::mutex> lock(_mutex);
    // Seeding draws its ids from _nextPurId, so it has to run before the counter is replaced. In
    // the other order the demo bills would take the first ids of the new range.
    seedStockBills(); // the seeded purchases keep their own ids
    _nextPurId = id;
}

// Runs once, on the first call that needs bills; the methods that read or change them call it
// first. It takes no lock, because setNextPurId and others call it while holding _mutex, and a
// std::mutex cannot be locked twice by one thread.
void DemoData::seedStockBills()
{
    if (_stockBillsSeeded)
        return;
    // Set before the check on goods and suppliers, so a shop with too little data for the samples
    // stays without them and is not tried again.
    _stockBillsSeeded = true;
    if (_goods.size() < 3 || _suppliers.empty())
        return;
    // Three purchases of the last days (one with a line sent back) and one stocktake; the stock
    // already holds them.
    struct Seed {
        int daysAgo;
        size_t supplier;
        std::vector<std::pair<size_t, double>> lines; // goods index, quantity (negative: returned)
        const char *remark;
    };
    // The remainder picks the second supplier when there are several and index 0 when there is
    // just one. The goods indexes 0 to 2 are covered by the size check above.
    const Seed seeds[] = {{3, 0, {{0, 24}, {1, 15}}, "月初补货"}, {2, 1 % _suppliers.size(), {{2, 10}}, ""},
                          {1, 0, {{0, 12}, {1, -3}}, "冰红茶退回三瓶"}};
    for (const Seed &s : seeds) {
        const int64_t id = _nextPurId++;
        const std::string date = stockBillDaysAgo(s.daysAgo);
        Json items = Json::array();
        double bill = 0;
        for (const auto &[gi, qty] : s.lines) {
            const Goods &g = _goods[gi];
            const double amt = stockBillRound(qty * g.units[0].pur, 2);
            bill += amt;
            items.push_back({{"product_id", g.id}, {"product_sku_id", g.skuId()}, {"product_name", g.name}, {"unit_index", 0},
                             {"unit_name", g.units[0].name}, {"qty", qty}, {"prc", g.units[0].pur}, {"oprc", g.units[0].pur},
                             {"amt", amt}, {"house_id", 1}, {"disc", 100.0}});
        }
        bill = stockBillRound(bill, 2);
        // The same sum is used as total and as payment, so normalisePur works out an owe_amt of 0
        // for the samples. It also fills in the names left out here.
        Json base{{"type", "PUR"}, {"shop_id", 1}, {"house_id", 1}, {"company_id", jsonInteger(jsonField(_suppliers[s.supplier], "id"))},
                  {"acct_id", 501}, {"operator_id", 10001}, {"bill_date", date}, {"remark", s.remark}, {"bill_amt", bill},
                  {"disc", 100.0}, {"disc_amt", bill}, {"total_amt", bill}, {"bill_pay_amt", bill}, {"preferential_amt", 0.0}};
        _purBills.push_back(normalisePur(Json{{"base", base}, {"items", items}}, id, stockBillCode("JH", date, id), date + " 09:30:00"));
    }
    const int64_t pddId = _nextPddId++;
    const std::string date = stockBillDaysAgo(1);
    const Goods &g = _goods[0];
    // The book quantity is set 2 above the present stock to show a shortage: with 48 in stock the
    // line reads 50 expected, 48 counted, difference -2. Stock itself is left alone.
    Json items = Json::array({{{"id", g.id}, {"product_id", g.id}, {"product_sku_id", g.skuId()}, {"product_name", g.name},
                               {"unit_index", 0}, {"unit_name", g.units[0].name}, {"bar_code", g.units[0].barCode},
                               {"current_qty", g.stock + 2}, {"actual_qty", g.stock}, {"diff_qty", -2.0}, {"house_id", 1}}});
    Json base{{"actual_qty", g.stock}, {"current_qty", g.stock + 2}, {"diff_qty", -2.0}, {"house_id", 1}, {"operator_id", 10001},
              {"remark", "月中盘点"}, {"bill_date", date}};
    _pddBills.push_back(normalisePdd(Json{{"base", base}, {"items", items}}, pddId, date + " 18:00:00"));
}

// Shared path of purchase and return bills: check, number, normalise, move the stock, store. Both
// types are posted with sign 1.0, so the direction comes from the sign of each line's qty and not
// from the type.
Json DemoData::purSave(const Json &body, const std::string &type)
{
    seedStockBills();
    // The is_array test comes first because body is const, and operator[] on a const Json needs
    // the key to exist.
    if (!jsonField(body, "items").is_array() || body["items"].empty())
        return stockBillFail("A0400", "单据商品不能为空");
    if (jsonInteger(jsonField(jsonField(body, "base"), "company_id")) <= 0)
        return stockBillFail("A0400", "请选择供应商");
    Json in = body;
    in["base"]["type"] = type;
    // The id is drawn after the checks, so a refused bill uses up no number.
    const int64_t id = _nextPurId++;
    const std::string date = stockBillDate(jsonField(body, "base"));
    Json bill = normalisePur(std::move(in), id, stockBillCode(type == "RETURN" ? "JT" : "JH", date, id), stockBillNow());
    // The normalised lines are used, not the posted ones, so stock moves by exactly the quantities
    // that are stored and that a later void or update takes back.
    moveStockOf(bill["items"], 1.0);
    _purBills.push_back(bill);
    return SandboxCloud::ok(Json{{"id", id}, {"code", bill["base"]["code"]}});
}

Json DemoData::purCreate(const Json &body) { return purSave(body, "PUR"); }
Json DemoData::purReturn(const Json &body) { return purSave(body, "RETURN"); }

// Replaces a stored bill in place. All refusals come before the first stock move, so a rejected
// update leaves stock and bill as they were.
Json DemoData::purUpdate(const Json &body)
{
    seedStockBills();
    const int64_t id = jsonInteger(jsonField(jsonField(body, "base"), "id"));
    Json *old = purById(id);
    if (!old)
        return stockBillFail("A0404", "单据不存在");
    if (stockBillText(jsonField((*old)["base"], "status")) == "INVALID")
        return stockBillFail("A0400", "单据已作废");
    if (!jsonField(body, "items").is_array() || body["items"].empty())
        return stockBillFail("A0400", "单据商品不能为空");
    // Code and creation time are copied out before the old bill is overwritten. The code therefore
    // stays the same even when the update changes bill_date.
    const std::string code = stockBillText((*old)["base"]["code"]);
    const std::string createAt = stockBillText((*old)["base"]["create_at"]);
    // The old lines must be taken back while they are still stored. Changing a line from 10 to 7
    // moves the stock by -10 here and by +7 after the replacement, -3 in all.
    moveStockOf((*old)["items"], -1.0);
    *old = normalisePur(body, id, code, createAt);
    moveStockOf((*old)["items"], 1.0);
    return SandboxCloud::ok(Json{{"id", id}, {"code", code}});
}

// Picks the fields a list row shows. Null fields become an empty string, and b[k] is read only
// after that test because b is const.
Json DemoData::purRow(const Json &bill) const
{
    const Json &b = bill["base"];
    Json r;
    for (const char *k : {"id", "shop_id", "shop_name", "status", "type", "bill_date", "code", "company_id", "company_name", "disc",
                          "total_amt", "pay_amt", "owe_amt", "acct_name", "remark", "operator_name", "print_times",
                          "deduction_amt", "operator_id", "currency_symbol"})
        r[k] = jsonField(b, k).is_null() ? Json("") : b[k];
    r["sorder_code"] = "";
    r["sorder_id"] = 0;
    return r;
}

// Filters the bills, sorts the hits, sums them and then cuts out the page. Dates are compared as
// text, which works because year-month-day text sorts in calendar order; both ends of the range
// are included.
Json DemoData::purList(const Json &body)
{
    seedStockBills();
    const std::string needle = stockBillLower(stockBillText(jsonField(body, "strcmp")));
    const std::string start = stockBillText(jsonField(body, "start_date")).substr(0, 10);
    const std::string end = stockBillText(jsonField(body, "end_date")).substr(0, 10);
    const std::string status = stockBillText(jsonField(body, "status"));
    const std::string itemType = stockBillText(jsonField(body, "item_type"));
    const std::string productCode = stockBillText(jsonField(body, "product_code"));
    const int64_t companyId = jsonInteger(jsonField(body, "company_id"));
    // Newest or largest first is the default; ascending order needs an explicit boolean false in
    // desc.
    const bool ascending = jsonField(body, "desc").is_boolean() && !body["desc"].get<bool>();
    // Pointers are collected so that sorting does not move whole bills. They stay valid because
    // _purBills is not changed before the rows are built.
    std::vector<const Json *> hits;
    for (const auto &bill : _purBills) {
        const Json &b = bill["base"];
        const std::string date = stockBillText(jsonField(b, "bill_date")).substr(0, 10);
        if ((!start.empty() && date < start) || (!end.empty() && date > end))
            continue;
        // Voided bills show up for status "ALL" alone; any other value, including an empty one,
        // hides them.
        if (status != "ALL" && stockBillText(jsonField(b, "status")) == "INVALID")
            continue;
        if (companyId > 0 && jsonInteger(jsonField(b, "company_id")) != companyId)
            continue;
        // A bill with both bought and returned lines passes the item_type filter for PUR and for
        // RETURN, since the signs of the lines decide and not the bill's type. product_code must
        // equal a line's code in full, whereas the search text may match a part of several fields.
        bool hasPur = false, hasReturn = false, codeHit = productCode.empty(), textHit = false;
        for (const auto &it : bill["items"]) {
            (jsonNumber(jsonField(it, "qty")) < 0 ? hasReturn : hasPur) = true;
            codeHit = codeHit || stockBillText(jsonField(it, "bar_code")) == productCode ||
                      stockBillText(jsonField(it, "spec_code")) == productCode;
            textHit = textHit || stockBillMatches(stockBillText(jsonField(it, "product_name")), needle);
        }
        if ((itemType == "PUR" && !hasPur) || (itemType == "RETURN" && !hasReturn) || !codeHit)
            continue;
        textHit = textHit || stockBillMatches(stockBillText(jsonField(b, "code")), needle) ||
                  stockBillMatches(stockBillText(jsonField(b, "company_name")), needle) ||
                  stockBillMatches(stockBillText(jsonField(b, "remark")), needle);
        if (textHit)
            hits.push_back(&bill);
    }
    const bool byAmount = stockBillText(jsonField(body, "order_by")) == "PAY_AMT";
    // Bills with equal keys keep their stored order. The date key joins bill_date and create_at,
    // so bills of the same day are ordered by when they were made.
    std::stable_sort(hits.begin(), hits.end(), [&](const Json *a, const Json *b) {
        const Json &x = (*a)["base"], &y = (*b)["base"];
        if (byAmount)
            return ascending ? jsonNumber(x["pay_amt"]) < jsonNumber(y["pay_amt"]) : jsonNumber(x["pay_amt"]) > jsonNumber(y["pay_amt"]);
        const std::string kx = stockBillText(x["bill_date"]) + stockBillText(x["create_at"]);
        const std::string ky = stockBillText(y["bill_date"]) + stockBillText(y["create_at"]);
        return ascending ? kx < ky : kx > ky;
    });
    std::vector<Json> rows;
    // The sums cover all hits, not just the page returned, so they stay the same while the user
    // pages. With status "ALL" they include voided bills.
    double total = 0, pay = 0, owe = 0;
    for (const Json *bill : hits) {
        const Json &b = (*bill)["base"];
        rows.push_back(purRow(*bill));
        total += jsonNumber(b["total_amt"]);
        pay += jsonNumber(b["pay_amt"]);
        owe += jsonNumber(b["owe_amt"]);
    }
    Json out = stockBillPage(rows, body);
    out["sum_total_amt"] = stockBillRound(total, 2);
    out["sum_pay_amt"] = stockBillRound(pay, 2);
    out["sum_owe_amt"] = stockBillRound(owe, 2);
    return SandboxCloud::ok(out);
}

Json DemoData::purDetail(const Json &body)
{
    seedStockBills();
    const Json *bill = purById(jsonInteger(jsonField(body, "id")));
    return bill ? SandboxCloud::ok(*bill) : stockBillFail("A0404", "单据不存在");
}

// Voiding keeps the bill in the list, marks it and takes its stock moves back.
Json DemoData::purInvalid(const Json &body)
{
    seedStockBills();
    Json *bill = purById(jsonInteger(jsonField(body, "id")));
    if (!bill)
        return stockBillFail("A0404", "单据不存在");
    Json &b = (*bill)["base"];
    // This check keeps a second void from taking the same quantities out of the stock again.
    if (stockBillText(jsonField(b, "status")) == "INVALID")
        return stockBillFail("A0400", "单据已作废");
    // A bill flagged by setPurLinkFund cannot be voided until the flag is cleared.
    if (jsonField(b, "link_fund").is_boolean() && b["link_fund"].get<bool>())
        return stockBillFail("A0400", "该单据已关联收款单暂不支持作废");
    b["status"] = "INVALID";
    b["invalid_at"] = stockBillNow();
    moveStockOf((*bill)["items"], -1.0);
    return SandboxCloud::ok(nullptr);
}

// Sets or clears the flag that purInvalid looks at. Returns false, with nothing changed, when
// there is no such bill.
bool DemoData::setPurLinkFund(int64_t billId, bool linked)
{
    std::lock_guard<std::mutex> lock(_mutex);
    seedStockBills();
    Json *bill = purById(billId);
    if (!bill)
        return false;
    (*bill)["base"]["link_fund"] = linked;
    return true;
}

// Changes the date alone: the bill's code keeps the day it was numbered with, while purList
// filters and sorts by the new date.
bool DemoData::setPurBillDate(int64_t billId, const std::string &date)
{
    std::lock_guard<std::mutex> lock(_mutex);
    seedStockBills();
    Json *bill = purById(billId);
    if (!bill)
        return false;
    (*bill)["base"]["bill_date"] = date;
    return true;
}

// Takes _mutex itself. Unknown goods report 0, the same as goods that are sold out.
double DemoData::goodsStock(int64_t goodsId)
{
    std::lock_guard<std::mutex> lock(_mutex);
    seedStockBills();
    const Goods *g = goodsById(goodsId);
    return g ? g->stock : 0.0;
}

// ---- stocktake bills ------------------------------------------------------------------------

Json *DemoData::pddById(int64_t id)
{
    for (auto &b : _pddBills)
        if (jsonInteger(jsonField(b["base"], "id")) == id)
            return &b;
    return nullptr;
}

// Brings a stocktake bill into its stored shape. Unlike normalisePur it makes the code itself from
// the bill's day, and the bill's quantities are summed from its lines, replacing posted ones.
Json DemoData::normalisePdd(Json bill, int64_t id, const std::string &createAt)
{
    Json &base = bill["base"];
    if (!base.is_object())
        base = Json::object();
    const std::string date = stockBillDate(base);
    base["id"] = id;
    base["code"] = stockBillCode("PD", date, id);
    base["bill_date"] = date;
    base["create_at"] = createAt;
    base["invalid_at"] = "";
    base["status"] = "NORMAL";
    base["house_id"] = 1;
    base["house_name"] = stockBillText(jsonField(_merchant["houses"][0], "name"));
    const std::string operatorName = stockBillText(jsonField(_merchant["corporation_login"], "operator_name"));
    if (stockBillText(jsonField(base, "operator_name")).empty())
        base["operator_name"] = operatorName;
    base["maker_id"] = jsonInteger(jsonField(_merchant["user"], "uid"));
    base["maker_name"] = operatorName;
    if (jsonInteger(jsonField(base, "qty_float_num")) <= 0)
        base["qty_float_num"] = 2;
    double actual = 0, current = 0, diff = 0;
    if (!bill["items"].is_array())
        bill["items"] = Json::array();
    int64_t lineId = id * 100;
    for (auto &it : bill["items"]) {
        // The difference is taken as posted and not worked out from the other two quantities, and
        // it is the one moveStockByDiff applies.
        for (const char *k : {"actual_qty", "current_qty", "diff_qty"})
            it[k] = jsonNumber(jsonField(it, k));
        it["line_id"] = ++lineId;
        actual += it["actual_qty"].get<double>();
        current += it["current_qty"].get<double>();
        diff += it["diff_qty"].get<double>();
    }
    base["actual_qty"] = stockBillRound(actual, 6);
    base["current_qty"] = stockBillRound(current, 6);
    base["diff_qty"] = stockBillRound(diff, 6);
    return bill;
}

// Counterpart of moveStockOf that moves by the counted difference instead of setting the stock to
// the counted quantity. A diff_qty of -2 in a unit with ratio 12 lowers the stock by 24, and sign
// -1.0 gives the 24 back, whatever was sold or bought in between.
void DemoData::moveStockByDiff(const Json &items, double sign)
{
    for (const auto &it : items)
        for (auto &g : _goods)
            if (g.id == jsonInteger(jsonField(it, "product_id"))) {
                const size_t ui = size_t(std::max<int64_t>(0, jsonInteger(jsonField(it, "unit_index"))));
                const double factor = ui < g.units.size() ? g.units[ui].ratio : 1.0;
                g.stock = stockBillRound(g.stock + sign * jsonNumber(jsonField(it, "diff_qty")) * factor, 6);
            }
}

Json DemoData::pddCreate(const Json &body)
{
    seedStockBills();
    if (!jsonField(body, "items").is_array() || body["items"].empty())
        return stockBillFail("A0400", "请选择商品");
    const int64_t id = _nextPddId++;
    // The lines are made numeric first, then moved, then stored, so that pddInvalid can later undo
    // exactly this move.
    Json bill = normalisePdd(body, id, stockBillNow());
    moveStockByDiff(bill["items"], 1.0);
    _pddBills.push_back(bill);
    return SandboxCloud::ok(Json{{"id", id}, {"code", bill["base"]["code"]}});
}

Json DemoData::pddList(const Json &body)
{
    seedStockBills();
    const std::string needle = stockBillLower(stockBillText(jsonField(body, "strcmp")));
    const std::string start = stockBillText(jsonField(body, "start_date")).substr(0, 10);
    const std::string end = stockBillText(jsonField(body, "end_date")).substr(0, 10);
    const std::string status = stockBillText(jsonField(body, "status"));
    const std::string productCode = stockBillText(jsonField(body, "product_code"));
    std::vector<Json> rows;
    double diff = 0;
    // New bills are appended, so walking backwards lists the latest entered first without a sort.
    // The order is that of entry, not of bill_date.
    for (auto it = _pddBills.rbegin(); it != _pddBills.rend(); ++it) {
        const Json &bill = *it;
        const Json &b = bill["base"];
        const std::string date = stockBillText(jsonField(b, "bill_date")).substr(0, 10);
        if ((!start.empty() && date < start) || (!end.empty() && date > end))
            continue;
        if (status != "ALL" && stockBillText(jsonField(b, "status")) == "INVALID")
            continue;
        bool codeHit = productCode.empty(), textHit = false;
        for (const auto &line : bill["items"]) {
            codeHit = codeHit || stockBillText(jsonField(line, "bar_code")) == productCode;
            textHit = textHit || stockBillMatches(stockBillText(jsonField(line, "product_name")), needle);
        }
        textHit = textHit || stockBillMatches(stockBillText(jsonField(b, "code")), needle) ||
                  stockBillMatches(stockBillText(jsonField(b, "remark")), needle);
        // Both filters must hold: a line with exactly this bar code, if one was asked for, and the
        // search text in a product name, the bill code or the remark.
        if (!codeHit || !textHit)
            continue;
        Json r;
        for (const char *k : {"bill_date", "code", "create_at", "diff_qty", "house_name", "id", "operator_name", "remark", "status",
                              "qty_float_num"})
            r[k] = b[k];
        rows.push_back(r);
        diff += jsonNumber(b["diff_qty"]);
    }
    Json out = stockBillPage(rows, body);
    // Summed over all hits before paging. Shortages and surpluses offset each other: -2 and 5 give
    // 3.
    out["sum_diff_qty"] = stockBillRound(diff, 6);
    return SandboxCloud::ok(out);
}

Json DemoData::pddDetail(const Json &body)
{
    seedStockBills();
    const Json *bill = pddById(jsonInteger(jsonField(body, "id")));
    return bill ? SandboxCloud::ok(*bill) : stockBillFail("A0404", "单据不存在");
}

Json DemoData::pddInvalid(const Json &body)
{
    seedStockBills();
    Json *bill = pddById(jsonInteger(jsonField(body, "id")));
    if (!bill)
        return stockBillFail("A0404", "单据不存在");
    Json &b = (*bill)["base"];
    // As with purchases, a bill already voided is refused, because a second pass would reverse the
    // difference twice.
    if (stockBillText(jsonField(b, "status")) == "INVALID")
        return stockBillFail("A0400", "单据已作废");
    b["status"] = "INVALID";
    b["invalid_at"] = stockBillNow();
    moveStockByDiff((*bill)["items"], -1.0);
    return SandboxCloud::ok(nullptr);
}

} // namespace sandbox
