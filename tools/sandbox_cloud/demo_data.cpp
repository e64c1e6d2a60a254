/*
 * Plays the cloud's backend for a demo shop, with its state held in memory. load reads JSON files
 * into goods, members, activities and past bills; the constructor maps request paths to member
 * functions; install hooks those paths into the cloud, and answer picks the function and runs it
 * under one mutex. Handlers therefore read and change the shared records without locking, and must
 * not call the functions that take the mutex themselves, such as load, issueCaptcha or
 * clearBarcode. Seeded sales, new sales and returns all pass through storeSale, so later lists,
 * shift sums and refund checks see one kind of bill. Handlers answer with a success or failure
 * envelope; a null result means the demo has no answer of its own.
 */
#include "demo_data.h"
#include "json_read.h"
#include "sandbox_paths.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>

namespace sandbox {

namespace {

// Hands back a reference and not a copy, so the object it reads from has to outlive the use.
// Reading a part of a temporary this way would leave the reference dangling.
const Json &at(const Json &obj, const char *key) { return jsonField(obj, key); }
double num(const Json &v) { return jsonNumber(v); }
int64_t inum(const Json &v) { return jsonInteger(v); }

// Lets ids, phones and codes arrive as strings or numbers and still compare equal: 86 and "86"
// both give "86". Null, booleans, arrays and objects give "", which the handlers read as "not
// given".
std::string text(const Json &v)
{
    if (v.is_string())
        return v.get<std::string>();
    if (v.is_number_integer())
        return std::to_string(v.get<int64_t>());
    if (v.is_number())
        return v.dump();
    return {};
}

// Rounds to whole cents. Sums of doubles leave tails such as 0.30000000000000004, and this gives
// back 0.3.
double round2(double v) { return std::round(v * 100.0) / 100.0; }

std::string lower(std::string s)
{
    // The unsigned char parameter matters: tolower is undefined for negative values, which the
    // bytes of Chinese text would be where char is signed.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// Plain substring search; ASCII letters ignore case (Chinese text compares as bytes).
bool matches(const std::string &haystack, const std::string &needleLower)
{
    // The needle must already be in lower case, since only the haystack is lowered here. An empty
    // needle matches everything, so a list request without a search text keeps all its rows.
    return needleLower.empty() || lower(haystack).find(needleLower) != std::string::npos;
}

// Works in local time. The formats used in this file are zero-padded and run from the largest part
// to the smallest, so the texts sort like the times they name; the date filters and sorts below
// compare them as plain strings.
std::string timeText(std::time_t t, const char *format)
{
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[64];
    std::strftime(buf, sizeof buf, format, &tm);
    return buf;
}

std::string nowText() { return timeText(DemoData::now(), "%Y-%m-%d %H:%M:%S"); }

// The demo shift opened at 08:00 today, or at 08:00 yesterday while today's is still ahead.
std::string demoShiftStart(std::time_t now)
{
    std::tm tm{};
    localtime_r(&now, &tm);
    tm.tm_hour = 8;
    tm.tm_min = 0;
    tm.tm_sec = 0;
    tm.tm_isdst = -1;
    std::time_t start = std::mktime(&tm);
    // At 07:30 today's 08:00 is still ahead, so the day goes back by one. On the first of a month
    // tm_mday becomes 0, which mktime turns into the last day of the month before. tm_isdst is set
    // to -1 again because the first mktime call filled it in for the other day.
    if (start > now) {
        tm.tm_mday -= 1;
        tm.tm_isdst = -1;
        start = std::mktime(&tm);
    }
    return timeText(start, "%Y-%m-%d %H:%M:%S");
}

Json okEnvelope(Json data) { return SandboxCloud::ok(std::move(data)); }

// Handlers report a refusal through this value and not by an exception. The data key is present
// but null, so a reader finds the same three keys in each failure.
Json failEnvelope(const std::string &code, const std::string &msg)
{
    Json j;
    j["code"] = code;
    j["msg"] = msg;
    j["data"] = nullptr;
    return j;
}

// Which of `total` rows one page holds, by "page_num" (from 1) and "page_size" (0 or absent:
// everything, at most 1,000): [first, end).
std::pair<size_t, size_t> pageWindow(size_t total, const Json &body)
{
    // A missing page_size reads as 0 and means the whole list, yet the cap still applies: 2,500
    // rows without a page size give the first 1,000, and page_num 2 gives the next 1,000. A
    // page_num of 0 or less counts as 1.
    int64_t size = inum(at(body, "page_size"));
    if (size <= 0)
        size = int64_t(total);
    size = std::min<int64_t>(size, 1000);
    const int64_t pageNum = std::max<int64_t>(1, inum(at(body, "page_num")));
    const auto clamp = [total](int64_t i) { return size_t(std::clamp<int64_t>(i, 0, int64_t(total))); };
    // A page far beyond the end (or a size times a number past int64) is an empty one.
    if (pageNum - 1 > int64_t(total) / std::max<int64_t>(size, 1))
        return {total, total};
    // The test above keeps pageNum - 1 at or below total / size, so neither product can overflow.
    // With 25 rows and size 10, page 3 gives 20 to 30, cut to 20 to 25; page 4 is caught by the
    // test, since 3 is more than 2.
    return {clamp((pageNum - 1) * size), clamp(pageNum * size)};
}

// The page of a list whose rows are made one by one: only the page's rows are made, so a page of
// ten costs ten rows however long the list is.
template <typename Item, typename Make>
Json pageOf(const std::vector<Item> &items, const Json &body, Make make)
{
    // The total counts all items and not just the page's, so a client can work out how many pages
    // there are.
    const auto [first, end] = pageWindow(items.size(), body);
    Json list = Json::array();
    for (size_t i = first; i < end; ++i)
        list.push_back(make(items[i]));
    Json out;
    out["total"] = int64_t(items.size());
    out["list"] = std::move(list);
    return out;
}

// One page of `rows` (see pageWindow).
Json page(const Json &rows, const Json &body)
{
    // Works on rows that are already built. Lists that also report sums, such as saleList, build
    // and add up all their rows first and cut the page last, so the sums cover the whole result.
    const auto [first, end] = pageWindow(rows.size(), body);
    Json list = Json::array();
    for (size_t i = first; i < end; ++i)
        list.push_back(rows[i]);
    Json out;
    out["total"] = int64_t(rows.size());
    out["list"] = std::move(list);
    return out;
}

Json listOf(Json rows)
{
    Json out;
    out["list"] = std::move(rows);
    return out;
}

bool readJsonFile(const std::string &path, Json &out, std::string &error)
{
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    // The false argument makes a syntax error come back as a discarded value instead of an
    // exception, so a broken file ends as an error text like an unreadable one.
    out = Json::parse(ss.str(), nullptr, false);
    if (out.is_discarded() || !out.is_object()) {
        error = path + " is not a JSON object";
        return false;
    }
    return true;
}

} // namespace

// Builds the table from request path to member function. Some paths share a function where the
// demo gives the same answer, such as the two shop lists and the two goods details. A path that is
// not in the table gets a null answer.
DemoData::DemoData()
{
    _handlers = {
        {"/v1/user/auth/login", &DemoData::passwordLogin},
        {"/v1/user/auth/login/vcode", &DemoData::vcodeLogin},
        {"/v1/corporation/retail/demo", &DemoData::userLogin},
        {"/v1/user/sms/vcode/send", &DemoData::smsSend},
        {"/v1/user/sms/vcode/check", &DemoData::smsCheck},
        {"/v1/user/account/phone/exist", &DemoData::phoneExist},
        {"/v1/user/account/register", &DemoData::registerUser},
        {"/v1/user/account/password/retrieve", &DemoData::passwordRetrieve},
        {"/v1/corporation/industry/list", &DemoData::industryList},
        {"/v1/corporation/create", &DemoData::corporationCreate},
        {"/qtx-captcha/verify", &DemoData::captchaVerify},
        {"/v1/weixin/create/code/key", &DemoData::wxCreateKey},
        {"/v1/user/auth/weixin/check/query/key", &DemoData::wxCheckKey},
        {"/v1/user/auth/weixin/check/unionid", &DemoData::wxCheckUnionId},
        {"/v1/user/auth/weixin/login", &DemoData::wxLogin},
        {"/v1/baseinfo/activity/query/list", &DemoData::activityList},
        {"/v1/baseinfo/activity/query/detail", &DemoData::activityDetail},
        {"/v1/baseinfo/activity/create", &DemoData::activityCreate},
        {"/v1/baseinfo/activity/update", &DemoData::activityUpdate},
        {"/v1/baseinfo/activity/finish", &DemoData::activityFinish},
        {"/v1/bill/bonus/record/query", &DemoData::bonusRecords},
        {"/v1/bill/prepaid/record", &DemoData::prepaidRecords},
        {"/v1/bill/prepaid/stored/record", &DemoData::prepaidStoredRecords},
        {"/v1/bill/prepaid/recharge", &DemoData::prepaidRecharge},
        {"/v1/bill/prepaid/refund", &DemoData::prepaidRefund},
        {"/v1/corporation/list", &DemoData::corporationList},
        {"/v1/corporation/login", &DemoData::corporationLogin},
        {"/v1/corporation/get", &DemoData::corporationGet},
        {"/v1/corporation/login/refresh", &DemoData::loginRefresh},
        {"/v1/user/auth/verify/login/status", &DemoData::verifyLoginStatus},
        {"/v1/corporation/operator/get", &DemoData::operatorGet},
        {"/v1/corporation/operator/list/setting", &DemoData::operatorList},
        {"/v1/corporation/role/query", &DemoData::roleQuery},
        {"/v1/corporation/role/permission/get", &DemoData::rolePermissions},
        {"/v1/corporation/shop/list", &DemoData::shopList},
        {"/v1/corporation/shop/list/bill", &DemoData::shopList},
        {"/v1/corporation/warehouse/list/all", &DemoData::warehouseList},
        {"/v1/corporation/warehouse/list2", &DemoData::warehouseList},
        {"/v1/system/config/corp/query/detail", &DemoData::corpCfgQuery},
        {"/v1/system/config/corp/insert", &DemoData::corpCfgInsert},
        {"/v1/baseinfo/product/query/list", &DemoData::goodsList},
        {"/v1/baseinfo/product/query/detail", &DemoData::goodsDetailQuery},
        {"/v1/baseinfo/product/query/detail/raw", &DemoData::goodsDetailQuery},
        {"/v1/baseinfo/product/query/by/code", &DemoData::goodsByCodeQuery},
        {"/v1/goods/query", &DemoData::libraryGoodsQuery},
        {"/v1/baseinfo/product/create", &DemoData::productCreate},
        {"/v1/baseinfo/product/update", &DemoData::productUpdate},
        {"/v1/baseinfo/product/query/skulist/by/ids", &DemoData::skuListByIds},
        {"/v1/baseinfo/product/query/skulist", &DemoData::skuList},
        {"/v1/baseinfo/product/type/query/list", &DemoData::categoryList},
        {"/v1/baseinfo/product/type/create", &DemoData::categoryCreate},
        {"/v1/baseinfo/product/type/update", &DemoData::categoryUpdate},
        {"/v1/baseinfo/product/type/delete", &DemoData::categoryDelete},
        {"/v1/baseinfo/product/type/sort", &DemoData::categorySort},
        {"/v1/baseinfo/productbatch/gencode/by/skuid", &DemoData::genCodeBySkuId},
        {"/v1/baseinfo/productbatch/stop/by/id", &DemoData::stopById},
        {"/v1/baseinfo/productbatch/recover/by/id", &DemoData::recoverById},
        {"/v1/baseinfo/unit/query/list", &DemoData::unitList},
        {"/v1/baseinfo/unit/create", &DemoData::unitCreate},
        {"/v1/baseinfo/spec/query/list", &DemoData::specList},
        {"/v1/baseinfo/pricelevel/list", &DemoData::priceLevelList},
        {"/v1/baseinfo/customer/query/list", &DemoData::memberList},
        {"/v1/baseinfo/customer/query/detail", &DemoData::memberDetailQuery},
        {"/v1/baseinfo/customertype/query/list", &DemoData::memberTypeList},
        {"/v1/baseinfo/customer/insert", &DemoData::memberInsert},
        {"/v1/baseinfo/customer/update", &DemoData::memberUpdate},
        {"/v1/baseinfo/customer/delete", &DemoData::memberDelete},
        {"/v1/baseinfo/customer/batch/update/status/selected", &DemoData::memberStatus},
        {"/v1/baseinfo/supplier/query/list", &DemoData::supplierList},
        {"/v1/baseinfo/suppliertype/query/list", &DemoData::supplierTypeList},
        {"/v1/baseinfo/supplier/insert", &DemoData::supplierInsert},
        {"/v1/baseinfo/supplier/update", &DemoData::supplierUpdate},
        {"/v1/baseinfo/supplier/delete", &DemoData::supplierDelete},
        {"/v1/baseinfo/accountshop/payee/list", &DemoData::payeeAccounts},
        {"/v1/baseinfo/accountonline/list", &DemoData::onlineAccounts},
        {"/v1/pay/merchant/get", &DemoData::payMerchant},
        {"/v1/pay/barcodepay", &DemoData::barcodePay},
        {"/v1/pay/tradequery", &DemoData::tradeQuery},
        {"/v1/system/setting/batch/query", &DemoData::settingsQuery},
        {"/v1/system/setting/product/update", &DemoData::productSettingUpdate},
        {"/v1/system/setting/bill/update", &DemoData::billSettingUpdate},
        {"/v1/system/setting/common/update", &DemoData::commonSettingUpdate},
        {"/v1/system/setting/bill/preferential/update", &DemoData::preferentialUpdate},
        {"/v1/bill/sale/create", &DemoData::saleCreate},
        {"/v1/bill/sale/return", &DemoData::saleReturn},
        {"/v1/bill/sale/query/list", &DemoData::saleList},
        {"/v1/bill/sale/query/detail", &DemoData::saleDetail},
        {"/v1/bill/sale/invalid", &DemoData::saleInvalid},
        {"/v1/system/operator/shift/query/nofinish", &DemoData::shiftOpen},
        {"/v1/system/operator/shift/start", &DemoData::shiftStart},
        {"/v1/system/operator/shift/finish", &DemoData::shiftFinish},
        {"/v1/system/operator/shift/record/query/list", &DemoData::shiftRecords},
        {"/v1/baseinfo/unit/update", &DemoData::unitUpdate},
        {"/v1/baseinfo/unit/delete", &DemoData::unitDelete},
        {"/v1/user/account/password/change", &DemoData::passwordChange},
        {"/v1/user/account/phone/change", &DemoData::phoneChange},
        {"/v1/user/account/deactivation", &DemoData::accountDeactivation},
        {"/v1/user/info/unbind/wx", &DemoData::wxUnbind},
        {"/v1/bill/sale/update/settle", &DemoData::saleSettle},
        {"/v1/bill/pur/create", &DemoData::purCreate},
        {"/v1/bill/pur/return", &DemoData::purReturn},
        {"/v1/bill/pur/update", &DemoData::purUpdate},
        {"/v1/bill/pur/query/list", &DemoData::purList},
        {"/v1/bill/pur/query/detail", &DemoData::purDetail},
        {"/v1/bill/pur/invalid", &DemoData::purInvalid},
        {"/v1/bill/inventory/create", &DemoData::pddCreate},
        {"/v1/bill/inventory/query/list", &DemoData::pddList},
        {"/v1/bill/inventory/query/detail", &DemoData::pddDetail},
        {"/v1/bill/inventory/invalid", &DemoData::pddInvalid},
        {"/v1/corporation/role/permission/setting/get", &DemoData::roleTree},
        {"/v1/corporation/role/insert", &DemoData::roleInsert},
        {"/v1/corporation/role/update", &DemoData::roleUpdate},
        {"/v1/corporation/role/delete", &DemoData::roleDelete},
        {"/v1/corporation/role/permission/set", &DemoData::rolePermissionSet},
        {"/v1/corporation/operator/add", &DemoData::operatorAdd},
        {"/v1/corporation/operator/update", &DemoData::operatorUpdate},
        {"/v1/corporation/operator/status/update", &DemoData::operatorStatus},
        {"/v1/corporation/operator/message/send", &DemoData::operatorInvite},
        {"/v1/baseinfo/product/query/detail/by/ids", &DemoData::goodsDetailsByIds},
        {"/v1/baseinfo/productbatch/stop/by/condition", &DemoData::stopByCondition},
        {"/v1/baseinfo/productbatch/recover/by/condition", &DemoData::recoverByCondition},
    };
    // These calls have to follow the assignment above, which replaces the whole map: entries added
    // earlier would be lost.
    addReportHandlers();
    addAiBillHandlers();
    addDeskHandlers();
}

namespace {
// The static inside the function gives the program one clock, shared by all DemoData objects and
// built on first use. An empty function stands for the system clock.
std::function<std::time_t()> &demoClock()
{
    static std::function<std::time_t()> clock;
    return clock;
}
} // namespace

// The dates and times in this file are taken from here, so a test that sets the clock moves
// shifts, bills, activities and generated codes together.
std::time_t DemoData::now() { return demoClock() ? demoClock()() : std::time(nullptr); }

// Passing an empty function puts the system clock back. The seeded bills and activities get their
// dates during load, so a test that needs fixed dates has to set the clock before loading.
void DemoData::setClockForTest(std::function<std::time_t()> clock) { demoClock() = std::move(clock); }

// The environment variable wins whenever it is set, even to an empty text.
std::string DemoData::defaultDemoDir()
{
    if (const char *env = std::getenv("SANDBOX_DEMO"))
        return env;
    return sandbox_paths::demoDir();
}

// The first twelve digits are weighted 1, 3, 1, 3 and so on, and the check digit fills the sum up
// to a multiple of ten. For 6900000000014 the sum is 6 + 27 + 3 = 36, so the last digit has to be
// 4. The outer % 10 turns a result of 10 into 0 when the sum already ends in 0.
bool DemoData::isValidEan13(const std::string &code)
{
    if (code.size() != 13 || !std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    int sum = 0;
    for (size_t i = 0; i < 12; ++i)
        sum += (code[i] - '0') * (i % 2 ? 3 : 1);
    return (10 - sum % 10) % 10 == code[12] - '0';
}

// Returning false here lets a loader write "return fail(...)" and stop with its reason stored in
// one step.
bool DemoData::fail(const std::string &why)
{
    _error = why;
    return false;
}

// Holds the mutex for the whole load, so a request waits and does not meet a half-filled shop. The
// order of the steps matters: activities and sales look up goods, and sales also look up members
// and the accounts of merchant.json. The first problem ends the load with its reason in _error.
bool DemoData::load(const std::string &dir)
{
    std::lock_guard<std::mutex> lock(_mutex);
    _error.clear();
    Json goods, members, sales, activities;
    if (!readJsonFile(dir + "/merchant.json", _merchant, _error) || !readJsonFile(dir + "/settings.json", _settings, _error) ||
        !readJsonFile(dir + "/goods.json", goods, _error) || !readJsonFile(dir + "/members.json", members, _error) ||
        !readJsonFile(dir + "/sales.json", sales, _error) || !readJsonFile(dir + "/activities.json", activities, _error))
        return false;
    // The code below indexes these parts directly, as in _merchant["user"] or
    // _merchant["shops"][0]. Checking them once here, including that the lists are not empty, is
    // what allows that.
    for (const char *key : {"user", "corporation", "corporation_login", "open_shift"})
        if (!at(_merchant, key).is_object())
            return fail(std::string("merchant.json lacks \"") + key + "\"");
    for (const char *key : {"shops", "houses", "accounts", "operators", "roles", "price_levels"})
        if (!at(_merchant, key).is_array() || _merchant[key].empty())
            return fail(std::string("merchant.json needs a non-empty \"") + key + "\" list");
    if (!loadGoods(goods) || !loadMembers(members) || !loadActivities(activities))
        return false;
    // Has to follow loadGoods, because it writes into the goods that were just read.
    loadGoodsInitials(dir);
    _openShift = _merchant["open_shift"];
    // A demo file may leave the start open; the shift then begins at the last 08:00 and so covers
    // today's seeded sales from that time on.
    if (text(at(_openShift, "start_time")).empty())
        _openShift["start_time"] = demoShiftStart(DemoData::now());
    // storeSale appends to this list, so it has to be emptied first or a second load would keep
    // the bills of the earlier one.
    _bills.clear();
    return loadSales(sales);
}

bool DemoData::loadGoods(const Json &j)
{
    _categories = at(j, "categories");
    _units = at(j, "units");
    // The cloud's goods library, which the shop's own goods are not part of (optional).
    _library = at(j, "library").is_array() ? at(j, "library") : Json::array();
    if (!_categories.is_array() || !_units.is_array() || !at(j, "goods").is_array())
        return fail("goods.json needs \"categories\", \"units\" and \"goods\" lists");
    // Completes the short unit entries of the file with the fields a unit answer carries. Missing
    // flags become 0, and each library unit stands for itself with ratio 1.
    for (auto &u : _units) {
        u["ratio_direction"] = "FORWARD";
        u["ratio_forward"] = 1.0;
        u["unit_index"] = 0;
        for (const char *k : {"bind_bundle", "has_bill", "is_sys", "is_weighing"})
            u[k] = inum(at(u, k));
        u["has_product"] = 1;
        // Keeps the counter above the highest id in the file, so unitCreate does not hand out an
        // id that is already taken.
        _nextUnitId = std::max(_nextUnitId, inum(at(u, "id")) + 1);
    }
    _goods.clear();
    for (const auto &row : j["goods"]) {
        Goods g;
        g.id = inum(at(row, "id"));
        g.name = text(at(row, "name"));
        g.typeId = inum(at(row, "type_id"));
        g.spec = text(at(row, "spec"));
        g.skuNumber = text(at(row, "sku_number"));
        g.remark = text(at(row, "remark"));
        g.stock = num(at(row, "stock"));
        // The status is set only when the file gives a number; otherwise the default of Goods
        // stays.
        if (at(row, "status").is_number())
            g.status = inum(at(row, "status"));
        // Copies the category's name into the goods, where lists read it directly. It stays empty
        // for an unknown type_id, and the check below then refuses the file. categoryUpdate has to
        // keep these copies in step.
        for (const auto &c : _categories)
            if (inum(at(c, "id")) == g.typeId)
                g.typeName = text(at(c, "name"));
        if (g.id <= 0 || g.name.empty() || g.typeName.empty())
            return fail("goods " + std::to_string(g.id) + " has no id, name or known category");
        for (const auto &ur : at(row, "units")) {
            GoodsUnit u;
            u.name = text(at(ur, "unit"));
            // Units are named by text in the file and resolved against the unit library here.
            // Without a match unitId stays 0, which the check below reports.
            for (const auto &lib : _units)
                if (text(at(lib, "name")) == u.name) {
                    u.unitId = inum(at(lib, "id"));
                    u.weighing = inum(at(lib, "is_weighing")) == 1;
                    u.sys = inum(at(lib, "is_sys")) == 1;
                }
            // The first unit is the base unit and counts as 1 whatever the file says. The ratio of
            // another unit says how many base units it holds: a case of 24 bottles has 24, and
            // stock is kept in bottles.
            u.ratio = g.units.empty() ? 1.0 : num(at(ur, "ratio"));
            u.barCode = text(at(ur, "bar_code"));
            u.retail = num(at(ur, "retail"));
            u.member = num(at(ur, "member"));
            u.pur = num(at(ur, "pur"));
            if (u.unitId == 0 || u.ratio <= 0 || !isValidEan13(u.barCode))
                return fail("goods " + std::to_string(g.id) + ": unknown unit, bad ratio or bad barcode " + u.barCode);
            g.units.push_back(u);
        }
        // Later code reads units[0] without asking, for names, codes and prices, so goods without
        // a unit must not get in.
        if (g.units.empty())
            return fail("goods " + std::to_string(g.id) + " has no unit");
        _goods.push_back(std::move(g));
    }
    return true;
}

// Besides the four lists, this starts the points and stored-value ledgers. An opening balance in
// the file is booked as a ledger line dated at the member's creation, so the history a page shows
// accounts for the balance next to it.
bool DemoData::loadMembers(const Json &j)
{
    _memberTypes = at(j, "member_types");
    _members = at(j, "members");
    _supplierTypes = at(j, "supplier_types");
    _suppliers = at(j, "suppliers");
    if (!_memberTypes.is_array() || !_members.is_array() || !_supplierTypes.is_array() || !_suppliers.is_array())
        return fail("members.json needs \"member_types\", \"members\", \"supplier_types\" and \"suppliers\"");
    // Emptied before the loop below, which appends the opening lines; otherwise a second load
    // would book them twice.
    _bonusRecords = Json::array();
    _prepaidRecords = Json::array();
    for (const auto &sup : _suppliers)
        _nextSupplierId = std::max(_nextSupplierId, inum(at(sup, "id")) + 1);
    for (const auto &m : _members) {
        _nextMemberId = std::max(_nextMemberId, inum(at(m, "id")) + 1);
        const std::string since = text(at(m, "create_at"));
        if (num(at(m, "cur_bonus")) > 0)
            addBonusRecord(m, 1, num(at(m, "cur_bonus")), "", since);
        // The ledger holds paid money and gift apart, while the member's prepaid_amt holds both
        // together. A balance of 120 with a gift part of 20 is booked as 100 paid and 20 given.
        if (num(at(m, "prepaid_amt")) > 0)
            addPrepaidRecord(m, 8, num(at(m, "prepaid_amt")) - num(at(m, "prepaid_gift_amt")),
                             num(at(m, "prepaid_gift_amt")), 0, 0, "", since);
    }
    return true;
}

// Turns the short sale entries into full bills as a client would send them and stores them through
// storeSale. Dates are relative to the clock, so the demo shows recent sales on whatever day it is
// loaded. A line or bill that names unknown goods, members or accounts stops the load.
bool DemoData::loadSales(const Json &j)
{
    if (!at(j, "sales").is_array())
        return fail("sales.json needs a \"sales\" list");
    const std::time_t now = DemoData::now();
    std::vector<int64_t> seeded; // ids of the bills stored so far, in list order
    for (const auto &s : j["sales"]) {
        // At the given time of the day so many days ago; a time still ahead today goes to yesterday.
        std::tm tm{};
        localtime_r(&now, &tm);
        int h = 0, m = 0, sec = 0;
        std::sscanf(text(at(s, "time")).c_str(), "%d:%d:%d", &h, &m, &sec);
        // The day may fall to 0 or below, and mktime carries that into the month before. With
        // tm_isdst at -1 it also works out daylight saving for the resulting day.
        tm.tm_mday -= int(inum(at(s, "days_ago")));
        tm.tm_hour = h;
        tm.tm_min = m;
        tm.tm_sec = sec;
        tm.tm_isdst = -1;
        std::time_t when = std::mktime(&tm);
        // The margin of a minute also moves a sale that would fall within the last 60 seconds, so
        // a seeded bill does not land beside what the user is booking right now.
        if (when > now - 60)
            when -= 86400;
        const std::string date = timeText(when, "%Y-%m-%d");
        Json *member = memberById(inum(at(s, "company_id")));
        if (!member)
            return fail("a demo sale names an unknown member");
        // The member marked is_sys is the walk-in customer and pays retail. Other members pay the
        // member price, or retail when a unit has no member price.
        const bool memberPrice = inum(at(*member, "is_sys")) != 1;
        Json items = Json::array();
        double sum = 0, sumQty = 0;
        for (const auto &l : at(s, "lines")) {
            const Goods *g = goodsById(inum(at(l, "product_id")));
            // A negative unit_index becomes a huge size_t, so the single range check below refuses
            // it as well.
            const size_t unitIndex = size_t(inum(at(l, "unit_index")));
            if (!g || unitIndex >= g->units.size())
                return fail("a demo sale line names unknown goods or unit");
            const GoodsUnit &u = g->units[unitIndex];
            const double qty = num(at(l, "qty"));
            const double prc = memberPrice && u.member > 0 ? u.member : u.retail;
            Json it;
            it["product_id"] = g->id;
            it["product_name"] = g->name;
            it["product_sku_id"] = g->skuId();
            it["product_status"] = "NORMAL";
            it["product_type"] = 1;
            it["product_spec"] = g->spec;
            it["sku_number"] = g->skuNumber;
            it["unit_index"] = int64_t(unitIndex);
            it["unit_name"] = u.name;
            it["bar_code"] = u.barCode;
            it["house_id"] = 1;
            it["house_name"] = text(at(_merchant["houses"][0], "name"));
            it["oprc"] = u.retail;
            it["prc"] = prc;
            // The discount is a percentage of the retail price: 1.80 against 2.00 gives 90, and
            // 100 means full price.
            it["disc"] = round2(prc / u.retail * 100);
            it["qty"] = qty;
            it["amt"] = round2(prc * qty);
            it["pur_prc"] = u.pur;
            it["custom_prc1"] = u.retail;
            it["custom_prc2"] = u.member;
            it["prc_detail"] = {{"custom_prc1", u.retail}, {"custom_prc2", u.member}};
            it["trust_column"] = "PRC";
            it["remark"] = "";
            it["spec_list"] = Json::array();
            Json units = Json::array();
            for (size_t i = 0; i < g->units.size(); ++i)
                units.push_back(unitJson(g->units[i], i));
            it["units"] = units;
            it["prcs"] = prcRows(*g);
            items.push_back(it);
            // Adds the rounded line amount and not the raw product, so the bill's total equals the
            // sum of the amounts its lines show.
            sum += round2(prc * qty);
            sumQty += qty;
        }
        // The file names the account by its text and the bill needs the id. An id of 0 means no
        // account had that name.
        const std::string account = text(at(s, "account"));
        int64_t acctId = 0;
        for (const auto &a : at(_merchant, "accounts"))
            if (text(at(a, "account_name")) == account)
                acctId = inum(at(a, "account_id"));
        if (acctId == 0)
            return fail("a demo sale names an unknown account: " + account);
        sum = round2(sum);
        // A credit sale owes "owe" of its total; "express" adds other charges; "return_of" makes
        // a return of the sale at that index of the list (its lines come back negative).
        const double express = num(at(s, "express"));
        const double owe = num(at(s, "owe"));
        const bool isReturn = at(s, "return_of").is_number_integer();
        Json base;
        base["shop_id"] = 1;
        base["company_id"] = inum(at(*member, "id"));
        base["company_name"] = text(at(*member, "name"));
        base["company_is_sys"] = inum(at(*member, "is_sys"));
        base["company_phone"] = text(at(*member, "phone"));
        base["operator_id"] = inum(at(_merchant["user"], "uid"));
        base["acct_id"] = acctId;
        base["bill_date"] = date;
        base["create_at"] = timeText(when, "%Y-%m-%d %H:%M:%S");
        base["remark"] = text(at(s, "remark"));
        base["disc"] = 100.0;
        base["bill_amt"] = sum;
        base["disc_amt"] = sum; // no whole-bill discount
        base["total_amt"] = round2(sum + express);
        base["express_amt"] = express;
        base["owe_amt"] = owe;
        base["is_credit"] = owe > 0 ? 1 : 0;
        // What was paid is the total less the debt: goods for 50 with 5 of other charges and 20
        // owed give a total of 55 and a payment of 35.
        base["bill_pay_amt"] = round2(sum + express - owe);
        // The || binds tighter than the ?:, so this reads as (flag or scan account) ? 1 : 0.
        base["online_pay"] = inum(at(s, "online_pay")) || account == "扫码支付" ? 1 : 0;
        Json bill;
        bill["base"] = base;
        bill["items"] = items;
        bill["pay_records"] = Json::array();
        bill["refund_records"] = Json::array();
        bill["sum_qty"] = sumQty;
        // return_of counts positions in the file's list, while bills are known by ids given out on
        // storing; seeded translates between them. Only sales listed earlier are in it, so a
        // return has to stand after its sale.
        if (isReturn) {
            const size_t of = size_t(inum(at(s, "return_of")));
            if (of >= seeded.size())
                return fail("a demo return names a sale that is not before it");
            bill["base"]["bind_sale_id"] = seeded[of];
            for (const char *k : {"bill_amt", "disc_amt", "total_amt", "bill_pay_amt", "express_amt"})
                bill["base"][k] = -num(bill["base"][k]);
            const Json *sale = billById(seeded[of]);
            // The lines turn negative, and each looks up the sold line with the same goods and
            // unit to take over its id. saleReturn uses that link to count how much of a sold line
            // has already come back.
            for (auto &it : bill["items"]) {
                it["qty"] = -num(it["qty"]);
                it["amt"] = -num(it["amt"]);
                it["flag"] = "f";
                for (const auto &sold : sale ? (*sale)["items"] : Json::array())
                    if (inum(at(sold, "product_id")) == inum(at(it, "product_id")) &&
                        inum(at(sold, "unit_index")) == inum(at(it, "unit_index")))
                        it["sale_item_id"] = inum(at(sold, "id"));
            }
        }
        // Stock moves are off here, so the stock, points and balances given in the files stand as
        // they are and this history does not change them a second time.
        seeded.push_back(inum(at(storeSale(bill, isReturn ? "RETURN" : "SALE", false), "id")));
    }
    return true;
}

// Start and end are given as days from today, so the demo has the same mix of coming, running and
// ended activities on whatever day it is loaded. Goods named by an activity must already be
// loaded.
bool DemoData::loadActivities(const Json &j)
{
    if (!at(j, "activities").is_array())
        return fail("activities.json needs an \"activities\" list");
    _activities = Json::array();
    const std::time_t now = DemoData::now();
    const std::string today = timeText(now, "%Y-%m-%d");
    for (const auto &a : j["activities"]) {
        Json base;
        base["customer_scope_type"] = inum(at(a, "customer_scope_type"));
        base["disc"] = num(at(a, "disc"));
        const std::string start = timeText(now + std::time_t(inum(at(a, "start_days"))) * 86400, "%Y-%m-%d");
        const std::string end = timeText(now + std::time_t(inum(at(a, "end_days"))) * 86400, "%Y-%m-%d");
        base["end_date"] = end;
        base["end_time"] = "23:59:59";
        base["id"] = inum(at(a, "id"));
        base["name"] = text(at(a, "name"));
        base["product_scope_type"] = 2;
        base["repeat_type"] = inum(at(a, "repeat_type"));
        base["repeat_week_days"] = text(at(a, "repeat_week_days"));
        base["start_date"] = start;
        base["start_time"] = "00:00:00";
        // Compares dates as texts: 1 before the start date, 3 after the end date and 2 in between,
        // both end dates included.
        base["status"] = today < start ? 1 : today > end ? 3 : 2;
        base["type"] = inum(at(a, "type"));
        Json rules = Json::array();
        int64_t seq = 0;
        // The seq numbers follow the order of the rules in the file, starting at 1.
        for (const auto &r : at(a, "rules"))
            rules.push_back({{"full_amt", num(at(r, "full_amt"))}, {"reduce_amt", num(at(r, "reduce_amt"))}, {"seq", ++seq}});
        Json products = Json::array();
        for (const auto &id : at(a, "products")) {
            const Goods *g = goodsById(inum(id));
            if (!g)
                return fail("activity " + text(at(a, "name")) + " names unknown goods " + text(id));
            products.push_back({{"product_id", g->id}, {"product_sku_id", g->skuId()}, {"product_name", g->name},
                                {"unit_index", 0}, {"unit_name", g->units[0].name}, {"prc", g->units[0].retail}});
        }
        _activities.push_back({{"activity_base", base}, {"activity_full_disc_rules", rules}, {"activity_products", products}});
        _nextActivityId = std::max(_nextActivityId, inum(at(a, "id")) + 1);
    }
    return true;
}

// The registered functions keep a pointer to this object, so it has to live as long as the cloud
// can call them. Every path gets the same small function, which hands the parsed request to
// answer.
void DemoData::install(SandboxCloud &cloud)
{
    for (const auto &[path, handler] : _handlers) {
        (void)handler;
        // A plain copy for the lambda: C++17 does not allow a structured binding to be captured,
        // and each function has to keep its own path after the loop has moved on.
        const std::string p = path;
        cloud.setHandler(p, [this, p](const RecordedRequest &r) { return answer(p, r.json()); });
    }
    installSignInPages(cloud);
    installDeskPages(cloud);
}

std::vector<std::string> DemoData::paths() const
{
    std::vector<std::string> out;
    for (const auto &kv : _handlers)
        out.push_back(kv.first);
    return out;
}

// The one place where handlers get the lock they rely on. An unknown path gives null before the
// lock is taken. A body that is not an object is replaced by an empty one, so handlers can ask for
// fields without checking the body first.
Json DemoData::answer(const std::string &path, const Json &body)
{
    auto it = _handlers.find(path);
    if (it == _handlers.end())
        return nullptr;
    std::lock_guard<std::mutex> lock(_mutex);
    return (this->*(it->second))(body.is_object() ? body : Json::object());
}

// ---- look-ups -------------------------------------------------------------------------------

const DemoData::Goods *DemoData::goodsById(int64_t id) const
{
    for (const auto &g : _goods)
        if (g.id == id)
            return &g;
    return nullptr;
}

// Finds goods by their own number or by the barcode of one of their units, so scanning a case
// finds the same goods as scanning a bottle. The whole code has to match, with no partial search.
const DemoData::Goods *DemoData::goodsByCode(const std::string &code) const
{
    // Without this an empty code would match goods whose number or barcode is empty, for instance
    // after clearBarcode.
    if (code.empty())
        return nullptr;
    for (const auto &g : _goods) {
        if (g.skuNumber == code)
            return &g;
        for (const auto &u : g.units)
            if (u.barCode == code)
                return &g;
    }
    return nullptr;
}

// The pointer leads into the _members array, so adding or erasing a member makes it invalid.
// Handlers look the member up, use it and drop it within one request.
Json *DemoData::memberById(int64_t id)
{
    for (auto &m : _members)
        if (inum(at(m, "id")) == id)
            return &m;
    return nullptr;
}

// As with members, the pointer is good only until the next bill is appended. storeSale therefore
// finishes its work on the sale, in bindReturn, before it pushes the new bill.
Json *DemoData::billById(int64_t id)
{
    for (auto &b : _bills)
        if (inum(at(b["base"], "id")) == id)
            return &b;
    return nullptr;
}

std::string DemoData::priceLevelName(int64_t id) const
{
    for (const auto &p : at(_merchant, "price_levels"))
        if (inum(at(p, "id")) == id)
            return text(at(p, "name"));
    return {};
}

// An unknown id gives "", which compares unequal to the cash account's name, so the shift sums do
// not count such a payment as cash.
std::string DemoData::accountName(int64_t accountId) const
{
    for (const auto &a : at(_merchant, "accounts"))
        if (inum(at(a, "account_id")) == accountId)
            return text(at(a, "account_name"));
    return {};
}

// ---- goods records --------------------------------------------------------------------------

Json DemoData::unitJson(const GoodsUnit &u, size_t index) const
{
    Json j;
    j["id"] = u.unitId;
    j["name"] = u.name;
    j["ratio_direction"] = "FORWARD";
    // FORWARD: one of this unit is ratio_forward of the unit before it.
    j["ratio_forward"] = index == 0 ? 1.0 : u.ratio;
    j["unit_index"] = int64_t(index);
    j["bind_bundle"] = 0;
    j["has_bill"] = 1;
    j["is_sys"] = u.sys ? 1 : 0;
    j["has_product"] = 1;
    j["is_weighing"] = u.weighing ? 1 : 0;
    return j;
}

// One row per unit, in the order of g.units, so unit_index is the position in that list. The first
// two custom prices are retail and member; the demo has no further price levels with values, so 3
// to 10 are 0.
Json DemoData::prcRows(const Goods &g) const
{
    Json rows = Json::array();
    for (size_t i = 0; i < g.units.size(); ++i) {
        const GoodsUnit &u = g.units[i];
        Json p;
        p["code"] = u.barCode;
        p["pur_prc"] = u.pur;
        p["custom_prc1"] = u.retail;
        p["custom_prc2"] = u.member;
        for (int k = 3; k <= 10; ++k)
            p["custom_prc" + std::to_string(k)] = 0.0;
        p["unit_index"] = int64_t(i);
        for (const char *k : {"spec_detail1st_id", "spec_detail2nd_id", "spec_detail3rd_id", "spec_detail4th_id", "spec_detail5th_id"})
            p[k] = 0;
        p["product_sku_id"] = g.skuId();
        p["last_oprc"] = 0.0;
        p["last_prc"] = 0.0;
        rows.push_back(p);
    }
    return rows;
}

// Goods here come without variants, so the rows of all units carry the same product_sku_id and
// differ in unit and barcode only. The variant fields are sent empty because readers expect the
// keys.
Json DemoData::skuRows(const Goods &g) const
{
    Json rows = Json::array();
    for (size_t i = 0; i < g.units.size(); ++i) {
        Json s;
        s["code"] = g.units[i].barCode;
        s["product_sku_id"] = g.skuId();
        for (const char *n : {"1st", "2nd", "3rd", "4th", "5th"}) {
            s[std::string("spec_detail") + n + "_id"] = 0;
            s[std::string("spec_detail") + n + "_name"] = "";
        }
        s["unit_index"] = int64_t(i);
        s["unit_id"] = g.units[i].unitId;
        s["status"] = 1;
        s["sku_number"] = g.skuNumber;
        s["picture"] = "";
        s["spec_detail_names"] = "";
        s["spec1st_name"] = "";
        s["spec2nd_name"] = "";
        rows.push_back(s);
    }
    return rows;
}

// Builds the list form of goods: one flat row with the lowest and highest price over the units,
// plus the unit, code and price lists. goodsList makes it only for the rows of the page asked for.
Json DemoData::goodsRow(const Goods &g) const
{
    Json r;
    r["id"] = g.id;
    r["product_sku_id"] = g.skuId();
    r["name"] = g.name;
    r["type_name"] = g.typeName;
    r["unit_name"] = g.units[0].name;
    r["status"] = g.status;
    for (int k = 1; k <= 5; ++k)
        r["picture" + std::to_string(k)] = "";
    r["sum_stock"] = g.stock;
    r["spec_num"] = 0;
    r["bar_code"] = g.units[0].barCode;
    std::string more;
    // The base unit's code stands alone in bar_code and the others are joined here: units with
    // codes A, B and C give "B/C", and goods with one unit give "".
    for (size_t i = 1; i < g.units.size(); ++i)
        more += (more.empty() ? "" : "/") + g.units[i].barCode;
    r["bar_code1"] = more;
    // Starts from the base unit and widens over the rest. With a bottle at 3 and a case at 60, the
    // row shows a minimum of 3 and a maximum of 60.
    auto minMax = [&](auto field, bool wantMax) {
        double v = field(g.units[0]);
        for (const auto &u : g.units)
            v = wantMax ? std::max(v, field(u)) : std::min(v, field(u));
        return v;
    };
    for (int k = 1; k <= 10; ++k) {
        auto field = [k](const GoodsUnit &u) { return k == 1 ? u.retail : k == 2 ? u.member : 0.0; };
        r["min_custom_prc" + std::to_string(k)] = minMax(field, false);
    }
    for (int k = 1; k <= 10; ++k) {
        auto field = [k](const GoodsUnit &u) { return k == 1 ? u.retail : k == 2 ? u.member : 0.0; };
        r["max_custom_prc" + std::to_string(k)] = minMax(field, true);
    }
    r["use_batch"] = false;
    r["use_shelf_life"] = false;
    r["min_pur_prc"] = minMax([](const GoodsUnit &u) { return u.pur; }, false);
    r["max_pur_prc"] = minMax([](const GoodsUnit &u) { return u.pur; }, true);
    r["product_spec"] = g.spec;
    r["product_sku_ids"] = Json::array({g.skuId()});
    r["spec_base_name_list"] = Json::array();
    r["remark"] = g.remark;
    r["product_type"] = 1;
    r["unit_num"] = int64_t(g.units.size());
    r["sku_number"] = g.skuNumber;
    r["plu_code"] = "";
    r["wd_sale_status"] = 0;
    Json units = Json::array();
    for (size_t i = 0; i < g.units.size(); ++i)
        units.push_back(unitJson(g.units[i], i));
    r["unit_list"] = units;
    r["printNum"] = 1.0;
    r["spec_list"] = Json::array();
    r["spec_unit_sku_list"] = skuRows(g);
    r["prc_list"] = prcRows(g);
    // The key is left out when no activity applies, so its presence alone marks goods on
    // promotion; goodsDetail sends null in that case.
    if (Json activity = activityOf(g.id); !activity.is_null())
        r["activity"] = activity;
    return r;
}

// Builds the nested form that detail pages and the goods editor read: a base block, one stock
// entry for the single house, and the same unit, code and price rows that goodsRow uses.
// readGoodsBody takes back a body with the same block names, so a renamed key has to change in
// both places.
Json DemoData::goodsDetail(const Goods &g) const
{
    Json b;
    b["id"] = g.id;
    b["has_bill"] = 1;
    b["bind_bundle"] = 0;
    b["bar_code"] = g.units[0].barCode;
    b["brand_id"] = 0;
    b["name"] = g.name;
    b["origin"] = "";
    for (int k = 1; k <= 5; ++k)
        b["picture" + std::to_string(k)] = "";
    b["product_type_id"] = g.typeId;
    b["remark"] = g.remark;
    b["supplier_ids"] = Json::array();
    b["supplier_names"] = Json::array();
    b["use_batch"] = false;
    b["use_shelf_life"] = false;
    b["use_spec"] = false;
    b["weight"] = "";
    b["shelf_life_warn"] = 0;
    b["product_type_name"] = g.typeName;
    b["use_shelf_life_warn"] = false;
    b["shelf_life"] = 0;
    b["shelf_life_date_type"] = 0;
    b["product_spec"] = g.spec;
    b["update_product_spec"] = false;
    b["sku_number"] = g.skuNumber;
    b["status"] = g.status;
    b["product_type"] = 1;
    b["spec_num"] = 0;
    b["unit_num"] = int64_t(g.units.size());
    b["wd_sale_status"] = 0;
    b["wd_sell_status"] = 0;
    b["qty"] = 0.0;

    Json stock;
    stock["batch_id"] = 0;
    stock["batch_name"] = "";
    stock["cur_stock"] = g.stock;
    stock["house_id"] = 1;
    stock["init_prc"] = g.units[0].pur;
    stock["init_stock"] = 0.0;
    stock["product_sku_id"] = g.skuId();
    stock["production_date"] = "";
    for (const char *k : {"spec_detail1st_id", "spec_detail2nd_id", "spec_detail3rd_id", "spec_detail4th_id", "spec_detail5th_id"})
        stock[k] = 0;
    stock["unit_index"] = 0;
    Json unitStocks = Json::array();
    // Each entry states the whole stock in that unit and not a share of it. 50 bottles in cases of
    // 24 are 2.0833 cases, shown as 2.08; rounding down avoids showing more than there is.
    for (size_t i = 0; i < g.units.size(); ++i)
        unitStocks.push_back({{"unit_index", int64_t(i)}, {"cur_stock", std::floor(g.stock / g.units[i].ratio * 100) / 100}});
    stock["unit_stocks"] = unitStocks;
    stock["qty"] = 0.0;

    Json d;
    d["base"] = b;
    d["custom_attribute_list"] = Json::array();
    d["prc_list"] = prcRows(g);
    d["spec_list"] = Json::array();
    d["spec_unit_sku_list"] = skuRows(g);
    d["stock_list"] = Json::array({stock});
    d["stock_warn"] = {{"open_stock_warn", false}, {"same_warn_for_all_spec", false}, {"stock_warn_items", Json::array()}};
    Json units = Json::array();
    for (size_t i = 0; i < g.units.size(); ++i)
        units.push_back(unitJson(g.units[i], i));
    d["unit_list"] = units;
    d["product_type"] = {{"id", g.typeId}, {"name", g.typeName}, {"parent1st_id", 0}, {"parent2nd_id", 0},
                         {"parent3rd_id", 0}, {"parent4th_id", 0}};
    d["activity"] = activityOf(g.id);
    return d;
}

// Builds the form used to put goods on a bill: price and stock for each unit beside the base data.
// Its price rows are made here and not by prcRows because they carry other keys, among them cost
// and last stock price, which both take the purchase price.
Json DemoData::skuBundle(const Goods &g) const
{
    Json base;
    base["id"] = g.id;
    base["name"] = g.name;
    base["product_spec"] = g.spec;
    base["type_name"] = g.typeName;
    base["status"] = g.status;
    base["bar_code"] = g.units[0].barCode;
    for (int k = 1; k <= 5; ++k)
        base["picture" + std::to_string(k)] = "";
    base["remark"] = g.remark;
    base["use_batch"] = false;
    base["use_shelf_life"] = false;
    base["shelf_life"] = 0;
    base["weight"] = 0.0;
    base["sku_number"] = g.skuNumber;
    base["unit_num"] = int64_t(g.units.size());
    base["spec_num"] = 0;
    base["product_type"] = 1;
    base["spec_base_name_list"] = Json::array();

    Json units = Json::array(), unitStocks = Json::array(), prcs = Json::array();
    for (size_t i = 0; i < g.units.size(); ++i) {
        const GoodsUnit &u = g.units[i];
        units.push_back(unitJson(u, i));
        unitStocks.push_back({{"unit_index", int64_t(i)},
                              {"cur_stock", std::floor(g.stock / u.ratio * 100) / 100},
                              {"sub_stock", 0.0},
                              {"unit_name", u.name}});
        Json p;
        p["product_sku_id"] = g.skuId();
        p["unit_index"] = int64_t(i);
        p["pur_prc"] = u.pur;
        p["custom_prc1"] = u.retail;
        p["custom_prc2"] = u.member;
        for (int k = 3; k <= 10; ++k)
            p["custom_prc" + std::to_string(k)] = 0.0;
        p["highest_prc"] = 0.0;
        p["lowest_prc"] = 0.0;
        p["cost_prc"] = u.pur;
        p["last_stock_prc"] = u.pur;
        p["suggested_prc"] = 0.0;
        p["suggested_prc_type"] = 0;
        prcs.push_back(p);
    }
    Json stock;
    stock["product_sku_id"] = g.skuId();
    stock["house_id"] = 1;
    stock["batch_name"] = "";
    stock["production_date"] = "";
    stock["cur_stock"] = g.stock;
    stock["unit_stocks"] = unitStocks;

    Json s;
    s["base"] = base;
    s["unit_list"] = units;
    s["spec_unit_sku_list"] = skuRows(g);
    s["stock_list"] = Json::array({stock});
    s["prc_list"] = prcs;
    s["custom_attribute_list"] = Json::array();
    s["product_bundle_stock_detail_list"] = Json::array();
    if (Json activity = activityOf(g.id); !activity.is_null())
        s["activity"] = activity;
    return s;
}

// The shared goods search behind goodsList, skuList and startStopByCondition. Switches and
// category narrow the list first; then the search text has to occur in at least one of name,
// number, remark, specification, initials or a barcode. The result points into _goods and is good
// only until goods are added or moved.
std::vector<const DemoData::Goods *> DemoData::filteredGoods(const Json &body) const
{
    const std::string needle = lower(text(at(body, "strcmp")));
    const int64_t typeId = inum(at(body, "product_type_id"));
    // hide_stop is true unless the caller says otherwise.
    const bool hideStop = !at(body, "hide_stop").is_boolean() || at(body, "hide_stop").get<bool>();
    const bool hideNoStock = at(body, "hide_no_stock").is_boolean() && at(body, "hide_no_stock").get<bool>();
    const bool onlyWeight = at(body, "only_weight_unit").is_boolean() && at(body, "only_weight_unit").get<bool>();
    std::vector<const Goods *> out;
    for (const auto &g : _goods) {
        if (typeId > 0 && !inCategory(g.typeId, typeId))
            continue;
        if (hideStop && g.status != 1)
            continue;
        // A stock at or below this tiny amount counts as none, so a rest left by decimal
        // arithmetic does not keep goods in the list.
        if (hideNoStock && g.stock <= 1e-7)
            continue;
        if (onlyWeight && std::none_of(g.units.begin(), g.units.end(), [](const GoodsUnit &u) { return u.weighing; }))
            continue;
        bool hit = matches(g.name, needle) || matches(g.skuNumber, needle) || matches(g.remark, needle) ||
                   matches(g.spec, needle) || (!g.initials.empty() && matches(g.initials, needle));
        for (const auto &u : g.units)
            hit = hit || matches(u.barCode, needle);
        if (hit)
            out.push_back(&g);
    }
    // Sorting values other than those below keep the order of _goods. The sort is stable, so goods
    // with equal stock also stay in that order and do not jump between pages.
    const int64_t sorting = inum(at(body, "sorting_type"));
    // 2 newest first, 3 oldest first (ids grow with creation), 4 stock up, 5 stock down.
    if (sorting == 2)
        std::reverse(out.begin(), out.end());
    else if (sorting == 4 || sorting == 5)
        std::stable_sort(out.begin(), out.end(), [sorting](const Goods *a, const Goods *b) {
            return sorting == 4 ? a->stock < b->stock : a->stock > b->stock;
        });
    return out;
}

// ---- account road ---------------------------------------------------------------------------

Json DemoData::userLogin(const Json &)
{
    // Remembers who is signed in. corporationList and corporationCreate read _currentUser to tell
    // the demo account from one registered here.
    _currentUser = _merchant["user"];
    return okEnvelope(_merchant["user"]);
}

Json DemoData::corporationList(const Json &)
{
    // An account registered here sees the merchants it created.
    if (!_currentUser.empty() && inum(at(_currentUser, "uid")) != inum(_merchant["user"]["uid"])) {
        Json rows = Json::array();
        for (const Json &c : _createdCorps)
            if (inum(at(c, "uid")) == inum(at(_currentUser, "uid")))
                rows.push_back(c);
        return okEnvelope(listOf(rows));
    }
    // The demo account, and a caller who has not signed in yet, see the one merchant of
    // merchant.json.
    const Json &c = _merchant["corporation"];
    Json row;
    row["uid"] = _merchant["user"]["uid"];
    row["corp_id"] = c["corp_id"];
    row["is_owner"] = 1;
    row["service_type"] = 2;
    row["name"] = c["name"];
    row["logo"] = c["logo"];
    row["industry"] = c["industry"];
    row["mode"] = c["mode"];
    row["phone"] = c["phone"];
    row["status"] = 1;
    row["user_status"] = 1;
    row["is_hidden"] = false;
    row["can_use_shop_num"] = int64_t(at(_merchant, "shops").size());
    row["create_at"] = "2026-01-05 09:00:00";
    return okEnvelope(listOf(Json::array({row})));
}

// Signs in to the demo merchant or to one made by corporationCreate; another id is refused.
Json DemoData::corporationLogin(const Json &body)
{
    if (inum(at(body, "id")) != inum(_merchant["corporation"]["corp_id"])) {
        for (const Json &c : _createdCorps)
            if (inum(at(c, "corp_id")) == inum(at(body, "id"))) {
                // A created merchant has no data of its own. It gets a copy of the demo login with
                // its own id, token and industry, and then works on the same goods and bills.
                Json login = _merchant["corporation_login"];
                login["corp_id"] = c["corp_id"];
                login["access_token"] = "created-corp-token-" + text(c["corp_id"]);
                login["industry"] = c["industry"];
                return okEnvelope(login);
            }
        return failEnvelope("A0403", "商户不存在");
    }
    return okEnvelope(_merchant["corporation_login"]);
}

Json DemoData::corporationGet(const Json &) { return okEnvelope(_merchant["corporation"]); }

Json DemoData::loginRefresh(const Json &)
{
    return okEnvelope({{"access_token", _merchant["corporation_login"]["access_token"]}, {"need_bind_phone", 0}});
}

Json DemoData::verifyLoginStatus(const Json &) { return okEnvelope({{"has_login_account", false}}); }

Json DemoData::operatorGet(const Json &body)
{
    const int64_t id = inum(at(body, "operator_id"));
    for (const auto &o : at(_merchant, "operators"))
        if (inum(at(o, "operator_id")) == id)
            return okEnvelope(o);
    return failEnvelope("A0404", "用户不存在");
}

Json DemoData::operatorList(const Json &body) { return okEnvelope(page(at(_merchant, "operators"), body)); }

Json DemoData::roleQuery(const Json &body) { return okEnvelope(page(at(_merchant, "roles"), body)); }

Json DemoData::rolePermissions(const Json &) { return okEnvelope(listOf(Json::array())); }

Json DemoData::shopList(const Json &body)
{
    Json shops = Json::array();
    // The loop takes each shop by value, so the houses are added to the copy in the answer and not
    // to the stored merchant data.
    for (Json s : at(_merchant, "shops")) {
        Json houses = Json::array();
        for (const auto &h : at(_merchant, "houses"))
            if (inum(at(h, "shop_id")) == inum(at(s, "id")))
                houses.push_back(h);
        s["houses"] = houses;
        shops.push_back(s);
    }
    return okEnvelope(page(shops, body));
}

Json DemoData::warehouseList(const Json &body)
{
    Json rows = Json::array();
    for (Json h : at(_merchant, "houses")) {
        h["shop_name"] = text(at(_merchant["shops"][0], "name"));
        rows.push_back(h);
    }
    return okEnvelope(page(rows, body));
}

// ---- goods ----------------------------------------------------------------------------------

Json DemoData::goodsList(const Json &body)
{
    // The filter runs over all goods but yields pointers only. The costly rows are built by the
    // lambda for the page alone.
    return okEnvelope(pageOf(filteredGoods(body), body, [this](const Goods *g) { return goodsRow(*g); }));
}

Json DemoData::goodsDetailQuery(const Json &body)
{
    const Goods *g = goodsById(inum(at(body, "id")));
    return g ? okEnvelope(goodsDetail(*g)) : failEnvelope("A0404", "商品不存在");
}

Json DemoData::goodsByCodeQuery(const Json &body)
{
    const Goods *g = goodsByCode(text(at(body, "code")));
    return g ? okEnvelope(goodsDetail(*g)) : failEnvelope("A0307", "未找到该条码对应的商品");
}

Json DemoData::libraryGoodsQuery(const Json &body)
{
    // The library's entry for the code, or an empty map: a code it does not hold has no goods.
    const std::string code = text(at(body, "barcode"));
    // The empty code is excluded because it would equal an entry that has no barcode.
    for (const auto &row : _library)
        if (!code.empty() && text(at(row, "barcode")) == code) {
            // Works on a copy, so taking the search key out of the answer leaves the library entry
            // findable next time.
            Json out = row;
            out.erase("barcode");
            return okEnvelope(out);
        }
    return okEnvelope(Json::object());
}

Json DemoData::skuListByIds(const Json &body)
{
    // The answer follows the order of the request and leaves unknown ids out, so it can be shorter
    // than the list sent.
    Json rows = Json::array();
    for (const auto &item : at(body, "sku_list"))
        if (const Goods *g = goodsById(inum(at(item, "product_id"))))
            rows.push_back(skuBundle(*g));
    // The cloud answers this query under "product_skus"; "list" stays for older readers.
    Json out = listOf(rows);
    out["product_skus"] = rows;
    return okEnvelope(out);
}

Json DemoData::skuList(const Json &body)
{
    return okEnvelope(pageOf(filteredGoods(body), body, [this](const Goods *g) { return skuBundle(*g); }));
}

Json DemoData::categoryList(const Json &body)
{
    const std::string needle = lower(text(at(body, "strcmp")));
    Json types = Json::array();
    for (const auto &c : _categories) {
        // The tree: sub-categories under their parent. A search keeps a top-level category that
        // matches (with all its children) or that holds a match (with the matching children).
        if (inum(at(c, "parent_id")) > 0)
            continue;
        // Without a search text every name matches, so the whole tree is sent.
        const bool selfMatch = matches(text(at(c, "name")), needle);
        Json node = {{"id", c["id"]}, {"name", c["name"]}, {"is_sys", inum(at(c, "is_sys"))}};
        Json children = Json::array();
        for (const auto &k : _categories)
            if (inum(at(k, "parent_id")) == inum(at(c, "id")) && (selfMatch || matches(text(at(k, "name")), needle)))
                children.push_back({{"id", k["id"]}, {"name", k["name"]}, {"is_sys", inum(at(k, "is_sys"))}});
        if (!selfMatch && children.empty())
            continue;
        if (!children.empty())
            node["children"] = children;
        types.push_back(node);
    }
    return okEnvelope({{"types", types}});
}

// Tests the goods' own category and then its parent. One step up is enough because categoryCreate
// and categorySort refuse a third level.
bool DemoData::inCategory(int64_t goodsTypeId, int64_t typeId) const
{
    if (goodsTypeId == typeId)
        return true;
    for (const auto &c : _categories)
        if (inum(at(c, "id")) == goodsTypeId)
            return inum(at(c, "parent_id")) == typeId;
    return false;
}

// Optional search help: a map from goods id, written as text, to the initials of its name, which
// filteredGoods searches as well. A missing or broken file is passed over without failing the
// load, and goods without an entry are still found by their other fields.
void DemoData::loadGoodsInitials(const std::string &dir)
{
    Json initials;
    std::string ignored;
    if (!std::ifstream(dir + "/goods_py.json").good() || !readJsonFile(dir + "/goods_py.json", initials, ignored) ||
        !initials.is_object())
        return;
    for (auto &g : _goods)
        if (const auto it = initials.find(std::to_string(g.id)); it != initials.end() && it->is_string())
            g.initials = it->get<std::string>();
}

Json DemoData::unitList(const Json &body)
{
    const std::string needle = lower(text(at(body, "fuzzy_name")));
    Json rows = Json::array();
    for (const auto &u : _units)
        if (matches(text(at(u, "name")), needle))
            rows.push_back(u);
    return okEnvelope(page(rows, body));
}

Json DemoData::unitCreate(const Json &body)
{
    const std::string name = text(at(body, "name"));
    if (name.empty())
        return failEnvelope("A0400", "单位名称不能为空");
    for (const auto &u : _units)
        if (text(at(u, "name")) == name)
            return failEnvelope("A0451", "单位已存在");
    // A unit made here has is_sys 0, so unitDelete will let it go again, unlike the built-in ones.
    Json u = {{"id", _nextUnitId++}, {"name", name}, {"ratio_direction", "FORWARD"}, {"ratio_forward", 1.0},
              {"unit_index", 0}, {"bind_bundle", 0}, {"has_bill", 0}, {"is_sys", 0}, {"has_product", 0},
              {"is_weighing", 0}};
    _units.push_back(u);
    return okEnvelope(u);
}

Json DemoData::unitUpdate(const Json &body)
{
    const int64_t id = inum(at(body, "id"));
    const std::string name = text(at(body, "name"));
    if (name.empty())
        return failEnvelope("A0400", "单位名称不能为空");
    Json *found = nullptr;
    // One pass both finds the unit and looks for another with the new name. The unit itself is
    // left out of the comparison, so saving it under its present name is accepted.
    for (auto &u : _units) {
        if (inum(at(u, "id")) == id)
            found = &u;
        else if (text(at(u, "name")) == name)
            return failEnvelope("A0451", "单位已存在");
    }
    if (!found)
        return failEnvelope("A0400", "单位不存在");
    (*found)["name"] = name;
    return okEnvelope(nullptr);
}

Json DemoData::unitDelete(const Json &body)
{
    const int64_t id = inum(at(body, "id"));
    for (auto it = _units.begin(); it != _units.end(); ++it) {
        if (inum(at(*it, "id")) != id)
            continue;
        if (inum(at(*it, "is_sys")) == 1)
            return failEnvelope("A0400", "系统单位不能删除");
        // Erasing makes the iterator invalid, which is why the handler returns right away instead
        // of going on with the loop.
        _units.erase(it);
        return okEnvelope(nullptr);
    }
    return failEnvelope("A0400", "单位不存在");
}

Json DemoData::specList(const Json &body) { return okEnvelope(page(Json::array(), body)); }

Json DemoData::priceLevelList(const Json &) { return okEnvelope(listOf(at(_merchant, "price_levels"))); }

// ---- members and suppliers ------------------------------------------------------------------

Json DemoData::memberRow(const Json &m) const
{
    std::string typeName;
    for (const auto &t : _memberTypes)
        if (inum(at(t, "id")) == inum(at(m, "type_id")))
            typeName = text(at(t, "name"));
    // The level's prc_field tells which custom price column applies to the member. A level that is
    // not in the list falls back to 1, the retail column.
    const int64_t level = inum(at(m, "price_level_id"));
    int64_t prcField = 1;
    for (const auto &p : at(_merchant, "price_levels"))
        if (inum(at(p, "id")) == level)
            prcField = inum(at(p, "prc_field"));
    Json r;
    r["id"] = inum(at(m, "id"));
    r["type"] = 1;
    r["name"] = text(at(m, "name"));
    r["sys_name"] = text(at(m, "sys_name"));
    r["type_name"] = typeName;
    r["price_level_name"] = priceLevelName(level);
    r["link_man"] = text(at(m, "link_man"));
    r["ccode"] = "86";
    r["phone"] = text(at(m, "phone"));
    r["belong_user_name"] = "";
    r["disc"] = 1.0;
    r["init_bonus"] = 0.0;
    r["init_amt"] = 0.0;
    r["cur_bonus"] = num(at(m, "cur_bonus"));
    r["cur_amt"] = 0.0;
    r["prepaid_amt"] = num(at(m, "prepaid_amt"));
    r["prepaid_gift_amt"] = num(at(m, "prepaid_gift_amt"));
    r["remark"] = text(at(m, "remark"));
    // Members in the file may lack a status; they count as active, so a request that hides stopped
    // members keeps them.
    r["status"] = at(m, "status").is_number() ? inum(at(m, "status")) : 1;
    r["is_sys"] = inum(at(m, "is_sys"));
    r["price_level_invalid"] = 0;
    r["price_level_id"] = level;
    r["mail"] = "";
    r["currency"] = "";
    r["currency_name"] = "";
    r["currency_symbol"] = "";
    r["prc_field"] = prcField;
    return r;
}

Json DemoData::memberDetail(const Json &m) const
{
    // Starts from the list row, so the fields both views share have the same values, and adds the
    // address, the type and the sales figures.
    const Json row = memberRow(m);
    Json type = {{"id", inum(at(m, "type_id"))}, {"name", row["type_name"]}, {"is_sys", 0}, {"parent1st_id", 0},
                 {"parent2nd_id", 0}, {"parent3rd_id", 0}, {"parent4th_id", 0}};
    for (const auto &t : _memberTypes)
        if (inum(at(t, "id")) == inum(at(m, "type_id")))
            type["is_sys"] = inum(at(t, "is_sys"));
    // The sales figures are not stored but counted from the bills at each request. Voided bills
    // and returns are left out, so sum_total_amt is what the member's live sales came to, before
    // anything was given back.
    double sumAmt = 0;
    int64_t sales = 0;
    std::string last;
    for (const auto &b : _bills) {
        const Json &base = b["base"];
        if (inum(at(base, "company_id")) != inum(at(m, "id")) || text(at(base, "status")) == "INVALID" ||
            text(at(base, "type")) != "SALE")
            continue;
        sumAmt += num(at(base, "total_amt"));
        ++sales;
        // The larger text is the later time, given the fixed yyyy-MM-dd HH:mm:ss form.
        last = std::max(last, text(at(base, "create_at")));
    }
    Json d;
    d["type"] = type;
    for (const char *k : {"name", "link_man", "ccode", "phone"})
        d[k] = row[k];
    for (const char *k : {"province_code", "city_code", "region_code", "detail_address"})
        d[k] = text(at(m, k));
    d["belong_uid"] = 0;
    d["belong_uids"] = Json::array();
    d["belong_user_names"] = Json::array();
    d["price_level_id"] = row["price_level_id"];
    for (const char *k : {"disc", "init_bonus", "init_amt", "cur_bonus", "cur_amt", "prepaid_amt", "prepaid_gift_amt"})
        d[k] = row[k];
    for (const char *k : {"tel", "mail", "fax", "bank_name", "bank_card_code", "wechat_nick_name", "wechat_account",
                          "qq_account", "picture"})
        d[k] = "";
    d["birthday"] = text(at(m, "birthday"));
    d["remark"] = row["remark"];
    d["status"] = row["status"];
    d["is_sys"] = row["is_sys"];
    d["create_at"] = text(at(m, "create_at"));
    d["revise_at"] = text(at(m, "create_at"));
    d["sum_total_amt"] = round2(sumAmt);
    d["sum_sales"] = double(sales);
    d["last_sales_times"] = last;
    d["last_receipt_times"] = "";
    d["wd_phone"] = "";
    d["currency"] = "";
    d["currency_name"] = "";
    d["currency_symbol"] = "";
    d["gender"] = text(at(m, "gender")).empty() ? "2" : text(at(m, "gender"));
    d["price_level_name"] = row["price_level_name"];
    d["exist_fund"] = false;
    d["member_id"] = row["id"];
    d["contacts_list"] = Json::array();
    return d;
}

// Switches for system and stopped members, the type and the price level narrow the list; the
// keyword then has to occur in name, phone or remark. An id of 0 or less means no filter on that
// field.
Json DemoData::memberList(const Json &body)
{
    const std::string needle = lower(text(at(body, "keyword")));
    const bool hideSys = inum(at(body, "hide_sys")) == 1;
    const bool hideStopped = inum(at(body, "hide_stopped")) == 1;
    const int64_t typeId = inum(at(body, "type_id"));
    const int64_t levelId = inum(at(body, "price_level_id"));
    Json rows = Json::array();
    for (const auto &m : _members) {
        const Json r = memberRow(m);
        if ((hideSys && inum(r["is_sys"]) == 1) || (hideStopped && inum(r["status"]) != 1))
            continue;
        if ((typeId > 0 && inum(at(m, "type_id")) != typeId) || (levelId > 0 && inum(r["price_level_id"]) != levelId))
            continue;
        if (matches(text(r["name"]), needle) || matches(text(r["phone"]), needle) || matches(text(r["remark"]), needle))
            rows.push_back(r);
    }
    // Added up before the page is cut, so the figure is the stored value of all matching members
    // and does not change from page to page.
    double sumPrepaid = 0;
    for (const auto &r : rows)
        sumPrepaid += num(r["prepaid_amt"]);
    Json out = page(rows, body);
    out["sum_prepaid_amt"] = round2(sumPrepaid);
    return okEnvelope(out);
}

Json DemoData::memberDetailQuery(const Json &body)
{
    const Json *m = memberById(inum(at(body, "id")));
    return m ? okEnvelope(memberDetail(*m)) : failEnvelope("A0404", "会员不存在");
}

Json DemoData::memberTypeList(const Json &) { return okEnvelope({{"types", _memberTypes}}); }

Json DemoData::memberInsert(const Json &body)
{
    const std::string name = text(at(body, "name"));
    if (name.empty())
        return failEnvelope("A0400", "会员名称不能为空");
    const std::string phone = text(at(body, "phone"));
    // The phone tells members apart, but it is optional: an empty one is not compared, so several
    // members without a phone can exist.
    for (const auto &m : _members)
        if (!phone.empty() && text(at(m, "phone")) == phone)
            return failEnvelope("A0451", "该手机号已是会员");
    Json m;
    m["id"] = _nextMemberId++;
    m["name"] = name;
    m["phone"] = phone;
    // Type 1 and price level 2 are the defaults when the form names none. No is_sys is set, so the
    // new member counts as an ordinary one in sales and stored-value requests.
    m["type_id"] = inum(at(body, "type_id")) > 0 ? inum(at(body, "type_id")) : 1;
    m["price_level_id"] = inum(at(body, "price_level_id")) > 0 ? inum(at(body, "price_level_id")) : 2;
    m["cur_bonus"] = num(at(body, "cur_bonus"));
    m["prepaid_amt"] = num(at(body, "init_prepaid_amt"));
    m["prepaid_gift_amt"] = 0.0;
    m["gender"] = text(at(body, "gender"));
    m["birthday"] = text(at(body, "birthday"));
    m["remark"] = text(at(body, "remark"));
    for (const char *k : {"province_code", "city_code", "region_code", "detail_address"})
        m[k] = text(at(body, k));
    m["create_at"] = nowText();
    _members.push_back(m);
    return okEnvelope({{"id", m["id"]}});
}

Json DemoData::memberUpdate(const Json &body)
{
    Json *m = memberById(inum(at(body, "id")));
    if (!m)
        return failEnvelope("A0404", "会员不存在");
    // A points adjustment moves the points only; its other keys are the request's blanks.
    const Json &change = at(body, "bonus_change");
    // The presence of a numeric real_value decides which of the two kinds of request this is. This
    // branch returns before the field updates, because the empty name and phone of such a request
    // would otherwise overwrite the member's data.
    if (change.is_object() && at(change, "real_value").is_number()) {
        const double before = num(at(*m, "cur_bonus"));
        (*m)["cur_bonus"] = num(change["real_value"]);
        // The request names the new balance, while the ledger holds the change: going from 100 to
        // 80 books -20. The old balance therefore has to be read before it is overwritten.
        addBonusRecord(*m, 2, num(change["real_value"]) - before, "", nowText());
        return okEnvelope({{"id", (*m)["id"]}});
    }
    // Only keys sent as text are taken over, so a partial update leaves the others alone, while an
    // empty text does clear a field.
    for (const char *k : {"name", "phone", "gender", "birthday", "remark", "province_code", "city_code", "region_code",
                          "detail_address"})
        if (at(body, k).is_string())
            (*m)[k] = body[k];
    for (const char *k : {"type_id", "price_level_id"})
        if (inum(at(body, k)) > 0)
            (*m)[k] = inum(body[k]);
    if (at(body, "cur_bonus").is_number())
        (*m)["cur_bonus"] = num(body["cur_bonus"]);
    return okEnvelope({{"id", (*m)["id"]}});
}

// The system member has to stay, since storeSale books a sale without a known customer on it.
Json DemoData::memberDelete(const Json &body)
{
    const int64_t id = inum(at(body, "id"));
    for (auto it = _members.begin(); it != _members.end(); ++it) {
        if (inum(at(*it, "id")) != id)
            continue;
        if (inum(at(*it, "is_sys")) == 1)
            return failEnvelope("A0400", "系统会员不能删除");
        _members.erase(it);
        return SandboxCloud::ok(nullptr, "删除成功");
    }
    return failEnvelope("A0404", "会员不存在");
}

// The status is checked before any member is touched, so a bad value changes nobody. Ids that are
// not found are passed over and the answer is still a success.
Json DemoData::memberStatus(const Json &body)
{
    const int64_t status = inum(at(body, "status"));
    if (status != 1 && status != 2)
        return failEnvelope("A0400", "状态不正确");
    for (const auto &id : at(body, "ids"))
        if (Json *m = memberById(inum(id)))
            (*m)["status"] = status;
    return SandboxCloud::ok(nullptr, "操作成功");
}

Json DemoData::supplierList(const Json &body)
{
    const std::string needle = lower(text(at(body, "keyword")));
    Json rows = Json::array();
    for (const auto &s : _suppliers) {
        if (!matches(text(at(s, "name")), needle) && !matches(text(at(s, "phone")), needle) &&
            !matches(text(at(s, "link_man")), needle))
            continue;
        // Suppliers borrow the member row, because pages read both lists with the same fields;
        // what differs for a supplier is overwritten afterwards.
        Json r = memberRow(s);
        r["type"] = 2;
        r["type_name"] = "默认分类";
        r["price_level_name"] = "";
        r["price_level_id"] = 0;
        r["link_man"] = text(at(s, "link_man"));
        rows.push_back(r);
    }
    return okEnvelope(page(rows, body));
}

Json DemoData::supplierTypeList(const Json &) { return okEnvelope({{"types", _supplierTypes}}); }

// Unlike members, suppliers are told apart by name, so a second one with the same name is refused
// and the phone is not compared.
Json DemoData::supplierInsert(const Json &body)
{
    const std::string name = text(at(body, "name"));
    if (name.empty())
        return failEnvelope("A0400", "供应商名称不能为空");
    for (const auto &s : _suppliers)
        if (text(at(s, "name")) == name)
            return failEnvelope("A0451", "供应商名称已存在");
    Json s;
    s["id"] = _nextSupplierId++;
    s["name"] = name;
    s["type_id"] = inum(at(body, "type_id")) > 0 ? inum(at(body, "type_id")) : 1;
    s["link_man"] = "";
    s["phone"] = text(at(body, "phone"));
    s["remark"] = text(at(body, "remark"));
    _suppliers.push_back(s);
    return SandboxCloud::ok({{"id", s["id"]}}, "新增成功");
}

Json DemoData::supplierUpdate(const Json &body)
{
    for (auto &s : _suppliers)
        if (inum(at(s, "id")) == inum(at(body, "id"))) {
            // An empty name is ignored, since a supplier has to keep one. The phone below can be
            // cleared by sending an empty text.
            if (!text(at(body, "name")).empty())
                s["name"] = text(at(body, "name"));
            if (at(body, "phone").is_string())
                s["phone"] = body["phone"];
            return SandboxCloud::ok({{"id", s["id"]}}, "修改成功");
        }
    return failEnvelope("A0404", "供应商不存在");
}

Json DemoData::supplierDelete(const Json &body)
{
    for (auto it = _suppliers.begin(); it != _suppliers.end(); ++it)
        if (inum(at(*it, "id")) == inum(at(body, "id"))) {
            _suppliers.erase(it);
            return SandboxCloud::ok(nullptr, "删除成功");
        }
    return failEnvelope("A0404", "供应商不存在");
}

// ---- accounts and payment -------------------------------------------------------------------

Json DemoData::payeeAccounts(const Json &) { return okEnvelope(listOf(at(_merchant, "accounts"))); }

Json DemoData::onlineAccounts(const Json &) { return okEnvelope(listOf(Json::array())); }

Json DemoData::payMerchant(const Json &) { return okEnvelope({{"has_merchant", 1}}); }

// The demo payer confirms at once.
Json DemoData::barcodePay(const Json &body)
{
    // Both the payer's code and the bill code have to be there. Nothing about the payment is
    // stored, as tradeQuery does not look anything up.
    if (text(at(body, "authorize_code")).empty() || text(at(body, "bill_code")).empty())
        return failEnvelope("A0400", "付款码不能为空");
    return okEnvelope({{"bill_code", text(at(body, "bill_code"))}, {"status", 1}});
}

// Reports each bill code as paid, in line with barcodePay confirming at once, so a client that
// polls stops at its first query.
Json DemoData::tradeQuery(const Json &body) { return okEnvelope({{"bill_code", text(at(body, "bill_code"))}, {"status", 1}}); }

// ---- settings -------------------------------------------------------------------------------

Json DemoData::settingsQuery(const Json &) { return okEnvelope(_settings); }

// A key that was not set is answered with an empty value and not with a failure.
Json DemoData::corpCfgQuery(const Json &body)
{
    const std::string key = text(at(body, "key"));
    const auto it = _corpCfg.find(key);
    return okEnvelope({{"key", key}, {"value", it == _corpCfg.end() ? std::string() : it->second}});
}

Json DemoData::corpCfgInsert(const Json &body)
{
    _corpCfg[text(at(body, "key"))] = text(at(body, "value"));
    return okEnvelope(nullptr);
}

// Replaces the whole block with the body, as the next two updates do, so a key the client leaves
// out is gone from later settings answers.
Json DemoData::productSettingUpdate(const Json &body)
{
    _settings["product_setting"] = body;
    return okEnvelope(nullptr);
}

Json DemoData::billSettingUpdate(const Json &body)
{
    _settings["bill_setting"] = body;
    return okEnvelope(nullptr);
}

Json DemoData::commonSettingUpdate(const Json &body)
{
    _settings["common_setting"] = body;
    return okEnvelope(nullptr);
}

// The exception among the settings: it changes two lists inside bill_setting and leaves the rest
// of the block as it is. A list that is missing or not an array keeps its old value.
Json DemoData::preferentialUpdate(const Json &body)
{
    for (const char *k : {"bill_discount_values", "bill_preferential_values"})
        if (at(body, k).is_array())
            _settings["bill_setting"][k] = body[k];
    return okEnvelope(nullptr);
}

// ---- sale bills -----------------------------------------------------------------------------

namespace {

// What one unit of each sold line gives back on a return: the line's share of what the customer
// paid for the goods (after whole-bill discounts and reductions), over its quantity. The last line
// takes the cents the shares round away, so a whole return gives back exactly what was taken.
void demoRefundPrices(Json &items, double goodsPaid, double linesAmt)
{
    // Three lines of 10.00 for which the customer paid 20.00 in all get shares of 6.67, 6.67 and,
    // as the rest, 6.66.
    double given = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        Json &it = items[i];
        const double qty = num(it["qty"]), amt = num(it["amt"]);
        double share = amt;
        // With lines that add up to nothing the division has no meaning, so each line keeps its
        // own amount as its share.
        if (std::abs(linesAmt) > 0.005)
            share = i + 1 == items.size() ? round2(goodsPaid - given) : round2(amt * goodsPaid / linesAmt);
        given += share;
        // Kept to eight decimals so that price times quantity still rounds back to the share: 6.67
        // over 3 pieces is 2.22333333, and three of them give 6.67 again. A line with no quantity
        // takes its sale price.
        it["refund_prc"] = std::abs(qty) > 1e-9 ? std::round(share / qty * 1e8) / 1e8 : num(it["prc"]);
    }
}

} // namespace

// Completes a bill and files it. It numbers the bill, fills in names and defaults, turns amounts
// into numbers, gives the lines their ids, moves stock, points and stored value when moveStock is
// set, links a return to its sale and appends the bill. It gives id, code and pay code, or null
// when there is no customer to book on. Callers check the request beforehand.
Json DemoData::storeSale(Json bill, const std::string &type, bool moveStock)
{
    const int64_t id = _nextBillId++;
    const std::string now = nowText();
    Json &base = bill["base"];
    if (!base.is_object())
        base = Json::object();
    std::string date = text(at(base, "bill_date")).substr(0, 10);
    if (date.size() != 10 || date[4] != '-' || date[7] != '-')
        date = now.substr(0, 10); // the code below is built from yyyy-MM-dd
    const std::string createAt = text(at(base, "create_at")).empty() ? now : text(at(base, "create_at"));
    char code[40];
    // The code is a prefix for the kind of bill, the date without its dashes and the last four
    // digits of the id, so bill 12 ends in 0012. The substr positions rely on the date form
    // checked above.
    std::snprintf(code, sizeof code, "%s%s%04lld", type == "RETURN" ? "XT" : "XS",
                  (date.substr(0, 4) + date.substr(5, 2) + date.substr(8, 2)).c_str(), static_cast<long long>(id % 10000));
    const std::string payCode = nextPayCode();

    base["id"] = id;
    base["code"] = code;
    base["type"] = type;
    base["status"] = "NORMAL";
    base["bill_date"] = date;
    base["create_at"] = createAt;
    base["revise_at"] = createAt;
    base["shop_name"] = text(at(_merchant["shops"][0], "name"));
    base["house_id"] = 1;
    base["house_name"] = text(at(_merchant["houses"][0], "name"));
    const std::string operatorName = text(at(_merchant["corporation_login"], "operator_name"));
    base["operator_name"] = operatorName;
    base["maker_id"] = inum(at(_merchant["user"], "uid"));
    base["maker_name"] = operatorName;
    base["pay_code"] = payCode;
    // A name the client sent is kept; only a missing one is looked up from the account id.
    if (text(at(base, "acct_name")).empty())
        base["acct_name"] = accountName(inum(at(base, "acct_id")));
    Json *member = memberById(inum(at(base, "company_id")));
    if (!member) {
        // An unknown or missing customer falls back to the system member. Without one the bill is
        // not stored, and the handlers turn the null into a refusal.
        for (auto &m : _members)
            if (inum(at(m, "is_sys")) == 1)
                member = &m; // the walk-in customer
        if (!member)
            return nullptr;
        base["company_id"] = inum(at(*member, "id"));
    }
    if (text(at(base, "company_name")).empty())
        base["company_name"] = text(at(*member, "name"));
    base["company_is_sys"] = inum(at(*member, "is_sys"));
    // Amounts arrive as texts or numbers; keep numbers, as the cloud answers them.
    for (const char *k : {"bill_amt", "disc", "disc_amt", "express_amt", "total_amt", "owe_amt", "small_change_amt",
                          "bill_pay_amt", "fund_pay_amt", "prepaid_amt", "deduction_amt", "preferential_amt",
                          "activity_amt", "deposit_amt", "surplus_deposit_amt"})
        base[k] = num(at(base, k));
    // A missing discount reads as 0 after the conversion above. It means full price, which is 100
    // here.
    if (base["disc"].get<double>() <= 0)
        base["disc"] = 100.0;
    // For a total of 55 with 20 owed, 35 was paid and settlement_status becomes 2; with nothing
    // owed it is 1. saleSettle and the pay filter of the sale list go by this number.
    base["pay_amt"] = round2(num(base["total_amt"]) - num(base["owe_amt"]));
    base["settlement_status"] = num(base["owe_amt"]) > 1e-7 ? 2 : 1;
    for (const char *k : {"price_float_num", "qty_float_num"})
        if (inum(at(base, k)) <= 0)
            base[k] = 2; // the shop's decimals when the bill does not say

    base["print_times"] = 0;

    const bool isReturn = type == "RETURN";
    if (isReturn) {
        // A return's money goes out: its amounts are negative however they arrive.
        for (const char *k : {"bill_amt", "disc_amt", "express_amt", "total_amt", "bill_pay_amt", "prepaid_amt", "pay_amt"})
            base[k] = -std::abs(num(base[k]));
    }
    // Stays empty. The stock loop below runs over it instead of _goods when the stock must not
    // move.
    std::vector<Goods> noGoods;
    double sumQty = 0, linesAmt = 0;
    if (!bill["items"].is_array())
        bill["items"] = Json::array();
    int64_t lineId = id * 100;
    for (auto &it : bill["items"]) {
        // A return request carries the sold line's id in "id". It has to be saved before the next
        // line gives this line an id of its own. Seeded returns already bring the link.
        if (isReturn && inum(at(it, "sale_item_id")) == 0)
            it["sale_item_id"] = inum(at(it, "id")); // the sold line it gives back
        it["id"] = ++lineId;
        it["sale_id"] = id;
        for (const char *k : {"qty", "amt", "prc", "oprc", "disc", "pur_prc", "refund_prc"})
            it[k] = num(at(it, k));
        if (isReturn) {
            // The sign is forced, so a client may send returned quantities as positive or negative
            // numbers.
            it["qty"] = -std::abs(num(it["qty"]));
            it["amt"] = -std::abs(num(it["amt"]));
        }
        sumQty += it["qty"].get<double>();
        linesAmt += it["amt"].get<double>();
        // Signed quantities: a sale takes goods out of the stock, a return (negative lines) puts them back.
        for (auto &g : moveStock ? _goods : noGoods)
            if (g.id == inum(at(it, "product_id"))) {
                // The quantity is in the line's unit and the stock in base units. Selling 2 cases
                // of 24 takes 48 off; a returned case has quantity -1 and adds 24. A unit index
                // beyond the goods' units counts as the base unit. The rounding to six decimals
                // stops small errors from piling up over many bills.
                const size_t ui = size_t(std::max<int64_t>(0, inum(at(it, "unit_index"))));
                const double factor = ui < g.units.size() ? g.units[ui].ratio : 1.0;
                g.stock = std::round((g.stock - it["qty"].get<double>() * factor) * 1e6) / 1e6;
                if (text(at(it, "product_name")).empty())
                    it["product_name"] = g.name;
            }
    }
    // Uses what was paid for goods alone, so other charges are not spread over the lines. It runs
    // after the loop because it needs the sum of all line amounts.
    if (!isReturn)
        demoRefundPrices(bill["items"], round2(num(base["total_amt"]) - num(base["express_amt"])), linesAmt);
    bill["sum_qty"] = sumQty;
    for (const char *k : {"pay_records", "refund_records"})
        if (!bill[k].is_array())
            bill[k] = Json::array();
    // Account id 0 in a payment stands for the member's stored value, which is no shop account and
    // so gets its name here.
    for (auto &p : bill["pay_records"]) {
        p["amt"] = num(at(p, "amt"));
        if (text(at(p, "acct_name")).empty())
            p["acct_name"] = inum(at(p, "acct_id")) == 0 ? "预存款" : accountName(inum(at(p, "acct_id")));
    }

    // Members earn a point per whole yuan and pay from their stored value; a return takes both back.
    if (moveStock && inum(at(*member, "is_sys")) != 1) {
        // Both directions round towards zero: a sale of 35.80 earns 35 points and its full return
        // takes 35 back. A plain floor of -35.80 would take 36. The balance does not go below 0.
        const double total = num(base["total_amt"]);
        const double before = num(at(*member, "cur_bonus"));
        const double points = total >= 0 ? std::floor(total) : -std::floor(-total);
        (*member)["cur_bonus"] = std::max(0.0, before + points);
        // Books the change that really happened. With 10 points left, a return worth 35 takes the
        // balance to 0 and the ledger shows -10.
        if (num((*member)["cur_bonus"]) != before)
            addBonusRecord(*member, isReturn ? 4 : 3, num((*member)["cur_bonus"]) - before, code, now);
        // Negative on a return, so the same subtraction pays the stored value back to the member.
        const double prepaid = num(base["prepaid_amt"]);
        if (std::abs(prepaid) > 1e-7) {
            (*member)["prepaid_amt"] = round2(num(at(*member, "prepaid_amt")) - prepaid);
            addPrepaidRecord(*member, isReturn ? 9 : 3, -prepaid, 0, 0, id, code, now);
        }
    }
    // Has to come before the push: bindReturn changes the stored sale through a pointer into
    // _bills, and the push may move the bills.
    if (type == "RETURN")
        bindReturn(bill);
    _bills.push_back(std::move(bill));
    Json out;
    out["id"] = id;
    out["code"] = code;
    out["pay_code"] = payCode;
    return out;
}

// The short form of a bill for lists. Fields read with [] are ones storeSale sets on each bill;
// the others go through at, which copes with a missing key.
Json DemoData::saleRow(const Json &bill) const
{
    const Json &b = bill["base"];
    Json r;
    r["acct_name"] = text(at(b, "acct_name"));
    // A bill paid in parts shows its accounts joined, such as "现金/扫码支付"; without payment records
    // the bill's own account is shown.
    if (!bill["pay_records"].empty()) {
        std::string names;
        for (const auto &p : bill["pay_records"])
            names += (names.empty() ? "" : "/") + text(at(p, "acct_name"));
        r["acct_name"] = names;
    }
    r["bill_date"] = b["bill_date"];
    r["create_at"] = b["create_at"];
    r["code"] = b["code"];
    r["company_id"] = b["company_id"];
    r["company_name"] = b["company_name"];
    r["company_is_sys"] = b["company_is_sys"];
    r["deduction_amt"] = b["deduction_amt"];
    r["disc"] = b["disc"];
    r["id"] = b["id"];
    r["operator_name"] = b["operator_name"];
    r["maker_name"] = b["maker_name"];
    r["owe_amt"] = b["owe_amt"];
    r["pay_amt"] = b["pay_amt"];
    r["print_times"] = b["print_times"];
    r["remark"] = text(at(b, "remark"));
    r["shop_id"] = inum(at(b, "shop_id"));
    r["shop_name"] = b["shop_name"];
    r["sorder_code"] = "";
    r["sorder_id"] = 0;
    r["wd_sorder_code"] = "";
    r["wd_sorder_id"] = 0;
    r["status"] = b["status"];
    r["total_amt"] = b["total_amt"];
    r["type"] = b["type"];
    r["operator_id"] = inum(at(b, "operator_id"));
    r["delivery_status"] = 0;
    r["currency_symbol"] = "";
    r["bill_pay_amt"] = b["bill_pay_amt"];
    r["prepaid_amt"] = b["prepaid_amt"];
    r["refund_status"] = inum(at(b, "refund_status"));
    r["settlement_status"] = b["settlement_status"];
    return r;
}

Json DemoData::saleCreate(const Json &body)
{
    if (!at(body, "items").is_array() || body["items"].empty())
        return failEnvelope("A0400", "单据商品不能为空");
    // The body is copied into storeSale, which completes its own copy. The bill's stock, points
    // and stored value move here, as this is a live sale.
    Json saved = storeSale(body, "SALE", true);
    return saved.is_null() ? failEnvelope("A0400", "没有零售客户") : okEnvelope(saved);
}

Json DemoData::saleReturn(const Json &body)
{
    if (!at(body, "items").is_array() || body["items"].empty())
        return failEnvelope("A0400", "单据商品不能为空");
    // A return gives back at most what its sale sold and took, less what earlier returns gave back.
    const Json *sale = billById(inum(at(at(body, "base"), "bind_sale_id")));
    if (!sale || text(at(sale->at("base"), "type")) != "SALE")
        return failEnvelope("A0400", "原销售单不存在");
    if (text(at(sale->at("base"), "status")) == "INVALID")
        return failEnvelope("A0400", "原销售单已作废");
    // Adds up what earlier returns of this sale took back, by sold line and in money. Voided
    // returns are passed over, so voiding one makes its goods returnable again.
    std::map<int64_t, double> returned; // by sold line
    double refunded = 0;
    for (const Json &b : _bills) {
        const Json &rb = b["base"];
        if (text(at(rb, "type")) != "RETURN" || text(at(rb, "status")) == "INVALID" ||
            inum(at(rb, "bind_sale_id")) != inum(at(sale->at("base"), "id")))
            continue;
        refunded += std::abs(num(at(rb, "total_amt")));
        for (const auto &it : b["items"])
            returned[inum(at(it, "sale_item_id"))] += std::abs(num(at(it, "qty")));
    }
    for (const auto &it : body["items"]) {
        const Json *sold = nullptr;
        // The request names a line by the id it has in the stored sale, so goods that were not on
        // that bill are refused.
        for (const auto &line : sale->at("items"))
            if (inum(at(line, "id")) == inum(at(it, "id")))
                sold = &line;
        if (!sold)
            return failEnvelope("A0400", "退货商品不在原销售单中");
        // With 5 sold and 2 returned before, 3 are left and a request for 4 is refused. A line not
        // returned so far reads as 0 from the map.
        const double left = num(at(*sold, "qty")) - returned[inum(at(*sold, "id"))];
        if (std::abs(num(at(it, "qty"))) > left + 1e-7)
            return failEnvelope("A0400", "退货数量超出可退数量");
    }
    const double taken = num(at(sale->at("base"), "total_amt"));
    // The money has its own limit: of a sale of 50 with 20 refunded, at most 30 can still go back.
    // Half a cent of slack covers rounding in the doubles.
    if (std::abs(num(at(at(body, "base"), "total_amt"))) > taken - refunded + 0.005)
        return failEnvelope("A0400", "退款金额超出可退金额");
    Json saved = storeSale(body, "RETURN", true);
    return saved.is_null() ? failEnvelope("A0400", "没有零售客户") : okEnvelope(saved);
}

// Filters the bills by date, status, type, customer and search text, sorts what is left, adds up
// its amounts and answers one page. With no filter given it lists the bills that are not voided,
// newest first.
Json DemoData::saleList(const Json &body)
{
    const std::string needle = lower(text(at(body, "strcmp")));
    const std::string codeNeedle = lower(text(at(body, "fuzzy_code")));
    // Cut to the date part, so a bound sent with a time still compares against the plain bill
    // date. Both days are included.
    const std::string start = text(at(body, "start_date")).substr(0, 10);
    const std::string end = text(at(body, "end_date")).substr(0, 10);
    const std::string status = text(at(body, "status"));
    const std::string type = text(at(body, "type"));
    const int64_t companyId = inum(at(body, "company_id"));
    const bool ascending = at(body, "desc").is_boolean() && !at(body, "desc").get<bool>();
    std::vector<const Json *> hits;
    for (const auto &bill : _bills) {
        const Json &b = bill["base"];
        const std::string date = text(at(b, "bill_date")).substr(0, 10);
        if ((!start.empty() && date < start) || (!end.empty() && date > end))
            continue;
        // Voided bills show up only when the request asks for status "ALL".
        if (status != "ALL" && text(at(b, "status")) == "INVALID")
            continue;
        if (!type.empty() && type != "ALL" && text(at(b, "type")) != type)
            continue;
        if (companyId > 0 && inum(at(b, "company_id")) != companyId)
            continue;
        if (!saleListKeeps(bill, body))
            continue;
        if (!matches(text(at(b, "code")), codeNeedle))
            continue;
        // The search text may also hit a product name or barcode on a line, so a bill can be found
        // by what was sold. The separate fuzzy_code above looks at the bill's code only and has to
        // match as well.
        bool hit = matches(text(at(b, "code")), needle) || matches(text(at(b, "company_name")), needle) ||
                   matches(text(at(b, "remark")), needle);
        for (const auto &it : bill["items"])
            hit = hit || matches(text(at(it, "product_name")), needle) || matches(text(at(it, "bar_code")), needle);
        if (hit)
            hits.push_back(&bill);
    }
    const bool byAmount = text(at(body, "order_by")) == "PAY_AMT";
    // Sorts by paid amount on request and otherwise by creation time as text. Bills with equal
    // keys keep the order in which they were booked.
    std::stable_sort(hits.begin(), hits.end(), [&](const Json *a, const Json *b) {
        const Json &x = (*a)["base"], &y = (*b)["base"];
        if (byAmount)
            return ascending ? num(x["pay_amt"]) < num(y["pay_amt"]) : num(x["pay_amt"]) > num(y["pay_amt"]);
        const std::string kx = text(x["create_at"]), ky = text(y["create_at"]);
        return ascending ? kx < ky : kx > ky;
    });
    Json rows = Json::array();
    // The sums run over all hits and not just the page. A return carries negative amounts, so it
    // lowers them.
    double total = 0, pay = 0, owe = 0, deduction = 0, smallChange = 0, prepaid = 0;
    for (const Json *bill : hits) {
        const Json &b = (*bill)["base"];
        rows.push_back(saleRow(*bill));
        total += num(b["total_amt"]);
        pay += num(b["pay_amt"]);
        owe += num(b["owe_amt"]);
        deduction += num(b["deduction_amt"]);
        smallChange += num(b["small_change_amt"]);
        prepaid += num(b["prepaid_amt"]);
    }
    Json out = page(rows, body);
    out["sum_total_amt"] = round2(total);
    out["sum_pay_amt"] = round2(pay);
    out["sum_owe_amt"] = round2(owe);
    out["sum_deduction_amt"] = round2(deduction);
    out["sum_small_change_amt"] = round2(smallChange);
    out["sum_prepaid_amt"] = round2(prepaid);
    return okEnvelope(out);
}

Json DemoData::saleDetail(const Json &body)
{
    const Json *bill = billById(inum(at(body, "id")));
    return bill ? okEnvelope(*bill) : failEnvelope("A0404", "单据不存在");
}

// Pay status, cashier and scanned product code of the sale list query.
bool DemoData::saleListKeeps(const Json &bill, const Json &body) const
{
    // "PAID" and "UNPAID" both go by settlement_status 2, which marks an open debt; another pay
    // status filters nothing. A product code has to equal a line's code exactly, unlike the free
    // search in saleList.
    const Json &b = bill["base"];
    const std::string payStatus = text(at(body, "pay_status"));
    if (payStatus == "PAID" && inum(at(b, "settlement_status")) == 2)
        return false;
    if (payStatus == "UNPAID" && inum(at(b, "settlement_status")) != 2)
        return false;
    const int64_t maker = inum(at(body, "maker_id"));
    if (maker != 0 && inum(at(b, "maker_id")) != maker)
        return false;
    const std::string code = text(at(body, "product_code"));
    if (code.empty())
        return true;
    for (const auto &it : bill["items"])
        if (text(at(it, "bar_code")) == code || text(at(it, "spec_code")) == code)
            return true;
    return false;
}

// A return names its sale: the sale lists it and is partly or fully refunded.
void DemoData::bindReturn(Json &ret)
{
    Json &rb = ret["base"];
    Json *sale = billById(inum(at(rb, "bind_sale_id")));
    if (!sale)
        return;
    Json &sb = (*sale)["base"];
    rb["bind_sale_code"] = sb["code"];
    if (!(*sale)["refund_records"].is_array())
        (*sale)["refund_records"] = Json::array();
    (*sale)["refund_records"].push_back({{"sale_id", rb["id"]}, {"code", rb["code"]}});
    // Adds up the pieces given back by all returns listed on the sale. The return being stored is
    // not in _bills yet, so the first loop cannot find it and the second adds its lines; were it
    // stored already, the second loop would add 0.
    double returned = 0;
    for (const auto &r : (*sale)["refund_records"])
        if (const Json *rbill = billById(inum(at(r, "sale_id"))))
            for (const auto &it : (*rbill)["items"])
                returned += std::abs(num(at(it, "qty")));
    for (const auto &it : ret["items"])
        returned += billById(inum(at(rb, "id"))) ? 0 : std::abs(num(at(it, "qty")));
    // 3 when everything sold has come back and 4 when only a part has: 5 sold and 2 returned gives
    // 4. The small addition covers rounding in weighed quantities.
    sb["refund_status"] = returned + 1e-7 >= num(at(*sale, "sum_qty")) ? 3 : 4;
    if (inum(at(sb, "settlement_status")) == 2) {
        // A whole unsettled sale came back: nothing is owed any more.
        sb["owe_amt"] = 0.0;
        sb["settlement_status"] = 1;
    }
}

// The rest of a credit sale is paid: the bill holds the new payment and owes nothing.
Json DemoData::saleSettle(const Json &body)
{
    Json *bill = billById(inum(at(at(body, "base"), "id")));
    if (!bill)
        return nullptr; // not a demo bill: the sample answer
    Json &b = (*bill)["base"];
    // Checked before the debt, so a voided bill is refused with a message even when it still shows
    // an amount owed.
    if (text(at(b, "status")) == "INVALID")
        return failEnvelope("A0400", "单据已作废");
    if (inum(at(b, "settlement_status")) != 2)
        return nullptr; // nothing owed: the sample answer, as for a bill the sandbox does not hold
    const Json &nb = body["base"];
    b["owe_amt"] = 0.0;
    b["settlement_status"] = 1;
    b["acct_id"] = inum(at(nb, "acct_id"));
    b["acct_name"] = accountName(inum(at(nb, "acct_id")));
    // The part paid from stored value is listed apart: a total of 55 with 10 from stored value
    // leaves 45 as bill_pay_amt, while pay_amt becomes the whole 55.
    b["bill_pay_amt"] = round2(num(at(b, "total_amt")) - num(at(nb, "prepaid_amt")));
    b["prepaid_amt"] = num(at(nb, "prepaid_amt"));
    b["pay_amt"] = b["total_amt"];
    if (at(body, "pay_records").is_array() && !body["pay_records"].empty()) {
        // The payments sent take the place of the old ones. Without any, the records already on
        // the bill stay. Account id 0 is named as stored value, as in storeSale.
        Json records = Json::array();
        for (const auto &p : body["pay_records"]) {
            Json r = p;
            r["amt"] = num(at(p, "amt"));
            r["acct_name"] = inum(at(p, "acct_id")) == 0 ? "预存款" : accountName(inum(at(p, "acct_id")));
            records.push_back(r);
        }
        (*bill)["pay_records"] = records;
    }
    // The cloud answers a settlement with the pay code only, not the bill's id.
    return okEnvelope(Json{{"pay_code", text(at(b, "pay_code"))}});
}

Json DemoData::saleInvalid(const Json &body)
{
    Json *bill = billById(inum(at(body, "id")));
    if (!bill)
        return failEnvelope("A0404", "单据不存在");
    Json &b = (*bill)["base"];
    // A second voiding has to be refused, because the stock would be moved back twice.
    if (text(at(b, "status")) == "INVALID")
        return failEnvelope("A0400", "单据已作废");
    // The bill stays in the list with this mark. Sale lists, sales figures, refund limits and
    // shift sums all skip it by this status.
    b["status"] = "INVALID";
    b["invalid_at"] = nowText();
    // Voiding undoes the bill's stock move: a sale's goods come back, a return's (negative lines) go out again.
    for (const auto &it : (*bill)["items"])
        for (auto &g : _goods)
            if (g.id == inum(at(it, "product_id"))) {
                // The same unit rule as in storeSale with the opposite sign. The line of 2 cases
                // that took 48 off the stock puts 48 back.
                const size_t ui = size_t(std::max<int64_t>(0, inum(at(it, "unit_index"))));
                g.stock += num(at(it, "qty")) * (ui < g.units.size() ? g.units[ui].ratio : 1.0);
            }
    return okEnvelope(nullptr);
}

// ---- shifts ---------------------------------------------------------------------------------

Json DemoData::shiftOpen(const Json &) { return okEnvelope(shiftWithSums(_openShift, std::string())); }

// Tells how much of one bill went into or out of the cash drawer: above 0 for a sale paid in cash,
// below 0 for a cash return, 0 for other accounts. shiftWithSums adds these up.
double DemoData::billCash(const Json &bill) const
{
    const Json &b = bill["base"];
    const double sign = text(at(b, "type")) == "RETURN" ? -1.0 : 1.0;
    // Without payment records the bill has one account. Its paid amount counts when that account
    // is cash, less the part that came from stored value, which is no money in the drawer.
    if (!at(bill, "pay_records").is_array() || bill["pay_records"].empty())
        return accountName(inum(at(b, "acct_id"))) == "现金" ? num(at(b, "pay_amt")) - num(at(b, "prepaid_amt")) : 0.0;
    double cash = 0;
    // Only the cash part of a split payment counts. The sign comes from the kind of bill, so it
    // does not matter with which sign a return's payments were stored.
    for (const auto &p : bill["pay_records"])
        if (accountName(inum(at(p, "acct_id"))) == "现金")
            cash += sign * std::abs(num(at(p, "amt")));
    return cash;
}

// A shift holds what its cashier booked from its start up to its end (open: up to now): live sale
// bills and stored-value top-ups and refunds. Sales and top-ups are net of what was given back,
// as the cash is; the refunds are what was given back.
Json DemoData::shiftWithSums(Json shift, const std::string &end) const
{
    const std::string start = text(at(shift, "start_time"));
    const std::string cashier = text(at(shift, "operator_name"));
    // The start is included and the end is not, so a bill booked in the very second of the
    // handover counts in the next shift alone. A shift without a cashier name takes in everybody's
    // records.
    auto inShift = [&](const Json &r) {
        const std::string when = text(at(r, "create_at"));
        return when >= start && (end.empty() || when < end) && (cashier.empty() || text(at(r, "operator_name")) == cashier);
    };
    double sales = 0, refunds = 0, recharges = 0, cash = 0;
    for (const Json &bill : _bills) {
        const Json &b = bill["base"];
        if (text(at(b, "status")) == "INVALID" || !inShift(b))
            continue;
        const double total = std::abs(num(at(b, "total_amt")));
        // A sale of 100 and a return of 30 give sale_amt 70 and refund_amt 30.
        if (text(at(b, "type")) == "RETURN") {
            sales -= total;
            refunds += total;
        } else {
            sales += total;
        }
        cash += billCash(bill);
    }
    for (const auto &r : _prepaidRecords) {
        const int64_t type = inum(at(r, "type"));
        if ((type != 1 && type != 7) || !inShift(r))
            continue; // stored value spent or given back on a bill moves no money
        // A top-up of 200 and a refund of 50 give recharge_amt 150. The refund's amt is -50, so
        // subtracting it raises refunds by 50.
        const double amt = type == 1 ? std::abs(num(at(r, "recharge_amt"))) : -std::abs(num(at(r, "recharge_amt")));
        recharges += amt;
        if (type == 7)
            refunds -= amt;
        if (accountName(inum(at(r, "acct_id"))) == "现金") // a gift is no money in the drawer
            cash += amt;
    }
    shift["sale_amt"] = round2(sales);
    shift["refund_amt"] = round2(refunds);
    shift["recharge_amt"] = round2(recharges);
    shift["cash_amt"] = round2(cash);
    return shift;
}

// Nothing to do: load opens the first shift and shiftFinish opens each following one.
Json DemoData::shiftStart(const Json &) { return okEnvelope(nullptr); }

// ---- points and stored value ----------------------------------------------------------------

std::string DemoData::nextPayCode()
{
    // Fourteen digits of time and a running number of at least six digits. The number keeps codes
    // made within the same second apart.
    char payCode[40];
    std::snprintf(payCode, sizeof payCode, "%s%06lld", timeText(DemoData::now(), "%Y%m%d%H%M%S").c_str(),
                  static_cast<long long>(_payCodeSeq++));
    return payCode;
}

// Appends a points entry; the caller changes the balance itself. Points are whole numbers, so the
// change is rounded. The time is passed in because opening balances are dated at the member's
// creation.
void DemoData::addBonusRecord(const Json &member, int64_t origin, double bonus, const std::string &billCode,
                              const std::string &when)
{
    Json r;
    r["id"] = _nextRecordId++;
    r["origin"] = origin;
    r["bill_code"] = billCode;
    r["bonus"] = int64_t(std::llround(bonus));
    r["create_at"] = when;
    r["revise_at"] = when;
    r["company_id"] = inum(at(member, "id"));
    _bonusRecords.push_back(r);
}

// Adds a line to the stored-value ledger without touching the balance. Paid money and gift stay in
// separate fields, since only paid money counts in the shift sums. Account 0 leaves the account
// name empty.
void DemoData::addPrepaidRecord(const Json &member, int64_t type, double amt, double gift, int64_t acctId,
                                int64_t billId, const std::string &billCode, const std::string &when)
{
    Json r;
    r["id"] = _nextRecordId++;
    r["type"] = type;
    r["acct_id"] = acctId;
    r["acct_name"] = acctId ? accountName(acctId) : "";
    r["bill_id"] = billId;
    r["bill_code"] = billCode;
    r["company_id"] = inum(at(member, "id"));
    r["create_at"] = when;
    r["operator_id"] = inum(at(_merchant["user"], "uid"));
    r["pay_code"] = 0;
    r["pay_status"] = 0;
    r["recharge_amt"] = round2(amt);
    r["remark"] = "";
    r["shop_id"] = 1;
    r["shop_name"] = text(at(_merchant["shops"][0], "name"));
    r["gift_amt"] = round2(gift);
    r["company_name"] = text(at(member, "name"));
    r["operator_name"] = text(at(_merchant["corporation_login"], "operator_name"));
    r["phone"] = text(at(member, "phone"));
    r["revise_at"] = when;
    _prepaidRecords.push_back(r);
}

namespace {

// Ledger lines of one page, newest first, within the body's "start_time" .. "end_time" (dates or times).
Json ledgerPage(const Json &records, const Json &body, const std::function<bool(const Json &)> &keep)
{
    const std::string start = text(at(body, "start_time")), end = text(at(body, "end_time"));
    Json rows = Json::array();
    // Entries are appended as they are booked, so walking backwards shows the latest first without
    // sorting.
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        const std::string when = text(at(*it, "create_at"));
        if (!start.empty() && when.substr(0, start.size()) < start)
            continue;
        // Compares just as many characters as the bound has. An end of ten characters, a plain
        // date, keeps the entries of that whole day, while an end with a time cuts at the second.
        if (!end.empty() && when.substr(0, end.size()) > end)
            continue;
        if (keep(*it))
            rows.push_back(*it);
    }
    return page(rows, body);
}

} // namespace

Json DemoData::bonusRecords(const Json &body)
{
    const int64_t company = inum(at(body, "company_id"));
    return okEnvelope(ledgerPage(_bonusRecords, body, [&](const Json &r) { return inum(r["company_id"]) == company; }));
}

Json DemoData::prepaidRecords(const Json &body)
{
    // A type of 0 or less lists all kinds of entries. The customer is required: without company_id
    // the id compared is 0.
    const int64_t company = inum(at(body, "company_id"));
    const int64_t type = inum(at(body, "type"));
    return okEnvelope(ledgerPage(_prepaidRecords, body, [&](const Json &r) {
        return inum(r["company_id"]) == company && (type <= 0 || inum(r["type"]) == type);
    }));
}

Json DemoData::prepaidStoredRecords(const Json &body)
{
    const std::string needle = lower(text(at(body, "company_strcmp")));
    const int64_t type = inum(at(body, "type"));
    auto keep = [&](const Json &r) {
        return (type <= 0 || inum(r["type"]) == type) &&
               (matches(text(r["company_name"]), needle) || matches(text(r["phone"]), needle));
    };
    Json out = ledgerPage(_prepaidRecords, body, keep);
    Json all = body;
    // Asks again for one page of the largest size pageWindow allows. The sums so cover up to 1,000
    // matching entries and not just the page shown.
    all["page_size"] = 1000;
    all["page_num"] = 1;
    double recharge = 0, gift = 0;
    // The page is kept in a name: a loop over a part of a temporary would read freed memory.
    const Json every = ledgerPage(_prepaidRecords, all, keep);
    for (const auto &r : at(every, "list")) {
        recharge += num(r["recharge_amt"]);
        gift += num(r["gift_amt"]);
    }
    out["sum_recharge_without_gift_amt"] = round2(recharge);
    out["sum_gift_amt"] = round2(gift);
    return okEnvelope(out);
}

Json DemoData::prepaidRecharge(const Json &body)
{
    Json *m = memberById(inum(at(body, "company_id")));
    // The system member stands for walk-in customers and cannot hold stored value. Requests for it
    // are answered as if there were no such member.
    if (!m || inum(at(*m, "is_sys")) == 1)
        return failEnvelope("A0404", "会员不存在");
    // A negative gift counts as none. A top-up of 100 with a gift of 20 raises the balance by 120
    // and the gift part by 20.
    const double amt = num(at(body, "recharge_amt")), gift = std::max(0.0, num(at(body, "gift_amt")));
    if (amt <= 0)
        return failEnvelope("A0400", "充值金额必须大于0");
    (*m)["prepaid_amt"] = round2(num(at(*m, "prepaid_amt")) + amt + gift);
    (*m)["prepaid_gift_amt"] = round2(num(at(*m, "prepaid_gift_amt")) + gift);
    // Takes its number from the sale bills' counter, so an id in the ledger's bill_id does not
    // stand for both a top-up and a sale.
    const int64_t billId = _nextBillId++;
    const std::string code = "CZ" + timeText(DemoData::now(), "%Y%m%d") + std::to_string(billId % 10000);
    addPrepaidRecord(*m, 1, amt, gift, inum(at(body, "acct_id")), billId, code, nowText());
    return okEnvelope({{"id", billId}, {"code", code}, {"pay_code", nextPayCode()}});
}

Json DemoData::prepaidRefund(const Json &body)
{
    Json *m = memberById(inum(at(body, "company_id")));
    if (!m || inum(at(*m, "is_sys")) == 1)
        return failEnvelope("A0404", "会员不存在");
    const double amt = num(at(body, "refund_amt"));
    // The refund may use up the whole balance, gift included. Afterwards the gift part is cut to
    // what is left: from 120 with 20 given, a refund of 110 leaves 10, all of it gift.
    if (amt <= 0 || amt > num(at(*m, "prepaid_amt")) + 1e-7)
        return failEnvelope("A0400", "退款金额超出储值余额");
    (*m)["prepaid_amt"] = round2(num(at(*m, "prepaid_amt")) - amt);
    (*m)["prepaid_gift_amt"] = std::min(num((*m)["prepaid_gift_amt"]), num((*m)["prepaid_amt"]));
    // Booked as a negative amount under type 7, which shiftWithSums counts as money given back.
    addPrepaidRecord(*m, 7, -amt, 0, inum(at(body, "acct_id")), 0, "", nowText());
    return okEnvelope(nullptr);
}

// ---- promotion activities -------------------------------------------------------------------

namespace {

// A finished activity stays ended; any other one is not started, running or ended by its dates today.
int64_t activityStatusToday(const Json &base)
{
    // Tested before the dates, because activityFinish sets today as the end date and by the dates
    // alone the activity would run until midnight.
    if (inum(at(base, "status")) == 3)
        return 3;
    const std::string today = timeText(DemoData::now(), "%Y-%m-%d");
    const std::string start = text(at(base, "start_date")).substr(0, 10), end = text(at(base, "end_date")).substr(0, 10);
    // An empty date leaves that side open, so an activity without dates is running.
    return !start.empty() && today < start ? 1 : !end.empty() && today > end ? 3 : 2;
}

// Day numbers 1 (Monday) to 7 of a repeat_week_days text; blanks around a number are ignored.
bool activityWeekDayListed(const std::string &days, int day)
{
    // For "1, 3,5" the pieces are "1", " 3" and "5". After the last one comma equals the text's
    // size, which puts from past the end and stops the loop.
    size_t from = 0;
    while (from <= days.size()) {
        const size_t comma = std::min(days.find(',', from), days.size());
        std::string piece = days.substr(from, comma - from);
        piece.erase(0, piece.find_first_not_of(" \t"));
        piece.erase(piece.find_last_not_of(" \t") + 1);
        // The length and digit tests come before stoi, which throws on a text without a number or
        // one too large. A piece that is no number is skipped.
        if (!piece.empty() && piece.size() <= 3 && piece.find_first_not_of("0123456789") == std::string::npos
            && std::stoi(piece) == day)
            return true;
        from = comma + 1;
    }
    return false;
}

// Running today, on one of its week days when it repeats weekly, and within its hours when it has them.
bool activityAppliesNow(const Json &base)
{
    if (activityStatusToday(base) != 2)
        return false;
    const std::time_t now = DemoData::now();
    if (inum(at(base, "repeat_type")) == 2) {
        const int weekDay = std::stoi(timeText(now, "%u")); // 1 Monday .. 7 Sunday
        if (!activityWeekDayListed(text(at(base, "repeat_week_days")), weekDay))
            return false;
    }
    const std::string clock = timeText(now, "%H:%M:%S");
    const std::string from = text(at(base, "start_time")), to = text(at(base, "end_time"));
    // The hours are compared as texts within one day, and both ends count. A missing hour leaves
    // that side open.
    return (from.empty() || clock >= from) && (to.empty() || clock <= to);
}

// The activity as the cloud answers it: its status as of today.
Json activityAsOfToday(Json a)
{
    // The parameter is a copy, so the stored activity keeps the status it was saved with and only
    // the answer shows today's.
    a["activity_base"]["status"] = activityStatusToday(a["activity_base"]);
    return a;
}

} // namespace

// Gives the first running activity, in stored order, that lists the goods, together with its full
// data, or null. It is asked anew for each goods row, so prices on a page follow the clock without
// a reload.
Json DemoData::activityOf(int64_t goodsId) const
{
    for (const auto &stored : _activities) {
        if (!activityAppliesNow(stored["activity_base"]))
            continue;
        const Json a = activityAsOfToday(stored);
        for (const auto &p : a["activity_products"])
            if (inum(at(p, "product_id")) == goodsId)
                return {{"product_id", goodsId}, {"in_activity", true}, {"activity_id", a["activity_base"]["id"]},
                        {"activity_name", a["activity_base"]["name"]}, {"activity_info", a}};
    }
    return nullptr;
}

Json *DemoData::activityById(int64_t id)
{
    for (auto &a : _activities)
        if (inum(at(a["activity_base"], "id")) == id)
            return &a;
    return nullptr;
}

Json DemoData::activityList(const Json &body)
{
    const std::string needle = lower(text(at(body, "fuzzy_name")));
    const int64_t status = inum(at(body, "status"));
    const int64_t type = inum(at(body, "type"));
    Json rows = Json::array();
    int64_t counts[4] = {0, 0, 0, 0};
    for (auto it = _activities.rbegin(); it != _activities.rend(); ++it) { // newest first
        const Json row = activityAsOfToday(*it);
        const Json &b = row["activity_base"];
        if (!matches(text(at(b, "name")), needle) || (type > 0 && inum(at(b, "type")) != type))
            continue;
        // Counted before the status filter, so the three figures stay the same whichever status
        // the page shows. The name and type filters do apply to them.
        const int64_t st = inum(at(b, "status"));
        if (st >= 1 && st <= 3)
            ++counts[st];
        if (status <= 0 || st == status)
            rows.push_back(row);
    }
    Json out = page(rows, body);
    out["not_started_num"] = counts[1];
    out["on_going_num"] = counts[2];
    out["ended_num"] = counts[3];
    return okEnvelope(out);
}

Json DemoData::activityDetail(const Json &body)
{
    const Json *a = activityById(inum(at(body, "id")));
    return a ? okEnvelope(activityAsOfToday(*a)) : failEnvelope("A0404", "活动不存在");
}

// Takes over three blocks from the body and ignores the rest. The name is required; missing rules
// or products become empty lists, so later loops find arrays.
Json DemoData::activityCreate(const Json &body)
{
    Json a = {{"activity_base", at(body, "activity_base")},
              {"activity_full_disc_rules", at(body, "activity_full_disc_rules")},
              {"activity_products", at(body, "activity_products")}};
    if (!a["activity_base"].is_object() || text(at(a["activity_base"], "name")).empty())
        return failEnvelope("A0400", "活动名称不能为空");
    for (const char *k : {"activity_full_disc_rules", "activity_products"})
        if (!a[k].is_array())
            a[k] = Json::array();
    Json &b = a["activity_base"];
    const int64_t id = _nextActivityId++;
    // Overwrites an id the client may have sent, so ids stay unique.
    b["id"] = id;
    const std::string today = timeText(DemoData::now(), "%Y-%m-%d");
    const std::string start = text(at(b, "start_date")).substr(0, 10), end = text(at(b, "end_date")).substr(0, 10);
    // Worked out from the dates alone. activityStatusToday would take a status of 3 from the
    // request as it stands.
    b["status"] = !start.empty() && today < start ? 1 : !end.empty() && today > end ? 3 : 2;
    _activities.push_back(a);
    return okEnvelope({{"id", id}});
}

Json DemoData::activityUpdate(const Json &body)
{
    Json *a = activityById(inum(at(body, "id")));
    if (!a)
        return failEnvelope("A0404", "活动不存在");
    for (const char *k : {"activity_full_disc_rules", "activity_products"})
        if (at(body, k).is_array())
            (*a)[k] = body[k];
    if (at(body, "activity_base").is_object()) {
        // Id and status are put back after the block is replaced, so an edit can neither renumber
        // an activity nor bring a finished one back.
        const Json keep = (*a)["activity_base"];
        (*a)["activity_base"] = body["activity_base"];
        (*a)["activity_base"]["id"] = keep["id"];
        (*a)["activity_base"]["status"] = keep["status"];
    }
    return okEnvelope(nullptr);
}

// The goods of an activity: one detail per known id, in the order of the ids; unknown ids are left out.
Json DemoData::goodsDetailsByIds(const Json &body)
{
    Json rows = Json::array();
    for (const auto &id : at(body, "ids"))
        if (const Goods *g = goodsById(inum(id)))
            rows.push_back(goodsDetail(*g));
    return okEnvelope(listOf(rows));
}

Json DemoData::activityFinish(const Json &body)
{
    // The stored status 3 is what ends the activity; the end date is set along with it so pages
    // show the day it stopped.
    Json *a = activityById(inum(at(body, "id")));
    if (!a)
        return failEnvelope("A0404", "活动不存在");
    (*a)["activity_base"]["status"] = 3;
    (*a)["activity_base"]["end_date"] = timeText(DemoData::now(), "%Y-%m-%d");
    return okEnvelope(nullptr);
}

// Any code the demo user types signs in, so sending one only has to succeed.
Json DemoData::accepted(const Json &) { return okEnvelope(nullptr); }

// Closes the open shift with its sums and starts the next. The same time serves as the end of one
// and the start of the other, so no bill falls between them or counts in both.
Json DemoData::shiftFinish(const Json &)
{
    const std::string end = nowText();
    Json done = shiftWithSums(_openShift, end);
    done["end_time"] = end;
    _finishedShifts.push_back(done);
    _openShift = {{"id", inum(at(done, "id")) + 1}, {"cash_amt", 0.0}, {"end_time", ""}, {"recharge_amt", 0.0},
                  {"refund_amt", 0.0}, {"remark", ""}, {"sale_amt", 0.0}, {"start_time", done["end_time"]},
                  {"operator_name", done["operator_name"]}};
    return okEnvelope(done);
}

Json DemoData::shiftRecords(const Json &body) { return okEnvelope(page(_finishedShifts, body)); }

} // namespace sandbox

