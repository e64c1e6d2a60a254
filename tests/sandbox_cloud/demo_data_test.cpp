// The demo shop over real HTTP, its answers read back through the client's own record readers.
#include "api_center/model/acct/acct.h"
#include "api_center/model/bill/sale.h"
#include "api_center/model/bill/sale_trans.h"
#include "api_center/model/company/company.h"
#include "api_center/model/company/prepaid_bonus.h"
#include "api_center/model/corporation/corporation.h"
#include "api_center/model/marketing/marketing_list.h"
#include "api_center/model/other/file_task.h"
#include "api_center/model/other/task_records.h"
#include "api_center/model/product/product_detail.h"
#include "api_center/model/product/skus.h"
#include "demo_data.h"
#include "sandbox_cloud.h"
#include "test_clock.h"
#include "test_support.h"

#include <QDate>
#include <QDateTime>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>

namespace {

using sandbox::Json;

// A line of qty of the goods at its retail price.
SaleItem saleLineOf(const ProductTransItem &goods, double qty)
{
    // value(0) gives 0 for goods without a sku instead of reading past an empty list. With oprc
    // equal to prc the line carries no discount of its own, so a discount in these tests comes
    // from the bill: 3 cans at 3.00 make a line of 9.00 whatever the bill takes off.
    SaleItem line;
    line.product_id = goods.id;
    line.product_name = goods.name;
    line.product_sku_id = goods.product_sku_ids.value(0);
    line.unit_name = goods.unit_name;
    line.oprc = line.prc = goods.min_custom_prc1;
    line.qty = qty;
    line.amt = qty * goods.min_custom_prc1;
    return line;
}

// Runs a freshly loaded demo shop behind a local server for each test and talks to it as a client
// does, by HTTP and JSON. As gtest builds a new fixture per test, bills, goods and settings
// changed by one test do not reach the next, and tests may rely on the seeded counts.
class DemoDataTest : public ::testing::Test {
protected:
    // The demo shop's clock: its seeded dates count back from it and new records carry it.
    std::time_t demoNow = 0;
    void SetUp() override
    {
        // A non-zero value was set by a derived fixture before it called this SetUp and is kept;
        // otherwise the shop starts on a work morning.
        if (demoNow == 0)
            demoNow = testkit::workMorning().toSecsSinceEpoch();
        // The clock has to be in place before load(), which dates the seeded records from it. The
        // lambda reads demoNow at each call, so a test moves the shop's time by changing the
        // member.
        sandbox::DemoData::setClockForTest([this] { return demoNow; });
        ASSERT_TRUE(demo.load(sandbox::DemoData::defaultDemoDir())) << demo.error();
        demo.install(cloud);
        ASSERT_TRUE(cloud.start());
    }
    // The clock is set through a static call and captures this fixture, so it has to be taken out
    // before the fixture goes.
    void TearDown() override { sandbox::DemoData::setClockForTest({}); }
    // The demo shop's today.
    QDate demoToday() const { return QDateTime::fromSecsSinceEpoch(demoNow).date(); }

    // POSTs body to path; gives the envelope (null when the answer is no JSON).
    Json post(const std::string &path, const Json &body = Json::object())
    {
        QNetworkRequest req(QUrl(QString::fromStdString(cloud.baseUrl() + path)));
        req.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        // Shorter than the 7 second wait below, so a stuck request ends as a finished reply with
        // an error instead of being read while still running.
        req.setTransferTimeout(5000);
        QNetworkReply *reply = nam.post(req, QByteArray::fromStdString(body.dump()));
        testkit::waitUntil([&] { return reply->isFinished(); }, 7000);
        const QByteArray bytes = reply->readAll();
        reply->deleteLater();
        // The last argument turns parse exceptions off: text that is no JSON comes back as a
        // discarded value, which the next line turns into null.
        Json env = Json::parse(bytes.toStdString(), nullptr, false);
        return env.is_discarded() ? Json() : env;
    }

    // For requests that must succeed. A code other than 00000 is recorded as a failure together
    // with the whole envelope, but the test goes on with the data given, or null when there is
    // none.
    Json data(const std::string &path, const Json &body = Json::object())
    {
        const Json env = post(path, body);
        EXPECT_EQ(env.value("code", ""), "00000") << path << ": " << env.dump();
        return env.value("data", Json());
    }

    // Reads one record through the client's own reader. When that refuses the JSON, its error is
    // reported and a default record is returned, so callers go on without touching an empty
    // optional.
    template <typename R>
    R read(const Json &j)
    {
        QString error;
        const std::optional<R> r = readRecord<R>(j, &error);
        EXPECT_TRUE(r.has_value()) << error.toStdString();
        return r.value_or(R{});
    }

    // Asks the cloud anew on each call, so the result is a snapshot: take one before an action and
    // compare it with one taken after.
    ChangeShifts openShift() { return read<ChangeShifts>(data("/v1/system/operator/shift/query/nofinish")); }

    ProductTrans goodsPage(const Json &query)
    {
        // The given query is laid over these defaults key by key. For example, {"page_num": 3,
        // "page_size": 20} keeps the empty search and the hidden stopped goods, while a key not
        // listed here, such as only_weight_unit, is added.
        Json body = {{"page_num", 1}, {"page_size", 10}, {"strcmp", ""}, {"product_type_id", 0}, {"hide_stop", true}};
        body.update(query);
        return read<ProductTrans>(data("/v1/baseinfo/product/query/list", body));
    }

