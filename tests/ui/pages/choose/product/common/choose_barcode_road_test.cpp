// A scanned code through the chooser against the sandbox cloud: the cart first, then the
// merchant's goods, then the cloud's goods record and the creation of new goods.
#include "../../../../mainstay/frame_fixture.h"

#include "answers.h"
#include "ui/pages/choose/product/common/choose_product_logic.h"

#include <QHash>

#include <algorithm>

namespace {

using frametest::FrameFixture;

const std::string kByCodePath = "/v1/baseinfo/product/query/by/code";
const std::string kCloudGoodsPath = "/v1/goods/query";
const std::string kCreatePath = "/v1/baseinfo/product/create";

class BarcodeRoad : public FrameFixture {
protected:
    ChooseProductLogic *c = nullptr;
    int finished = 0;
    QList<ProductDetail> offered;

    void SetUp() override
    {
        FrameFixture::SetUp();
        signIn(true);
        SettingStorage::saveCommonSetting(Json{{"price_float_num", 2}, {"qty_float_num", 2}});
        ChooseProductHelper::resetForTest();
        c = ChooseProductHelper::putChooseProductLogic(BillType::sale);
        Company walkIn; // the walk-in customer the cashier sets: retail prices
        walkIn.id = 1;
        walkIn.is_sys = 1;
        c->toSelectCompany(walkIn);
        c->mayAddGoods = [] { return true; };
        c->openNewProductPopup = [this](const ProductDetail &d) { offered << d; };
    }
    void TearDown() override
    {
        ChooseProductHelper::resetForTest();
        FrameFixture::TearDown();
    }
    // As the phone scan view passes a code: it marks the query, every end of the road clears it.
    void scan(const char *code)
    {
        c->isScanQuerying = true;
        c->queryProductDetailFromBarcode(QString::fromUtf8(code), [this] { ++finished; });
        ASSERT_TRUE(testkit::waitUntil([this] { return !c->isScanQuerying(); }));
        ASSERT_TRUE(testkit::waitAnswered()); // the pop-up opens once the unit is resolved
        testkit::spin(20);
    }
    static QString toast()
    {
        const auto &box = LoadingManager::currentBox();
        return box ? box->text : QString();
    }
};

TEST_F(BarcodeRoad, KnownCodeAddsSecondScanMergesWithoutAsking)
{
    scan("6952601815900");
    ASSERT_EQ(c->selectedProducts().size(), 1);
    const SaleItem &line = c->selectedProducts().first();
    EXPECT_EQ(line.product_name, QStringLiteral("矿泉水"));
    EXPECT_DOUBLE_EQ(line.prc, 2.0); // walk-in price
    EXPECT_EQ(line.bar_code, QStringLiteral("6952601815900"));
    EXPECT_EQ(count(kByCodePath), 1u);
    scan("6952601815900");
    EXPECT_EQ(count(kByCodePath), 1u);
    ASSERT_EQ(c->selectedProducts().size(), 1);
    EXPECT_DOUBLE_EQ(c->selectedProducts().first().qty, 2);
    EXPECT_DOUBLE_EQ(c->totalAmt(), 4.0);
    EXPECT_EQ(finished, 2);

    scan("6983016613188"); // the box's code: a line in boxes
    ASSERT_EQ(c->selectedProducts().size(), 2);
    EXPECT_EQ(c->selectedProducts().last().unit_index, 1);
    EXPECT_EQ(c->selectedProducts().last().unit_name, QStringLiteral("箱"));
    EXPECT_DOUBLE_EQ(c->selectedProducts().last().prc, 42.0);
}

TEST_F(BarcodeRoad, UnknownCodeOffersCreationOrCreatesAndARefusedCreationSaysNothing)
{
    struct Row {
        const char *name;
        bool mayAdd;
        int autoCreate;
        Json createAnswer; // null: not asked
        const char *toast;
        int offers;
    };
    const Row rows[] = {
        {"no right to add goods", false, 0, nullptr, "没有新增商品权限", 0},
        {"creation off offers the pop-up", true, 0, nullptr, "", 1},
        {"a refused creation ends without a word", true, 1,
         Json{{"code", "A0500"}, {"msg", "商品分类不存在"}, {"data", nullptr}}, "", 0},
        {"same name exists offers the pop-up", true, 1, Json{{"code", "A0451"}, {"msg", "商品名称已存在"}, {"data", nullptr}}, "", 1},
    };
    for (const Row &r : rows) {
        LoadingManager::dismiss();
        offered.clear();
        c->popupClosed();
        c->mayAddGoods = [&r] { return r.mayAdd; };
        SettingStorage::saveBillSetting(Json{{"create_product_with_bill", r.autoCreate}});
        if (!r.createAnswer.is_null())
            cloud.setEnvelope(kCreatePath, r.createAnswer);
        const size_t creates = count(kCreatePath);
        scan("6928804011142");
        EXPECT_EQ(toast(), QString::fromUtf8(r.toast)) << r.name;
        EXPECT_EQ(offered.size(), r.offers) << r.name;
        EXPECT_FALSE(c->isScanQuerying()) << r.name;
        EXPECT_EQ(count(kCreatePath) - creates, r.createAnswer.is_null() ? 0u : 1u) << r.name;
        EXPECT_TRUE(c->selectedProducts().isEmpty()) << r.name;
        if (r.offers) {
            EXPECT_EQ(offered.first().base.name, QStringLiteral("可口可乐 500ml")) << r.name;
            EXPECT_EQ(offered.first().base.bar_code, QStringLiteral("6928804011142")) << r.name;
            EXPECT_DOUBLE_EQ(offered.first().prc_list.first().custom_prc1, 3.0) << r.name;
            EXPECT_EQ(offered.first().unit_list.first().name, QStringLiteral("瓶")) << r.name;
        }
    }
    EXPECT_EQ(finished, 0);
}

TEST_F(BarcodeRoad, AutomaticCreationAddsTheNewGoods)
{
    SettingStorage::saveBillSetting(Json{{"create_product_with_bill", 1}});
    // The cloud's creation answers with one known id, whatever the demo would number it.
    cloud.setData("/v1/baseinfo/product/create", Json{{"id", 880003}});
    // The created goods answer as the demo's water under the new id.
    cloud.setHandler("/v1/baseinfo/product/query/detail", [this](const sandbox::RecordedRequest &req) {
        Json body = Json::parse(req.body, nullptr, false);
        EXPECT_EQ(body["id"], 880003);
        Json d = demo.answer("/v1/baseinfo/product/query/by/code", Json{{"code", "6952601815900"}});
        d["data"]["base"]["id"] = 880003;
        d["data"]["base"]["name"] = "可口可乐 500ml";
        return d;
    });
    scan("6928804011142");
    ASSERT_TRUE(testkit::waitUntil([this] { return !c->selectedProducts().isEmpty(); }));
    EXPECT_EQ(c->selectedProducts().first().product_id, 880003);
    EXPECT_TRUE(c->selectedProducts().first().is_new);
    EXPECT_EQ(finished, 1);
}

TEST_F(BarcodeRoad, OnlyThePhoneScanViewMarksAQuery)
{
    // The cashier and the desktop scan views pass codes without the mark; the road never sets it.
    c->queryProductDetailFromBarcode(QStringLiteral("6952601815900"), [this] { ++finished; });
    EXPECT_FALSE(c->isScanQuerying());
    ASSERT_TRUE(testkit::waitUntil([this] { return finished == 1; }));
    EXPECT_FALSE(c->isScanQuerying());
    EXPECT_EQ(c->selectedProducts().size(), 1);
}

// The code is looked up as it came; only an empty one ends the road at once.
TEST_F(BarcodeRoad, TheCodeIsLookedUpAsItCame)
{
    c->queryProductDetailFromBarcode(QString(), [this] { ++finished; });
    testkit::spin(30);
    EXPECT_EQ(count(kByCodePath), 0u);
    SettingStorage::saveBillSetting(Json{{"create_product_with_bill", 0}});
    scan(" 6952601815900");
    ASSERT_EQ(count(kByCodePath), 1u);
    EXPECT_EQ(cloud.lastRequest(kByCodePath)->json()["code"], " 6952601815900");
    EXPECT_TRUE(c->selectedProducts().isEmpty());
    EXPECT_EQ(finished, 0);
}

// With creation off the query mark clears when the pop-up's unit is asked for, before its answer.
TEST_F(BarcodeRoad, OfferingGoodsEndsTheQueryBeforeTheUnitIsResolved)
{
    SettingStorage::saveBillSetting(Json{{"create_product_with_bill", 0}});
    cloud.setDelay("/v1/baseinfo/unit/query/list", 300);
    c->isScanQuerying = true;
    c->queryProductDetailFromBarcode(QStringLiteral("6928804011142"));
    ASSERT_TRUE(testkit::waitUntil([this] { return !c->isScanQuerying(); }));
    EXPECT_EQ(count(kCloudGoodsPath), 1u);
    EXPECT_TRUE(offered.isEmpty());
    ASSERT_TRUE(testkit::waitAnswered());
    testkit::spin(20);
    EXPECT_EQ(offered.size(), 1);
}

// Lines come in the order of the scans whatever order the look-ups answer in, each once: one
// look-up's answer is held at the cloud while the later ones answer.
TEST_F(BarcodeRoad, LinesFollowTheScansWhateverOrderTheLookUpsAnswerIn)
{
    const char *water = "6952601815900", *tea = "6960913909965", *cola = "6903082462817";
    const char *unknown = "6928804011142"; // not the merchant's: no right to add it, no line
    struct Row {
        const char *name;
        std::vector<const char *> scans;
        size_t held; // the scan whose answer comes last
        std::vector<std::pair<const char *, double>> lines; // bar code, quantity
    };
    const Row rows[] = {
        {"the first answers last", {water, tea}, 0, {{water, 1}, {tea, 1}}},
        {"the first of three answers last", {water, tea, cola}, 0, {{water, 1}, {tea, 1}, {cola, 1}}},
        {"the middle one answers last", {water, tea, cola}, 1, {{water, 1}, {tea, 1}, {cola, 1}}},
        {"a code that finds nothing leaves no hole", {water, unknown, tea}, 0, {{water, 1}, {tea, 1}}},
        {"a repeated code merges into its line", {water, tea, water}, 0, {{water, 2}, {tea, 1}}},
    };
    c->mayAddGoods = [] { return false; };
    const QString byCode = QString::fromStdString(kByCodePath);
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        c->selectedProducts.set({});
        for (size_t i = 0; i < row.held; ++i)
            c->queryProductDetailFromBarcode(QString::fromUtf8(row.scans[i]));
        ASSERT_TRUE(testkit::waitAnswered(5000, kByCodePath));
        const auto gate = cloud.holdNextAnswer(kByCodePath);
        const size_t asked = count(kByCodePath);
        c->queryProductDetailFromBarcode(QString::fromUtf8(row.scans[row.held]));
        ASSERT_TRUE(testkit::waitUntil([&] { return count(kByCodePath) == asked + 1; }));
        for (size_t i = row.held + 1; i < row.scans.size(); ++i)
            c->queryProductDetailFromBarcode(QString::fromUtf8(row.scans[i]));
        // Every later look-up has answered; only the held one is out.
        ASSERT_TRUE(testkit::waitUntil([&] { return HttpCalls::open(byCode) == 1; }));
        EXPECT_EQ(c->selectedProducts().size(), qsizetype(row.held)) << "later answers wait for the held one";
        gate->open();
        ASSERT_TRUE(testkit::waitAnswered(5000, kByCodePath));
        std::vector<std::pair<std::string, double>> got, want;
        for (const SaleItem &l : c->selectedProducts())
            got.emplace_back(l.bar_code.toStdString(), l.qty);
        for (const auto &[code, qty] : row.lines)
            want.emplace_back(code, qty);
        EXPECT_EQ(got, want);
    }
}