// ---- sign-in road ----------------------------------------------------------------------------
// The demo account signs in with its password ("password_cipher" is the client's encryption of
// it) or with the SMS code of "sign_in"; a wrong password makes the next password login ask for
// the slider captcha. Codes are only sent behind a captcha pass.

namespace sandbox {

// Both the pass id and the key it was made for have to match. The entry is erased before the
// result is returned, so a try with a wrong key uses the pass up too.
bool DemoData::captchaValid(const Json &body)
{
    const std::string id = text(at(body, "captcha_id"));
    auto it = _captchas.find(id);
    if (id.empty() || it == _captchas.end())
        return false;
    const bool ok = it->second == text(at(body, "bind_key"));
    _captchas.erase(it); // one use per pass
    return ok;
}

// For callers outside the handlers, as it takes the mutex itself. A handler that called it would
// wait for itself forever, which is why captchaVerify repeats the two steps without locking.
std::string DemoData::issueCaptcha(const std::string &bindKey)
{
    std::lock_guard<std::mutex> lock(_mutex);
    const std::string id = "cap-" + std::to_string(_nextSeq++);
    _captchas[id] = bindKey;
    return id;
}

// Lets a test or a script read the code that was "sent", as no message leaves the program. It
// gives "" when there is none for the phone or it was already used.
std::string DemoData::sentSmsCode(const std::string &phone)
{
    std::lock_guard<std::mutex> lock(_mutex);
    auto it = _smsCodes.find(phone);
    return it == _smsCodes.end() ? std::string() : it->second;
}

bool DemoData::advanceWxScan(const std::string &key, int status)
{
    std::lock_guard<std::mutex> lock(_mutex);
    auto it = _wxKeys.find(key);
    if (it == _wxKeys.end())
        return false;
    it->second = status;
    return true;
}

Json DemoData::captchaVerify(const Json &body)
{
    const std::string id = "cap-" + std::to_string(_nextSeq++);
    _captchas[id] = text(at(body, "bindKey"));
    return okEnvelope({{"id", id}});
}

// Finds the account by phone and country code, the demo user or one registered here, and compares
// the sent cipher text as it stands, without decrypting it. A failure marks the phone, and from
// then on a login with it also needs a captcha pass until one succeeds.
Json DemoData::passwordLogin(const Json &body)
{
    const Json &in = _merchant["sign_in"];
    const std::string phone = text(at(body, "phone"));
    // Evaluated on its own line so that a pass sent along is used up even when this phone does not
    // need one.
    const bool passed = captchaValid(body);
    if (_needCaptcha[phone] && !passed)
        return failEnvelope("A0130", "请完成滑动验证");
    Json user;
    if (phone == text(in["phone"]) && text(at(body, "ccode")) == text(in["ccode"]))
        user = _merchant["user"];
    for (const Json &u : _users)
        if (text(u["phone"]) == phone && text(u["ccode"]) == text(at(body, "ccode")))
            user = u;
    // A registered account carries its own password_cipher; the demo user's record has none, so
    // the one in "sign_in" applies. An unknown account and a wrong password get the same answer.
    const std::string cipher = user.is_null() ? "" : text(user.contains("password_cipher") ? user["password_cipher"] : in["password_cipher"]);
    if (user.is_null() || text(at(body, "password")) != cipher) {
        _needCaptcha[phone] = true;
        return failEnvelope("A0210", "账号或密码错误");
    }
    _needCaptcha.erase(phone);
    Json answer = user;
    // The stored record keeps the password text, so it is taken out of the copy before that
    // becomes the answer and the current user.
    answer.erase("password_cipher");
    _currentUser = answer;
    return okEnvelope(answer);
}

Json DemoData::smsSend(const Json &body)
{
    if (!captchaValid(body))
        return failEnvelope("A0131", "滑动验证已失效，请重新验证");
    // Each phone gets the same code from the demo file. It is stored under the phone, so a number
    // for which no code was requested still fails.
    _smsCodes[text(at(body, "phone"))] = text(_merchant["sign_in"]["sms_code"]);
    return okEnvelope(nullptr);
}

// Checks the code without using it up, because the step that follows, such as registerUser or
// passwordRetrieve, sends it again and erases it.
Json DemoData::smsCheck(const Json &body)
{
    auto it = _smsCodes.find(text(at(body, "phone")));
    if (it == _smsCodes.end() || it->second != text(at(body, "vcode")))
        return failEnvelope("A0132", "验证码错误");
    return okEnvelope(nullptr);
}

Json DemoData::vcodeLogin(const Json &body)
{
    const std::string phone = text(at(body, "phone"));
    auto it = _smsCodes.find(phone);
    if (it == _smsCodes.end() || it->second != text(at(body, "vcode")))
        return failEnvelope("A0132", "验证码错误");
    // Erased as soon as it has matched, before the account is looked up, so the code is spent even
    // when the phone has no account.
    _smsCodes.erase(it);
    if (phone == text(_merchant["sign_in"]["phone"])) {
        _currentUser = _merchant["user"];
        return okEnvelope(_merchant["user"]);
    }
    for (const Json &u : _users)
        if (text(u["phone"]) == phone) {
            Json answer = u;
            answer.erase("password_cipher");
            _currentUser = answer;
            return okEnvelope(answer);
        }
    return failEnvelope("A0201", "账号不存在");
}

Json DemoData::phoneExist(const Json &body)
{
    const std::string phone = text(at(body, "phone"));
    int exist = phone == text(_merchant["sign_in"]["phone"]) ? 1 : 0;
    for (const Json &u : _users)
        if (text(u["phone"]) == phone)
            exist = 1;
    return okEnvelope({{"is_exist", exist}});
}

Json DemoData::registerUser(const Json &body)
{
    const std::string phone = text(at(body, "phone"));
    auto it = _smsCodes.find(phone);
    if (it == _smsCodes.end() || it->second != text(at(body, "vcode")))
        return failEnvelope("A0132", "验证码错误");
    _smsCodes.erase(it);
    // Starts from the demo user so all fields a client reads are there, then sets what makes the
    // account its own: uid, phone, token and password. The uid starts above 20000 and takes the
    // running number, which sets it apart from other accounts made here.
    Json user = _merchant["user"];
    user["uid"] = 20000 + _nextSeq++;
    user["phone"] = phone;
    user["ccode"] = text(at(body, "ccode"));
    user["nickname"] = "";
    user["access_token"] = "reg-user-token-" + text(user["uid"]);
    user["password_cipher"] = text(at(body, "password"));
    _users.push_back(user);
    Json answer = user;
    answer.erase("password_cipher");
    _currentUser = answer;
    return okEnvelope(answer);
}

Json DemoData::passwordRetrieve(const Json &body)
{
    const std::string phone = text(at(body, "phone"));
    auto it = _smsCodes.find(phone);
    if (it == _smsCodes.end() || it->second != text(at(body, "vcode")))
        return failEnvelope("A0132", "验证码错误");
    _smsCodes.erase(it);
    // Both places are updated because passwordLogin reads a registered user's password from _users
    // and the demo account's from "sign_in".
    for (Json &u : _users)
        if (text(u["phone"]) == phone)
            u["password_cipher"] = text(at(body, "password"));
    if (phone == text(_merchant["sign_in"]["phone"]))
        _merchant["sign_in"]["password_cipher"] = text(at(body, "password"));
    Json ok = okEnvelope(nullptr);
    ok["msg"] = "密码重置成功";
    return ok;
}

Json DemoData::industryList(const Json &) { return okEnvelope(listOf(_merchant["sign_in"]["industries"])); }

Json DemoData::corporationCreate(const Json &body)
{
    const int64_t id = 3000 + _nextSeq++;
    // The merchant belongs to whoever signed in last. corporationList filters by this uid, so the
    // new merchant shows up for that account.
    const int64_t uid = inum(at(_currentUser, "uid"));
    Json row;
    row["uid"] = uid;
    row["corp_id"] = id;
    row["is_owner"] = 1;
    row["service_type"] = 2;
    row["name"] = text(at(body, "name"));
    row["logo"] = "";
    row["industry"] = text(at(body, "industry"));
    row["mode"] = text(at(body, "mode"));
    row["phone"] = text(at(body, "phone"));
    row["status"] = 1;
    row["user_status"] = 1;
    row["is_hidden"] = false;
    row["can_use_shop_num"] = 1;
    row["create_at"] = nowText();
    _createdCorps.push_back(row);
    return okEnvelope({{"id", id}, {"uid", uid}});
}

Json DemoData::wxCreateKey(const Json &body)
{
    // A key for binding carries the SMS code sent to the account's phone.
    const bool bind = !text(at(body, "vcode")).empty();
    // A request with a code asks to bind an account and is checked like a phone sign-in; without a
    // code it is a plain login key. _wxBindKeys remembers which kind it was.
    if (bind) {
        auto it = _smsCodes.find(text(at(body, "phone")));
        if (it == _smsCodes.end() || it->second != text(at(body, "vcode")))
            return failEnvelope("A0132", "验证码错误");
    }
    const std::string key = "wx-key-" + std::to_string(_nextSeq++);
    _wxKeys[key] = 0;
    if (bind)
        _wxBindKeys[key] = true;
    return okEnvelope({{"key", key}});
}

Json DemoData::wxCheckKey(const Json &body)
{
    // Polled while the QR code is on screen. The status is what advanceWxScan last set: it starts
    // at 0, and at 5 the answer also carries the account's phone and uid.
    auto it = _wxKeys.find(text(at(body, "key")));
    if (it == _wxKeys.end())
        return failEnvelope("A02500", "二维码已过期");
    Json a;
    a["need_phone_login"] = false;
    a["status"] = it->second;
    a["type"] = 1;
    a["union_id"] = it->second == 0 ? "" : "wx-union-demo";
    a["biz_process"] = "login";
    a["phone"] = it->second == 5 ? text(_merchant["user"]["phone"]) : "";
    a["email"] = "";
    a["uid"] = it->second == 5 ? _merchant["user"]["uid"] : Json(0);
    // For a binding key the poll itself completes the job: the first query that sees status 5
    // marks the demo operator as bound, and no separate login call follows.
    if (_wxBindKeys.count(it->first)) {
        a["biz_process"] = "bind";
        if (it->second == 5)
            if (Json *op = demoOperator())
                (*op)["bind_weixin"] = true;
    }
    return okEnvelope(a);
}

Json DemoData::wxCheckUnionId(const Json &) { return okEnvelope(nullptr); }

Json DemoData::wxLogin(const Json &body)
{
    // Needs a key that has reached status 5. It is erased on use, so one scan gives one login.
    auto it = _wxKeys.find(text(at(body, "key")));
    if (it == _wxKeys.end() || it->second != 5)
        return failEnvelope("A02500", "二维码已过期");
    _wxKeys.erase(it);
    _currentUser = _merchant["user"];
    return okEnvelope(_merchant["user"]);
}

// Adds the two addresses that are not in the handler table: the captcha page, served as fixed
// HTML, and the one that moves a scan forward.
void DemoData::installSignInPages(SandboxCloud &cloud)
{
    Behaviour page;
    page.rawBody = captchaPageHtml();
    page.contentType = "text/html; charset=utf-8";
    cloud.setBehaviour("/qtx-captcha/captcha.html", page);
    // A test or a script plays the phone: GET /sandbox/wx/scan?key=...&status=5
    cloud.setHandler("/sandbox/wx/scan", [this](const RecordedRequest &r) {
        const auto q = r.target.find('?');
        std::string key, status;
        if (q != std::string::npos) {
            std::stringstream ss(r.target.substr(q + 1));
            std::string pair;
            while (std::getline(ss, pair, '&')) {
                // Pairs without "=" are skipped. Of the rest, key and status are kept; the value
                // of another name is written into pair itself, which the next round overwrites.
                const auto eq = pair.find('=');
                if (eq == std::string::npos)
                    continue;
                (pair.substr(0, eq) == "key" ? key : pair.substr(0, eq) == "status" ? status : pair) = pair.substr(eq + 1);
            }
        }
        if (key == "latest") {
            // The lock has to end with this block, because advanceWxScan below takes the same
            // mutex. The numbers behind the seven characters of "wx-key-" are compared as numbers,
            // since as text "10" would come before "9".
            std::lock_guard<std::mutex> lock(_mutex);
            if (!_wxKeys.empty())
                key = std::max_element(_wxKeys.begin(), _wxKeys.end(), [](const auto &a, const auto &b) {
                          return std::stoll(a.first.substr(7)) < std::stoll(b.first.substr(7));
                      })->first;
        }
        // A missing or unreadable status becomes 0, the state of a fresh key.
        return advanceWxScan(key, std::atoi(status.c_str())) ? okEnvelope({{"key", key}}) : failEnvelope("A0404", "no such key");
    });
}

// The page lets the slider spring back below 95 of 100. Beyond that it posts its bindKey to the
// verify path, which captchaVerify answers with a pass id, and reports that id to the window that
// hosts it. The done flag keeps a second pull from asking for another pass.
std::string DemoData::captchaPageHtml()
{
    return R"HTML(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>滑动验证</title>
<style>
 body { margin: 0; font-family: sans-serif; background: transparent; }
 .card { width: 340px; margin: 20px auto; background: #fff; border-radius: 10px; padding: 20px;
         box-shadow: 0 2px 12px rgba(0,0,0,.15); }
 h3 { margin: 0 0 14px; font-size: 17px; }
 input[type=range] { width: 100%; height: 40px; }
 #close { float: right; cursor: pointer; color: #969696; }
 #tip { color: #31BFCF; height: 20px; margin-top: 8px; font-size: 14px; }
</style></head>
<body><div class="card"><span id="close">✕</span><h3>请向右拖动滑块完成验证</h3>
<input id="slider" type="range" min="0" max="100" value="0"><div id="tip"></div></div>
<script>
function post(status, data) {
  var msg = 'orvaneh5://json-captcha/1?' + encodeURIComponent(JSON.stringify({status: status, msg: '', data: data || {}}));
  if (window.onReceiveWebMessage) window.onReceiveWebMessage.postMessage(msg);
}
var params = new URLSearchParams(location.search);
var done = false;
document.getElementById('close').onclick = function () { post('cancel'); };
document.getElementById('slider').addEventListener('change', function (e) {
  if (done || e.target.value < 95) { e.target.value = 0; return; }
  done = true;
  fetch('/qtx-captcha/verify', {method: 'POST', headers: {'Content-Type': 'application/json'},
        body: JSON.stringify({bindKey: params.get('bindKey')})})
    .then(function (r) { return r.json(); })
    .then(function (j) {
      document.getElementById('tip').textContent = '验证通过';
      post('success', {id: j.data.id});
      setTimeout(function () { post('cancel'); }, 300);
    });
});
window.addEventListener('load', function () { post('loading'); });
</script></body></html>)HTML";
}

} // namespace sandbox

