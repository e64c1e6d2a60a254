// The goods detail controller against the sandbox: the empty record, member prices, SKU keys,
// label printing's checks, deletion replies and the stock adjustment body.
#include "../tab/product_tab_fixture.h"

using namespace producttabtest;

namespace {

// Builds one attribute with its values in the given order, which is also the order in which the
// SKU keys are later combined.
SpecItem detailLogicSpec(int64_t id, const char *name, std::initializer_list<std::pair<int64_t, const char *>> values)
{
    SpecItem s;
    s.id = id;
    s.name = QString::fromUtf8(name);
    for (const auto &[vid, vname] : values) {
        SpecDetail d;
        d.id = vid;
        d.name = QString::fromUtf8(vname);
        s.spec_details << d;
    }
    return s;
}

// Builds a code row for one combination. An id of 0 means that the attribute is not used, and the
// unit index defaults to 0, the first unit.
SpecUnitSkuItem detailLogicSku(int64_t a, int64_t b, const char *code, int64_t unitIndex = 0)
{
    SpecUnitSkuItem s;
    s.spec_detail1st_id = a;
    s.spec_detail2nd_id = b;
    s.unit_index = unitIndex;
    s.code = QString::fromLatin1(code);
    return s;
}

} // namespace

TEST_F(ProductTabFixture, DetailStartsEmptyAndDropsZeroMemberPrices)
{
    ProductDetailViewLogic *d = ProductDetailViewLogic::obtain();
    EXPECT_EQ(d->productDetail.base.name, QString());
    EXPECT_EQ(d->productDetail.base.product_type_name, QStringLiteral("未分类"));
    EXPECT_EQ(d->productDetail.base.status, 1);
    // Obtaining the detail controller also brings the goods list controller into being, which
    // deletions and stock edits later refresh.
    EXPECT_NE(DI::find<ProductListLogic>(), nullptr);
    ProductDetail r;
    // The first value is not exactly zero but small enough to count as zero, so it must be
    // dropped; 0.01 is a real price and must stay.
    for (double member : {0.00000005, 0.01}) {
        PrcItem p;
        p.custom_prc2 = member;
        r.prc_list << p;
    }
    d->receiveProductDetail(r);
    EXPECT_FALSE(d->productDetail.prc_list[0].custom_prc2.has_value());
    // With value_or a price dropped by mistake shows up as -1 in the failure and is not read from
    // an empty optional.
    EXPECT_DOUBLE_EQ(d->productDetail.prc_list[1].custom_prc2.value_or(-1), 0.01);
}

TEST_F(ProductTabFixture, DetailLoadsFromTheCloudAndKeepsItOnFailure)
{
    ProductDetailViewLogic *d = ProductDetailViewLogic::obtain();
    bool called = false;
    d->queryProductDetailRaw(3004, [&] { called = true; });
    ASSERT_TRUE(testkit::waitUntil([&] { return called; }));
    EXPECT_EQ(lastBody(kTabDetailRaw), (sandbox::Json{{"id", 3004}}));
    EXPECT_EQ(d->productDetail.base.name, QStringLiteral("可乐"));
    called = false;
    d->queryProductDetailRaw(424242, [&] { called = true; });
    EXPECT_TRUE(waitToast(QStringLiteral("商品不存在")));
    // The toast was awaited first, so the failed reply has been handled by now: the callback
    // belongs to success only, and the record before it stays.
    EXPECT_FALSE(called);
    EXPECT_EQ(d->productDetail.base.id, 3004);
    // The editor's reload: no arguments, the shown goods.
    ASSERT_TRUE(QMetaObject::invokeMethod(d, "queryProductDetailRaw"));
    // The third request of this test, after 3004 and 424242. It asks for 3004 again, because the
    // failed query did not change the shown goods.
    ASSERT_TRUE(waitCount(kTabDetailRaw, 3));
    EXPECT_EQ(lastBody(kTabDetailRaw), (sandbox::Json{{"id", 3004}}));
}

