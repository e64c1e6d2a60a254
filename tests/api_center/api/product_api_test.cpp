/*
 * Checks the goods and category calls: the requests they send, the refresh marks and usage events
 * they leave, and who hears of a failure. Large tables compare paths and bodies, while the smaller
 * tests script an answer, make a call and read the Outcome. User and industry come from
 * UserStorage, not from the arguments, so a test that depends on them stores them first. Where a
 * call has no error callback, a test settles on the path instead of waiting for an Outcome that
 * would stay empty.
 */
#include "api_center/api/category_api.h"
#include "api_center/api/product_api.h"
#include "endpoint_rows.h"
#include "storage/user_storage.h"

using namespace apitest;

namespace {

// One filter serves the list, stop and recover rows, which shows that the three calls send the
// same condition form.
ProductTransRequest goodsFilter()
{
    ProductTransRequest f;
    f.need_prc = true;
    f.page_num = 2;
    f.product_type_id = 501;
    f.strcmp = QStringLiteral("苹果");
    return f;
}

// A small goods record with one unit. Create and update both send it, and their bodies must be
// identical, as both rows compare with the same request form.
ProductDetail appleDetail()
{
    ProductDetail d;
    d.base.id = 880001;
    d.base.name = QStringLiteral("红富士苹果");
    d.base.bar_code = QStringLiteral("6901234567892");
    d.base.product_type_id = 501;
    Unit jin;
    jin.id = 301;
    jin.name = QStringLiteral("斤");
    d.unit_list = {jin};
    return d;
}

// An item that writes the (SKU, unit) pair as the label printing sends it.
struct GencodeItem {
    int64_t product_sku_id = 0;
    int64_t unit_index = 0;
    // The barcode call accepts a list of this type as well as a list of Json, so it is not tied to
    // one item class. The key order here is the order expected in the body.
    Json toJson() const { return Json{{"product_sku_id", product_sku_id}, {"unit_index", unit_index}}; }
};

} // namespace

class ProductApiTest : public EndpointTest {};