    sandbox::DemoData demo; // before the cloud: its handlers call into it until the cloud stops
    sandbox::SandboxCloud cloud;
    // Declared last and so destroyed first, before the server it talks to.
    QNetworkAccessManager nam;
};

TEST(DemoDataEan, CheckDigit)
{
    // The check digit brings the sum of the digits, weighted 1 and 3 in turn, to a multiple of
    // ten. For 400638133393 that sum is 89, so 1 fits and the 2 of the third row does not. The
    // remaining rows are one digit short, one digit long, and a letter in the last place.
    struct Row {
        const char *code;
        bool valid;
    } rows[] = {{"4006381333931", true}, {"6901234567892", true}, {"4006381333932", false},
                {"400638133393", false}, {"40063813339310", false}, {"400638133393a", false}};
    for (const auto &r : rows)
        EXPECT_EQ(sandbox::DemoData::isValidEan13(r.code), r.valid) << r.code;
}

TEST_F(DemoDataTest, GoodsPagesSearchAndCategories)
{
    // total counts the whole match and rows what this page holds. With 50 goods in pages of 20,
    // page 3 holds the last 10 and page 4 none, yet both still report 50.
    struct Row {
        Json query;
        int64_t total;
        int rows;
    } rows[] = {
        {{{"page_num", 1}, {"page_size", 20}}, 50, 20},
        {{{"page_num", 3}, {"page_size", 20}}, 50, 10},
        {{{"page_num", 4}, {"page_size", 20}}, 50, 0},
        {{{"product_type_id", 1001}, {"page_size", 30}}, 11, 11},  // 饮料
        {{{"product_type_id", 1004}, {"page_size", 30}}, 8, 8},    // 生鲜
        {{{"strcmp", "薯片"}}, 2, 2},
        {{{"strcmp", "sp000"}}, 9, 9},                            // article numbers, any case
        {{{"strcmp", "没有这种商品"}}, 0, 0},
        {{{"only_weight_unit", true}, {"page_size", 30}}, 7, 7},
    };
    for (const auto &r : rows) {
        const ProductTrans p = goodsPage(r.query);
        EXPECT_EQ(p.total, r.total) << r.query.dump();
        EXPECT_EQ(p.list.size(), r.rows) << r.query.dump();
    }

    // Pages do not overlap and together hold every goods item once.
    std::set<int64_t> ids;
    // Fifty goods in twelves need five pages, 4 * 12 + 2. A row given twice makes insert().second
    // false, and one lost between two pages shows in the count afterwards.
    for (int n = 1; n <= 5; ++n)
        for (const auto &row : goodsPage({{"page_num", n}, {"page_size", 12}}).list)
            EXPECT_TRUE(ids.insert(row.id).second) << row.id;
    EXPECT_EQ(ids.size(), 50u);

    const Json types = data("/v1/baseinfo/product/type/query/list")["types"];
    // A set compares the names whatever their order in the answer, yet still catches a category
    // too many or too few.
    std::set<std::string> names;
    for (const auto &t : types)
        names.insert(t["name"].get<std::string>());
    EXPECT_EQ(names, (std::set<std::string>{"未分类", "饮料", "零食", "日用品", "生鲜", "烟酒"}));
}

// A page is the slice of the whole list that its number and size name: the same rows, byte for
// byte, in the same order, with the same total; and each row's stock is the goods item's own.
TEST_F(DemoDataTest, GoodsAndSkuPagesAreSlicesOfTheWholeList)
{
    // These queries go out as written, without goodsPage() and its defaults, so the first case
    // sends nothing but the paging fields and relies on what the cloud assumes for the rest.
    const struct Case {
        const char *path;
        Json query;
    } cases[] = {
        {"/v1/baseinfo/product/query/list", Json::object()},
        {"/v1/baseinfo/product/query/list", {{"sorting_type", 4}}},                            // stock up
        {"/v1/baseinfo/product/query/list", {{"sorting_type", 2}, {"product_type_id", 1001}}}, // newest drinks
        {"/v1/baseinfo/product/query/list", {{"hide_stop", false}, {"strcmp", "sp00"}}},
        {"/v1/baseinfo/product/query/skulist", {{"sorting_type", 5}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + c.query.dump());
        Json body = c.query;
        body["page_size"] = 0; // everything
        const Json whole = data(c.path, body);
        const Json &all = whole["list"];
        // With at least four rows, pages of one row leave several joins to compare.
        ASSERT_GT(all.size(), 3u);
        EXPECT_EQ(whole["total"], all.size());
        // One row a page puts a boundary between all rows, 7 can leave a part-filled last page,
        // and 1000 is more than the list holds.
        for (const int size : {1, 7, 1000}) {
            Json slices = Json::array();
            // Collects pages until there are as many rows as in the whole list. The limit of 60
            // ends the loop should paging go wrong; 50 goods one at a time need 50 requests.
            for (int n = 1; slices.size() < all.size() && n <= 60; ++n) {
                body["page_size"] = size;
                body["page_num"] = n;
                const Json p = data(c.path, body);
                EXPECT_EQ(p["total"], all.size()) << "page " << n << " of " << size;
                ASSERT_FALSE(p["list"].empty()) << "page " << n << " of " << size;
                EXPECT_LE(p["list"].size(), size_t(size));
                for (const Json &row : p["list"])
                    slices.push_back(row);
            }
            // Compares whole rows in order, so a row that moved between two requests fails just as
            // a changed field does.
            EXPECT_EQ(slices, all) << "pages of " << size;
        }
        // Past the end, far past it too (where the first row's place would not fit in 64 bits):
        // no rows, the total still the list's.
        const std::pair<int64_t, int64_t> pastTheEnd[] = {
            {1, int64_t(all.size()) + 1}, {1, int64_t(1) << 62}, {1000, 9223372036854777}};
        // The last pair is the overflow case: the first row's place would be 9223372036854776 *
        // 1000 = 9223372036854776000, just above the signed 64-bit limit of 9223372036854775807. A
        // wrapped product could turn negative and pass for a place inside the list.
        for (const auto &[size, n] : pastTheEnd) {
            body["page_size"] = size;
            body["page_num"] = n;
            const Json p = data(c.path, body);
            EXPECT_EQ(p["total"], all.size()) << n;
            EXPECT_TRUE(p["list"].empty()) << n;
        }
        for (const Json &row : all) {
            // The two lists shape their rows differently: the sku list nests the goods under
            // "base" with stock per entry of stock_list, the goods list has id and sum_stock at
            // the top. Both are held against the figure read straight from the demo data, not over
            // HTTP.
            const bool bundle = row.contains("base");
            const int64_t id = (bundle ? row["base"]["id"] : row["id"]).get<int64_t>();
            const double stock = (bundle ? row["stock_list"][0]["cur_stock"] : row["sum_stock"]).get<double>();
            EXPECT_DOUBLE_EQ(stock, demo.goodsStock(id)) << id;
        }
    }
}

TEST_F(DemoDataTest, RowsCarryPricesUnitsAndValidBarcodes)
{
    // A page larger than the shop, so the checks below see the 50 goods in one answer.
    const ProductTrans all = goodsPage({{"page_size", 100}});
    ASSERT_EQ(all.list.size(), 50);
    std::set<QString> codes;
    for (const auto &g : all.list) {
        EXPECT_TRUE(sandbox::DemoData::isValidEan13(g.bar_code.toStdString())) << g.bar_code.toStdString();
        EXPECT_TRUE(codes.insert(g.bar_code).second) << "barcode twice: " << g.bar_code.toStdString();
        EXPECT_GT(g.min_custom_prc1, 0.0) << g.name.toStdString();
        EXPECT_GT(g.min_custom_prc2, 0.0) << g.name.toStdString();
        // The second price is the lower one or equal, so a member does not pay more than the
        // retail price.
        EXPECT_LE(g.min_custom_prc2, g.min_custom_prc1) << g.name.toStdString();
        ASSERT_FALSE(g.unit_list.isEmpty());
        // Units and prices are parallel lists joined by unit index, and entry 0 is the unit the
        // goods row itself shows.
        EXPECT_EQ(g.unit_list.size(), g.prc_list.size());
        EXPECT_EQ(g.unit_name, g.unit_list[0].name);
        // The goods have one sku, shared by their units: a bottle and a case differ by unit index
        // and barcode, not by sku id.
        ASSERT_EQ(g.product_sku_ids.size(), 1);
        for (const auto &sku : g.spec_unit_sku_list)
            EXPECT_EQ(sku.product_sku_id, g.product_sku_ids[0]);
    }
    // The case of water: 24 bottles, its own barcode in bar_code1.
    const ProductTrans water = goodsPage({{"strcmp", "矿泉水"}});
    ASSERT_EQ(water.list.size(), 1);
    ASSERT_EQ(water.list[0].unit_list.size(), 2);
    EXPECT_EQ(water.list[0].unit_list[1].name, QStringLiteral("箱"));
    // The factor says how many of the base unit one unit of that index holds, so a case counts as
    // 24 bottles.
    EXPECT_EQ(Unit::baseFactor(water.list[0].unit_list, 1), 24.0);
    EXPECT_TRUE(sandbox::DemoData::isValidEan13(water.list[0].bar_code1.toStdString()));
}

TEST_F(DemoDataTest, LookUpByBarcodeAndById)
{
    const ProductTrans water = goodsPage({{"strcmp", "矿泉水"}});
    ASSERT_EQ(water.list.size(), 1);
    const ProductTransItem &row = water.list[0];

    // Searching by a whole barcode finds the one goods item that carries it.
    const ProductTrans byCode = goodsPage({{"strcmp", row.bar_code1.toStdString()}});
    // row.bar_code1 belongs to the case, so the search has to look at the codes of larger units
    // too, not just at the one shown in the list.
    ASSERT_EQ(byCode.total, 1);
    EXPECT_EQ(byCode.list[0].id, row.id);

    // The bottle's code, the case's code and the article number all find the same goods.
    for (const QString &code : {row.bar_code, row.bar_code1, row.sku_number}) {
        const ProductDetail d = read<ProductDetail>(data("/v1/baseinfo/product/query/by/code",
                                                         {{"code", code.toStdString()}, {"need_activity", true}}));
        EXPECT_EQ(d.base.id, row.id) << code.toStdString();
        EXPECT_EQ(d.base.status, 1);
        EXPECT_EQ(d.base.product_type_name, QStringLiteral("饮料"));
    }
    const ProductDetail d = read<ProductDetail>(data("/v1/baseinfo/product/query/detail",
                                                     {{"id", row.id}, {"company_id", 0}, {"need_stock_prc", true}}));
    // One entry per unit, in unit order: index 1 is the case, and its code is the one the list row
    // gives as bar_code1.
    ASSERT_EQ(d.spec_unit_sku_list.size(), 2);
    EXPECT_EQ(d.spec_unit_sku_list[1].code, row.bar_code1);
    EXPECT_EQ(d.spec_unit_sku_list[1].unit_index, 1);
    ASSERT_EQ(d.prc_list.size(), 2);
    EXPECT_DOUBLE_EQ(d.prc_list[0].custom_prc1, row.min_custom_prc1);
    // Two units but one stock entry, whose figure is the sum_stock of the list row.
    ASSERT_EQ(d.stock_list.size(), 1);
    EXPECT_DOUBLE_EQ(d.stock_list[0].cur_stock, row.sum_stock);

    // Not a code of this shop: the not-found code that makes the chooser offer to create the goods.
    EXPECT_EQ(post("/v1/baseinfo/product/query/by/code", {{"code", "6900000000001"}})["code"], "A0307");
    // Refusals are read with post(), because data() would count a code other than 00000 as a
    // failure of the test.
    EXPECT_NE(post("/v1/baseinfo/product/query/detail", {{"id", 999999}})["code"], "00000");

    // The goods are named by product id and sku id together. The answer holds one bundle for the
    // one pair asked for, with its stock broken down by unit.
    const Json bundles = data("/v1/baseinfo/product/query/skulist/by/ids",
                              {{"sku_list", Json::array({{{"product_id", row.id}, {"product_sku_id", row.product_sku_ids[0]}}})}});
    ASSERT_EQ(bundles["list"].size(), 1u);
    const Skus s = read<Skus>(bundles["list"][0]);
    EXPECT_EQ(s.base.id, row.id);
    ASSERT_EQ(s.stock_list.size(), 1);
    ASSERT_EQ(s.stock_list[0].unit_stocks.size(), 2);
    EXPECT_EQ(s.stock_list[0].unit_stocks[1].unit_name, QStringLiteral("箱"));
}

TEST_F(DemoDataTest, MembersAccountsShopsAndShift)
{
    // hide_sys 0 keeps the built-in walk-in customer in the list, and it has to come first.
    const Json all = data("/v1/baseinfo/customer/query/list", {{"page_num", 1}, {"page_size", 20}, {"keyword", ""}, {"hide_sys", 0}});
    QList<Company> members;
    for (const auto &m : all["list"])
        members.push_back(read<Company>(m));
    ASSERT_FALSE(members.isEmpty());
    EXPECT_EQ(members[0].name, QStringLiteral("零售客户"));
    EXPECT_EQ(members[0].sys_name, QStringLiteral("零售客户"));
    EXPECT_EQ(members[0].is_sys, 1);
    EXPECT_EQ(members[0].prc_field, 1);
    // Several ordinary members need points, stored value and the second price field at once, so
    // that member prices and stored value have someone to work on.
    const auto withValue = std::count_if(members.begin(), members.end(), [](const Company &c) {
        return c.is_sys == 0 && c.cur_bonus > 0 && c.prepaid_amt > 0 && c.prc_field == 2;
    });
    EXPECT_GE(withValue, 3);

    // Hiding the built-in customer takes exactly one from the total, so there is one such entry.
    EXPECT_EQ(data("/v1/baseinfo/customer/query/list", {{"hide_sys", 1}})["total"], all["total"].get<int64_t>() - 1);
    const Json byPhone = data("/v1/baseinfo/customer/query/list", {{"keyword", "13612345678"}, {"hide_sys", 1}});
    ASSERT_EQ(byPhone["list"].size(), 1u);
    const CompanyDetail wang = read<CompanyDetail>(
        data("/v1/baseinfo/customer/query/detail", {{"id", byPhone["list"][0]["id"]}, {"need_rec_info", false}}));
    EXPECT_EQ(wang.name, QStringLiteral("王丽"));
    EXPECT_EQ(wang.price_level_name, QStringLiteral("会员价"));
    EXPECT_GT(wang.sum_sales, 0.0); // a seeded sale is hers

    // Keyed by account name, as the checks below look accounts up by the name a cashier sees. Of
    // two accounts with the same name the later one would stay.
    std::map<QString, Acct> accts;
    const Json payees = data("/v1/baseinfo/accountshop/payee/list", {{"shop_id", 0}, {"need_online", true}});
    for (const auto &a : payees["list"]) {
        const Acct acct = read<Acct>(a);
        accts[acct.account_name] = acct;
    }
    for (const char *name : {"现金", "微信", "支付宝", "扫码支付"})
        EXPECT_TRUE(accts.count(QString::fromUtf8(name))) << name;
    // Type 2 sets the scan-to-pay account apart; cash must not carry it.
    EXPECT_EQ(accts[QStringLiteral("扫码支付")].account_type, 2);
    EXPECT_NE(accts[QStringLiteral("现金")].account_type, 2);

    const Json shops = data("/v1/corporation/shop/list", {{"page_num", 1}, {"page_size", 100}});
    ASSERT_EQ(shops["list"].size(), 1u);
    EXPECT_EQ(read<Shop>(shops["list"][0]).name, QStringLiteral("VelmoraAI演示店"));
    ASSERT_EQ(shops["list"][0]["houses"].size(), 1u);
    const ChoiceCorporation corp = read<ChoiceCorporation>(data("/v1/corporation/list", {{"service_type", 2}, {"type", 2}})["list"][0]);
    EXPECT_EQ(corp.user_status, 1);
    EXPECT_GT(corp.can_use_shop_num, 0);
    // Logging in with the id from the company list has to answer that same company, not merely the
    // first or a default one.
    EXPECT_EQ(read<BaseCorporation>(data("/v1/corporation/login", {{"id", corp.corp_id}})).corp_id, corp.corp_id);

    // The shop has an open shift from the start, without a request to open one.
    const ChangeShifts shift = openShift();
    EXPECT_GT(shift.id, 0);
    EXPECT_FALSE(shift.start_time.isEmpty());
}

TEST_F(DemoDataTest, SettingGroupsAndTheirUpdates)
{
    const Json groups = data("/v1/system/setting/batch/query");
    for (const char *g : {"product_setting", "company_setting", "bill_setting", "common_setting", "prc_setting"})
        EXPECT_TRUE(groups.contains(g) && groups[g].is_object()) << g;
    EXPECT_EQ(groups["common_setting"]["price_float_num"], 2);
    EXPECT_EQ(groups["common_setting"]["qty_float_num"], 2);
    // The flags are numbers in the JSON. A boolean true would fail this check even though it means
    // the same.
    for (const char *k : {"payment_way", "enable_small_change", "small_change_type", "receipt_voice", "enable_zero_sale",
                          "create_product_with_bill"})
        EXPECT_TRUE(groups["bill_setting"][k].is_number_integer()) << k;
    EXPECT_TRUE(groups["bill_setting"]["bill_discount_values"].is_array());
    EXPECT_TRUE(groups["product_setting"]["enable_product_stock"].is_number_integer());

    // A saved group is what the next batch query answers; the preferential lists leave the rest alone.
    Json common = groups["common_setting"];
    // The common group is sent back whole with one field changed, whereas the preferential update
    // below sends just its two lists. That is why payment_way is compared afterwards: a partial
    // update must not wipe the rest of the bill settings.
    common["price_float_num"] = 3;
    data("/v1/system/setting/common/update", common);
    data("/v1/system/setting/bill/preferential/update",
         {{"bill_discount_values", Json::array({0.9})}, {"bill_preferential_values", Json::array({3, 6})}});
    const Json after = data("/v1/system/setting/batch/query");
    EXPECT_EQ(after["common_setting"]["price_float_num"], 3);
    EXPECT_EQ(after["bill_setting"]["bill_preferential_values"], Json::array({3, 6}));
    EXPECT_EQ(after["bill_setting"]["payment_way"], groups["bill_setting"]["payment_way"]);
}

TEST_F(DemoDataTest, CreatedSaleAppearsInTheSaleList)
{
    // The same query serves before and after the sale, so the totals can be compared. NORMAL
    // leaves voided bills out, and the descending bill date puts the newest bill first.
    const Json listQuery = {{"page_num", 1}, {"page_size", 10}, {"status", "NORMAL"}, {"order_by", "BILL_DATE"}, {"desc", true}};
    const SaleTrans before = read<SaleTrans>(data("/v1/bill/sale/query/list", listQuery));
    EXPECT_GE(before.total, 2);

    // A seeded bill reads back whole: its lines add up to its total and carry their units.
    ASSERT_FALSE(before.list.isEmpty());
    const Sale seeded = Sale::fromJson(data("/v1/bill/sale/query/detail", {{"id", before.list[0].id}}), WhatJson::response);
    ASSERT_FALSE(seeded.items.isEmpty());
    double lines = 0;
    for (const auto &it : seeded.items) {
        lines += it.amt;
        EXPECT_FALSE(it.units.isEmpty()) << it.product_name.toStdString();
        EXPECT_GT(it.qty, 0.0);
    }
    // Half a cent of tolerance takes up the rounding of doubles but still catches a line that is
    // one cent off.
    EXPECT_NEAR(lines, seeded.base.total_amt, 0.005);
    EXPECT_EQ(seeded.base.code, before.list[0].code);

    // value(0) gives a default item when nothing matches, so the id is checked before the item is
    // used.
    const ProductTransItem cola = goodsPage({{"strcmp", "可乐"}}).list.value(0);
    ASSERT_GT(cola.id, 0);
    Json memberRows = data("/v1/baseinfo/customer/query/list", {{"keyword", "王丽"}, {"hide_sys", 1}})["list"];
    ASSERT_EQ(memberRows.size(), 1u);
    const Company wang = read<Company>(memberRows[0]);
    const ChangeShifts shiftBefore = openShift();

    // The sale as the cashier sends it: 3 cans at the member price, cash.
    Sale sale;
    sale.base.shop_id = 1;
    sale.base.company_id = wang.id;
    sale.base.company_name = wang.name;
    sale.base.acct_id = 501;
    sale.base.acct_name = QStringLiteral("现金");
    sale.base.bill_date = demoToday().toString(QStringLiteral("yyyy-MM-dd"));
    // The three amounts are the same because neither a bill discount nor stored value is involved.
    sale.base.bill_amt = sale.base.total_amt = sale.base.bill_pay_amt = 3 * cola.min_custom_prc2;
    SaleItem line;
    line.product_id = cola.id;
    line.product_name = cola.name;
    line.product_sku_id = cola.product_sku_ids.value(0);
    line.unit_name = cola.unit_name;
    line.bar_code = cola.bar_code;
    // The retail price stays in oprc and the member price goes into prc, so the reduction sits in
    // the line and the bill's own discount reads back as 1.0 further down.
    line.oprc = cola.min_custom_prc1;
    line.prc = cola.min_custom_prc2;
    line.qty = 3;
    line.amt = 3 * cola.min_custom_prc2;
    sale.items = {line};
    // Records are written with WhatJson::request when sent and read with WhatJson::response when
    // answered. The answer to a create names the new bill and its payment, so the bill itself is
    // fetched separately below.
    const Json saved = data("/v1/bill/sale/create", sale.toJson(WhatJson::request));
    const int64_t id = saved.value("id", int64_t(0));
    EXPECT_GT(id, 0);
    EXPECT_FALSE(saved.value("pay_code", "").empty());

    const SaleTrans after = read<SaleTrans>(data("/v1/bill/sale/query/list", listQuery));
    EXPECT_EQ(after.total, before.total + 1);
    ASSERT_FALSE(after.list.isEmpty());
    EXPECT_EQ(after.list[0].id, id); // newest first
    EXPECT_EQ(after.list[0].company_name, QStringLiteral("王丽"));
    EXPECT_EQ(after.list[0].acct_name, QStringLiteral("现金"));
    EXPECT_DOUBLE_EQ(after.list[0].total_amt, 3 * cola.min_custom_prc2);
    // The list's money total covers the new bill as well, so it rises by exactly what was paid.
    EXPECT_DOUBLE_EQ(after.sum_total_amt, before.sum_total_amt + 3 * cola.min_custom_prc2);
    // Found by its code, by the goods on it; the detail gives the line back.
    EXPECT_EQ(data("/v1/bill/sale/query/list", {{"strcmp", after.list[0].code.toStdString()}})["total"], 1);
    const Sale detail = Sale::fromJson(data("/v1/bill/sale/query/detail", {{"id", id}, {"need_all_attachment", 1}}),
                                       WhatJson::response);
    ASSERT_EQ(detail.items.size(), 1);
    EXPECT_EQ(detail.items[0].product_id, cola.id);
    EXPECT_DOUBLE_EQ(detail.items[0].qty, 3.0);
    EXPECT_DOUBLE_EQ(detail.base.disc, 1.0);

    // The sale moved the stock, the member's points and the open shift.
    EXPECT_DOUBLE_EQ(goodsPage({{"strcmp", "可乐"}}).list.value(0).sum_stock, cola.sum_stock - 3);
    const Company wangAfter = read<Company>(data("/v1/baseinfo/customer/query/list", {{"keyword", "王丽"}})["list"][0]);
    // A whole unit of money paid gives one point and the fraction is dropped: 8.40 paid would add
    // 8.
    EXPECT_DOUBLE_EQ(wangAfter.cur_bonus, wang.cur_bonus + std::floor(3 * cola.min_custom_prc2));
    // The sale went into the cash account, so the whole amount counts as cash in the shift.
    EXPECT_NEAR(openShift().cash_amt, shiftBefore.cash_amt + 3 * cola.min_custom_prc2, 1e-9);

    // Voided, it leaves the normal list and gives the stock back.
    data("/v1/bill/sale/invalid", {{"id", id}, {"operate", 2}});
    // The NORMAL filter no longer matches the voided bill, so the total is back at its value from
    // before the sale.
    EXPECT_EQ(data("/v1/bill/sale/query/list", listQuery)["total"], before.total);
    EXPECT_DOUBLE_EQ(goodsPage({{"strcmp", "可乐"}}).list.value(0).sum_stock, cola.sum_stock);
    // A bill without lines is refused and not stored as an empty sale.
    EXPECT_NE(post("/v1/bill/sale/create", {{"base", Json::object()}, {"items", Json::array()}})["code"], "00000");
    // A bill date the cloud cannot read is booked today.
    Json odd = sale.toJson(WhatJson::request);
    // The day and month without a year do not make a date. The rest of the body is the valid sale
    // from above, so the create still succeeds.
    odd["base"]["bill_date"] = "15.12";
    const Json oddSaved = data("/v1/bill/sale/create", odd);
    const Sale oddBill = Sale::fromJson(data("/v1/bill/sale/query/detail", {{"id", oddSaved["id"]}}), WhatJson::response);
    EXPECT_EQ(oddBill.base.bill_date, demoToday().toString(QStringLiteral("yyyy-MM-dd")));
}

// A return built as the client's return page builds it: the chosen quantities of the sold lines,
// negated, each at the cloud's refund price.
Json demoReturnOf(const Sale &sale, const std::map<int64_t, double> &qtyByLine)
{
    // Starts from a copy of the sale so that shop and customer carry over, then resets whatever
    // belongs to the sale alone. The keys of qtyByLine are the line ids the cloud gave, so the
    // sale must come from the detail query, not from the request that created it.
    Sale r = sale;
    r.items.clear();
    double sum = 0;
    for (SaleItem line : sale.items) {
        auto it = qtyByLine.find(line.id);
        if (it == qtyByLine.end())
            continue;
        // Rounded to cents per line before summing. At a refund price of 2.85, one can gives 2.85
        // and two give 5.70; with a bottle at 1.90 the two returns come to 2.85 + 7.60 = 10.45.
        const double amt = std::round(it->second * line.refund_prc * 100) / 100;
        // Quantities and amounts are negative on a return while the price stays positive. The
        // copied line keeps its id, by which the cloud finds the sold line.
        line.qty = -it->second;
        line.amt = -amt;
        line.prc = line.oprc = line.refund_prc;
        line.trust_column = QStringLiteral("DISC");
        sum += amt;
        r.items << line;
    }
    r.base.type = QStringLiteral("RETURN");
    // The return points at the sale it belongs to, and the id and code copied from that sale are
    // cleared because the return is a bill of its own.
    r.base.bind_sale_id = sale.base.id;
    r.base.id = 0;
    r.base.code.clear();
    r.base.disc = 1.0;
    r.base.bill_amt = r.base.disc_amt = r.base.total_amt = r.base.bill_pay_amt = -sum;
    // Stored value and preferential amounts of the sale must not count a second time; the whole
    // refund goes out of the cash account. The copied payment records are dropped for the same
    // reason.
    r.base.prepaid_amt = r.base.preferential_amt = 0;
    r.base.acct_id = 501;
    r.base.acct_name = QStringLiteral("现金");
    r.pay_records.clear();
    return r.toJson(WhatJson::request);
}

TEST_F(DemoDataTest, DiscountedSaleAndItsReturnsAgreeWithStockShiftAndReports)
{
    const QString today = demoToday().toString(QStringLiteral("yyyy-MM-dd"));
    const Json statsQuery = {{"start_date", today.toStdString()}, {"end_date", today.toStdString()}, {"group_type", 1}};
    // The seeded shop may already have sales today, so figures are compared with their values from
    // before the test, not with zero.
    const double salesBefore = data("/v1/report/sale/retail/query/statistics", statsQuery)["sales_amt"].get<double>();
    const ProductTransItem cola = goodsPage({{"strcmp", "可乐"}}).list.value(0);
    const ProductTransItem water = goodsPage({{"strcmp", "矿泉水"}}).list.value(0);
    ASSERT_GT(cola.id, 0);
    ASSERT_GT(water.id, 0);
    const ChangeShifts shiftBefore = openShift();

    // A member tops up 100 in cash: the drawer holds it, the gift is no money.
    const Company li = read<Company>(data("/v1/baseinfo/customer/query/list", {{"keyword", "李娜"}, {"hide_sys", 1}})["list"][0]);
    data("/v1/bill/prepaid/recharge", {{"company_id", li.id}, {"acct_id", 501}, {"online_pay", 0}, {"recharge_amt", 100.0},
                                       {"remark", ""}, {"shop_id", 1}, {"gift_amt", 10.0}});
    // The gift of 10 raises the member's balance but does not enter the drawer, so cash rises by
    // 100 and not by 110.
    EXPECT_NEAR(openShift().cash_amt, shiftBefore.cash_amt + 100.0, 1e-9);

    // A walk-in sale of 3 cans and a bottle at 9.5折 on the whole bill, paid in cash: 11.00 -> 10.45.
    Sale sale;
    sale.base.shop_id = 1;
    sale.base.acct_id = 501;
    sale.base.acct_name = QStringLiteral("现金");
    sale.base.bill_date = today;
    // Three cans at 3.00 and a bottle at 2.00 make 11.00, and times 0.95 that is 10.45. The lines
    // keep their full prices; the discount is on the bill alone.
    sale.base.bill_amt = 11.0;
    sale.base.disc = 0.95;
    sale.base.disc_amt = sale.base.total_amt = sale.base.bill_pay_amt = 10.45;
    for (const auto &[goods, qty] : {std::pair{cola, 3.0}, std::pair{water, 1.0}})
        sale.items << saleLineOf(goods, qty);
    const int64_t saleId = data("/v1/bill/sale/create", sale.toJson(WhatJson::request)).value("id", int64_t(0));
    ASSERT_GT(saleId, 0);
    const Sale sold = Sale::fromJson(data("/v1/bill/sale/query/detail", {{"id", saleId}}), WhatJson::response);
    ASSERT_EQ(sold.items.size(), 2);
    // Each unit gives back its share of what was paid, not the undiscounted price.
    EXPECT_DOUBLE_EQ(sold.items[0].refund_prc, 2.85);
    EXPECT_DOUBLE_EQ(sold.items[1].refund_prc, 1.9);
    EXPECT_DOUBLE_EQ(goodsPage({{"strcmp", "可乐"}}).list.value(0).sum_stock, cola.sum_stock - 3);

    // One can back, then the rest: the two refunds add up to the 10.45 taken.
    const Json first = post("/v1/bill/sale/return", demoReturnOf(sold, {{sold.items[0].id, 1}}));
    ASSERT_EQ(first.value("code", ""), "00000") << first.dump();
    EXPECT_DOUBLE_EQ(goodsPage({{"strcmp", "可乐"}}).list.value(0).sum_stock, cola.sum_stock - 2); // a return raises the stock
    // The sale's refund status is 4 while part of it is back and 3 once the rest has followed.
    EXPECT_EQ(Sale::fromJson(data("/v1/bill/sale/query/detail", {{"id", saleId}}), WhatJson::response).base.refund_status, 4);
    // The second return covers the two cans left and the bottle, which takes both goods back to
    // their stock from before the sale.
    data("/v1/bill/sale/return", demoReturnOf(sold, {{sold.items[0].id, 2}, {sold.items[1].id, 1}}));
    EXPECT_DOUBLE_EQ(goodsPage({{"strcmp", "可乐"}}).list.value(0).sum_stock, cola.sum_stock);
    EXPECT_DOUBLE_EQ(goodsPage({{"strcmp", "矿泉水"}}).list.value(0).sum_stock, water.sum_stock);
    EXPECT_EQ(Sale::fromJson(data("/v1/bill/sale/query/detail", {{"id", saleId}}), WhatJson::response).base.refund_status, 3);

    // The sale returned whole leaves the shift's sales as they were and gives its cash back.
    const ChangeShifts shift = openShift();
    // The shift's sales are net of returns while its refunds add up separately. So 10.45 sold and
    // 10.45 returned leave sale_amt unchanged and raise refund_amt by 10.45.
    EXPECT_NEAR(shift.sale_amt, shiftBefore.sale_amt, 1e-9);
    EXPECT_NEAR(shift.refund_amt, shiftBefore.refund_amt + 10.45, 1e-9);
    EXPECT_NEAR(shift.recharge_amt, shiftBefore.recharge_amt + 100.0, 1e-9);
    EXPECT_NEAR(shift.cash_amt, shiftBefore.cash_amt + 100.0, 1e-9); // the sale's cash went back out with the returns
    EXPECT_NEAR(data("/v1/report/sale/retail/query/statistics", statsQuery)["sales_amt"].get<double>(), salesBefore, 1e-9);

    // Nothing more to give back: a further return is refused and moves nothing.
    const Json again = post("/v1/bill/sale/return", demoReturnOf(sold, {{sold.items[1].id, 1}}));
    // The limit counts what earlier returns took. One bottle is no more than was sold, but it has
    // already come back, so nothing is left to return.
    EXPECT_EQ(again.value("msg", ""), "退货数量超出可退数量");
    EXPECT_DOUBLE_EQ(goodsPage({{"strcmp", "矿泉水"}}).list.value(0).sum_stock, water.sum_stock);
    EXPECT_NEAR(openShift().cash_amt, shiftBefore.cash_amt + 100.0, 1e-9);
}

TEST_F(DemoDataTest, ReturnGivesBackAtMostWhatTheSaleTook)
{
    const ProductTransItem cola = goodsPage({{"strcmp", "可乐"}}).list.value(0);
    Sale sale;
    sale.base.shop_id = 1;
    sale.base.acct_id = 501;
    // Two cans at the full price, so the most that can come back is two cans and their price, 6.00
    // at 3.00 a can.
    sale.base.bill_amt = sale.base.disc_amt = sale.base.total_amt = sale.base.bill_pay_amt = 2 * cola.min_custom_prc1;
    SaleItem line;
    line.product_id = cola.id;
    line.product_sku_id = cola.product_sku_ids.value(0);
    line.oprc = line.prc = cola.min_custom_prc1;
    line.qty = 2;
    line.amt = 2 * cola.min_custom_prc1;
    sale.items = {line};
    const int64_t saleId = data("/v1/bill/sale/create", sale.toJson(WhatJson::request)).value("id", int64_t(0));
    const Sale sold = Sale::fromJson(data("/v1/bill/sale/query/detail", {{"id", saleId}}), WhatJson::response);
    ASSERT_EQ(sold.items.size(), 1);

    // A row spoils one field of a return that is otherwise acceptable, so the message tells which
    // check refused it: 3 cans against 2 sold, 100.00 against 6.00 taken, a line id the sale does
    // not have, and no original sale.
    struct Row {
        const char *name;
        std::function<void(Json &)> change;
        const char *msg;
    } rows[] = {
        {"more than sold", [](Json &r) { r["items"][0]["qty"] = -3.0; }, "退货数量超出可退数量"},
        {"more money than taken", [](Json &r) { r["base"]["total_amt"] = -100.0; }, "退款金额超出可退金额"},
        {"a line the sale lacks", [](Json &r) { r["items"][0]["id"] = 1; }, "退货商品不在原销售单中"},
        {"no sale named", [](Json &r) { r["base"]["bind_sale_id"] = 0; }, "原销售单不存在"},
    };
    for (const Row &row : rows) {
        // Built anew for each row, so the change of one row does not carry over into the next.
        Json ret = demoReturnOf(sold, {{sold.items[0].id, 2}});
        row.change(ret);
        EXPECT_EQ(post("/v1/bill/sale/return", ret).value("msg", ""), row.msg) << row.name;
    }
    // The stock still lacks the two sold cans, so none of the refused returns put goods back.
    EXPECT_DOUBLE_EQ(goodsPage({{"strcmp", "可乐"}}).list.value(0).sum_stock, cola.sum_stock - 2);
    // A voided return takes its goods out of the stock again.
    const int64_t retId = data("/v1/bill/sale/return", demoReturnOf(sold, {{sold.items[0].id, 2}})).value("id", int64_t(0));
    // The valid return brings the two cans back; voiding it below takes them out again, which
    // leaves the sale as it stood before.
    EXPECT_DOUBLE_EQ(goodsPage({{"strcmp", "可乐"}}).list.value(0).sum_stock, cola.sum_stock);
    data("/v1/bill/sale/invalid", {{"id", retId}, {"operate", 2}});
    EXPECT_DOUBLE_EQ(goodsPage({{"strcmp", "可乐"}}).list.value(0).sum_stock, cola.sum_stock - 2);
}

// A goods item as the goods editor sends it: one or two units with prices, codes and an opening stock.
ProductDetail demoNewGoods(const QString &name, const QString &code, double retail)
{
    // The base unit is a bag and the second a box of 12, joined across the lists by unit index. A
    // test changes just what it is about: the name, the code or the retail price.
    ProductDetail d;
    d.base.name = name;
    d.base.product_type_id = 1002; // 零食
    d.base.product_spec = QStringLiteral("120g");
    d.base.status = 1;
    d.base.product_type = 1;
    Unit bag;
    bag.id = 2;
    bag.name = QStringLiteral("袋");
    Unit box;
    box.id = 6;
    box.name = QStringLiteral("箱");
    box.unit_index = 1;
    // One box holds 12 bags, which the box prices below follow: retail * 12, so 2.50 a bag gives
    // 30.00 a box, and 14.40 to buy against 1.20 a bag.
    box.ratio_forward = 12;
    d.unit_list = {bag, box};
    PrcItem p0;
    p0.unit_index = 0;
    p0.custom_prc1 = retail;
    p0.custom_prc2 = retail - 0.2;
    p0.pur_prc = 1.2;
    PrcItem p1 = p0;
    p1.unit_index = 1;
    p1.custom_prc1 = retail * 12;
    // The box has no member price of its own, whereas a bag costs members 0.20 less than retail.
    p1.custom_prc2 = 0;
    p1.pur_prc = 14.4;
    d.prc_list = {p0, p1};
    SpecUnitSkuItem s0;
    s0.code = code;
    // The box goes without a barcode, so the given code can belong to the bag alone.
    SpecUnitSkuItem s1;
    s1.unit_index = 1;
    s1.unit_id = 6;
    d.spec_unit_sku_list = {s0, s1};
    StockListItem st;
    st.house_id = 1;
    st.init_stock = 30;
    d.stock_list = {st};
    return d;
}

TEST_F(DemoDataTest, AccountReportSplitsCombinedPaymentsAndCountsPurchases)
{
    const std::string today = demoToday().toString(QStringLiteral("yyyy-MM-dd")).toStdString();
    const Json day = {{"start_date", today}, {"end_date", today}};
    // Gives money in and out per account id for today. A payment split over two accounts must show
    // up under those two, so a row with account 0 or without a name is a failure.
    auto accounts = [&] {
        std::map<int64_t, std::pair<double, double>> out;
        const Json answer = data("/v1/bill/fund/retail/account/analysis", day);
        for (const auto &r : answer["list"]) {
            EXPECT_NE(r["acct_id"].get<int64_t>(), 0) << r.dump();
            EXPECT_FALSE(r["acct_name"].get<std::string>().empty()) << r.dump();
            out[r["acct_id"].get<int64_t>()] = {r["in_amt"].get<double>(), r["out_amt"].get<double>()};
        }
        return out;
    };
    // The filter is taken by value, so adding the day and paging leaves the caller's object alone.
    // The codes are enough to tell whether a bill is in the flow under that filter.
    auto flowCodes = [&](Json filter) {
        filter.update(day);
        filter["page_num"] = 1;
        filter["page_size"] = 100;
        std::set<std::string> codes;
        const Json answer = data("/v1/report/fund/retail/flow/query/list", filter);
        for (const auto &r : answer["list"])
            codes.insert(r["code"].get<std::string>());
        return codes;
    };
    // Taken before the test's own bills, since seeded ones may already have moved these accounts
    // today.
    const auto before = accounts();
    const Json overviewBefore = data("/v1/bill/fund/retail/overview", day);

    // 3 cans, paid 1.00 in cash and the rest by WeChat.
    const ProductTransItem cola = goodsPage({{"strcmp", "可乐"}}).list.value(0);
    ASSERT_GT(cola.id, 0);
    Sale sale;
    sale.base.shop_id = 1;
    sale.base.bill_date = QString::fromStdString(today);
    sale.base.bill_amt = sale.base.total_amt = sale.base.bill_pay_amt = 3 * cola.min_custom_prc1;
    sale.items = {saleLineOf(cola, 3)};
    Json body = sale.toJson(WhatJson::request);
    // With cans at 3.00 the sale comes to 9.00: 1.00 in cash and 8.00 through the second account.
    const double wechat = 3 * cola.min_custom_prc1 - 1.0;
    // The payment records are added to the JSON directly, and no account is set on the sale's
    // base, so the records are the sole source of the split.
    body["pay_records"] = Json::array({{{"acct_id", 501}, {"amt", 1.0}}, {{"acct_id", 502}, {"amt", wechat}}});
    const std::string saleCode = data("/v1/bill/sale/create", body)["code"].get<std::string>();
    // A purchase paid 8.00 by Alipay, a purchase return of 3.00 back in cash.
    auto purchase = [&](const char *path, int64_t acct, double qty, double paid) {
        // The unit price is 1.00, so the line amount equals the quantity. A purchase return passes
        // a negative quantity but a positive amount paid, as the second call below does with -3
        // and 3.00.
        const Json b{{"base", {{"company_id", 201}, {"bill_date", today}, {"disc", 100}, {"acct_id", acct}, {"total_amt", paid},
                               {"bill_pay_amt", paid}}},
                     {"items", Json::array({{{"product_id", cola.id}, {"product_sku_id", cola.product_sku_ids.value(0)},
                                             {"unit_index", 0}, {"qty", qty}, {"prc", 1.0}, {"amt", qty}}})}};
        return data(path, b)["code"].get<std::string>();
    };
    const std::string purCode = purchase("/v1/bill/pur/create", 503, 8, 8.0);
    const std::string purReturnCode = purchase("/v1/bill/pur/return", 501, -3, 3.0);

    auto after = accounts();
    // Cash takes in 1.00 from the sale and 3.00 from the purchase return, 4.00 together. An
    // account without movements before may be absent from the earlier answer and then counts from
    // zero.
    EXPECT_NEAR(after[501].first, before.count(501) ? before.at(501).first + 4.0 : 4.0, 0.005);
    EXPECT_NEAR(after[502].first, (before.count(502) ? before.at(502).first : 0.0) + wechat, 0.005);
    EXPECT_NEAR(after[503].second, (before.count(503) ? before.at(503).second : 0.0) + 8.0, 0.005);
    const Json overview = data("/v1/bill/fund/retail/overview", day);
    // The net purchase figure rises by the full 8.00, not by 5.00: the return of 3.00 is reported
    // in its own field and as income, and is not taken off the purchases.
    EXPECT_NEAR(overview["pur_net_amt"].get<double>(), overviewBefore["pur_net_amt"].get<double>() + 8.0, 0.005);
    EXPECT_NEAR(overview["pur_return_amt"].get<double>(), overviewBefore["pur_return_amt"].get<double>() + 3.0, 0.005);
    EXPECT_NEAR(overview["total_expense"].get<double>(), overviewBefore["total_expense"].get<double>() + 8.0, 0.005);
    // Income grows by the sale and the money back from the supplier, 9.00 + 3.00 = 12.00 with cans
    // at 3.00.
    EXPECT_NEAR(overview["total_income"].get<double>(),
                overviewBefore["total_income"].get<double>() + 3 * cola.min_custom_prc1 + 3.0, 0.005);
    // The flow finds the combined sale under each of its accounts, the purchases under their kind.
    EXPECT_TRUE(flowCodes({{"acct_ids", {502}}}).count(saleCode));
    EXPECT_TRUE(flowCodes({{"acct_ids", {501}}}).count(saleCode));
    EXPECT_FALSE(flowCodes({{"acct_ids", {503}}}).count(saleCode));
    // Trade type 5 covers purchases and purchase returns alike, and the sale must stay out of it.
    const std::set<std::string> purchases = flowCodes({{"trade_types", {5}}});
    EXPECT_TRUE(purchases.count(purCode) && purchases.count(purReturnCode));
    EXPECT_FALSE(purchases.count(saleCode));
}

TEST_F(DemoDataTest, CreatedAndEditedGoodsReachListDetailSearchAndScan)
{
    const int64_t total = goodsPage(Json::object()).total;
    const Json made = data("/v1/baseinfo/product/create", demoNewGoods(QStringLiteral("海苔脆"), QStringLiteral("6930000000017"), 2.5)
                                                              .toJson(WhatJson::request));
    // A missing id reads as 0 and stops the test here, before the lookups that need it.
    const int64_t id = made.value("id", int64_t(0));
    ASSERT_GT(id, 0);
    EXPECT_EQ(goodsPage(Json::object()).total, total + 1);
    const ProductTransItem row = goodsPage({{"strcmp", "海苔"}}).list.value(0);
    EXPECT_EQ(row.id, id);
    EXPECT_EQ(row.type_name, QStringLiteral("零食"));
    EXPECT_EQ(row.unit_name, QStringLiteral("袋"));
    EXPECT_EQ(row.bar_code, QStringLiteral("6930000000017"));
    EXPECT_DOUBLE_EQ(row.min_custom_prc1, 2.5);
    EXPECT_DOUBLE_EQ(row.sum_stock, 30);
    // In a category's list, by its code at the scanner, and in the cashier's sku search.
    EXPECT_EQ(goodsPage({{"product_type_id", 1002}, {"page_size", 100}}).list.last().id, id);
    // The scanner's query has to find goods made a moment ago, so a new barcode must be known
    // without a reload.
    const ProductDetail scanned = ProductDetail::fromJson(data("/v1/baseinfo/product/query/by/code", {{"code", "6930000000017"}}));
    EXPECT_EQ(scanned.base.id, id);
    ASSERT_EQ(scanned.unit_list.size(), 2);
    EXPECT_DOUBLE_EQ(scanned.unit_list[1].ratio_forward, 12);
    ASSERT_EQ(scanned.prc_list.size(), 2);
    // The box price as sent, 2.50 * 12 = 30.00, and not a price worked out from the bag on
    // reading.
    EXPECT_DOUBLE_EQ(scanned.prc_list[1].custom_prc1, 30.0);
    EXPECT_EQ(scanned.base.product_spec, QStringLiteral("120g"));
    EXPECT_EQ(data("/v1/baseinfo/product/query/skulist", {{"strcmp", "海苔脆"}, {"page_num", 1}, {"page_size", 20}})["total"], 1);

    // Edited: the price reads back as saved, the stock stays.
    ProductDetail edit = ProductDetail::fromJson(data("/v1/baseinfo/product/query/detail", {{"id", id}}));
    // Two fields of the record just read are changed and the record goes back as an update, the
    // way an editor would save it.
    edit.prc_list[0].custom_prc1 = 3.2;
    edit.base.name = QStringLiteral("海苔脆片");
    data("/v1/baseinfo/product/update", edit.toJson(WhatJson::request));
    const ProductDetail after = ProductDetail::fromJson(data("/v1/baseinfo/product/query/detail", {{"id", id}}));
    EXPECT_EQ(after.base.name, QStringLiteral("海苔脆片"));
    EXPECT_DOUBLE_EQ(after.prc_list[0].custom_prc1, 3.2);
    ASSERT_FALSE(after.stock_list.isEmpty());
    // The opening stock of 30 is still the stock after the edit: saving the goods neither adds it
    // again nor clears it.
    EXPECT_DOUBLE_EQ(after.stock_list[0].cur_stock, 30);
    EXPECT_EQ(goodsPage(Json::object()).total, total + 1);

    // What the cloud refuses changes nothing.
    struct Row {
        const char *name;
        ProductDetail goods;
        const char *path;
        const char *msg;
    } rows[] = {
        {"no name", demoNewGoods(QStringLiteral(" "), QStringLiteral("6930000000024"), 1), "create", "请输入商品名称"},
        {"a code another goods has", demoNewGoods(QStringLiteral("重码"), QStringLiteral("6930000000017"), 1), "create",
         "条码已被商品“海苔脆片”使用：6930000000017"},
        {"an unknown goods", demoNewGoods(QStringLiteral("无此商品"), QString(), 1), "update", "商品不存在"},
    };
    // The update case needs an id that no goods have. The other two rows keep the id of a new
    // record, as they are creates.
    rows[2].goods.base.id = 999999;
    // The second message quotes the name from the edit above, so these rows depend on that edit
    // having run. The first row shows that a name of blanks counts as no name.
    for (const Row &r : rows)
        EXPECT_EQ(post(std::string("/v1/baseinfo/product/") + r.path, r.goods.toJson(WhatJson::request)).value("msg", ""), r.msg)
            << r.name;
    EXPECT_EQ(goodsPage(Json::object()).total, total + 1);
}

TEST_F(DemoDataTest, StoredValueAndPointsRecords)
{
    const Json rows = data("/v1/baseinfo/customer/query/list", {{"keyword", "李娜"}, {"hide_sys", 1}})["list"];
    ASSERT_EQ(rows.size(), 1u);
    const Company li = read<Company>(rows[0]);
    // Empty start and end times leave the range open, so the opening records come back as well.
    const Json range = {{"company_id", li.id}, {"page_num", 1}, {"page_size", 10}, {"start_time", ""}, {"end_time", ""}};
    const ChangeShifts shiftBefore = openShift();

    // Her opening balance and points are on record.
    Json first = data("/v1/bill/prepaid/record", range);
    ASSERT_EQ(first["total"], 1);
    EXPECT_EQ(read<PrepaidRecord>(first["list"][0]).type, 8);
    const BonusRecord opening = read<BonusRecord>(data("/v1/bill/bonus/record/query", range)["list"][0]);
    EXPECT_EQ(opening.origin, 1);
    // The opening points record accounts for the member's whole balance, so the records add up to
    // what the member list shows.
    EXPECT_EQ(opening.bonus, int64_t(li.cur_bonus));

    const Json recharge = data("/v1/bill/prepaid/recharge", {{"company_id", li.id}, {"acct_id", 501}, {"online_pay", 0},
                                                             {"recharge_amt", 100.0}, {"remark", ""}, {"shop_id", 1},
                                                             {"gift_amt", 10.0}});
    EXPECT_GT(recharge.value("id", int64_t(0)), 0);
    EXPECT_FALSE(recharge.value("pay_code", "").empty());
    const Company after = read<Company>(data("/v1/baseinfo/customer/query/list", {{"keyword", "李娜"}})["list"][0]);
    // The balance rises by the 100 paid and the 10 given, and the gift part is also kept on its
    // own, so it rises by 10.
    EXPECT_DOUBLE_EQ(after.prepaid_amt, li.prepaid_amt + 110);
    EXPECT_DOUBLE_EQ(after.prepaid_gift_amt, li.prepaid_gift_amt + 10);

    Json withType = range;
    // Type 1 selects top-ups, which leaves out the opening balance of type 8 and makes the new
    // record the single answer.
    withType["type"] = 1;
    const Json recharges = data("/v1/bill/prepaid/record", withType);
    ASSERT_EQ(recharges["total"], 1);
    const PrepaidRecord r = read<PrepaidRecord>(recharges["list"][0]);
    EXPECT_DOUBLE_EQ(r.recharge_amt, 100.0);
    EXPECT_DOUBLE_EQ(r.gift_amt, 10.0);
    EXPECT_EQ(r.acct_name, QStringLiteral("现金"));
    // The shop-wide list, searched by the member's name, holds the opening balance and the top-up.
    EXPECT_EQ(data("/v1/bill/prepaid/stored/record", {{"company_strcmp", "李娜"}, {"page_num", 1}})["total"], 2);
    EXPECT_NEAR(openShift().recharge_amt, shiftBefore.recharge_amt + 100.0, 1e-9);

    // More back than she holds is refused and changes nothing.
    EXPECT_NE(post("/v1/bill/prepaid/refund", {{"company_id", li.id}, {"acct_id", 501}, {"remark", ""},
                                               {"refund_amt", after.prepaid_amt + 1}, {"shop_id", 1}})["code"],
              "00000");
    // One more than the balance was asked for. The count stays at two, so the refused refund left
    // no record behind.
    EXPECT_EQ(data("/v1/bill/prepaid/record", range)["total"], 2);
}

// The open shift against the shop's own bills, on a clock the test sets (the demo dates its seeded
// sales from it): what the cashier booked since the shift began, read back through the sale list
// and the stored-value records as any client reads them.
class DemoShift : public DemoDataTest {
protected:

    // When the demo shop starts, on 2026-12-15.
    virtual QTime startedAt() const { return QTime(10, 30); }
    void SetUp() override
    {
        // Set before the base SetUp, which fills in a time of its own when it finds zero.
        // startedAt() is called here and not in a constructor, so the override of a derived
        // fixture takes effect.
        demoNow = QDateTime(QDate(2026, 12, 15), startedAt()).toSecsSinceEpoch();
        DemoDataTest::SetUp();
    }

    // Takes effect at once, as the shop's clock reads demoNow at each call.
    void minutesLater(int m) { demoNow += m * 60; }

    // The shift's four figures summed from the bills and top-ups booked from start on.
    struct ShiftSums {
        double sale = 0, refund = 0, recharge = 0, cash = 0;
        int bills = 0;
    };
    // Works the shift's figures out a second way, from two ordinary list queries, so that the
    // shift the cloud reports can be held against its own bills. The page size of 1000 is meant to
    // bring the lists in one piece, since a second page would not be read.
    ShiftSums sumsSince(const QString &start)
    {
        ShiftSums s;
        // The bill query filters by whole days, hence the first ten characters of the start. Bills
        // from earlier on that day are skipped inside the loop by comparing creation times as
        // text, which works because the format runs from year down to second.
        const Json list = data("/v1/bill/sale/query/list", {{"page_num", 1}, {"page_size", 1000}, {"status", "NORMAL"},
                                                            {"start_date", start.left(10).toStdString()},
                                                            {"end_date", "2099-12-31"}})["list"];
        for (const Json &row : list) {
            if (QString::fromStdString(row.value("create_at", "")) < start)
                continue;
            ++s.bills;
            // A return counts against the sales and also adds to the refunds. A sale of 9.00 with
            // 3.00 returned gives sale 6.00 and refund 3.00.
            const bool ret = row.value("type", "") == "RETURN";
            const double total = std::abs(row.value("total_amt", 0.0));
            s.sale += ret ? -total : total;
            s.refund += ret ? total : 0.0;
            // pay_amt keeps its sign here, so a return in cash lowers the drawer. The part paid
            // from stored value is taken off because no cash changed hands for it.
            if (row.value("acct_name", "") == "现金")
                s.cash += row.value("pay_amt", 0.0) - row.value("prepaid_amt", 0.0);
        }
        // This query takes the full start time, so the records need no second filter by time.
        const Json records = data("/v1/bill/prepaid/stored/record",
                                  {{"company_strcmp", ""}, {"page_num", 1}, {"page_size", 1000}, {"start_time", start.toStdString()}})["list"];
        for (const Json &r : records) {
            const int type = r.value("type", 0);
            const double amt = std::abs(r.value("recharge_amt", 0.0));
            // Types 1 and 7 are money paid in and paid back. Other records, such as an opening
            // balance of type 8, move no money in the shift.
            if (type != 1 && type != 7)
                continue;
            // Money paid back lowers the top-ups and is counted as a refund too: 100 in and 20
            // back leave recharge at 80 and refund at 20.
            s.recharge += type == 1 ? amt : -amt;
            s.refund += type == 7 ? amt : 0.0;
            if (r.value("acct_name", "") == "现金")
                s.cash += type == 1 ? amt : -amt;
        }
        return s;
    }
    void expectShiftIsItsBills(const ChangeShifts &shift)
    {
        // Starts from the shift's own start time, so a wrong start shows up as figures that do not
        // match the bills.
        const ShiftSums s = sumsSince(shift.start_time);
        EXPECT_NEAR(shift.sale_amt, s.sale, 0.005) << "销售额";
        EXPECT_NEAR(shift.refund_amt, s.refund, 0.005);
        EXPECT_NEAR(shift.recharge_amt, s.recharge, 0.005) << "充值金额";
        EXPECT_NEAR(shift.cash_amt, s.cash, 0.005) << "实收现金";
    }

    // A walk-in sale of qty of the goods at its retail price, paid into the account.
    Json saleOf(const ProductTransItem &goods, double qty, int64_t acctId)
    {
        // Only the account's id is given. sumsSince() recognises cash by the account's name in the
        // list, so the cloud has to supply the name from the id.
        Sale sale;
        sale.base.shop_id = 1;
        sale.base.acct_id = acctId;
        sale.base.bill_date = QStringLiteral("2026-12-15");
        const SaleItem line = saleLineOf(goods, qty);
        sale.items << line;
        sale.base.bill_amt = sale.base.disc_amt = sale.base.total_amt = sale.base.bill_pay_amt = line.amt;
        return sale.toJson(WhatJson::request);
    }
};

TEST_F(DemoShift, FiguresAreThoseOfTheBillsAndTopUpsSinceItsStart)
{
    // Opened at 08:00: the day's 08:31 and 10:16 sales by the same cashier are in it.
    const ChangeShifts opened = openShift();
    EXPECT_EQ(opened.start_time, QStringLiteral("2026-12-15 08:00:00"));
    // Exactly the two morning sales fall between 08:00 and the shop's start at 10:30, so the
    // figures compared below are not all zero.
    EXPECT_EQ(sumsSince(opened.start_time).bills, 2);
    EXPECT_GT(opened.sale_amt, 0.0);
    expectShiftIsItsBills(opened);

    const ProductTransItem cola = goodsPage({{"strcmp", "可乐"}}).list.value(0);
    const ProductTransItem water = goodsPage({{"strcmp", "矿泉水"}}).list.value(0);
    const Company li = read<Company>(data("/v1/baseinfo/customer/query/list", {{"keyword", "李娜"}, {"hide_sys", 1}})["list"][0]);
    ASSERT_GT(cola.id, 0);
    ASSERT_GT(li.id, 0);
    // Set by one step and read by a later one through the captured references, so the steps depend
    // on their order.
    int64_t cashSale = 0, weChatSale = 0;
    struct Step {
        const char *name;
        std::function<void()> act;
        double saleMoves, cashMoves; // what the step adds to 销售额 and 实收现金
    };
    const double colaPrc = cola.min_custom_prc1, waterPrc = water.min_custom_prc1;
    const std::vector<Step> steps = {
        {"a cash sale of 3 cans", [&] { cashSale = data("/v1/bill/sale/create", saleOf(cola, 3, 501)).value("id", int64_t(0)); },
         3 * colaPrc, 3 * colaPrc},
        {"one can of it back in cash",
         [&] {
             // The sale is read back first, because a return needs the line ids and refund prices
             // the cloud assigned.
             const Sale sold = Sale::fromJson(data("/v1/bill/sale/query/detail", {{"id", cashSale}}), WhatJson::response);
             // A fatal assertion inside the lambda leaves just the lambda, which is why the loop
             // below asks HasFatalFailure() after the step.
             ASSERT_FALSE(sold.items.isEmpty());
             data("/v1/bill/sale/return", demoReturnOf(sold, {{sold.items[0].id, 1}}));
         },
         -colaPrc, -colaPrc},
        {"a WeChat sale of 2 bottles",
         [&] { weChatSale = data("/v1/bill/sale/create", saleOf(water, 2, 502)).value("id", int64_t(0)); }, 2 * waterPrc, 0},
        {"a cash top-up of 100 with 10 given",
         [&] {
             data("/v1/bill/prepaid/recharge", {{"company_id", li.id}, {"acct_id", 501}, {"online_pay", 0}, {"recharge_amt", 100.0},
                                                {"remark", ""}, {"shop_id", 1}, {"gift_amt", 10.0}});
         },
         0, 100},
        {"20 of stored value back in cash",
         [&] { data("/v1/bill/prepaid/refund", {{"company_id", li.id}, {"acct_id", 501}, {"remark", ""}, {"refund_amt", 20.0}, {"shop_id", 1}}); },
         0, -20},
        {"the WeChat sale voided", [&] { data("/v1/bill/sale/invalid", {{"id", weChatSale}, {"operate", 2}}); }, -2 * waterPrc, 0},
    };
    ChangeShifts before = opened;
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        // Six steps of 3 minutes and the 5 before the handover take the clock from 10:30 to 10:53,
        // the end time expected below.
        minutesLater(3);
        step.act();
        if (HasFatalFailure())
            return;
        const ChangeShifts now = openShift();
        // Both checks are needed: this one ties the shift to its bills, and the next two tie the
        // change to what the step did, in case the shift and the bills are wrong in the same way.
        expectShiftIsItsBills(now);
        EXPECT_NEAR(now.sale_amt - before.sale_amt, step.saleMoves, 0.005);
        EXPECT_NEAR(now.cash_amt - before.cash_amt, step.cashMoves, 0.005);
        before = now;
    }
    // 100 topped up less 20 paid back leaves 80. The gift of 10 does not count.
    EXPECT_NEAR(before.recharge_amt, opened.recharge_amt + 80, 0.005);
    // The can brought back and the 20 of stored value are refunds. The voided WeChat sale is not
    // one: it simply drops out of the sales.
    EXPECT_NEAR(before.refund_amt, opened.refund_amt + colaPrc + 20, 0.005);

    // Handed over: the record keeps the figures; the next shift starts then, with nothing in it
    // until the next sale.
    minutesLater(5);
    // Closes the open shift at the clock's present time. No request opens the next one, so the
    // cloud has to do that itself.
    data("/v1/system/operator/shift/finish");
    const Json records = data("/v1/system/operator/shift/record/query/list", {{"page_num", 1}, {"page_size", 10}})["list"];
    // One record, so the new shift that is still open does not appear among the handed-over ones.
    ASSERT_EQ(records.size(), 1u);
    const ChangeShifts done = read<ChangeShifts>(records[0]);
    EXPECT_NEAR(done.sale_amt, before.sale_amt, 0.005);
    EXPECT_NEAR(done.cash_amt, before.cash_amt, 0.005);
    EXPECT_EQ(done.end_time, QStringLiteral("2026-12-15 10:53:00"));
    const ChangeShifts next = openShift();
    // The two shifts meet at the same second, without a gap in which a sale could belong to
    // neither.
    EXPECT_EQ(next.start_time, done.end_time);
    EXPECT_EQ(next.sale_amt, 0.0);
    EXPECT_EQ(next.cash_amt, 0.0);
    minutesLater(1);
    data("/v1/bill/sale/create", saleOf(cola, 1, 501));
    // One can and nothing else: the earlier shift's cash is not carried over into the new one.
    EXPECT_NEAR(openShift().cash_amt, colaPrc, 0.005);
    expectShiftIsItsBills(openShift());
    // Read again after the new sale, to show that the record was fixed at handover and is not
    // summed afresh from the bills.
    const ChangeShifts doneAgain =
        read<ChangeShifts>(data("/v1/system/operator/shift/record/query/list", {{"page_num", 1}, {"page_size", 10}})["list"][0]);
    EXPECT_NEAR(doneAgain.cash_amt, done.cash_amt, 0.005) << "a handed-over shift stays as it was";
}

// Started at 07:10: today's 08:00 is still ahead (as are the day's 08:31 and 10:16 sales, seeded
// on yesterday's date instead).
class DemoShiftBeforeEight : public DemoShift {
protected:
    // Reaches the base fixture through the virtual call in SetUp, before the demo data is loaded
    // and dated.
    QTime startedAt() const override { return QTime(7, 10); }
};

TEST_F(DemoShiftBeforeEight, TheShiftIsTheOneOpenedYesterday)
{
    const ChangeShifts shift = openShift();
    // At 07:10 on the 15th the latest 08:00 that has passed is that of the 14th. A shift dated
    // today would start in the future and hold no bills.
    EXPECT_EQ(shift.start_time, QStringLiteral("2026-12-14 08:00:00"));
    // A lower bound, as other bills of the longer span may count besides the two morning sales.
    EXPECT_GE(sumsSince(shift.start_time).bills, 2);
    expectShiftIsItsBills(shift);
}

TEST_F(DemoDataTest, PromotionsListAndGoodsMembership)
{
    // Status 0 and a null type put no limit on the list, so the total of 4 is the sum of the three
    // counts below: 2 running, 1 not started and 1 ended.
    const Json query = {{"fuzzy_name", ""}, {"page_num", 1}, {"page_size", 10}, {"status", 0}, {"type", nullptr}};
    const MarketingList all = read<MarketingList>(data("/v1/baseinfo/activity/query/list", query));
    EXPECT_EQ(all.total, 4);
    EXPECT_EQ(all.on_going_num, 2);
    EXPECT_EQ(all.not_started_num, 1);
    EXPECT_EQ(all.ended_num, 1);
    Json running = query;
    running["status"] = 2;
    EXPECT_EQ(data("/v1/baseinfo/activity/query/list", running)["total"], 2);

    // Goods of a running activity carry it; goods of an ended one do not.
    const ProductTransItem chips = goodsPage({{"strcmp", "薯片 原味"}}).list.value(0);
    ASSERT_TRUE(chips.activity.has_value());
    EXPECT_TRUE(chips.activity->in_activity);
    ASSERT_TRUE(chips.activity->activity_info.has_value());
    // Refers into chips, which is a local copy of the answer, so the id can still be used after
    // the activity has been finished.
    const ActivityBase &base = chips.activity->activity_info->activity_base;
    EXPECT_EQ(base.type, 1);
    EXPECT_EQ(base.status, 2);
    // An activity holds its discount on a scale of 100, so 88.0 leaves 88 per cent of the price. A
    // sale bill holds the same kind of figure as a fraction, such as 0.95.
    EXPECT_DOUBLE_EQ(base.disc.value_or(0), 88.0);
    EXPECT_FALSE(goodsPage({{"strcmp", "矿泉水"}}).list.value(0).activity.has_value());
    // Reached by barcode this time, so the scanner's answer has to carry the activity and its
    // rules just as the list does.
    const ProductDetail tissue = read<ProductDetail>(
        data("/v1/baseinfo/product/query/by/code", {{"code", goodsPage({{"strcmp", "抽纸"}}).list.value(0).bar_code.toStdString()}}));
    ASSERT_TRUE(tissue.activity.has_value() && tissue.activity->activity_info.has_value());
    EXPECT_EQ(tissue.activity->activity_info->activity_full_disc_rules.size(), 2);

    // Finished, the activity leaves its goods.
    data("/v1/baseinfo/activity/finish", {{"id", base.id}});
    EXPECT_FALSE(goodsPage({{"strcmp", "薯片 原味"}}).list.value(0).activity.has_value());
    // The finished activity moves to the ended ones, 1 + 1 = 2, and is not deleted.
    EXPECT_EQ(read<MarketingList>(data("/v1/baseinfo/activity/query/list", query)).ended_num, 2);
}

// A stored activity reaches its goods only while it runs today: by its dates, and for a weekly one
// on a listed week day (blanks around the numbers allowed); the list's status follows its dates.
TEST_F(DemoDataTest, ActivitiesReachTheirGoodsByDateAndWeekDay)
{
    const QDate today = demoToday();
    // Gives the date that many days from the shop's today, so the cases hold on whatever day the
    // tests run.
    const auto day = [&](int offset) { return today.addDays(offset).toString(QStringLiteral("yyyy-MM-dd")).toStdString(); };
    const QString todayNum = QString::number(today.dayOfWeek());
    // Gives the following week day in the range 1 to 7: Wednesday 3 becomes 4 and Sunday 7 becomes
    // 1. It therefore differs from today's number.
    const QString otherNum = QString::number(today.dayOfWeek() % 7 + 1);
    struct WeekCase {
        const char *name;
        int repeatType;
        QString days;
        int startOffset;
        // Kept apart from status: a weekly activity on another day counts as running by its dates,
        // status 2, and still does not reach its goods today.
        bool reaches;
        int status;
    };
    // The weekly cases began yesterday and end in 30 days, so the listed days alone decide whether
    // they reach the goods. An empty list of days matches no day, and repeat type 1 does not look
    // at the list.
    const WeekCase cases[] = {
        {"weekly on today", 2, otherNum + QStringLiteral(",") + todayNum, -1, true, 2},
        {"weekly, phone form", 2, QStringLiteral(" ") + todayNum + QStringLiteral(", ") + otherNum, -1, true, 2},
        {"weekly on another day", 2, otherNum, -1, false, 2},
        {"weekly without days", 2, QString(), -1, false, 2},
        {"every day ignores the days", 1, otherNum, -1, true, 2},
        {"starts tomorrow", 1, QString(), 1, false, 1},
    };
    // A round finishes its activity before the next begins, so the goods carry one test activity
    // at a time and the id compared below is that of this round.
    for (const WeekCase &c : cases) {
        SCOPED_TRACE(c.name);
        const Json created = data("/v1/baseinfo/activity/create",
                                  {{"activity_base",
                                    {{"name", c.name}, {"type", 1}, {"disc", 90.0}, {"repeat_type", c.repeatType},
                                     {"repeat_week_days", c.days.toStdString()}, {"start_date", day(c.startOffset)}, {"end_date", day(30)},
                                     {"start_time", ""}, {"end_time", ""}}},
                                   {"activity_products", {{{"product_id", 3003}, {"product_sku_id", 30030}}}}});
        const int64_t id = created["id"];
        EXPECT_EQ(data("/v1/baseinfo/activity/query/detail", {{"id", id}})["activity_base"]["status"], c.status);
        const ProductTransItem tea = goodsPage({{"strcmp", "绿茶饮料"}}).list.value(0);
        EXPECT_EQ(tea.activity.has_value(), c.reaches);
        // Guards the read of the optional: the check above does not stop the test when the
        // activity is absent.
        if (tea.activity) {
            EXPECT_EQ(tea.activity->activity_id.value_or(0), id);
        }
        data("/v1/baseinfo/activity/finish", {{"id", id}});
        EXPECT_FALSE(goodsPage({{"strcmp", "绿茶饮料"}}).list.value(0).activity.has_value());
    }

    // Moved to next month, a running activity is not started any more; its goods lose it.
    data("/v1/baseinfo/activity/update", {{"id", 801},
                                          {"activity_base", {{"name", "零食限时88折"}, {"type", 1}, {"disc", 88.0}, {"repeat_type", 1},
                                                             {"start_date", day(30)}, {"end_date", day(60)}}}});
    EXPECT_EQ(data("/v1/baseinfo/activity/query/detail", {{"id", 801}})["activity_base"]["status"], 1);
    EXPECT_FALSE(goodsPage({{"strcmp", "薯片 原味"}}).list.value(0).activity.has_value());
    const Json query = {{"fuzzy_name", ""}, {"page_num", 1}, {"page_size", 10}, {"status", 0}, {"type", nullptr}};
    // The seeded activity that has not started and the one just moved make 2. The "starts
    // tomorrow" case does not count, as its round finished it.
    EXPECT_EQ(read<MarketingList>(data("/v1/baseinfo/activity/query/list", query)).not_started_num, 2);
}

TEST_F(DemoDataTest, OtherPathsKeepTheirFixtures)
{
    // Installing the demo shop leaves the sandbox's other answers alone: a path it does not serve
    // still gets its sample, and an unknown one the not-found code.
    EXPECT_EQ(data("/v1/sandbox/ping")["pong"], true);
    EXPECT_EQ(post("/v1/not/a/demo/path")["code"], "A0404");
}

TEST(DemoDataLoad, BrokenDataSetIsRefused)
{
    namespace fs = std::filesystem;
    // The data set is copied to a temporary folder that goes with the test, so the edits below do
    // not touch the real files.
    QTemporaryDir tmp;
    const fs::path dir = tmp.path().toStdString();
    for (const auto &f : fs::directory_iterator(sandbox::DemoData::defaultDemoDir()))
        fs::copy_file(f.path(), dir / f.path().filename());
    std::ifstream in(dir / "goods.json");
    std::string goods((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();

    sandbox::DemoData ok;
    // The untouched copy has to load first. Otherwise the refusals below could come from a bad
    // copy and not from the change being tried.
    EXPECT_TRUE(ok.load(dir.string())) << ok.error();

    struct Row {
        std::string from, to, file;
    } rows[] = {
        {"\"bar_code\": \"6", "\"bar_code\": \"7", "goods.json"}, // check digit no longer fits
        {"\"unit\": \"瓶\"", "\"unit\": \"桶\"", "goods.json"},   // a unit the library lacks
        {"\"type_id\": 1001", "\"type_id\": 1999", "goods.json"}, // a category that does not exist
        {"{", "[", "goods.json"},                                 // no JSON object
    };
    for (const auto &r : rows) {
        std::string changed = goods;
        // Changes the first match in a fresh copy of the original text, so one row's damage is not
        // carried into the next. If the text is not found, replace() throws for the position and
        // the test fails instead of loading unchanged data.
        changed.replace(changed.find(r.from), r.from.size(), r.to);
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before load() reads the file.
        std::ofstream(dir / r.file) << changed;
        sandbox::DemoData demo;
        EXPECT_FALSE(demo.load(dir.string())) << r.from;
        // A refusal has to come with a reason, which the fixture prints when its own load fails.
        EXPECT_FALSE(demo.error().empty());
    }
    fs::remove(dir / "sales.json");
    // The goods file is made whole again, so the removed sales file is the one thing wrong with
    // the folder.
    std::ofstream(dir / "goods.json") << goods;
    sandbox::DemoData demo;
    EXPECT_FALSE(demo.load(dir.string()));
}

// The orders report of a day with a partly returned sale: each row gives the takings, goods cost
// and profit left after its returns, so the rows add up to the day's overview.
TEST_F(DemoDataTest, OrderRowsOfAPartlyReturnedSaleAddUpToTheOverview)
{
    const QString today = demoToday().toString(QStringLiteral("yyyy-MM-dd"));
    const Json day = {{"start_date", today.toStdString()}, {"end_date", today.toStdString()}, {"group_type", 1}};
    const ProductTransItem cola = goodsPage({{"strcmp", "可乐"}}).list.value(0);
    const ProductTransItem water = goodsPage({{"strcmp", "矿泉水"}}).list.value(0);
    ASSERT_GT(cola.id, 0);
    ASSERT_GT(water.id, 0);
    Sale sale;
    sale.base.shop_id = 1;
    sale.base.acct_id = 501;
    sale.base.acct_name = QStringLiteral("现金");
    sale.base.bill_date = today;
    for (const auto &[goods, qty] : {std::pair{cola, 3.0}, std::pair{water, 2.0}})
        sale.items << saleLineOf(goods, qty);
    // Three cans at 3.00 and two bottles at 2.00 come to 13.00 without a discount, so the refund
    // price of a can is its full price.
    sale.base.bill_amt = sale.base.disc_amt = sale.base.total_amt = sale.base.bill_pay_amt = 3 * cola.min_custom_prc1 + 2 * water.min_custom_prc1;
    const int64_t saleId = data("/v1/bill/sale/create", sale.toJson(WhatJson::request)).value("id", int64_t(0));
    ASSERT_GT(saleId, 0);
    const Sale sold = Sale::fromJson(data("/v1/bill/sale/query/detail", {{"id", saleId}}), WhatJson::response);
    // The page has to hold all of the day's orders, since the sums at the end are compared with
    // the whole day.
    const Json rowsQuery = {{"start_date", today.toStdString()}, {"end_date", today.toStdString()}, {"page_num", 1}, {"page_size", 100}};
    // Gives null when the sale is not in the rows, which the is_object() checks turn into a clear
    // stop.
    const auto rowOf = [&](const Json &rows) {
        for (const Json &r : rows)
            if (r.value("id", int64_t(0)) == saleId)
                return r;
        return Json();
    };
    const Json before = rowOf(data("/v1/bill/sale/retail/statistics/list", rowsQuery)["list"]);
    ASSERT_TRUE(before.is_object());

    // One can comes back.
    ASSERT_EQ(post("/v1/bill/sale/return", demoReturnOf(sold, {{sold.items[0].id, 1}})).value("code", ""), "00000");
    const Json rows = data("/v1/bill/sale/retail/statistics/list", rowsQuery)["list"];
    const Json after = rowOf(rows);
    ASSERT_TRUE(after.is_object());
    const double refund = after["refund_amt"].get<double>();
    EXPECT_NEAR(refund, sold.items[0].refund_prc, 0.005);
    // The row keeps the original takings of 13.00 and shows the 3.00 returned in a field of its
    // own, so takings kept are the difference, 10.00.
    EXPECT_NEAR(after["total_amt"].get<double>(), before["total_amt"].get<double>(), 0.005);
    EXPECT_LT(after["cost_amt"].get<double>(), before["cost_amt"].get<double>() - 0.005) << "the returned can's cost stays in the row";
    // Profit comes from what was kept less the cost of the goods that stayed sold. Leaving either
    // the refund or the returned can's cost out of the sum would break the match with the
    // overview.
    EXPECT_NEAR(after["profit_amt"].get<double>(),
                after["total_amt"].get<double>() - refund - after["cost_amt"].get<double>(), 0.005);
    double sumProfit = 0, sumKept = 0;
    for (const Json &r : rows) {
        sumProfit += r["profit_amt"].get<double>();
        sumKept += r["total_amt"].get<double>() - r["refund_amt"].get<double>();
    }
    const Json overview = data("/v1/report/sale/retail/query/statistics", day);
    // A sum over several rows may gather more rounding than a single figure, so the tolerance here
    // is just over a cent instead of half a cent.
    EXPECT_NEAR(sumProfit, overview["profit"].get<double>(), 0.011);
    EXPECT_NEAR(sumKept, overview["sales_amt"].get<double>(), 0.011);
}

// The help desk's configuration names this sandbox's own pages, and they are there.
TEST_F(DemoDataTest, HelpDeskLinksAreTheSandboxsOwnPages)
{
    const Json config = data("/v1/system/config/global/query/bykey", {{"config_key", "retail_salesperson_contact"}});
    // The value is JSON text held inside a JSON string, so it is parsed a second time. A missing
    // value reads as an empty list and shows up in the checks by type.
    const Json items = Json::parse(config.value("config_value", std::string("[]")), nullptr, false);
    ASSERT_TRUE(items.is_array()) << config.dump();
    std::map<int64_t, Json> byType;
    for (const Json &i : items)
        byType[i.value("type", int64_t(0))] = i;
    EXPECT_EQ(byType[1].value("after_tel", ""), "400-820-6688");
    // The two entries keep their links under different keys, so the key goes with the type.
    for (const auto &[type, key] : {std::pair<int64_t, const char *>{3, "after_vip_pc_url"}, {4, "url"}}) {
        const std::string link = byType[type].value(key, "");
        SCOPED_TRACE(link);
        // rfind with position 0 matches at the start alone, so this is a prefix test. The slash
        // belongs to it: without it, a base address ending in port 8080 would also match one on
        // port 80801.
        ASSERT_EQ(link.rfind(cloud.baseUrl() + "/", 0), 0u);
        QNetworkReply *reply = nam.get(QNetworkRequest(QUrl(QString::fromStdString(link))));
        testkit::waitUntil([&] { return reply->isFinished(); }, 7000);
        // The page is fetched and not merely compared by address, so a link to a page the sandbox
        // does not serve fails here.
        EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        EXPECT_TRUE(reply->header(QNetworkRequest::ContentTypeHeader).toString().startsWith(QStringLiteral("text/html")));
        reply->deleteLater();
    }
    // Another key still answers from its sample, which knows nothing of this sandbox.
    const std::string other = data("/v1/system/config/global/query/bykey", {{"config_key", "bonus"}}).value("config_value", "");
    EXPECT_EQ(other.find(cloud.baseUrl()), std::string::npos) << other;
}

// Each kind of export becomes a finished task of its own kind in the file centre, newest first,
// whose file this sandbox serves.
TEST_F(DemoDataTest, ExportsBecomeFileCentreTasksWithTheirFiles)
{
    struct Kind {
        const char *path;
        // The file centre is asked by these two numbers, so an export filed under another kind's
        // model would not be found below.
        int model, content;
    };
    const Kind kinds[] = {{"/v1/bill/export/retail/sale", 35, 1}, {"/v1/baseinfo/export/product/stock", 9, 1},
                          {"/v1/report/export/fund/retail/flow", 37, 1}};
    for (const Kind &k : kinds) {
        SCOPED_TRACE(k.path);
        const int64_t id = data(k.path, Json::object()).value("id", int64_t(0));
        ASSERT_GT(id, 0);
        const Json page = data("/v1/baseinfo/filecenter/query/list",
                               {{"model_type", k.model}, {"content_type", k.content}, {"page_num", 1}, {"page_size", 10}});
        // Exactly one task, as the shop is fresh and the exports of the other rounds are filed
        // under their own models.
        ASSERT_EQ(page.value("total", 0), 1);
        const ExportTask task = ExportTask::fromJson(page["list"][0]);
        EXPECT_EQ(task.id, id);
        // The task is finished by the time it is first listed, so the test does not wait for it to
        // be processed.
        EXPECT_EQ(task.processing_status, 2);
        EXPECT_EQ(task.file_extension, QStringLiteral("csv"));
        // The extension is a field of its own, so a name that already ended in it would give the
        // saved file a double ending.
        EXPECT_FALSE(task.file_name.endsWith(QStringLiteral(".csv")));
        // The list and the query by id must name the same file for the task.
        EXPECT_EQ(ExportTask::fromJson(data("/v1/baseinfo/filecenter/query/by/ids", {{"ids", {id}}})["list"][0]).file_path, task.file_path);
        QNetworkReply *reply = nam.get(QNetworkRequest(QUrl(task.file_path)));
        testkit::waitUntil([&] { return reply->isFinished(); }, 7000);
        EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        // A comma is the least that shows separated columns; the content itself is not checked.
        EXPECT_TRUE(QString::fromUtf8(reply->readAll()).contains(QLatin1Char(',')));
        reply->deleteLater();
    }
}

} // namespace
