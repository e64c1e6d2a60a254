// The goods editor controller and its helpers against the sandbox cloud: defaults of new goods,
// scanning, the cloud goods library, saving with a unit still to create, modifying goods with
// attributes, stock in two warehouses, prices between units, and name matching.
#include "../product_edit_fixture.h"
#include "common/utils/mine_log_util.h"
#include "ui/pages/other/app_popup/app_popup_center.h"
#include "ui/pages/product/edit/common/product_barcode_helper.h"
#include "ui/pages/product/edit/common/product_category_helper.h"
#include "ui/pages/product/edit/common/product_detail_helper.h"
#include "ui/pages/product/edit/common/product_price_helper.h"
#include "ui/pages/product/edit/common/product_sku_helper.h"
#include "ui/pages/product/edit/common/product_stock_helper.h"
#include "ui/pages/product/edit/common/product_unit_helper.h"

#include <thread>

using namespace productedittest;
using EditPrice = product_edit::PriceLevel;

// Builds the goods editor controller through the fixture's makeLogic, calls it as the screens
// would, and then checks both the goods it holds and the request bodies the sandbox cloud
// recorded. Replies arrive asynchronously, so a case first waits on a request count or a state,
// and a check that nothing was sent lets the event loop spin before it counts. Price rows are
// edited in currentPrcList and reach the goods' own prc_list through syncPrcList or a price
// change. SKU, price and stock rows are rebuilt by chooseSpec from the spec values and the units.
class ProductEditLogic : public ProductEditFixture {};

namespace {

// The index is what SKU, price and stock rows store as unit_index to point at their unit, with 0
// for the main one. The ratio says how many main units this unit holds: with 12, a main price of 2
// becomes 24.
Unit editUnit(int64_t id, const char *name, int64_t index, double ratio = 1.0)
{
    Unit u;
    u.id = id;
    u.name = QString::fromUtf8(name);
    u.unit_index = index;
    u.ratio_forward = ratio;
    return u;
}

// Only the id and the name are filled. The id is what rows are matched by, and the name is copied
// into the SKU rows, where the row order check reads it.
SpecDetail editValue(int64_t id, const char *name)
{
    SpecDetail d;
    d.id = id;
    d.name = QString::fromUtf8(name);
    return d;
}

// Demo goods 3001 (瓶, 箱 of 24) as a goods with the colour red, its two SKUs saved, batch rows
// in the editor's warehouse and a row in a second warehouse.
sandbox::Json editRedWater(sandbox::Json g)
{
    using sandbox::Json;
    // One spec with one value. The value id 4011 has to be repeated on the SKU, price and stock
    // rows below, because rows are matched to a combination by their value ids.
    g["base"]["spec_num"] = 1;
    g["spec_list"] = Json::array({Json{{"id", 401}, {"name", "颜色"}, {"has_bill", 0}, {"bind_bundle", 0}, {"show_picture", 0},
                                       {"spec_details", Json::array({Json{{"id", 4011}, {"name", "红色"}, {"bind_bundle", 0}, {"has_bill", 0}, {"picture", ""}}})}}});
    Json skus = Json::array();
    // Indexed below by SKU position, so the demo goods must list their prices in the same order as
    // their SKUs, one for each. A shorter list would not fail here: indexing a mutable JSON array
    // past its end pads it.
    Json prcs = g["prc_list"];
    for (size_t i = 0; i < g["spec_unit_sku_list"].size(); ++i) {
        Json s = g["spec_unit_sku_list"][i];
        s["spec_detail1st_id"] = 4011;
        s["spec_detail1st_name"] = "红色";
        // Nonzero ids (30011, 30012) and numbers make the rows look saved, so the modify case can
        // see that a rebuild clears them.
        s["product_sku_id"] = 30011 + int64_t(i);
        s["sku_number"] = "SP0001-" + std::to_string(i);
        skus.push_back(s);
        prcs[i]["spec_detail1st_id"] = 4011;
    }
    g["spec_unit_sku_list"] = skus;
    g["prc_list"] = prcs;
    Json row = g["stock_list"][0];
    row["spec_detail1st_id"] = 4011;
    row["product_sku_id"] = 30011;
    // All three rows start as copies of the red main unit row. The two batch rows keep the same
    // warehouse and value, so they share one key, while the third differs by its warehouse. With
    // 300 and 180 in the batches, a kept figure of 300 means the first row won, where a sum would
    // give 480.
    Json batchA = row, batchB = row, other = row;
    batchA["batch_id"] = 71;
    batchA["batch_name"] = "A";
    batchA["cur_stock"] = 300.0;
    batchB["batch_id"] = 72;
    batchB["batch_name"] = "B";
    batchB["cur_stock"] = 180.0;
    other["house_id"] = 2;
    other["cur_stock"] = 5.0;
    g["stock_list"] = Json::array({batchA, batchB, other});
    return g;
}

} // namespace