TEST_F(ProductTabFixture, SkuKeysFollowTheAttributeCombinations)
{
    ProductDetailViewLogic *d = ProductDetailViewLogic::obtain();
    // The last number is the unit index, 1 here; the first is the value id of the first attribute.
    EXPECT_EQ(ProductDetailViewLogic::skuKey(12, 0, 0, 1), QStringLiteral("keys_12_0_0_1"));
    // Each case sets a record's attributes and code rows and names the full key list expected,
    // order included.
    struct Case {
        const char *name;
        int64_t specNum;
        QList<SpecItem> specs;
        QList<SpecUnitSkuItem> skus;
        QStringList keys;
    };
    const QList<Case> cases = {
        {"no specs: the rows' own keys", 0, {}, {detailLogicSku(0, 0, "a", 0), detailLogicSku(0, 0, "b", 1)}, {"keys_0_0_0_0", "keys_0_0_0_1"}},
        {"specs without values", 1, {detailLogicSpec(1, "颜色", {})}, {}, {"keys_0_0_0_0"}},
        {"2 x 3 values, the first outermost", 2,
         {detailLogicSpec(1, "颜色", {{11, "红"}, {12, "蓝"}}), detailLogicSpec(2, "尺码", {{21, "S"}, {22, "M"}, {23, "L"}})},
         {},
         {"keys_11_21_0_0", "keys_11_22_0_0", "keys_11_23_0_0", "keys_12_21_0_0", "keys_12_22_0_0", "keys_12_23_0_0"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ProductDetail r;
        r.base.spec_num = c.specNum;
        r.spec_list = c.specs;
        r.spec_unit_sku_list = c.skus;
        d->receiveProductDetail(r);
        // Without attributes the keys come from the code rows, one per unit. With attributes they
        // come from the values alone: the 2 x 3 case has no code rows and still yields six keys.
        // An attribute without values yields the single all-zero key.
        EXPECT_EQ(d->allSpecKeys(), c.keys);
    }
    // The controller still holds the last case, so there are six keys to choose from.
    d->updateAllSelectedState(true);
    EXPECT_TRUE(d->isAllSelected());
    // The same call takes a chosen key out and puts it back. The second call appends, so the key
    // moves from second place to the end.
    d->updateSelectedState(QStringLiteral("keys_11_22_0_0"));
    EXPECT_FALSE(d->isAllSelected());
    d->updateSelectedState(QStringLiteral("keys_11_22_0_0"));
    EXPECT_EQ(d->selectedSpecKeys.last(), QStringLiteral("keys_11_22_0_0"));
    d->updateAllSelectedState(false);
    EXPECT_TRUE(d->selectedSpecKeys.isEmpty());
}

TEST_F(ProductTabFixture, LabelPrintingChecksChoiceAndBarcodes)
{
    ProductDetailViewLogic *d = ProductDetailViewLogic::obtain();
    // No attributes and one code: there is nothing to choose, so printing goes ahead without a
    // selection.
    ProductDetail one;
    one.base.id = 3004;
    one.base.name = QStringLiteral("可乐");
    one.base.bar_code = QStringLiteral("6901234567892");
    one.spec_unit_sku_list = {detailLogicSku(0, 0, "6901234567892")};
    d->receiveProductDetail(one);
    d->handlePrintLabel();
    ASSERT_EQ(previews.size(), 1);
    ASSERT_EQ(previews[0].rows.size(), 1); // the goods itself
    EXPECT_EQ(previews[0].rows[0].id, 3004);

    ProductDetail two = one;
    two.base.spec_num = 1;
    two.spec_list = {detailLogicSpec(1, "颜色", {{11, "红"}, {12, "蓝"}})};
    // 红 has a code and 蓝 has none, which gives one printable choice and one that must be refused.
    two.spec_unit_sku_list = {detailLogicSku(11, 0, "A1"), detailLogicSku(12, 0, "")};
    d->receiveProductDetail(two);
    d->handlePrintLabel();
    EXPECT_EQ(toast(), QStringLiteral("请先选择商品"));
    d->updateSelectedState(QStringLiteral("keys_12_0_0_0"));
    d->handlePrintLabel();
    EXPECT_EQ(toast(), QStringLiteral("请先添加条码"));
    // Still only the preview of the first goods: neither refusal opened another.
    EXPECT_EQ(previews.size(), 1);
    // Clears 蓝 first, or its missing code would stop the print again.
    d->updateAllSelectedState(false);
    d->updateSelectedState(QStringLiteral("keys_11_0_0_0"));
    d->handlePrintLabel();
    ASSERT_EQ(previews.size(), 2);
    ASSERT_EQ(previews[1].rows.size(), 1);
    const ProductTransItem row = previews[1].rows[0];
    EXPECT_EQ(row.name, QStringLiteral("可乐"));
    ASSERT_EQ(row.spec_unit_sku_list.size(), 1);
    EXPECT_EQ(row.spec_unit_sku_list[0].code, QStringLiteral("A1"));
    // The code row carried only ids. The names are looked up in the attribute list for the label:
    // 颜色 for the attribute and 红 for value 11.
    EXPECT_EQ(row.spec_unit_sku_list[0].spec1st_name, QStringLiteral("颜色"));
    EXPECT_EQ(row.spec_unit_sku_list[0].spec_detail1st_name, QStringLiteral("红"));
    EXPECT_EQ(row.printNum, 1);
}

TEST_F(ProductTabFixture, DeletionRepliesDecideTheAnswer)
{
    ProductDetailViewLogic *d = ProductDetailViewLogic::obtain();
    // The failed count decides, not the list: a count of 0 is a success even with a failed goods
    // listed. A failure that names no goods answers false without any toast.
    const struct {
        const char *name;
        sandbox::Json reply;
        bool ok;
        const char *toast;
    } cases[] = {
        {"failed list with a zero count", {{"success_count", 1}, {"failed_count", 0}, {"failed_products", {{{"name", "x"}, {"reason", "y"}}}}}, true,
         "删除成功"},
        {"failure without a list", {{"failed_count", 1}, {"failed_products", sandbox::Json::array()}}, false, ""},
        {"failure named", {{"failed_count", 1}, {"failed_products", {{{"name", "可乐"}, {"reason", "存在单据"}}}}}, false, "删除失败 可乐 存在单据"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        LoadingManager::dismiss();
        cloud.setData(kTabDelete, c.reply);
        // Stays empty until the callback runs, which keeps no answer apart from a false one.
        std::optional<bool> answer;
        QString told; // read as the answer lands: a later reply of another load may take the box
        d->toDelete(
            [&](bool ok) {
                answer = ok;
                told = toast();
            },
            3004);
        ASSERT_TRUE(testkit::waitUntil([&] { return answer.has_value(); }));
        EXPECT_EQ(*answer, c.ok);
        EXPECT_EQ(told, QString::fromUtf8(c.toast));
        EXPECT_EQ(lastBody(kTabDelete), (sandbox::Json{{"id_list", {3004}}}));
    }
    // A refused request: no word and no answer.
    LoadingManager::dismiss();
    // The cases above have already sent deletions, so the refused one is counted from here.
    const size_t sent = count(kTabDelete);
    cloud.setEnvelope(kTabDelete, tabFail("无权删除"));
    bool answered = false;
    d->toDelete([&](bool) { answered = true; }, 3004);
    ASSERT_TRUE(waitCount(kTabDelete, sent + 1));
    // The request was only seen to arrive; this leaves time for its reply to be handled before
    // silence is checked.
    testkit::spin(100);
    EXPECT_FALSE(waitToast(QStringLiteral("无权删除"), 50));
    EXPECT_FALSE(answered);
}

TEST_F(ProductTabFixture, StockAdjustmentCutsToTheQuantityDecimals)
{
    ProductListLogic *list = listLogic();
    ProductDetailViewLogic *d = ProductDetailViewLogic::obtain();
    bool loaded = false;
    d->queryProductDetailRaw(3004, [&] { loaded = true; });
    ASSERT_TRUE(testkit::waitUntil([&] { return loaded; }));
    ASSERT_FALSE(d->productDetail.stock_list.isEmpty());
    StockListItem row = d->productDetail.stock_list.first();
    // Three decimals, to tell cutting from rounding: 10.239 is sent as 10.23, where rounding would
    // give 10.24.
    row.cur_stock = 10.239;
    const size_t lists = count(kTabGoodsList);
    bool done = false;
    d->toModifyStock(row, 7.5, [&] { done = true; });
    ASSERT_TRUE(waitCount(kTabAdjust, 1));
    const sandbox::Json body = lastBody(kTabAdjust);
    EXPECT_DOUBLE_EQ(body["base"]["actual_qty"].get<double>(), 7.5);
    EXPECT_DOUBLE_EQ(body["base"]["current_qty"].get<double>(), 10.23);
    // Worked out from the cut figure: 7.5 - 10.23 = -2.73, not -2.739.
    EXPECT_DOUBLE_EQ(body["base"]["diff_qty"].get<double>(), -2.73);
    EXPECT_EQ(body["base"]["house_id"], row.house_id);
    EXPECT_EQ(body["base"]["operator_id"], 10001);
    EXPECT_EQ(body["items"][0]["product_id"], 3004);
    // Goods, warehouse and SKU ids are taken over from the row and the shown record; only the
    // quantities are computed.
    EXPECT_EQ(body["items"][0]["product_sku_id"], row.product_sku_id);
    EXPECT_EQ(body["items"][0]["unit_index"], 0);
    EXPECT_TRUE(waitToast(QStringLiteral("库存修改成功!")));
    EXPECT_TRUE(done);
    // The record reloads and the goods list refreshes.
    EXPECT_TRUE(waitCount(kTabDetailRaw, 2));
    EXPECT_TRUE(waitCount(kTabGoodsList, lists + 1));
    EXPECT_NE(list, nullptr);

    // A stand-in row (no warehouse, no SKU) goes out as it is.
    d->toModifyStock(StockListItem{}, 3);
    ASSERT_TRUE(waitCount(kTabAdjust, 2));
    EXPECT_EQ(lastBody(kTabAdjust)["base"]["house_id"], 0);
    EXPECT_EQ(lastBody(kTabAdjust)["items"][0]["product_sku_id"], 0);
    EXPECT_DOUBLE_EQ(lastBody(kTabAdjust)["base"]["actual_qty"].get<double>(), 3);
    // The third detail query: the first load and one reload per adjustment. Waiting for it here
    // keeps it out of the count taken below.
    EXPECT_TRUE(waitCount(kTabDetailRaw, 3));
    // A refused adjustment shows the message and reloads nothing.
    cloud.setEnvelope(kTabAdjust, tabFail("库存已锁定"));
    const size_t details = count(kTabDetailRaw);
    d->toModifyStock(row, 5);
    EXPECT_TRUE(waitToast(QStringLiteral("库存已锁定")));
    // Leaves time for a reload to be sent, so that an unchanged count means something.
    testkit::spin(80);
    EXPECT_EQ(count(kTabDetailRaw), details);
}