TEST_F(BarcodeRoad, ServerFailureShowsItsMessageAndAddsNothing)
{
    cloud.setEnvelope(kByCodePath, Json{{"code", "A0500"}, {"msg", "系统繁忙"}, {"data", nullptr}});
    scan("6952601815900");
    EXPECT_TRUE(c->selectedProducts().isEmpty());
    EXPECT_EQ(toast(), QStringLiteral("系统繁忙"));
    EXPECT_EQ(count(kCloudGoodsPath), 0u);
}

TEST_F(BarcodeRoad, OfferedGoodsTakeTheMerchantsUnit)
{
    struct Row {
        const char *name;
        const char *cloudUnit;
        const char *unit; // the offered goods' first unit
        bool created;
    };
    const Row rows[] = {
        {"the merchant's unit of that name", "瓶", "瓶", false},
        {"the reply's first unit, the best fuzzy match", "斤", "公斤", false},
        {"a unit the merchant lacks is created", "听", "听", true},
        {"no unit: the merchant's system unit", "", "瓶", false},
    };
    SettingStorage::saveBillSetting(Json{{"create_product_with_bill", 0}});
    demo.answer("/v1/baseinfo/unit/create", Json{{"name", "公斤"}});
    // Every unit the cloud answered, by name: the offered goods take one of them as it came.
    QHash<QString, std::string> answered;
    const auto keep = [&answered](const Json &unit) {
        answered[QString::fromStdString(unit.value("name", std::string()))] = Unit::fromJson(unit).toJson().dump();
    };
    // The fuzzy search puts "公斤" before "斤".
    cloud.setHandler("/v1/baseinfo/unit/query/list", [this, keep](const sandbox::RecordedRequest &req) {
        const Json body = Json::parse(req.body, nullptr, false);
        Json answer = demo.answer("/v1/baseinfo/unit/query/list", body);
        Json &list = answer["data"]["list"];
        if (list.is_array() && body.value("fuzzy_name", std::string()) == "斤")
            std::reverse(list.begin(), list.end());
        if (list.is_array())
            for (const Json &u : list)
                keep(u);
        return answer;
    });
    cloud.setHandler("/v1/baseinfo/unit/create", [this, keep](const sandbox::RecordedRequest &req) {
        Json answer = demo.answer("/v1/baseinfo/unit/create", Json::parse(req.body, nullptr, false));
        if (answer["data"].is_object())
            keep(answer["data"]);
        return answer;
    });
    for (const Row &r : rows) {
        offered.clear();
        c->popupClosed();
        cloud.setData(kCloudGoodsPath, Json{{"name", "新品"}, {"picture", ""}, {"price", 3.0}, {"unit", r.cloudUnit}});
        const size_t creates = count("/v1/baseinfo/unit/create");
        scan("6928804011142");
        ASSERT_EQ(offered.size(), 1) << r.name;
        ASSERT_EQ(offered.first().unit_list.size(), 1) << r.name;
        const Unit &u = offered.first().unit_list.first();
        EXPECT_EQ(u.name, QString::fromUtf8(r.unit)) << r.name;
        EXPECT_GT(u.id, 0) << r.name;
        EXPECT_EQ(u.toJson().dump(), answered.value(u.name)) << r.name;
        EXPECT_EQ(count("/v1/baseinfo/unit/create") - creates, r.created ? 1u : 0u) << r.name;
    }
}

} // namespace