// ---- user centre ------------------------------------------------------------------------------
// The demo account changes its password (the old one checked in clear, as the client sends it),
// its phone (with the code sent to the new number), unbinds WeChat and applies for deletion (with
// the code sent to its phone).

namespace sandbox {

// The operator record whose id equals the demo user's uid. It may be missing from the list, so
// callers check for null; the pointer leads into _merchant and is good until the list is rebuilt.
Json *DemoData::demoOperator()
{
    const int64_t uid = inum(at(_merchant["user"], "uid"));
    for (Json &o : _merchant["operators"])
        if (inum(at(o, "operator_id")) == uid)
            return &o;
    return nullptr;
}

bool DemoData::accountDeactivated()
{
    std::lock_guard<std::mutex> lock(_mutex);
    return _deactivated;
}

Json DemoData::passwordChange(const Json &body)
{
    // A reference and not a copy, so the new password set below is the one the next change is
    // checked against.
    Json &in = _merchant["sign_in"];
    if (text(at(body, "old_password")) != text(at(in, "password")))
        return failEnvelope("A0210", "原密码错误");
    const std::string next = text(at(body, "password"));
    if (next.size() < 8 || next.size() > 18)
        return failEnvelope("A0400", "密码长度为8-18位");
    in["password"] = next;
    Json ok = okEnvelope(nullptr);
    ok["msg"] = "密码修改成功";
    return ok;
}

Json DemoData::phoneChange(const Json &body)
{
    const std::string phone = text(at(body, "phone"));
    // Looked up under the new number, which proves that the user can receive messages there.
    auto it = _smsCodes.find(phone);
    if (it == _smsCodes.end() || it->second != text(at(body, "vcode")))
        return failEnvelope("A0132", "验证码错误");
    _smsCodes.erase(it);
    const std::string ccode = text(at(body, "ccode"));
    // The phone stands in three records: the profile, the sign-in data and the operator list. They
    // have to change together, or passwordLogin would still expect the old number while the pages
    // show the new one. The operator may be null.
    for (Json *record : {&_merchant["user"], &_merchant["sign_in"], demoOperator()})
        if (record) {
            (*record)["phone"] = phone;
            (*record)["ccode"] = ccode;
        }
    Json ok = okEnvelope(nullptr);
    ok["msg"] = "手机号更换成功";
    return ok;
}

Json DemoData::accountDeactivation(const Json &body)
{
    if (text(at(body, "account_type")) != "phone")
        return failEnvelope("A0400", "不支持的账号类型");
    // The code is looked up under the account's stored phone and not under one from the request.
    auto it = _smsCodes.find(text(at(_merchant["user"], "phone")));
    if (it == _smsCodes.end() || it->second != text(at(body, "vcode")))
        return failEnvelope("A0132", "验证码错误");
    _smsCodes.erase(it);
    // Only sets a flag, which accountDeactivated reports; the account's data stays.
    _deactivated = true;
    Json ok = okEnvelope(nullptr);
    ok["msg"] = "申请注销成功";
    return ok;
}

Json DemoData::wxUnbind(const Json &)
{
    if (Json *op = demoOperator())
        (*op)["bind_weixin"] = false;
    return okEnvelope(nullptr);
}

// ---- Category editing and the bulk goods operations ----

namespace {

// A category without the key gives 0, and 0 stands for the top level throughout the functions
// below.
int64_t parentOf(const Json &c) { return inum(at(c, "parent_id")); }

} // namespace

// One pass over the categories finds the next free id, a clash of names and the parent. Names have
// to differ only under the same parent, so two parents can each have a child of the same name.
Json DemoData::categoryCreate(const Json &body)
{
    const std::string name = text(at(body, "name"));
    const int64_t parent = inum(at(body, "parent_id"));
    if (name.empty())
        return failEnvelope("A0400", "分类名称不能为空");
    int64_t next = 1;
    bool parentFound = parent == 0;
    for (const auto &c : _categories) {
        next = std::max(next, inum(at(c, "id")) + 1);
        if (parentOf(c) == parent && text(at(c, "name")) == name)
            return failEnvelope("A0451", "分类名称已存在");
        if (inum(at(c, "id")) == parent) {
            parentFound = true;
            // The parent is itself a child, so the new category would be on a third level, which
            // categoryList and inCategory do not look at.
            if (parentOf(c) > 0)
                return failEnvelope("A0400", "最多支持二级分类");
        }
    }
    if (!parentFound)
        return failEnvelope("A0404", "上级分类不存在");
    Json c = {{"id", next}, {"name", name}};
    // A top-level category gets no parent_id at all, the form categorySort also restores when it
    // moves one up.
    if (parent > 0)
        c["parent_id"] = parent;
    _categories.push_back(c);
    return okEnvelope({{"id", next}});
}

Json DemoData::categoryUpdate(const Json &body)
{
    const int64_t id = inum(at(body, "id"));
    const std::string name = text(at(body, "name"));
    if (name.empty())
        return failEnvelope("A0400", "分类名称不能为空");
    Json *found = nullptr;
    for (auto &c : _categories)
        if (inum(at(c, "id")) == id)
            found = &c;
    if (!found)
        return failEnvelope("A0404", "分类不存在");
    if (inum(at(*found, "is_sys")) == 1)
        return failEnvelope("A0403", "系统默认分类不能修改");
    // A rename leaves the category where it stands; the client sends its own id as parent_id.
    (*found)["name"] = name;
    // Goods hold a copy of their category's name, so the rename has to reach them as well.
    for (Goods &g : _goods)
        if (g.typeId == id)
            g.typeName = name;
    return okEnvelope(nullptr);
}

Json DemoData::categoryDelete(const Json &body)
{
    const int64_t id = inum(at(body, "id"));
    for (size_t i = 0; i < _categories.size(); ++i) {
        const Json &c = _categories[i];
        if (inum(at(c, "id")) != id)
            continue;
        if (inum(at(c, "is_sys")) == 1)
            return failEnvelope("A0403", "系统默认分类不能删除");
        // Both tests guard what points at this category: a child would lose its place in the tree,
        // and goods would keep a type that no longer exists.
        for (const auto &k : _categories)
            if (parentOf(k) == id)
                return failEnvelope("A0403", "该分类下存在子分类，不能删除");
        for (const Goods &g : _goods)
            if (g.typeId == id)
                return failEnvelope("A0403", "该分类下存在商品，不能删除");
        _categories.erase(_categories.begin() + std::ptrdiff_t(i));
        return okEnvelope(nullptr);
    }
    return failEnvelope("A0404", "分类不存在");
}

// Moves one category under a parent, or to the top with target 0, and puts the listed siblings in
// the order sent. All checks come before the first change, so a refused request leaves the tree as
// it was.
Json DemoData::categorySort(const Json &body)
{
    const int64_t id = inum(at(body, "id"));
    const int64_t target = inum(at(body, "target_parent_id"));
    std::vector<int64_t> order;
    for (const auto &v : at(body, "sort_product_type_ids"))
        order.push_back(inum(v));
    if (std::find(order.begin(), order.end(), id) == order.end())
        return failEnvelope("A0400", "排序列表不正确");
    Json *moved = nullptr;
    for (auto &c : _categories)
        if (inum(at(c, "id")) == id)
            moved = &c;
    if (!moved)
        return failEnvelope("A0404", "分类不存在");
    if (target != 0) {
        const Json *parent = nullptr;
        for (const auto &c : _categories)
            if (inum(at(c, "id")) == target)
                parent = &c;
        if (!parent)
            return failEnvelope("A0404", "上级分类不存在");
        bool hasChildren = false;
        for (const auto &c : _categories)
            hasChildren = hasChildren || parentOf(c) == id;
        // Keeps the tree at two levels: the new parent must be a top-level category, the moved one
        // must have no children, and it cannot become its own parent.
        if (parentOf(*parent) > 0 || hasChildren || target == id)
            return failEnvelope("A0400", "最多支持二级分类");
    }
    if (target > 0)
        (*moved)["parent_id"] = target;
    else
        moved->erase("parent_id");
    // The listed siblings take the place of the first of them, in the order sent.
    Json kept = Json::array(), listed = Json::array();
    // Remembers how many unlisted categories stand before the first listed one. From A, B, C, D
    // with the order C, B, kept is A, D and at0 is 1, so the result is A, C, B, D.
    size_t at0 = std::string::npos;
    for (const auto &c : _categories) {
        if (std::find(order.begin(), order.end(), inum(at(c, "id"))) != order.end()) {
            if (at0 == std::string::npos)
                at0 = kept.size();
        } else {
            kept.push_back(c);
        }
    }
    for (int64_t o : order)
        for (const auto &c : _categories)
            if (inum(at(c, "id")) == o)
                listed.push_back(c);
    Json out = Json::array();
    // Runs one step past the last kept entry, so the listed ones are still put in when they belong
    // at the very end.
    for (size_t i = 0; i <= kept.size(); ++i) {
        if (i == at0)
            for (const auto &c : listed)
                out.push_back(c);
        if (i < kept.size())
            out.push_back(kept[i]);
    }
    _categories = out;
    return okEnvelope(nullptr);
}

// Gives a barcode to each goods unit named in the request. A unit that has one keeps it and gets
// it back in the answer, so asking twice does not change a printed code. Unknown goods or units
// are left out.
Json DemoData::genCodeBySkuId(const Json &body)
{
    Json list = Json::array();
    for (const auto &item : at(body, "list")) {
        const int64_t sku = inum(at(item, "product_sku_id"));
        const int64_t unit = inum(at(item, "unit_index"));
        for (Goods &g : _goods) {
            if (g.skuId() != sku || unit < 0 || size_t(unit) >= g.units.size())
                continue;
            GoodsUnit &u = g.units[size_t(unit)];
            if (u.barCode.empty()) {
                // An in-store code: "20" + sku + unit, padded to 12 digits, with its check digit.
                std::string digits = "20" + std::to_string(sku % 1000000000) + std::to_string(unit);
                // For sku 123 and unit 0 the text "201230" is filled up with zeros to
                // 201230000000. Its weighted sum is 12, so the check digit is 8 and the code
                // 2012300000008, which isValidEan13 accepts.
                digits.resize(12, '0');
                int sum = 0;
                for (size_t i = 0; i < 12; ++i)
                    sum += (digits[i] - '0') * (i % 2 ? 3 : 1);
                u.barCode = digits + char('0' + (10 - sum % 10) % 10);
            }
            list.push_back({{"product_sku_id", sku}, {"unit_index", unit}, {"code", u.barCode}});
        }
    }
    return okEnvelope({{"list", list}});
}

// Status 1 is on sale and 2 is stopped. Ids that match no goods are passed over.
void DemoData::setGoodsStatus(const Json &ids, int64_t status)
{
    for (const auto &v : ids)
        for (Goods &g : _goods)
            if (g.id == inum(v))
                g.status = status;
}

Json DemoData::stopById(const Json &body)
{
    // A missing list reads as null, which also counts as empty, so both cases are refused.
    if (at(body, "id_list").empty())
        return failEnvelope("A0400", "请选择商品");
    setGoodsStatus(at(body, "id_list"), 2);
    return okEnvelope(nullptr);
}

Json DemoData::recoverById(const Json &body)
{
    if (at(body, "id_list").empty())
        return failEnvelope("A0400", "请选择商品");
    setGoodsStatus(at(body, "id_list"), 1);
    return okEnvelope(nullptr);
}

// Conditions that match no goods are refused, as the cloud does; otherwise the page of matches
// the body names changes, so a body that names the next page of ten changes only those ten.
Json DemoData::startStopByCondition(const Json &body, int64_t status)
{
    // Uses the goods list's own search, so what a page shows is what gets changed. That search
    // leaves out stopped goods unless hide_stop is false, so a request to put goods back on sale
    // has to send it.
    const std::vector<const Goods *> matches = filteredGoods(body);
    if (matches.empty())
        return failEnvelope("A0400", "没有符合条件的商品");
    const auto [first, end] = pageWindow(matches.size(), body);
    // The search gives read-only pointers, so the page's ids are collected first and a second pass
    // changes the goods.
    std::vector<int64_t> ids;
    for (size_t i = first; i < end; ++i)
        ids.push_back(matches[i]->id);
    for (Goods &g : _goods)
        if (std::find(ids.begin(), ids.end(), g.id) != ids.end())
            g.status = status;
    return okEnvelope(nullptr);
}

// Takes the mutex itself and is meant for callers outside the handlers. loadGoods refuses goods
// without a valid code, so this is how a test gets a unit for genCodeBySkuId to fill.
bool DemoData::clearBarcode(int64_t goodsId, size_t unitIndex)
{
    std::lock_guard<std::mutex> lock(_mutex);
    for (Goods &g : _goods)
        if (g.id == goodsId && unitIndex < g.units.size()) {
            g.units[unitIndex].barCode.clear();
            return true;
        }
    return false;
}

// Gives 0 for goods that do not exist, a value apart from the 1 and 2 the stop switch uses.
int64_t DemoData::goodsStatus(int64_t goodsId)
{
    std::lock_guard<std::mutex> lock(_mutex);
    for (const Goods &g : _goods)
        if (g.id == goodsId)
            return g.status;
    return 0;
}

// ---- roles and staff ------------------------------------------------------------------------

namespace {

// The labels point to string literals, which live as long as the program, so plain pointers are
// enough. The texts for the rights come from demoRightLabel.
struct DemoRightGroup {
    int64_t id;
    const char *label;
    std::vector<int64_t> rights;
};
struct DemoRightModule {
    int64_t id;
    const char *label;
    std::vector<DemoRightGroup> groups;
};

// The permission tree as the cloud sends it: modules, their groups, the groups' rights.
const std::vector<DemoRightModule> &demoRightTree()
{
    // Built once on the first call and shared afterwards. The ids are sent to clients and come
    // back in rolePermissionSet, so a changed id would detach the rights already saved under the
    // old one.
    static const std::vector<DemoRightModule> tree = {
        {1, "销售", {{2, "销售单", {3, 4, 5, 408, 327, 468}}}},
        {36, "商品", {{37, "商品", {38, 39, 41, 40, 42, 43}}, {159, "盘点", {160, 161, 162}}, {11, "进退货", {12, 13, 14, 299, 409, 67}}}},
        {410, "会员", {{411, "会员", {412, 413, 414, 415, 416, 460, 417, 418, 419}}}},
        {420, "营销", {{421, "促销活动", {422, 423, 424, 425}}}},
        {426, "报表", {{427, "销售报表", {428, 429}}, {430, "商品报表", {431, 432}}, {433, "库存报表", {434, 435, 406}}, {436, "账户报表", {437, 438}}}},
        {83,
         "设置",
         {{84, "商户信息", {85, 86}},
          {194, "在线账户", {195, 196, 197}},
          {87, "员工管理", {88, 89, 91, 90}},
          {92, "角色权限", {93, 94, 96, 95}},
          {439, "打印设置", {440, 441}},
          {445, "收银设置", {446, 447}},
          {448, "副屏设置", {449, 450}},
          {451, "会员设置", {452, 453}},
          {454, "通用设置", {455, 456}}}},
        {457, "交接班", {{458, "交接班", {459}}}},
        {214, "价格", {{215, "价格", {216, 218}}}},
        {239, "供应商", {{240, "供应商", {242}}}},
        {243, "单据", {{244, "单据", {245}}}},
    };
    return tree;
}

// Names for single rights. Those not listed give nullptr, and roleTree then makes up a label from
// the number, such as "权限85".
const char *demoRightLabel(int64_t id)
{
    static const std::map<int64_t, const char *> labels = {
        {3, "查看"}, {4, "新增"}, {5, "作废"}, {408, "退货"}, {327, "导出"}, {468, "收尾款"}, {38, "查看"}, {39, "新增"}, {41, "修改"},
        {40, "删除"}, {42, "停用"}, {43, "导入"}, {160, "查看"}, {161, "新增"}, {162, "作废"}, {12, "查看"}, {13, "新增"}, {14, "作废"},
        {299, "修改"}, {409, "编辑供应商"}, {67, "查看供应商"}, {412, "查看"}, {413, "新增"}, {414, "修改"}, {415, "停用"}, {416, "删除"},
        {460, "导入"}, {417, "充值退款"}, {418, "调整积分"}, {419, "储值记录"}, {422, "查看"}, {423, "新增"}, {424, "修改"}, {425, "结束"},
        {216, "进价成本"}, {218, "毛利"}, {242, "查看电话"}, {245, "查看他人单据"}, {459, "交接班设置"}};
    const auto it = labels.find(id);
    if (it != labels.end())
        return it->second;
    return nullptr;
}

} // namespace

// Sends the whole tree as a flat list and marks what the role holds. Role 1 holds everything,
// whatever was saved for it; other roles show their saved rights; role 2 has a preset until
// something is saved; further roles start with nothing.
Json DemoData::roleTree(const Json &body)
{
    const int64_t roleId = inum(at(body, "role_id"));
    std::vector<int64_t> ticked;
    if (roleId == 1) {
        for (const auto &m : demoRightTree()) {
            ticked.push_back(m.id);
            for (const auto &g : m.groups) {
                ticked.push_back(g.id);
                ticked.insert(ticked.end(), g.rights.begin(), g.rights.end());
            }
        }
    } else if (_roleRights.count(roleId)) {
        ticked = _roleRights[roleId];
    } else if (roleId == 2) {
        ticked = {1, 2, 3, 4, 468, 412, 413};
    }
    auto isTicked = [&](int64_t id) { return std::find(ticked.begin(), ticked.end(), id) != ticked.end(); };
    // Position in the tree is told by two parent ids: a module has 0 and 0, a group its module and
    // 0, a right both. Right 3 so carries 1 and 2.
    auto node = [&](int64_t id, const std::string &label, int64_t l1, int64_t l2) {
        return Json{{"permission_id", id}, {"type", 1}, {"label", label}, {"name", label}, {"code", id},
                    {"level1_id", l1},     {"level2_id", l2}, {"selected", isTicked(id)}};
    };
    Json list = Json::array();
    for (const auto &m : demoRightTree()) {
        list.push_back(node(m.id, m.label, 0, 0));
        for (const auto &g : m.groups) {
            list.push_back(node(g.id, g.label, m.id, 0));
            for (int64_t r : g.rights) {
                const char *label = demoRightLabel(r);
                list.push_back(node(r, label ? label : "权限" + std::to_string(r), m.id, g.id));
            }
        }
    }
    return okEnvelope(listOf(list));
}

Json DemoData::roleInsert(const Json &body)
{
    const std::string name = text(at(body, "name"));
    if (name.empty())
        return failEnvelope("A0400", "角色名称不能为空");
    // Takes the highest id in use plus one, starting from 1 when there are no roles.
    int64_t id = 0;
    for (const auto &r : at(_merchant, "roles"))
        id = std::max(id, inum(at(r, "id")));
    ++id;
    _merchant["roles"].push_back(Json{{"id", id}, {"name", name}, {"corp_id", inum(at(_merchant["corporation"], "corp_id"))},
                                      {"operator_count", 0}, {"is_sys", 0}, {"remark", text(at(body, "remark"))},
                                      {"create_at", "2026-06-01 10:00:00"}, {"revise_at", "2026-06-01 10:00:00"}});
    return okEnvelope({{"id", id}});
}

Json DemoData::roleUpdate(const Json &body)
{
    for (auto &r : _merchant["roles"])
        if (inum(at(r, "id")) == inum(at(body, "id"))) {
            r["name"] = text(at(body, "name"));
            r["remark"] = text(at(body, "remark"));
            return okEnvelope(nullptr);
        }
    return failEnvelope("A0404", "角色不存在");
}

Json DemoData::roleDelete(const Json &body)
{
    // Builds the list anew without the role and stores it only after the checks, so refusing a
    // system role or an unknown id leaves the roles as they were.
    Json kept = Json::array();
    bool found = false;
    for (const auto &r : at(_merchant, "roles")) {
        if (inum(at(r, "id")) == inum(at(body, "id"))) {
            if (inum(at(r, "is_sys")) == 1)
                return failEnvelope("A0400", "系统角色不能删除");
            found = true;
            continue;
        }
        kept.push_back(r);
    }
    if (!found)
        return failEnvelope("A0404", "角色不存在");
    _merchant["roles"] = kept;
    return okEnvelope(nullptr);
}

// Replaces the role's saved set as a whole, so the client has to send all ticked ids. An empty
// list is saved too and then means no rights, even for role 2.
Json DemoData::rolePermissionSet(const Json &body)
{
    std::vector<int64_t> ids;
    for (const auto &v : at(body, "permission_ids"))
        ids.push_back(inum(v));
    _roleRights[inum(at(body, "role_id"))] = ids;
    return okEnvelope(nullptr);
}

Json DemoData::operatorAdd(const Json &body)
{
    // Keeps the sent fields as the operator's record and then sets the ones the shop decides
    // itself, so a request cannot make its operator an owner or choose its id.
    Json op = body;
    const int64_t id = _nextOperatorId++;
    op["operator_id"] = id;
    op["nickname"] = text(at(body, "operator_name"));
    op["user_status"] = 4; // joins by the QR code
    op["is_owner"] = 0;
    op["type"] = 1;
    for (auto &r : _merchant["roles"])
        if (inum(at(r, "id")) == inum(at(body, "role_id"))) {
            op["role_name"] = text(at(r, "name"));
            // The role's head count is stored in the role, so it has to follow when an operator
            // joins.
            r["operator_count"] = inum(at(r, "operator_count")) + 1;
        }
    _merchant["operators"].push_back(op);
    return okEnvelope({{"ticket", "join-" + std::to_string(id) + "&t=demo"}});
}

Json DemoData::operatorUpdate(const Json &body)
{
    for (auto &o : _merchant["operators"])
        if (inum(at(o, "operator_id")) == inum(at(body, "operator_id"))) {
            // Only the keys present in the body change. The role's name is looked up again
            // afterwards, because operators hold a copy of it next to role_id.
            for (const char *key : {"operator_name", "role_id", "house_ids", "shop_ids", "email"})
                if (body.contains(key))
                    o[key] = body[key];
            for (const auto &r : at(_merchant, "roles"))
                if (inum(at(r, "id")) == inum(at(o, "role_id")))
                    o["role_name"] = text(at(r, "name"));
            return SandboxCloud::ok(nullptr, "修改成功");
        }
    return failEnvelope("A0404", "用户不存在");
}

// Status "3" removes the operator, "2" stops it and another value makes it active. The owner is
// refused in each case, so the shop keeps one account that can run it.
Json DemoData::operatorStatus(const Json &body)
{
    const int64_t id = inum(at(body, "operator_id"));
    const std::string status = text(at(body, "user_status"));
    Json kept = Json::array();
    bool found = false;
    // Takes each operator by value and collects the result in a new list, which replaces the
    // stored one only when the operator was found and the change allowed.
    for (auto o : at(_merchant, "operators")) {
        if (inum(at(o, "operator_id")) == id) {
            found = true;
            if (inum(at(o, "is_owner")) == 1)
                return failEnvelope("A0400", "店主不能停用或删除");
            if (status == "3")
                continue;
            o["user_status"] = status == "2" ? 2 : 1;
        }
        kept.push_back(o);
    }
    if (!found)
        return failEnvelope("A0404", "用户不存在");
    _merchant["operators"] = kept;
    return SandboxCloud::ok(nullptr, status == "3" ? "删除成功" : "操作成功");
}

Json DemoData::operatorInvite(const Json &body)
{
    return SandboxCloud::ok({{"ticket", "join-" + std::to_string(inum(at(body, "operator_id"))) + "&t=again"}}, "短信已发送");
}

// ---- goods created and edited -----------------------------------------------------------------

// Reads a goods item from the editor's body into g: name, category, units with their ratios,
// prices and barcodes, specification text. The stock is left as it is (only bills move it).
// Gives the reason it cannot be stored, "" when it can.
std::string DemoData::readGoodsBody(const Json &body, Goods &g) const
{
    // Name, category, texts and units are written to g at the very end, but the goods number may
    // be set on the way. Callers therefore pass a new object or a copy and drop it when a reason
    // comes back.
    const Json &b = at(body, "base");
    std::string name = text(at(b, "name"));
    while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back())))
        name.pop_back();
    while (!name.empty() && std::isspace(static_cast<unsigned char>(name.front())))
        name.erase(name.begin());
    if (name.empty())
        return "请输入商品名称";
    if (at(b, "use_spec").is_boolean() && b["use_spec"].get<bool>() && !at(body, "spec_list").empty())
        return "演示店的商品暂不支持多规格";
    // Without a category in the body, the goods go to the system default category. An id that does
    // not exist is refused because typeName stays empty.
    int64_t typeId = inum(at(b, "product_type_id"));
    std::string typeName;
    for (const auto &c : _categories)
        if (typeId > 0 ? inum(at(c, "id")) == typeId : inum(at(c, "is_sys")) == 1) {
            typeId = inum(at(c, "id"));
            typeName = text(at(c, "name"));
        }
    if (typeName.empty())
        return "商品分类不存在";
    std::vector<Json> unitRows;
    for (const auto &u : at(body, "unit_list"))
        unitRows.push_back(u);
    // Each ratio builds on the unit before it, so the rows have to stand in unit order, base unit
    // first, however the editor sent them.
    std::stable_sort(unitRows.begin(), unitRows.end(),
                     [](const Json &x, const Json &y) { return inum(at(x, "unit_index")) < inum(at(y, "unit_index")); });
    if (unitRows.empty())
        return "请选择商品单位";
    std::vector<GoodsUnit> units;
    for (const Json &row : unitRows) {
        GoodsUnit u;
        // Looks a unit up by its id, or by its name when no id was sent. Name and flags are then
        // taken from the library and not from the body.
        for (const auto &lib : _units)
            if ((inum(at(row, "id")) > 0 && inum(at(lib, "id")) == inum(at(row, "id"))) ||
                (inum(at(row, "id")) <= 0 && text(at(lib, "name")) == text(at(row, "name")))) {
                u.unitId = inum(at(lib, "id"));
                u.name = text(at(lib, "name"));
                u.weighing = inum(at(lib, "is_weighing")) == 1;
                u.sys = inum(at(lib, "is_sys")) == 1;
            }
        if (u.unitId == 0)
            return "单位不存在：" + text(at(row, "name"));
        // FORWARD: one of this unit holds ratio_forward of the unit before it; else the reverse.
        const double step = num(at(row, "ratio_forward"));
        if (!units.empty() && step <= 0)
            return "单位换算比例必须大于0";
        const std::string direction = text(at(row, "ratio_direction"));
        const bool forward = direction.empty() || direction == "FORWARD";
        // Chains the steps into base units: a bottle is 1, a pack of 6 is 6 and a case of 4 packs
        // is 24. In the reverse direction the step divides, so a step of 2 after the base unit
        // gives 0.5. The first unit's own step is ignored.
        u.ratio = units.empty() ? 1.0 : (forward ? units.back().ratio * step : units.back().ratio / step);
        units.push_back(u);
    }
    for (const auto &p : at(body, "prc_list")) {
        // Price rows for units that are not in the list are skipped. Units without a price row
        // keep the default prices of a new GoodsUnit.
        const int64_t ui = inum(at(p, "unit_index"));
        if (ui < 0 || size_t(ui) >= units.size())
            continue;
        GoodsUnit &u = units[size_t(ui)];
        u.retail = num(at(p, "custom_prc1"));
        u.member = num(at(p, "custom_prc2"));
        u.pur = num(at(p, "pur_prc"));
        if (u.retail < 0 || u.member < 0 || u.pur < 0)
            return "价格不能为负数";
        if (!text(at(p, "code")).empty())
            u.barCode = text(at(p, "code"));
    }
    for (const auto &sku : at(body, "spec_unit_sku_list")) {
        const int64_t ui = inum(at(sku, "unit_index"));
        // A code found here replaces the one from the price list, but an empty one does not clear
        // it. The base block's bar_code below is the last resort and serves the first unit only.
        if (ui >= 0 && size_t(ui) < units.size() && !text(at(sku, "code")).empty())
            units[size_t(ui)].barCode = text(at(sku, "code"));
        if (!text(at(sku, "sku_number")).empty())
            g.skuNumber = text(at(sku, "sku_number"));
    }
    if (units[0].barCode.empty())
        units[0].barCode = text(at(b, "bar_code"));
    if (!text(at(b, "sku_number")).empty())
        g.skuNumber = text(at(b, "sku_number"));
    // A code names one goods unit in the whole shop, as a scanner needs.
    for (size_t i = 0; i < units.size(); ++i) {
        // Each code is compared with the earlier units of this item and with all other goods. The
        // goods' own stored entry is left out by its id, so an edit can keep its codes.
        const std::string &code = units[i].barCode;
        if (code.empty())
            continue;
        for (size_t k = 0; k < i; ++k)
            if (units[k].barCode == code)
                return "条码重复：" + code;
        for (const auto &other : _goods)
            if (other.id != g.id)
                for (const auto &ou : other.units)
                    if (ou.barCode == code)
                        return "条码已被商品“" + other.name + "”使用：" + code;
    }
    // Reached only when every check has passed.
    g.name = name;
    g.typeId = typeId;
    g.typeName = typeName;
    g.spec = text(at(b, "product_spec"));
    g.remark = text(at(b, "remark"));
    g.units = std::move(units);
    return {};
}