TEST_F(ProductApiTest, PathsAndBodies)
{
    // The rows below capture these objects by reference, so they must live until expectRows
    // returns.
    UnitRequest units;
    units.page_num = 1;
    units.page_size = 50;
    SpecRequest specs;
    specs.fuzzy_name = QStringLiteral("颜色");
    ProductSkuRequest skus;
    skus.strcmp = QStringLiteral("可乐");
    AddSpecRequest green;
    green.name = QStringLiteral("绿色");
    green.spec_id = 401;
    const ProductDetail apple = appleDetail();
    const ProductTransRequest filter = goodsFilter();
    AdjustStock adjust;
    adjust.base.house_id = 1;
    // Must equal the uid stored below. createStockAdjust sends the stored user as operator, and
    // the expected body is dumped from this object, so another number here would make the row
    // fail.
    adjust.base.operator_id = 10001;

    UserStorage::saveUserInfo(Json{{"uid", 10001}});
    // Read by intelligentSearchProduct, which takes no industry argument but sends one.
    UserStorage::saveBaseCorpInfo(Json{{"industry", "便利店"}});

    // Bodies written as text fix the keys and the values the API adds itself, such as
    // need_activity, need_gen_sku_code or limit_num 5. Bodies taken from a request's own toJson()
    // show that the object is passed on unchanged, but a renamed key would alter both sides and go
    // unnoticed here.
    expectRows({
        {"queryProductList", [&](Outcome &o) { ProductApi::queryProductList(ApiContext::none(), filter, o.onError(), o.onSuccess()); },
         "/v1/baseinfo/product/query/list", filter.toJson().dump()},
        {"queryUnitList", [&](Outcome &o) { ProductApi::queryUnitList(ApiContext::none(), units, o.onSuccess()); },
         "/v1/baseinfo/unit/query/list", units.toJson().dump()},
        {"createUnit", [](Outcome &o) { ProductApi::createUnit(ApiContext::none(), "袋", o.onError(), o.onSuccess()); },
         "/v1/baseinfo/unit/create", R"({"id":0,"name":"袋"})"},
        {"querySpecList", [&](Outcome &o) { ProductApi::querySpecList(ApiContext::none(), specs, o.onSuccess()); },
         "/v1/baseinfo/spec/query/list", specs.toJson().dump()},
        {"querySkuList", [&](Outcome &o) { ProductApi::querySkuList(ApiContext::none(), skus, o.onSuccess()); },
         "/v1/baseinfo/product/query/skulist", skus.toJson().dump()},
        {"batchSetProductBatchCodeByIds",
         [](Outcome &o) { ProductApi::batchSetProductBatchCodeByIds(ApiContext::none(), {880001, 880002}, o.onError(), o.onSuccess()); },
         "/v1/baseinfo/productbatch/gencode/by/id", R"({"id_list":[880001,880002],"need_gen_sku_code":true})"},
        {"queryProductDetailRaw", [](Outcome &o) { ProductApi::queryProductDetailRaw(ApiContext::none(), 880001, o.onSuccess()); },
         "/v1/baseinfo/product/query/detail/raw", R"({"id":880001})"},
        {"queryProductDetail",
         [](Outcome &o) { ProductApi::queryProductDetail(ApiContext::none(), 70001, true, false, 880001, o.onError(), o.onSuccess()); },
         "/v1/baseinfo/product/query/detail",
         R"({"company_id":70001,"need_product_bundle":true,"need_stock_prc":false,"id":880001,"need_activity":true})"},
        {"queryProductByCode",
         [](Outcome &o) { ProductApi::queryProductByCode(ApiContext::none(), "6901234567892", o.onError(), o.onSuccess()); },
         "/v1/baseinfo/product/query/by/code", R"({"code":"6901234567892","need_activity":true})"},
        {"queryProductFromCloud", [](Outcome &o) { ProductApi::queryProductFromCloud(ApiContext::none(), "6928804011142", o.onSuccess()); },
         "/v1/goods/query", R"({"barcode":"6928804011142"})"},
        {"createProduct", [&](Outcome &o) { ProductApi::createProduct(ApiContext::none(), apple, o.onError(), o.onSuccess()); },
         "/v1/baseinfo/product/create", apple.toJson(WhatJson::request).dump()},
        {"updateProduct", [&](Outcome &o) { ProductApi::updateProduct(ApiContext::none(), apple, o.onError(), o.onSuccess()); },
         "/v1/baseinfo/product/update", apple.toJson(WhatJson::request).dump()},
        {"deleteProduct", [](Outcome &o) { ProductApi::deleteProduct(ApiContext::none(), {880001}, o.onError(), o.onSuccess()); },
         "/v1/baseinfo/product/delete", R"({"id_list":[880001]})"},
        {"createStockAdjust", [&](Outcome &o) { ProductApi::createStockAdjust(ApiContext::none(), adjust, o.onError(), o.onSuccess()); },
         "/v1/bill/stock/adjust/create", adjust.toJson().dump()},
        {"stopProductBatchByCondition",
         [&](Outcome &o) { ProductApi::stopProductBatchByCondition(ApiContext::none(), filter, o.onSuccess()); },
         "/v1/baseinfo/productbatch/stop/by/condition", filter.toJson().dump()},
        {"stopProductBatchById", [](Outcome &o) { ProductApi::stopProductBatchById(ApiContext::none(), {880001, 880002}, o.onSuccess()); },
         "/v1/baseinfo/productbatch/stop/by/id", R"({"id_list":[880001,880002]})"},
        {"recoverProductBatchByCondition",
         [&](Outcome &o) { ProductApi::recoverProductBatchByCondition(ApiContext::none(), filter, o.onSuccess()); },
         "/v1/baseinfo/productbatch/recover/by/condition", filter.toJson().dump()},
        {"recoverProductBatchByIds", [](Outcome &o) { ProductApi::recoverProductBatchByIds(ApiContext::none(), {880002}, o.onSuccess()); },
         "/v1/baseinfo/productbatch/recover/by/id", R"({"id_list":[880002]})"},
        {"createSpecDetail", [&](Outcome &o) { ProductApi::createSpecDetail(ApiContext::none(), green, o.onSuccess()); },
         "/v1/baseinfo/spec/detail/create", R"({"name":"绿色","spec_id":401})"},
        {"updateProductPlu", [](Outcome &o) { ProductApi::updateProductPlu(ApiContext::none(), 880003, o.onSuccess()); },
         "/v1/baseinfo/product/plu/upsert", R"({"plu_code":"","product_id":880003})"},
        {"deleteUnit", [](Outcome &o) { ProductApi::deleteUnit(ApiContext::none(), 306, o.onError(), o.onSuccess()); },
         "/v1/baseinfo/unit/delete", R"({"id":306})"},
        {"updateUnit", [](Outcome &o) { ProductApi::updateUnit(ApiContext::none(), 306, "包", o.onError(), o.onSuccess()); },
         "/v1/baseinfo/unit/update", R"({"id":306,"name":"包"})"},
        {"createProductCode", [](Outcome &o) { ProductApi::createProductCode(ApiContext::none(), o.onSuccess()); },
         "/v1/baseinfo/product/gencode/get", "{}"},
        {"createProductCodeBatch", [](Outcome &o) { ProductApi::createProductCodeBatch(ApiContext::none(), 2, o.onSuccess()); },
         "/v1/baseinfo/product/gencode/batch/get", R"({"gen_num":2})"},
        {"checkProductCode", [](Outcome &o) { ProductApi::checkProductCode(ApiContext::none(), "2000000000121", o.onError(), o.onSuccess()); },
         "/v1/baseinfo/product/check/code", R"({"code":"2000000000121"})"},
        {"intelligentSearchProduct",
         [](Outcome &o) { ProductApi::intelligentSearchProduct(ApiContext::none(), "农夫山泉", o.onError(), o.onSuccess()); },
         "/v1/intelligent/product/search", R"({"strcmp":"农夫山泉","limit_num":5,"industry":"便利店"})"},
        {"batchSetProductBatchCodeBySkuId",
         [](Outcome &o) {
             // The pairs are given with the higher SKU first, so a call that sorted them would not
             // match the expected list.
             ProductApi::batchSetProductBatchCodeBySkuId(ApiContext::none(), QList<GencodeItem>{{990002, 1}, {990001, 0}}, o.onSuccess());
         },
         "/v1/baseinfo/productbatch/gencode/by/skuid",
         R"({"list":[{"product_sku_id":990002,"unit_index":1},{"product_sku_id":990001,"unit_index":0}]})"},
    });
}