TEST_F(ProductEditLogic, NewGoodsStartWithTheSystemUnitAndUncategorised)
{
    ProductAddEditLogic *l = makeLogic();
    // Unit and category are filled in after makeLogic returns, so both have to be awaited before
    // any default is read.
    ASSERT_TRUE(testkit::waitUntil([l] { return !l->goods().unit_list.isEmpty() && l->categoryChecker.value().id != 0; }));
    EXPECT_EQ(l->goods().unit_list.first().name, QStringLiteral("瓶"));
    EXPECT_EQ(l->goods().unit_list.first().id, 1);
    EXPECT_EQ(l->categoryChecker.value().text, QStringLiteral("未分类"));
    EXPECT_EQ(l->goods().base.product_type_id, 1000);
    // The start gives the goods one blank price row; the screens' list is the form's to fill.
    ASSERT_EQ(l->goods().prc_list.size(), 1);
    // Comparing the serialised rows checks each serialised field against a default row at once,
    // including those not named here.
    EXPECT_EQ(l->goods().prc_list.first().toJson(), PrcItem().toJson());
    EXPECT_TRUE(l->currentPrcList.value().isEmpty());
    EXPECT_EQ(l->goods().spec_unit_sku_list.size(), 1);
    ASSERT_EQ(l->goods().stock_list.size(), 1);
    EXPECT_EQ(l->goods().stock_list.first().house_id, 1);
    // 尺码 and 颜色 are offered without values.
    ASSERT_EQ(l->goods().spec_list.size(), 2);
    // Listing specs does not make the goods use them: two are present here and the answer is still
    // no.
    EXPECT_FALSE(l->isUseSpec());
    EXPECT_EQ(lastBody(kEditUnitList)["page_size"], 20);
}

// Closing the editor ends a running goods guide; its log and the reset come before the base close.
TEST_F(ProductEditLogic, ClosingEndsTheGuideBeforeTheBaseClose)
{
    makeLogic();
    // Set through one IGuideHelper() and read back through another after the close, so the guide
    // type is shared state that outlives the controller and has to be reset by it.
    IGuideHelper().guideType = GuideType::product;
    QStringList logs;
    // The console switch and the sink are static, so the old switch value is kept to be restored
    // for later cases.
    const bool console = MineLogUtil::consoleEnabled();
    MineLogUtil::setConsoleEnabled(true);
    MineLogUtil::setConsoleSink([&logs](const QString &l) { logs << l; });
    DI::remove<ProductAddEditLogic>(ProductAddEditLogic::kAddTag);
    // The sink holds a reference to the local log list and must be cleared before the list goes
    // out of scope.
    MineLogUtil::setConsoleSink({});
    MineLogUtil::setConsoleEnabled(console);
    EXPECT_EQ(IGuideHelper().guideType, GuideType::none);
    // Gives the position of the first log line containing the text, or -1 when there is none.
    const auto at = [&logs](const char *text) {
        for (int i = 0; i < logs.size(); ++i)
            if (logs.at(i).contains(QString::fromUtf8(text)))
                return i;
        return -1;
    };
    // Needed before the order check: a missing guide log would give -1, which is below any
    // position and would let the comparison pass. A missing base close log fails the comparison by
    // itself, as nothing from 0 up is below -1.
    ASSERT_GE(at("调用了销毁"), 0) << logs.join(u'\n').toStdString();
    EXPECT_LT(at("调用了销毁"), at("super.onClose"));
}

TEST_F(ProductEditLogic, ScanningAUsedCodeLooksNothingUp)
{
    // The code belongs to existing goods, so the scan must end at the code check: it shows the
    // toast, leaves the barcode field empty and never goes on to the library.
    ProductAddEditLogic *l = makeLogic();
    const size_t lookups = count(kEditLibrary);
    l->scanCodeCallBack(QStringLiteral("6952601815900"));
    EXPECT_TRUE(waitToast(QStringLiteral("条形码【6952601815900】已存在")));
    // Gives a wrongly started look-up time to reach the cloud before the count is compared.
    testkit::spin(100);
    EXPECT_EQ(count(kEditLibrary), lookups);
    EXPECT_TRUE(l->barcode.value().isEmpty());
    // An empty scan asks nothing at all.
    const size_t checks = count(kEditCodeCheck);
    l->scanCodeCallBack(QString());
    testkit::spin(100);
    EXPECT_EQ(count(kEditCodeCheck), checks);
}

TEST_F(ProductEditLogic, AnUnknownCodeFillsTheFormFromTheLibraryAndTheCreateBodyMatches)
{
    ProductAddEditLogic *l = makeLogic();
    // The create body below is expected to carry unit 1 and category 1000, which are there only
    // once the start has finished.
    ASSERT_TRUE(testkit::waitUntil([l] { return !l->goods().unit_list.isEmpty() && l->categoryChecker.value().id != 0; }));
    // The price row the form adds before it shows the prices (no form here).
    product_edit::mutableValue(l->currentPrcList).append(PrcItem());
    // Carries the row just added to the edited list over to the goods, whose prc_list is what the
    // create body sends.
    l->syncPrcList();
    l->scanCodeCallBack(QStringLiteral("6928804011142"));
    ASSERT_TRUE(waitCount(kEditLibrary, 1));
    ASSERT_TRUE(testkit::waitUntil([l] { return l->isCloudProductFound.value(); }));
    EXPECT_EQ(toast(), QStringLiteral("已自动填入云商品库信息"));
    EXPECT_EQ(l->goods().base.name, QStringLiteral("可口可乐 500ml"));
    EXPECT_EQ(l->barcode.value(), QStringLiteral("6928804011142"));
    EXPECT_EQ(l->pictureList.value(), QStringList{QStringLiteral("https://retail.example/lib/6928804011142.png")});
    EXPECT_DOUBLE_EQ(l->currentPrcList.value().first().custom_prc1, 3.0);

    l->toAdd();
    ASSERT_TRUE(waitCount(kEditCreate, 1));
    const sandbox::Json body = lastBody(kEditCreate);
    EXPECT_EQ(body["base"]["name"], "可口可乐 500ml");
    EXPECT_EQ(body["base"]["bar_code"], "6928804011142");
    EXPECT_EQ(body["base"]["picture1"], "https://retail.example/lib/6928804011142.png");
    EXPECT_EQ(body["base"]["product_type_id"], 1000);
    EXPECT_EQ(body["unit_list"][0]["id"], 1);
    EXPECT_DOUBLE_EQ(body["prc_list"][0]["custom_prc1"].get<double>(), 3.0);
    ASSERT_EQ(body["stock_list"].size(), 1u);
    EXPECT_EQ(body["stock_list"][0]["house_id"], 1);
    EXPECT_TRUE(waitToast(QStringLiteral("新增成功")));
    // Read without waiting: by the time the success toast shows, the saving flag must already be
    // down.
    EXPECT_FALSE(l->saveHelper()->isSaving.value());
}