Json DemoData::productCreate(const Json &body)
{
    // The id has to be set before readGoodsBody runs, because its barcode check skips goods with
    // the same id as g.
    Goods g;
    g.id = 1;
    for (const auto &other : _goods)
        g.id = std::max(g.id, other.id + 1);
    if (const std::string why = readGoodsBody(body, g); !why.empty())
        return failEnvelope("A0400", why);
    // Goods without a number get one from their id: 42 gives "SP0042".
    if (g.skuNumber.empty()) {
        char number[24];
        std::snprintf(number, sizeof number, "SP%04lld", static_cast<long long>(g.id % 10000));
        g.skuNumber = number;
    }
    // The opening stock of the editor, in base units.
    for (const auto &st : at(body, "stock_list")) {
        // An opening stock of 2 cases of 24 adds 48 bottles. A unit index outside the list counts
        // as the base unit.
        const int64_t ui = inum(at(st, "unit_index"));
        const double ratio = ui >= 0 && size_t(ui) < g.units.size() ? g.units[size_t(ui)].ratio : 1.0;
        g.stock += num(at(st, "init_stock")) * ratio;
    }
    g.stock = std::round(g.stock * 1e6) / 1e6;
    const int64_t id = g.id;
    _goods.push_back(std::move(g));
    return okEnvelope({{"id", id}});
}

Json DemoData::productUpdate(const Json &body)
{
    const int64_t id = inum(at(at(body, "base"), "id"));
    Goods *g = nullptr;
    for (auto &x : _goods)
        if (x.id == id)
            g = &x;
    if (!g)
        return failEnvelope("A0404", "商品不存在");
    // The new values are read into a copy, so a refusal halfway through leaves the goods as they
    // were.
    Goods edited = *g;
    if (const std::string why = readGoodsBody(body, edited); !why.empty())
        return failEnvelope("A0400", why);
    // Stock and status stay: the editor shows them, bills and the stop switch change them.
    edited.stock = g->stock;
    edited.status = g->status;
    *g = std::move(edited);
    return okEnvelope(nullptr);
}

} // namespace sandbox