// The operator of a stock adjustment is the logged-in user, whatever the bill object says.
TEST_F(ProductApiTest, StockAdjustGoesOutUnderTheStoredUser)
{
    UserStorage::saveUserInfo(Json{{"uid", 10042}, {"nickname", "收银员"}});
    AdjustStock adjust;
    adjust.base.operator_id = 7; // whatever the page held
    adjust.base.actual_qty = 10.0;
    Outcome o;
    // The bill is handed over with operator 7; the replacement takes place on the way out.
    ProductApi::createStockAdjust(ApiContext::none(), adjust, o.onError(), o.onSuccess());
    wait(o);
    ASSERT_EQ(o.successes.size(), 1u);
    const Json body = lastBody("/v1/bill/stock/adjust/create");
    // 10042 and not 7 shows that the stored uid won over the value in the bill.
    EXPECT_EQ(body["base"]["operator_id"], 10042);
    // The other header fields must not be lost when the operator is replaced.
    EXPECT_EQ(body["base"]["actual_qty"], 10.0);
}

// Depends on storage that is empty when the test begins, although PathsAndBodies stores an
// industry. The fixture has to keep the tests apart.
TEST_F(ProductApiTest, IntelligentSearchWithoutStoredIndustrySendsEmptyText)
{
    Outcome o;
    ProductApi::intelligentSearchProduct(ApiContext::none(), "可乐", o.onError(), o.onSuccess());
    wait(o);
    // The industry key is still sent when nothing is stored, so the cloud receives the same three
    // keys in both cases.
    EXPECT_EQ(lastBody("/v1/intelligent/product/search").dump(), R"({"strcmp":"可乐","limit_num":5,"industry":""})");
}