// A library entry or a matching hit replaces the pictures picked before with its own, or with none.
TEST_F(ProductEditLogic, ALibraryPictureReplacesThePicturesTheUserPicked)
{
    const char *pictures[] = {"https://retail.example/lib/x.png", "http://retail.example/x.png", ""};
    ProductAddEditLogic *l = makeLogic();
    for (const char *picture : pictures) {
        SCOPED_TRACE(picture);
        const QString p = QString::fromUtf8(picture);
        const QStringList expected = p.isEmpty() ? QStringList() : QStringList{p};
        // Two pictures are set beforehand, so an entry that replaced only the first or added its
        // own to the list would be noticed. With the empty picture, the list must end up empty.
        l->pictureList.set({QStringLiteral("https://mine/1.png"), QStringLiteral("https://mine/2.png")});
        l->goods().base.name = QStringLiteral("已输入");
        l->detailHelper()->transferProductDetail(Json{{"name", "库名"}, {"picture", picture}, {"price", "1"}}, QStringLiteral("123"));
        EXPECT_EQ(l->pictureList.value(), expected);
        EXPECT_EQ(l->goods().base.picture1, p);
        EXPECT_EQ(l->goods().base.name, QStringLiteral("已输入")); // a typed name stays

        // The pictures are set anew because the library entry above has already replaced them;
        // without this the hit would have nothing to replace.
        l->pictureList.set({QStringLiteral("https://mine/1.png")});
        ProductSearch hit;
        hit.name = QStringLiteral("农夫山泉");
        hit.code = QStringLiteral("6921168509256");
        hit.picture = p;
        l->handleIntelligentProduct(hit);
        EXPECT_EQ(l->pictureList.value(), expected);
        EXPECT_EQ(l->goods().base.picture1, p);
        EXPECT_EQ(l->goods().base.name, QStringLiteral("农夫山泉")); // a hit replaces the typed name
        EXPECT_EQ(l->barcode.value(), QStringLiteral("6921168509256"));
    }
}

// A library entry names goods that have no name yet, even with a name of its own that is empty.
TEST_F(ProductEditLogic, ALibraryEntryMarksUnnamedGoodsFound)
{
    struct Row {
        const char *name;
        const char *typed, *entry;
        bool found;
        const char *after;
    };
    const Row rows[] = {
        {"unnamed goods take the entry's name", "", "库名", true, "库名"},
        {"an entry without a name still counts as found", "", "", true, ""},
        {"a typed name stays and nothing is found", "已输入", "库名", false, "已输入"},
    };
    ProductAddEditLogic *l = makeLogic();
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        // The controller is shared by all rows and the flag stays as the previous row left it.
        // Without the reset, the third row would read the true set by the second.
        l->isCloudProductFound.set(false);
        l->goods().base.name = QString::fromUtf8(r.typed);
        l->detailHelper()->transferProductDetail(Json{{"name", r.entry}, {"picture", ""}, {"price", "1"}}, QStringLiteral("123"));
        EXPECT_EQ(l->isCloudProductFound.value(), r.found);
        EXPECT_EQ(l->goods().base.name, QString::fromUtf8(r.after));
    }
    // The record's pictures: the empty ones are left out, any other address is kept as it is.
    Json record = ProductDetail().toJson();
    record["base"]["picture1"] = "https://retail.example/a.png";
    record["base"]["picture2"] = "";
    // A single space is not an empty string, so it stays in the list: addresses are not trimmed
    // before the test for empty.
    record["base"]["picture3"] = " ";
    l->detailHelper()->receiveProductDetail(record);
    EXPECT_EQ(l->pictureList.value(), (QStringList{QStringLiteral("https://retail.example/a.png"), QStringLiteral(" ")}));
}

TEST_F(ProductEditLogic, AUnitNotSettledInTenSecondsStopsTheSaveWithoutAWord)
{
    // Two ways for the unit to stay unsettled: its creation answers too late, or the look-up
    // before the creation fails.
    struct Case {
        const char *what;
        bool failLookup;
    } cases[] = {{"a creation slower than ten seconds", false}, {"a failed unit lookup", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ProductAddEditLogic *l = makeLogic();
        l->goods().base.name = QStringLiteral("桶装水");
        // A unit known only by its name has to be looked up, and created if absent, before the
        // goods can be sent.
        l->goods().unit_list = {ProductUnitHelper::unitNamed(QStringLiteral("大桶"))};
        // Requests of the earlier case stay counted, so each case compares against its own
        // starting figures.
        const size_t lookups = count(kEditUnitList), creates = count(kEditUnitCreate);
        if (c.failLookup)
            cloud.setEnvelope(kEditUnitList, sandbox::Json{{"code", "A0400"}, {"msg", "单位查询失败"}, {"data", nullptr}});
        else
            cloud.setDelay(kEditUnitCreate, 12000);
        l->toAdd();
        ASSERT_TRUE(waitCount(kEditUnitList, lookups + 1));
        EXPECT_FALSE(l->saveHelper()->isSaving.value()); // nothing is sent while the unit is settled
        // A second tap settles the unit again; neither tap sends the goods within its ten seconds.
        l->toAdd();
        ASSERT_TRUE(waitCount(kEditUnitList, lookups + 2));
        // This wait is meant to run out. Its 11 seconds reach past the ten-second limit but end
        // before the creation reply delayed by 12 seconds, so a save that ignored the limit and
        // one that never gave up would both still be caught in their waiting state.
        EXPECT_FALSE(testkit::waitUntil([this] { return count(kEditCreate) > 0; }, 11000));
        EXPECT_FALSE(l->saveHelper()->isSaving.value());
        // Each tap runs its own settling, so the slow case sends two creations. When the look-up
        // fails, the creation step is not reached and the count stays where it was.
        EXPECT_EQ(count(kEditUnitCreate), creates + (c.failLookup ? 0u : 2u));
        EXPECT_FALSE(waitToast(QStringLiteral("单位处理超时"), 50));
        EXPECT_FALSE(waitToast(QStringLiteral("单位查询失败"), 50));
        // Removes the controller under its tag, so the next case starts from its own makeLogic
        // rather than from a save still in progress.
        DI::remove<ProductAddEditLogic>(ProductAddEditLogic::kAddTag, true);
    }
}

TEST_F(ProductEditLogic, ASecondSaveDuringASlowCreateSendsNothing)
{
    ProductAddEditLogic *l = makeLogic();
    ASSERT_TRUE(testkit::waitUntil([l] { return !l->goods().unit_list.isEmpty(); }));
    l->goods().base.name = QStringLiteral("慢慢存");
    // The reply takes 1.2 seconds and the second tap comes after about 0.2, so both later calls
    // fall within the running save.
    cloud.setDelay(kEditCreate, 1200);
    l->toAdd();
    testkit::spin(200);
    l->toAdd();
    // The modify path is blocked as well: a save started by toAdd also holds back toSave, which is
    // why no update request may appear.
    l->toSave();
    ASSERT_TRUE(waitCount(kEditCreate, 1));
    EXPECT_TRUE(testkit::waitUntil([l] { return !l->saveHelper()->isSaving.value(); }, 4000));
    // The flag is down by now. The short spin would let a save that had been queued instead of
    // dropped show up in the counts.
    testkit::spin(100);
    EXPECT_EQ(count(kEditCreate), 1u);
    EXPECT_EQ(count(kEditUpdate), 0u);
}

TEST_F(ProductEditLogic, ValidationStopsAtTheFirstFault)
{
    // The stock and the two prices are put into a single row of goods; an unset price means the
    // field was left blank, which differs from a typed 0.
    struct Case {
        const char *name;
        double initStock;
        std::optional<double> pur;
        std::optional<double> member;
        bool owner;
        const char *toast; // "" when the form is valid
    };
    // The purchase price is asked for only when there is opening stock and the user may see costs.
    // A typed 0 is accepted there, and a stock of 0.00000005 counts as none. The member price
    // works the other way round: blank is fine, 0 is refused and 1.5 passes.
    const Case cases[] = {
        {"", 0, std::nullopt, std::nullopt, true, "请输入商品名称"},
        {"水", 5, std::nullopt, std::nullopt, true, "请输入进货价"},
        {"水", 0.00000005, std::nullopt, std::nullopt, true, ""},
        {"水", 5, 0.0, std::nullopt, true, ""},
        {"水", 5, std::nullopt, std::nullopt, false, ""}, // a clerk without right 216
        {"水", 0, std::nullopt, 0.0, true, "会员价不能为 0"},
        {"水", 0, std::nullopt, 1.5, true, ""},
    };
    ProductAddEditLogic *l = makeLogic();
    // The loop writes to the first stock row, and taking the first element of an empty list is
    // undefined, so the row has to exist before the loop starts.
    ASSERT_TRUE(testkit::waitUntil([l] { return l->goods().stock_list.size() == 1; }));
    for (const Case &c : cases) {
        signIn(c.owner);
        // Clears the toast of the previous row. Otherwise a valid row, which expects an empty
        // toast, would read the old message.
        LoadingManager::dismiss();
        l->goods().base.name = QString::fromUtf8(c.name);
        l->goods().stock_list.first().init_stock = c.initStock;
        PrcItem p;
        p.pur_prc = c.pur;
        p.custom_prc2 = c.member;
        l->currentPrcList.set({p});
        EXPECT_EQ(l->saveHelper()->validate(), std::string(c.toast).empty()) << c.name << " " << c.initStock;
        EXPECT_EQ(toast(), QString::fromUtf8(c.toast)) << c.name << " " << c.initStock;
    }
}

TEST_F(ProductEditLogic, SavingTakesPicturesBarcodeAndTheFirstRowsPurchasePrice)
{
    ProductAddEditLogic *l = makeLogic();
    ProductDetail &g = l->goods();
    g.unit_list = {editUnit(3, "个", 0), editUnit(6, "箱", 1, 12)};
    g.spec_list = {SpecItem{}};
    g.spec_list.first().id = 401;
    // Two values times two units give four SKU rows and four price rows, ordered by value and then
    // by unit: red 个, red 箱, blue 个, blue 箱.
    l->chooseSpec({editValue(4011, "红色"), editValue(4012, "蓝色")}, 401);
    ASSERT_EQ(g.spec_unit_sku_list.size(), 4);
    ASSERT_EQ(l->currentPrcList.value().size(), 4);
    // A reference into the list itself, so the prices written below change the edited rows in
    // place. Another chooseSpec or set could replace the list and should not come between.
    QList<PrcItem> &rows = product_edit::mutableValue(l->currentPrcList);
    rows[0].pur_prc = 1.5; // red, 个
    rows[1].pur_prc = 18;  // red, 箱
    rows[2].pur_prc = 2.5; // blue, 个
    l->barcode.set(QStringLiteral("690000"));
    l->pictureList.set({QStringLiteral("https://a/1.png"), QStringLiteral("https://a/2.png")});
    // A leftover third picture while only two are chosen: the save has to clear the slots beyond
    // the list, not just fill those it has.
    g.base.picture3 = QStringLiteral("https://old/3.png");
    // The prices above were written straight into the edited list, so they have to be carried over
    // to the goods before the save data is built.
    l->syncPrcList();
    const ProductDetail &saved = l->saveHelper()->toSaveData();
    EXPECT_EQ(saved.base.picture2, QStringLiteral("https://a/2.png"));
    EXPECT_TRUE(saved.base.picture3.isEmpty());
    EXPECT_TRUE(saved.base.bar_code.isEmpty()); // the codes live on the SKU rows
    ASSERT_EQ(saved.stock_list.size(), 4);
    for (const StockListItem &s : saved.stock_list)
        EXPECT_EQ(s.init_prc, std::optional<double>(1.5)); // every row at the first price row's cost
    // Building the save data a second time must follow the list again: with no pictures left, even
    // the first slot is emptied.
    l->pictureList.set({});
    EXPECT_TRUE(l->saveHelper()->toSaveData().base.picture1.isEmpty());
}

// A rebuilt record keeps only the codes of its SKU rows and one stock row per key of the editor's
// warehouse, with the first old row's figures: ids, numbers, batches and other warehouses' rows go.
TEST_F(ProductEditLogic, ModifyingRebuildsSkuAndStockRowsKeepingCodesAndFigures)
{
    ProductAddEditLogic *l = makeLogic(Operation::modify, ProductAddEditLogic::kEditTag);
    // The record is handed over directly, as if the cloud had answered, and this already rebuilds
    // the SKU rows: their saved ids and numbers are gone before any spec is chosen.
    l->receiveProductDetail(editRedWater(demoGoods(3001)));
    ASSERT_EQ(l->goods().spec_unit_sku_list.size(), 2);
    for (const SpecUnitSkuItem &s : l->goods().spec_unit_sku_list) {
        EXPECT_EQ(s.product_sku_id, 0);
        EXPECT_EQ(s.status, 0);
        EXPECT_TRUE(s.sku_number.isEmpty());
        EXPECT_TRUE(s.picture.isEmpty());
    }
    EXPECT_EQ(l->goods().spec_unit_sku_list.at(1).code, QStringLiteral("6983016613188"));
    EXPECT_EQ(l->unitChecker.value().text, QStringLiteral("瓶"));

    l->chooseSpec({editValue(4011, "红色"), editValue(4012, "蓝色")}, 401);
    const QList<SpecUnitSkuItem> &skus = l->goods().spec_unit_sku_list;
    ASSERT_EQ(skus.size(), 4);
    // The red rows keep their codes because their combination and unit still exist. The blue rows
    // at 2 and 3 are new and begin without one.
    EXPECT_EQ(skus.at(0).code, QStringLiteral("6952601815900"));
    EXPECT_EQ(skus.at(1).code, QStringLiteral("6983016613188"));
    EXPECT_EQ(skus.at(2).spec_detail1st_id, 4012);
    EXPECT_TRUE(skus.at(2).code.isEmpty());
    for (const SpecUnitSkuItem &s : skus) {
        EXPECT_EQ(s.product_sku_id, 0);
        // The unit id stays 0 on rebuilt rows; they refer to their unit by its index instead.
        EXPECT_EQ(s.unit_id, 0);
    }

    l->toSave();
    ASSERT_TRUE(waitCount(kEditUpdate, 1));
    const sandbox::Json body = lastBody(kEditUpdate);
    ASSERT_EQ(body["spec_unit_sku_list"].size(), 4u);
    // An id of 0 in the goods is sent as null, so the cloud is not given an id that does not
    // exist.
    EXPECT_TRUE(body["spec_unit_sku_list"][1]["product_sku_id"].is_null());
    EXPECT_EQ(body["spec_unit_sku_list"][1]["code"], "6983016613188");
    // One row per combination and unit of warehouse 1; red 瓶 carries the first batch row's figure.
    ASSERT_EQ(body["stock_list"].size(), 4u);
    for (const auto &s : body["stock_list"]) {
        EXPECT_EQ(s["house_id"], 1);
        EXPECT_TRUE(s["batch_id"].is_null());
        EXPECT_TRUE(s["product_sku_id"].is_null());
        // Only red with unit index 0 had an old row in this warehouse, so it carries 300. The
        // other three keys are new and begin at 0, and the 5 of warehouse 2 turns up nowhere.
        const bool redMain = s["spec_detail1st_id"] == 4011 && s["unit_index"] == 0;
        EXPECT_DOUBLE_EQ(s["cur_stock"].get<double>(), redMain ? 300.0 : 0.0) << s.dump();
    }
    EXPECT_EQ(body["spec_list"].size(), 1u);
    EXPECT_EQ(body["spec_list"][0]["spec_details"].size(), 2u);
    // Saved: the goods report is told, once.
    ASSERT_TRUE(testkit::waitAnswered());
    EXPECT_EQ(goodsSaved, 1);
}

TEST_F(ProductEditLogic, SkuRowsFollowValuesAndKeepCodesOfSurvivingCombinations)
{
    ProductAddEditLogic *l = makeLogic();
    ProductDetail &g = l->goods();
    g.unit_list = {editUnit(3, "个", 0), editUnit(6, "箱", 1, 10)};
    SpecItem size, colour;
    size.id = 402;
    colour.id = 401;
    // The order of this list decides the slots: the size comes first, so it fills the first value
    // of a row and the colour the second.
    g.spec_list = {size, colour};
    l->chooseSpec({editValue(4021, "S"), editValue(4022, "M")}, 402);
    l->chooseSpec({editValue(4011, "红色"), editValue(4012, "蓝色")}, 401);
    QStringList order;
    for (const SpecUnitSkuItem &s : g.spec_unit_sku_list)
        order << s.spec_detail1st_name + s.spec_detail2nd_name + QString::number(s.unit_index);
    // The first spec varies slowest and the unit fastest, so with two of each a row sits at size *
    // 4 + colour * 2 + unit. M, blue and unit 1 give 4 + 2 + 1 = 7, the last row.
    EXPECT_EQ(order, (QStringList{"S红色0", "S红色1", "S蓝色0", "S蓝色1", "M红色0", "M红色1", "M蓝色0", "M蓝色1"}));
    for (int i = 0; i < g.spec_unit_sku_list.size(); ++i)
        g.spec_unit_sku_list[i].code = QStringLiteral("C%1").arg(i);
    // Dropping M keeps the S codes; a new value comes without one.
    l->chooseSpec({editValue(4021, "S"), editValue(4023, "L")}, 402);
    ASSERT_EQ(g.spec_unit_sku_list.size(), 8);
    // Row 3 is S, blue, unit 1 before and after the change, so it keeps C3. Row 4 was M and is now
    // L: carrying codes over by position would wrongly leave C4 there.
    EXPECT_EQ(g.spec_unit_sku_list.at(3).code, QStringLiteral("C3"));
    EXPECT_TRUE(g.spec_unit_sku_list.at(4).code.isEmpty());
    EXPECT_EQ(l->currentPrcList.value().size(), 8);
    // One item is taken from each list, so the sizes multiply: 2 * 1 * 2 = 4.
    EXPECT_EQ(ProductSkuHelper::combinationSpec<int>({{1, 2}, {3}, {4, 5}}).size(), 4);
    EXPECT_EQ(ProductSkuHelper::combinationSpec<int>({}).size(), 1); // one empty combination
}

TEST_F(ProductEditLogic, AnEnteredPriceFillsTheOtherUnitsEmptyPrices)
{
    // The value is typed at the given row, and the other row's price is compared before and after.
    // Both 0 and a missing price count as empty, while any other price counts as typed.
    struct Case {
        int row;
        EditPrice level;
        double value;
        std::optional<double> otherBefore;
        std::optional<double> otherAfter;
    };
    const Case cases[] = {
        {0, EditPrice::retail, 2, 0.0, 24.0},         // 个 -> 箱 of 12
        {1, EditPrice::retail, 20, 0.0, 20.0 / 12},   // 箱 -> 个, rounded to the price decimals
        {0, EditPrice::retail, 2, 30.0, 30.0},        // a typed price stays
        {0, EditPrice::member, 1.5, std::nullopt, 18.0},
        {0, EditPrice::purchase, 1, 0.0, 12.0},
    };
    ProductAddEditLogic *l = makeLogic();
    l->goods().unit_list = {editUnit(3, "个", 0), editUnit(6, "箱", 1, 12)};
    for (const Case &c : cases) {
        PrcItem a, b;
        b.unit_index = 1;
        const int other = c.row == 0 ? 1 : 0;
        // The starting price goes on the row that is not edited, since that is the one the fill
        // may change.
        ProductPriceHelper::setPrice(c.row == 0 ? b : a, c.level, c.otherBefore);
        l->currentPrcList.set({a, b});
        // The first call stores the typed price in its own row, and the second, made when the
        // field is left, converts it for the other units: 2 for a 个 gives 2 * 12 = 24 for a 箱.
        l->toChangePrice(c.row, c.level, c.value);
        l->autoChangeEmptyPrice(c.row, c.level, c.value);
        const auto got = ProductPriceHelper::priceOf(l->currentPrcList.value().at(other), c.level);
        ASSERT_TRUE(got.has_value());
        // The expected price is rounded to two decimals like the filled one: 20 / 12 = 1.6667
        // becomes 1.67.
        EXPECT_NEAR(*got, std::round(*c.otherAfter * 100) / 100, 1e-9) << c.row << " " << c.value;
        EXPECT_EQ(l->goods().prc_list.size(), 2); // the goods carry the edited rows
    }
    // Single-unit goods: leaving a field changes no other row.
    l->goods().unit_list = {editUnit(3, "个", 0)};
    PrcItem a, b;
    l->currentPrcList.set({a, b});
    // Two price rows remain although the goods have one unit now, so there is a second row that a
    // wrong fill would change.
    l->autoChangeEmptyPrice(0, EditPrice::retail, 5);
    EXPECT_DOUBLE_EQ(l->currentPrcList.value().at(1).custom_prc1, 0.0);
}

TEST_F(ProductEditLogic, GeneratedCodesFillOnlyRowsWithoutOne)
{
    ProductAddEditLogic *l = makeLogic();
    cloud.setData(kEditGenCodes, sandbox::Json{{"codes", {"G1", "G2", "G3"}}});
    QList<SpecUnitSkuItem> rows(3);
    rows[1].code = QStringLiteral("OWN");
    l->goods().spec_unit_sku_list = rows;
    l->createProductCodeBatch();
    ASSERT_TRUE(testkit::waitUntil([l] { return !l->goods().spec_unit_sku_list.first().code.isEmpty(); }));
    // One code is asked for per row, even for the row that has its own. The codes are then given
    // out by position, so the third row gets G3 and G2 is dropped.
    EXPECT_EQ(lastBody(kEditGenCodes)["gen_num"], 3);
    const QList<SpecUnitSkuItem> &got = l->goods().spec_unit_sku_list;
    EXPECT_EQ(got.at(0).code, QStringLiteral("G1"));
    EXPECT_EQ(got.at(1).code, QStringLiteral("OWN"));
    EXPECT_EQ(got.at(2).code, QStringLiteral("G3"));
}

TEST_F(ProductEditLogic, StockRowsFollowCombinationsAndBindByThreeValueIds)
{
    ProductAddEditLogic *l = makeLogic();
    // Stock rows are made per warehouse, so the warehouse must have arrived before the values are
    // chosen.
    ASSERT_TRUE(testkit::waitUntil([l] { return l->houseList.value().size() == 1; }));
    ProductDetail &g = l->goods();
    g.unit_list = {editUnit(3, "个", 0), editUnit(6, "箱", 1, 10)};
    SpecItem colour;
    colour.id = 401;
    g.spec_list = {colour};
    l->chooseSpec({editValue(4011, "红色"), editValue(4012, "蓝色")}, 401);
    ASSERT_EQ(g.stock_list.size(), 4);
    // Serves as a key only: the calls below find rows by its warehouse and value ids, not by the
    // object itself.
    StockListItem red;
    red.house_id = 1;
    red.spec_detail1st_id = 4011;
    red.spec_detail4th_id = 99; // a fourth id never takes part
    // The key names no particular unit, so the figure goes to both red rows, 0 and 1, and leaves
    // the blue ones from 2 on alone.
    l->toChangeInitStock(red, 10);
    EXPECT_DOUBLE_EQ(g.stock_list.at(0).init_stock, 10);
    EXPECT_DOUBLE_EQ(g.stock_list.at(1).init_stock, 10);
    EXPECT_DOUBLE_EQ(g.stock_list.at(2).init_stock, 0);
    // A code typed in the stock table goes to the combination's first unit row.
    l->toChangeStockSpecBarcode(red, QStringLiteral("RED1"));
    EXPECT_EQ(g.spec_unit_sku_list.at(0).code, QStringLiteral("RED1"));
    EXPECT_TRUE(g.spec_unit_sku_list.at(1).code.isEmpty());
    // The code is read back through the SKU rows, where it was stored; the key row itself was
    // never given one.
    EXPECT_EQ(l->getStockBarcodeFromSku(red), QStringLiteral("RED1"));
    // Another value later: the red rows keep their stock, the new ones start at 0.
    l->chooseSpec({editValue(4011, "红色"), editValue(4012, "蓝色"), editValue(4013, "绿色")}, 401);
    ASSERT_EQ(g.stock_list.size(), 6);
    // Three values times two units give six rows. Red still fills 0 and 1 with its 10, and the new
    // green fills 4 and 5.
    EXPECT_DOUBLE_EQ(g.stock_list.at(1).init_stock, 10);
    EXPECT_DOUBLE_EQ(g.stock_list.at(5).init_stock, 0);
    // The batch change overwrites each row, including the red ones that already had a figure of
    // their own.
    l->toBatchChangeStockNum(3);
    for (const StockListItem &s : g.stock_list)
        EXPECT_DOUBLE_EQ(s.init_stock, 3);
}

TEST_F(ProductEditLogic, UnitAndCategoryNamesResolveAgainstTheCloud)
{
    ProductAddEditLogic *l = makeLogic();
    // "箱" exists exactly; "瓶装" matches nothing exactly but the query returns 瓶: no creation.
    bool done = false;
    // The callback stores the reported result, so the wait below ends only on a success; a
    // reported failure would leave it false and run into the time limit.
    l->findUnit([&done](bool ok) { done = ok; }, QStringLiteral("箱"), true);
    ASSERT_TRUE(testkit::waitUntil([&done] { return done; }));
    EXPECT_EQ(l->unitChecker.value().id, 6);
    done = false;
    const size_t creates = count(kEditUnitCreate);
    l->findUnit([&done](bool ok) { done = ok; }, QStringLiteral("瓶"), true);
    ASSERT_TRUE(testkit::waitUntil([&done] { return done; }));
    EXPECT_EQ(count(kEditUnitCreate), creates);
    // A failing look-up says nothing, changes nothing and does not complete (a save times out).
    cloud.setEnvelope(kEditTypeList, sandbox::Json{{"code", "B0001"}, {"msg", "分类服务繁忙"}, {"data", nullptr}});
    const FilterChecker category = l->categoryChecker.value();
    const size_t lookups = count(kEditTypeList);
    bool finished = false;
    // Here the flag is set whatever the result is, so it staying false shows that the callback was
    // not called at all.
    l->categoryHelper()->findCategory(true, [&](bool) { finished = true; }, QStringLiteral("饮料"));
    ASSERT_TRUE(waitCount(kEditTypeList, lookups + 1));
    testkit::spin(100);
    EXPECT_FALSE(finished);
    EXPECT_FALSE(waitToast(QStringLiteral("分类服务繁忙"), 50));
    EXPECT_EQ(l->categoryChecker.value().id, category.id);
    // A failed look-up must not be taken for an unknown name, which would create the category a
    // second time.
    EXPECT_EQ(count(kEditTypeCreate), 0u);
}

TEST_F(ProductEditLogic, MatchingKeepsOnlyTheNewestTextsHits)
{
    ProductAddEditLogic *l = makeLogic();
    IntelligentSearchProductLogic *m = l->intelligentLogic;
    ASSERT_NE(m, nullptr);
    // The reply carries the searched text in its name, so a hit shows which request it came from.
    cloud.setHandler(kEditMatch, [](const sandbox::RecordedRequest &r) {
        const std::string text = r.json().value("strcmp", "");
        if (text == "可")
            std::this_thread::sleep_for(std::chrono::milliseconds(500)); // the older reply comes late
        return sandbox::SandboxCloud::ok(sandbox::Json::array({sandbox::Json{{"name", text + "的商品"}, {"code", ""}, {"price", "1"}}}));
    });
    m->searchProduct(QStringLiteral("可"));
    // Lets the first search go out before the second text comes. Were it held back, only one
    // request would be sent and the wait for two below would fail.
    testkit::spin(50);
    m->searchProduct(QStringLiteral("可乐"));
    ASSERT_TRUE(waitCount(kEditMatch, 2));
    // Longer than the 500 ms delay, so the older reply has arrived and has had its chance to
    // overwrite the newer hits.
    testkit::spin(700);
    ASSERT_EQ(m->hits.size(), 1);
    EXPECT_EQ(m->hits.first().name, QStringLiteral("可乐的商品"));
    EXPECT_EQ(lastBody(kEditMatch)["limit_num"], 5);
}

// Every element of the reply becomes a hit, one that is not a record a blank one.
TEST_F(ProductEditLogic, MatchingReadsEveryElementOfTheReply)
{
    ProductAddEditLogic *l = makeLogic();
    IntelligentSearchProductLogic *m = l->intelligentLogic;
    ASSERT_NE(m, nullptr);
    cloud.setHandler(kEditMatch, [](const sandbox::RecordedRequest &) {
        return sandbox::SandboxCloud::ok(sandbox::Json::array({sandbox::Json{{"name", "可乐"}, {"price", "3"}}, "row", 5}));
    });
    m->searchProduct(QStringLiteral("可"));
    // Three hits for three elements: the text and the number keep their places, so positions in
    // the list match those in the reply.
    ASSERT_TRUE(testkit::waitUntil([m] { return m->hits.size() == 3; }));
    EXPECT_EQ(m->hits.at(0).name, QStringLiteral("可乐"));
    EXPECT_TRUE(m->hits.at(1).name.isEmpty());
    EXPECT_TRUE(m->hits.at(2).name.isEmpty());
}

TEST_F(ProductEditLogic, SwitchingMatchingOffNeedsTheRight)
{
    ProductAddEditLogic *l = makeLogic();
    IntelligentSearchProductLogic *m = l->intelligentLogic;
    bool closed = false;
    m->onCloseList = [&closed] { closed = true; };
    // A clerk without any extra right: the refusal is only a toast, and no setting request may
    // leave.
    signIn(false);
    m->closeFeature();
    EXPECT_EQ(toast(), QStringLiteral("管理员暂未分配权限"));
    testkit::spin(100);
    EXPECT_EQ(count(kEditProductSetting), 0u);
    // The same clerk with right 456 may switch the matching off. The setting is sent as 0, and the
    // open list is told to close through onCloseList.
    signIn(false, {456});
    m->closeFeature();
    ASSERT_TRUE(waitCount(kEditProductSetting, 1));
    EXPECT_TRUE(testkit::waitUntil([&closed] { return closed; }));
    EXPECT_EQ(lastBody(kEditProductSetting)["enable_intelligent_search"], 0);
}