// What each goods change tells: on success once, on failure nothing.
TEST_F(ProductApiTest, RefreshMarksOnlyAfterSuccess)
{
    const ProductDetail apple = appleDetail();
    const QStringList changed{"goods"};
    struct Row {
        const char *name;
        std::function<void(Outcome &)> call;
        std::string path;
        // The complete list expected after one success, so a doubled mark fails as well as a
        // missing one.
        QStringList marks;
        // Tells whether the row's call passes onError. Without it a failure has nobody to go to
        // and the expected number of errors is 0.
        bool hasErrorCallBack;
    };
    // Two rows differ from the rest: createProduct leaves "newGoods" instead of "goods", and
    // recoverProductBatchByIds leaves no mark, although recovering by condition does. The calls
    // with {} send default requests, since only the effects afterwards count here.
    const std::vector<Row> rows{
        {"createProduct", [&](Outcome &o) { ProductApi::createProduct(ApiContext::none(), apple, o.onError(), o.onSuccess()); },
         "/v1/baseinfo/product/create", {"newGoods"}, true},
        {"updateProduct", [&](Outcome &o) { ProductApi::updateProduct(ApiContext::none(), apple, o.onError(), o.onSuccess()); },
         "/v1/baseinfo/product/update", changed, true},
        {"deleteProduct", [](Outcome &o) { ProductApi::deleteProduct(ApiContext::none(), {1}, o.onError(), o.onSuccess()); },
         "/v1/baseinfo/product/delete", changed, true},
        {"createStockAdjust", [](Outcome &o) { ProductApi::createStockAdjust(ApiContext::none(), {}, o.onError(), o.onSuccess()); },
         "/v1/bill/stock/adjust/create", changed, true},
        {"stopProductBatchByCondition",
         [](Outcome &o) { ProductApi::stopProductBatchByCondition(ApiContext::none(), {}, o.onSuccess()); },
         "/v1/baseinfo/productbatch/stop/by/condition", changed, false},
        {"stopProductBatchById", [](Outcome &o) { ProductApi::stopProductBatchById(ApiContext::none(), {1}, o.onSuccess(), o.onError()); },
         "/v1/baseinfo/productbatch/stop/by/id", changed, true},
        {"recoverProductBatchByCondition",
         [](Outcome &o) { ProductApi::recoverProductBatchByCondition(ApiContext::none(), {}, o.onSuccess()); },
         "/v1/baseinfo/productbatch/recover/by/condition", changed, false},
        {"recoverProductBatchByIds",
         [](Outcome &o) { ProductApi::recoverProductBatchByIds(ApiContext::none(), {1}, o.onSuccess(), o.onError()); },
         "/v1/baseinfo/productbatch/recover/by/id", {}, true},
        {"createSpecDetail", [](Outcome &o) { ProductApi::createSpecDetail(ApiContext::none(), {}, o.onSuccess()); },
         "/v1/baseinfo/spec/detail/create", changed, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        cloud.clearBehaviours(); // a path failed by an earlier row answers again
        marks.clear();
        // Both logs belong to the fixture and are shared by the rows, so each row starts from
        // empty ones.
        buryPoints.clear();
        Outcome ok;
        row.call(ok);
        wait(ok);
        ASSERT_EQ(ok.successes.size(), 1u);
        // Read right after wait(), so the mark has to be left in the same turn as the callback and
        // not at some later time.
        EXPECT_EQ(marks, row.marks);

        marks.clear();
        buryPoints.clear();
        failPath(row.path);
        // The successful run used the same path. Clearing the log leaves just the failing request
        // to be found there.
        cloud.clearRequests();
        Outcome bad;
        row.call(bad);
        // wait() would have nothing to wait for in rows without an error callback, so the test
        // settles on the path instead.
        settle(row.path);
        EXPECT_TRUE(bad.successes.empty());
        // One error at most: a failure must not be reported twice, and a row without onError must
        // stay silent.
        EXPECT_EQ(bad.errors.size(), row.hasErrorCallBack ? 1u : 0u);
        EXPECT_TRUE(marks.isEmpty());
        // A failed creation must not be counted as a use of the feature either.
        EXPECT_TRUE(buryPoints.empty());
    }
}

// Fixes the order within a successful creation: first the caller's callback, then the usage event
// and the refresh mark.
TEST_F(ProductApiTest, CreateProductReportsTheUsageEventAfterTheCallback)
{
    QStringList order;
    marks.clear();
    Outcome o;
    ProductApi::createProduct(ApiContext::none(), appleDetail(), o.onError(), [&](BackCode c, const QString &m, const Json &r) {
        // Notes how many events and marks exist at the moment of the callback. "success:0:0" means
        // that neither had been left yet; an event sent first would give "success:1:0".
        order << QStringLiteral("success:%1:%2").arg(buryPoints.size()).arg(marks.size());
        o.onSuccess()(c, m, r);
    });
    wait(o);
    // A single entry also proves that the callback ran once.
    EXPECT_EQ(order, QStringList{"success:0:0"});
    ASSERT_EQ(buryPoints.size(), 1u);
    EXPECT_EQ(buryPoints[0].first, "addItemSuccess");
    // The id comes from the cloud's answer and not from the detail, which carried 880001. A caller
    // has to take the new id from here.
    EXPECT_EQ(o.successes[0]["id"], 880003);
}

// Calls given only a success callback must swallow a failure quietly: no success with empty data
// and no crash on the absent error callback.
TEST_F(ProductApiTest, FailureOfSuccessOnlyCallsReachesNobody)
{
    failPath("/v1/baseinfo/product/gencode/get");
    failPath("/v1/baseinfo/unit/query/list");
    failPath("/v1/baseinfo/product/query/skulist");
    failPath("/v1/baseinfo/productbatch/gencode/by/skuid");
    // Separate outcomes show which of the four calls reported something it should not have.
    Outcome code, units, skus, barcodes;
    ProductApi::createProductCode(ApiContext::none(), code.onSuccess());
    ProductApi::queryUnitList(ApiContext::none(), {}, units.onSuccess());
    ProductApi::querySkuList(ApiContext::none(), {}, skus.onSuccess());
    // Plain Json items go through the same call that took GencodeItem above.
    ProductApi::batchSetProductBatchCodeBySkuId(ApiContext::none(), QList<Json>{Json{{"product_sku_id", 1}, {"unit_index", 0}}},
                                                barcodes.onSuccess());
    // The four paths must have settled before the counts are read; otherwise 0 could merely mean
    // that no answer had come yet.
    settle("/v1/baseinfo/product/gencode/get");
    settle("/v1/baseinfo/unit/query/list");
    settle("/v1/baseinfo/product/query/skulist");
    settle("/v1/baseinfo/productbatch/gencode/by/skuid");
    // calls() stays 0 when neither callback was used.
    EXPECT_EQ(code.calls(), 0);
    EXPECT_EQ(units.calls(), 0);
    EXPECT_EQ(skus.calls(), 0);
    EXPECT_EQ(barcodes.calls(), 0);

    // With an error callback the optional-failure shape reports it.
    failPath("/v1/baseinfo/product/query/detail/raw", "A0307", "商品不存在");
    Outcome raw;
    // The success callback comes first in this call and the optional error callback last, the
    // reverse of the calls where both are required.
    ProductApi::queryProductDetailRaw(ApiContext::none(), 9, raw.onSuccess(), raw.onError());
    wait(raw);
    ASSERT_EQ(raw.errors.size(), 1u);
    // "A0307" has a code of its own and arrives as that, together with the cloud's text.
    EXPECT_EQ(raw.errors[0], std::make_pair(BackCode::a0307, QStringLiteral("商品不存在")));
}

// Passes the cloud's answers through the record types, so a mismatch between field names and the
// sample data shows up here.
TEST_F(ProductApiTest, FixtureAnswersReadAsTheirRecords)
{
    Outcome list, plu;
    ProductApi::queryProductList(ApiContext::none(), goodsFilter(), list.onError(), list.onSuccess());
    ProductApi::updateProductPlu(ApiContext::none(), 880003, plu.onSuccess());
    // The two requests are under way together and may finish in either order, so both are waited
    // for before a result is read.
    wait(list);
    wait(plu);
    ASSERT_EQ(list.successes.size(), 1u);
    const ProductTrans page = ProductTrans::fromJson(list.successes[0]);
    EXPECT_EQ(page.total, 2);
    // Stops the test here if the list is short, as the lines below index entries 0 and 1.
    ASSERT_EQ(page.list.size(), 2);
    EXPECT_EQ(page.list[0].name, QStringLiteral("红富士苹果"));
    // The prices come as texts with two decimals, retail first and member price second.
    EXPECT_EQ(page.list[1].getRetailAndVipPrice(2), std::make_pair(QStringLiteral("3.00"), QStringLiteral("2.80")));
    ASSERT_EQ(plu.successes.size(), 1u);
    // The code is text; read as a number it would lose its leading zeros and become 3.
    EXPECT_EQ(plu.successes[0]["plu_code"], "0003");
}

class CategoryApiTest : public EndpointTest {};

TEST_F(CategoryApiTest, PathsAndBodies)
{
    // For the type query it counts whether a text is passed, not what it holds: left out, the body
    // is {}, while QString() still sends the strcmp key. moveTypeByCondition gets two ids and
    // fills in hide_stop, page_num 1 and page_size 99 itself. The sort row keeps the given order
    // 502, 501, 500, since that order is the very thing being saved.
    expectRows({
        {"queryProductType without text", [](Outcome &o) { CategoryApi::queryProductType(ApiContext::none(), o.onSuccess()); },
         "/v1/baseinfo/product/type/query/list", "{}"},
        {"queryProductType with empty text",
         [](Outcome &o) { CategoryApi::queryProductType(ApiContext::none(), o.onSuccess(), o.onError(), QString()); },
         "/v1/baseinfo/product/type/query/list", R"({"strcmp":""})"},
        {"queryProductType with text",
         [](Outcome &o) { CategoryApi::queryProductType(ApiContext::none(), o.onSuccess(), nullptr, QStringLiteral("水果")); },
         "/v1/baseinfo/product/type/query/list", R"({"strcmp":"水果"})"},
        {"createProductType", [](Outcome &o) { CategoryApi::createProductType(ApiContext::none(), "零食", 0, o.onError(), o.onSuccess()); },
         "/v1/baseinfo/product/type/create", R"({"name":"零食","parent_id":0})"},
        {"updateProductType",
         [](Outcome &o) { CategoryApi::updateProductType(ApiContext::none(), 511, "进口水果", 501, o.onError(), o.onSuccess()); },
         "/v1/baseinfo/product/type/update", R"({"id":511,"name":"进口水果","parent_id":501})"},
        {"deleteProductType", [](Outcome &o) { CategoryApi::deleteProductType(ApiContext::none(), 503, o.onError(), o.onSuccess()); },
         "/v1/baseinfo/product/type/delete", R"({"id":503})"},
        {"sortProductType",
         [](Outcome &o) { CategoryApi::sortProductType(ApiContext::none(), 502, {502, 501, 500}, 0, o.onError(), o.onSuccess()); },
         "/v1/baseinfo/product/type/sort", R"({"id":502,"sort_product_type_ids":[502,501,500],"target_parent_id":0})"},
        {"moveTypeByCondition",
         [](Outcome &o) { CategoryApi::moveTypeByCondition(ApiContext::none(), 511, 501, o.onError(), o.onSuccess()); },
         "/v1/baseinfo/productbatch/movetype/by/condition",
         R"({"hide_stop":false,"product_type_id":511,"target_type_id":501,"page_num":1,"page_size":99})"},
        {"moveTypeById",
         [](Outcome &o) { CategoryApi::moveTypeById(ApiContext::none(), {880001, 880002}, 502, o.onError(), o.onSuccess()); },
         "/v1/baseinfo/productbatch/movetype/by/id", R"({"target_type_id":502,"id_list":[880001,880002]})"},
    });
    // Category changes, unlike the goods changes above, leave no refresh mark, even though the
    // rows include create, delete and move.
    EXPECT_TRUE(marks.isEmpty());
}

TEST_F(CategoryApiTest, TreeFailureOnlyWithErrorCallBack)
{
    // "408x" has no code of its own, so it must arrive as the general fail, but with the cloud's
    // message kept.
    failPath("/v1/baseinfo/product/type/query/list", "408x", "分类读取失败");
    Outcome silent, told;
    CategoryApi::queryProductType(ApiContext::none(), silent.onSuccess());
    // Lets the first request finish before the second starts, so the 0 below is read after its
    // failure has come in.
    settle("/v1/baseinfo/product/type/query/list");
    EXPECT_EQ(silent.calls(), 0);
    CategoryApi::queryProductType(ApiContext::none(), told.onSuccess(), told.onError());
    wait(told);
    // The same failing path now reports once, so the silence before was due to the absent callback
    // alone.
    ASSERT_EQ(told.errors.size(), 1u);
    EXPECT_EQ(told.errors[0], std::make_pair(BackCode::fail, QStringLiteral("分类读取失败")));
}
