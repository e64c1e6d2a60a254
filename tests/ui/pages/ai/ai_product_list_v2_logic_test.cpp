// The recognised goods list of the second generation against the sandbox: the opening goods
// query and what it fills in, the table's cells, delete, replace and attribute choice, and the
// hand-over to the purchase editor.
#include "ai_bill_fixture.h"

#include "api_center/model/product/product_detail.h"
#include "ui/pages/ai/recognition/ai_product_list_v2_logic.h"

namespace {

using aibilltest::AiBillFixture;
using namespace aibilltest;

// The defaults describe a list that takes its prices from the goods, trusts the price column and
// has no supplier; a test overrides just the argument it is about.
SendArguments listV2Args(const QList<AIProductModel> &lines, bool needUpdatePrc = true, const char *trust = "PRC",
                         std::optional<Company> company = std::nullopt)
{
    // The payload travels as a shared pointer in the last member of the arguments, so the same
    // object reaches the list's constructor.
    auto send = std::make_shared<AIProductListV2SendPop>();
    send->products = lines;
    send->needUpdatePrc = needUpdatePrc;
    send->trust_column = QString::fromLatin1(trust);
    send->company = company;
    return SendArguments(QStringLiteral("/ai_product_list_v2"), ITransition::present, FromWhere::none, {}, {}, send);
}

class AiListV2 : public AiBillFixture {
protected:
    // Owned here, while tests work through the raw pointer from openListV2; that pointer dies as
    // soon as the member is reset or reassigned.
    std::unique_ptr<AIProductListV2Logic> listV2;

    void TearDown() override
    {
        // The list was built on the fixture's aiPorts, so it has to go before the base class takes
        // its own state down.
        listV2.reset();
        AiBillFixture::TearDown();
    }
    // The list as its page makes it, its opening query answered.
    AIProductListV2Logic *openListV2(const SendArguments &args)
    {
        // Assigning destroys a list opened earlier in the same test, along with what a caller
        // still points to.
        listV2 = std::make_unique<AIProductListV2Logic>(aiPorts, args);
        bool changed = false;
        // Only for the opening: a later change must not reach this frame's flag.
        const QMetaObject::Connection opening =
            QObject::connect(listV2.get(), &AIProductListV2Logic::rowsChanged, [&changed] { changed = true; });
        // Counted before initConstant, so that queries from an earlier opening in the same test
        // are not mistaken for this one's.
        const size_t before = cloud.requestCount(kAiSkus);
        listV2->initConstant();
        // Two ways out: a list with matched lines sends its query, while one without any sends
        // none and is recognised by rowsChanged alone.
        EXPECT_TRUE(testkit::waitUntil([&] { return changed || cloud.requestCount(kAiSkus) > before; }));
        // The first wait may have ended on the mere arrival of the query. This one gives the
        // answer time to reach the rows; its result is dropped, so missing changes show up in the
        // test's own checks.
        testkit::waitUntil([&] { return changed; }, 2000);
        QObject::disconnect(opening);
        return listV2.get();
    }
    // A line of the demo's water, the unmatched sweets and a line with several attributes.
    static QList<AIProductModel> listV2Lines()
    {
        // The goods id is known but the line does not count as matched, so the opening query
        // leaves it out until an attribute is chosen.
        AIProductModel spec = aiLine(3004, "可乐", 6, 1.5, false);
        spec.multiple_spec = true;
        return {aiLine(3001, "矿泉水", 24, 0.5), aiLine(0, "进口榴莲糖", 0, 12, false), spec};
    }
};

// Runs the same three lines under different price settings; only the first line is matched and may
// change its price, name and amount.
TEST_F(AiListV2, OpeningFillsMatchedLinesFromTheirGoods)
{
    struct Case {
        const char *what;
        bool needUpdatePrc;
        const char *trust;
        double waterPrc, waterAmt;
    };
    // The water line has quantity 24, so the goods price gives 24 × 0.9 = 21.6 and the recognised
    // price gives 24 × 0.5 = 12.0.
    const Case cases[] = {
        {"goods price", true, "PRC", 0.9, 21.6},
        {"recognised price, amount recomputed", false, "PRC", 0.5, 12.0},
        {"trusted amount column: carried, not acted on", false, "AMT", 0.5, 12.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QList<AIProductModel> lines = listV2Lines();
        // Deliberately at odds with 24 × 0.5 = 12, so a recognised amount that was merely kept
        // would show as 13.
        lines[0].amt = 13.0;
        // With the name empty, the one expected below can come from nowhere but the goods answer.
        lines[0].name.clear();
        AIProductListV2Logic *l = openListV2(listV2Args(lines, c.needUpdatePrc, c.trust, demoSupplier()));
        // One entry for three lines: the sweets have goods id 0 and the third line is unmatched.
        // The supplier passed in becomes company_id.
        EXPECT_EQ(lastBody(kAiSkus), (Json{{"sku_list", Json::array({{{"product_id", 3001}, {"product_sku_id", 30010}}})},
                                           {"company_id", 201},
                                           {"need_product_bundle", true}}));
        ASSERT_EQ(l->rows.size(), 3);
        EXPECT_EQ(l->rows[0].name, QStringLiteral("矿泉水"));
        EXPECT_DOUBLE_EQ(l->rows[0].oprc, c.waterPrc);
        EXPECT_DOUBLE_EQ(l->rows[0].amt, c.waterAmt);
        EXPECT_EQ(l->rows[1].qty, 1.0); // a line read without quantity counts one
        EXPECT_EQ(l->rows[2].name, QString()); // not matched: not asked for
    }
}

// Checks the constructor's work alone: initConstant is not called, so no goods answer can touch
// the row.
TEST_F(AiListV2, TrustedColumnIsCarriedWithoutGivingAPrice)
{
    AIProductModel sweets = aiLine(0, "进口榴莲糖", 4, 0, false);
    // Quantity 4 and amount 50 would allow a price of 12.5, yet the price stays 0 whichever column
    // is trusted.
    sweets.amt = 50;
    for (const char *trust : {"AMT", "PRC"}) {
        SCOPED_TRACE(trust);
        AIProductListV2Logic l(aiPorts, listV2Args({sweets}, false, trust));
        EXPECT_EQ(l.trust_column, QString::fromLatin1(trust));
        EXPECT_DOUBLE_EQ(l.rows[0].oprc, 0.0);
        EXPECT_DOUBLE_EQ(l.rows[0].amt, 50.0);
        EXPECT_EQ(AIProductListV2Logic::prcText(l.rows[0]), QString());
        // The amount is still 50 in the row, but its cell stays blank because the line has no
        // price.
        EXPECT_EQ(AIProductListV2Logic::amtText(l.rows[0]), QString());
    }
}

TEST_F(AiListV2, NoMatchedLineSendsNoQueryAndFailureKeepsTheRecognisedValues)
{
    AIProductListV2Logic *l = openListV2(listV2Args({aiLine(0, "进口榴莲糖", 2, 12, false)}));
    EXPECT_EQ(cloud.requestCount(kAiSkus), 0u);
    EXPECT_EQ(l->rows.size(), 1);

    cloud.setEnvelope(kAiSkus, Json{{"code", "B0005"}, {"msg", "商品查询失败"}});
    // Replaces the list opened above, so l must not be used from here on. It is opened by hand
    // because the sign to wait for is the failure message, not rowsChanged.
    listV2 = std::make_unique<AIProductListV2Logic>(aiPorts, listV2Args(listV2Lines()));
    listV2->initConstant();
    ASSERT_TRUE(testkit::waitUntil([this] { return aiToast() == QStringLiteral("商品查询失败"); }));
    EXPECT_DOUBLE_EQ(listV2->rows[0].oprc, 0.5);
    // The recognised text sits in user_text; name stays empty until goods fill it, which a failed
    // query does not do.
    EXPECT_EQ(listV2->rows[0].name, QString());
}

TEST_F(AiListV2, CellsOfALine)
{
    struct Case {
        const char *what;
        AIProductModel row;
        const char *keyword, *goods, *qty, *prc, *amt, *unit, *tip;
    };
    // All rows share one user text, so a cell showing 可乐 or 罐 where the row's own name or unit is
    // blank proves the fallback to what was read.
    auto line = [](const char *name, const char *specs, double qty, double oprc, double amt, const char *unit, bool has) {
        AIProductModel m;
        m.name = QString::fromUtf8(name);
        m.spec_detail_names = QString::fromUtf8(specs);
        m.qty = qty;
        m.oprc = oprc;
        m.amt = amt;
        m.unit_name = QString::fromUtf8(unit);
        m.has_product = has;
        UserText u;
        u.product_name = QStringLiteral("可乐");
        u.spec_name = QStringLiteral("罐装");
        u.qty = QStringLiteral("3");
        u.unit_name = QStringLiteral("罐");
        m.user_text = u;
        return m;
    };
    // Both flags are set to fix their order: several similar goods takes precedence over several
    // specs in the tip. The amount of 9 must not appear, as the price is 0.
    AIProductModel similar = line("", "", 2.5, 0, 9, "", false);
    similar.multiple_product = true;
    similar.multiple_spec = true;
    // A price of 1e-8 counts as no price, and a unit of one blank counts as no unit, so 罐 is taken
    // from the user text.
    AIProductModel specs = line("", "", 1, 1e-8, 0, " ", false);
    specs.multiple_spec = true;
    // The padding is part of the expected text: price ends with a blank, amount begins with one.
    // Thousands are separated in the amount (2,468.00) but not in the quantity (1234.0).
    const Case cases[] = {
        {"matched", line("可乐", "330ml", 3, 1.7, 5.1, "罐", true), "可乐 罐装 3罐", "可乐 330ml", "3.0", "1.70 ", " 5.10", "罐", "匹配成功"},
        {"no price: no price or amount", similar, "可乐 罐装 3罐", "可乐", "2.5", "", "", "罐", "有多个类似商品"},
        {"several specs", specs, "可乐 罐装 3罐", "可乐", "1.0", "", "", "罐", "有多个规格商品"},
        {"new goods", line("", "", 1234, 2, 2468, "箱", false), "可乐 罐装 3罐", "可乐", "1234.0", "2.00 ", " 2,468.00", "箱", "新商品"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(AIProductListV2Logic::keywordText(c.row), QString::fromUtf8(c.keyword));
        EXPECT_EQ(AIProductListV2Logic::goodsText(c.row), QString::fromUtf8(c.goods));
        EXPECT_EQ(AIProductListV2Logic::qtyText(c.row), QString::fromUtf8(c.qty));
        EXPECT_EQ(AIProductListV2Logic::prcText(c.row), QString::fromUtf8(c.prc));
        EXPECT_EQ(AIProductListV2Logic::amtText(c.row), QString::fromUtf8(c.amt));
        EXPECT_EQ(AIProductListV2Logic::unitText(c.row), QString::fromUtf8(c.unit));
        EXPECT_EQ(AIProductListV2Logic::tipOf(c.row), QString::fromUtf8(c.tip));
    }
}

// The multiple_spec flag decides the route of _replaceProduct: row 1 opens the replacement panel,
// row 2 fetches the goods' detail and opens the attribute chooser.
TEST_F(AiListV2, DeleteReplaceAndSpecChoice)
{
    AIProductListV2Logic *l = openListV2(listV2Args(listV2Lines()));
    // Replacement panel for a line without several attributes.
    std::function<void(const PopArguments &)> closePanel;
    // Keeps the panel's callback instead of answering at once, so the test can close the same
    // panel first without and then with a choice.
    l->showReplacePanel = [&](const AIProductModel &row, std::function<void(const PopArguments &)> closed) {
        EXPECT_EQ(row.user_text->product_name, QStringLiteral("进口榴莲糖"));
        closePanel = std::move(closed);
    };
    l->_replaceProduct(1);
    ASSERT_TRUE(closePanel);
    closePanel(PopArguments::emptyResult()); // closed without a choice
    EXPECT_EQ(l->rows[1].product_id, 0);
    // The panel hands back a whole line, so the choice starts as a copy of the row and changes
    // just the goods.
    AIProductModel chosen = l->rows[1];
    chosen.product_id = 3037;
    chosen.name = QStringLiteral("香蕉");
    l->_replaceProduct(1);
    closePanel(PopArguments::make(std::make_shared<AIReplaceProductSendPop>(chosen)));
    EXPECT_EQ(l->rows[1].product_id, 3037);
    EXPECT_EQ(aiToast(), QStringLiteral("更换成功"));

    // A multi-attribute line asks for the goods' detail and takes the chosen SKU.
    Json askedDetail;
    // Stands in for the chooser dialog and picks a SKU straight away, so the row is already
    // updated once askedDetail is filled.
    l->showSpecChooser = [&](const Json &detail, std::function<void(const SpecUnitSkuItem &)> chosenSku) {
        askedDetail = detail;
        SpecUnitSkuItem sku;
        sku.product_sku_id = 30042;
        sku.sku_number = QStringLiteral("SP0004-2");
        // The second attribute is left empty on purpose: the joined text must be 红色/大, without a
        // doubled slash.
        sku.spec_detail1st_name = QStringLiteral("红色");
        sku.spec_detail3rd_name = QStringLiteral("大");
        sku.picture = QStringLiteral("https://img/red.png");
        chosenSku(sku);
    };
    l->_replaceProduct(2);
    ASSERT_TRUE(testkit::waitUntil([&] { return askedDetail.is_object(); }));
    EXPECT_EQ(lastBody(kAiDetailRaw)["id"], 3004);
    EXPECT_EQ(l->rows[2].product_sku_id, 30042);
    EXPECT_EQ(l->rows[2].spec_detail_names, QStringLiteral("红色/大"));
    EXPECT_EQ(l->rows[2].picture1, QStringLiteral("https://img/red.png"));
    EXPECT_TRUE(l->rows[2].multiple_spec); // the flags stay
    // Choosing a SKU does not turn the line into a matched one; has_product keeps the value it was
    // read with.
    EXPECT_FALSE(l->rows[2].has_product);

    // A failed detail shows the message and changes nothing.
    cloud.setEnvelope(kAiDetailRaw, Json{{"code", "B0006"}, {"msg", "商品不存在"}});
    // Emptied together with the SKU below, so a chooser opened despite the failure would put 30042
    // back and be noticed.
    askedDetail = Json();
    l->rows[2].product_sku_id = 0;
    l->_replaceProduct(2);
    ASSERT_TRUE(testkit::waitUntil([this] { return aiToast() == QStringLiteral("商品不存在"); }));
    EXPECT_EQ(l->rows[2].product_sku_id, 0);

    // Later rows move up: the replaced line, formerly at index 1, is now at index 0.
    l->deleteRow(0);
    EXPECT_EQ(l->rows.size(), 2);
    EXPECT_EQ(l->rows[0].product_id, 3037);
}

// Needs no fixture, since handOverItems is static and works purely on the lines and the goods
// details it is given.
TEST(AiListV2HandOver, ItemsMergeOnlyTheSameGoodsAndSku)
{
    ProductDetail water;
    water.base.id = 3001;
    water.base.name = QStringLiteral("矿泉水");
    auto line = [](int64_t id, int64_t sku, double qty, double prc) {
        AIProductModel m;
        m.product_id = id;
        m.product_sku_id = sku;
        m.qty = qty;
        m.oprc = prc;
        m.unit_name = QStringLiteral("袋");
        UserText u;
        u.product_name = QStringLiteral("榴莲糖");
        m.user_text = u;
        return m;
    };
    // Items keep the order of first appearance. Lines one and four share goods and SKU, giving 24
    // + 6 = 30 at the first line's price of 0.9, not 0.8. Goods 3099 has no detail in the second
    // argument.
    const QList<BatchIProductItem> items = AIProductListV2Logic::handOverItems(
        {line(3001, 30010, 24, 0.9), line(0, 0, 5, 12), line(3001, 30011, 2, 1.1), line(3001, 30010, 6, 0.8), line(3099, 0, 1, 1)},
        {water});
    ASSERT_EQ(items.size(), 3); // goods the cloud did not answer are left out
    EXPECT_EQ(items[0].productSkuId, std::optional<int64_t>(30010));
    EXPECT_DOUBLE_EQ(items[0].qty, 30);
    EXPECT_DOUBLE_EQ(items[0].prc, 0.9);
    EXPECT_FALSE(items[0].isNew);
    // Goods id 0 makes a new item, named from the user text because the line has no goods name.
    EXPECT_TRUE(items[1].isNew);
    EXPECT_EQ(items[1].name, QStringLiteral("榴莲糖"));
    EXPECT_EQ(items[1].unitName, QStringLiteral("袋"));
    EXPECT_DOUBLE_EQ(items[1].prc, 12);
    EXPECT_EQ(items[2].productSkuId, std::optional<int64_t>(30011));
    EXPECT_DOUBLE_EQ(items[2].qty, 2);
    // The map form carries the seven keys alone.
    Json map = items[2].toJson();
    // Erasing returns 1 for a key that was there, so a missing key fails here and an extra one
    // fails the empty check. The SKU set on this item must therefore not appear in the map.
    for (const char *key : {"name", "unitName", "qty", "isAddSpec", "isNew", "productDetail", "prc"})
        EXPECT_EQ(map.erase(key), 1u) << key;
    EXPECT_TRUE(map.empty()) << map.dump();

    // The same SKU read in another unit is an item of its own, in the unit it was read in.
    AIProductModel cases = line(3001, 30010, 2, 20);
    // The other line keeps the default unit index 0, so goods and SKU agree and the unit alone
    // keeps 24 and 2 from becoming 26.
    cases.unit_index = 1;
    const QList<BatchIProductItem> inUnits = AIProductListV2Logic::handOverItems({line(3001, 30010, 24, 0.9), cases}, {water});
    ASSERT_EQ(inUnits.size(), 2);
    EXPECT_EQ(inUnits[0].unitIndex, std::optional<int64_t>(0));
    EXPECT_DOUBLE_EQ(inUnits[0].qty, 24);
    EXPECT_EQ(inUnits[1].unitIndex, std::optional<int64_t>(1));
    EXPECT_DOUBLE_EQ(inUnits[1].qty, 2);
}

// Two rounds, without and with an open editor, must fill the cart alike and differ only in how
// they navigate.
TEST_F(AiListV2, ConfirmHandsEveryLineToTheEditorOpenOrNot)
{
    for (bool editorOpen : {false, true}) {
        SCOPED_TRACE(editorOpen ? "editor open" : "no editor");
        // Without this the second round would still find the editor the first round's confirmation
        // registered.
        if (DI::isRegistered<PurEditLogic>())
            DI::remove<PurEditLogic>();
        ChooseProductHelper::resetForTest(); // the first round's chooser goes with its editor
        PurEditLogic *existing = editorOpen ? makePurEditor() : nullptr;
        if (existing) // the chooser outlives the first round's editor in this container
            existing->chooser()->selectedProducts.set(QList<SaleItem>{});
        purEditOpen = editorOpen;
        // The waits below look for any navigation and any create request, so leftovers from the
        // first round would end them too early.
        aiNavigation.clear();
        cloud.clearRequests();
        QList<AIProductModel> lines = listV2Lines();
        lines[2].product_sku_id = 30040; // its attribute was chosen
        // Same goods and SKU as the first line, to be merged into 24 + 6 = 30 in the cart.
        lines.append(aiLine(3001, "矿泉水", 6, 0.5));
        AIProductListV2Logic *l = openListV2(listV2Args(lines));
        l->_doConfirm();
        ASSERT_TRUE(testkit::waitUntil([this] { return !aiNavigation.isEmpty(); }));
        // Every line with goods is asked for, the multi-attribute one too.
        EXPECT_EQ(lastBody(kAiSkus)["sku_list"].size(), 3u);
        // The stack is first unwound to the recognition page; an open editor then lies beneath it
        // and a pop suffices, otherwise the editor page takes its place.
        EXPECT_EQ(aiNavigation, (QStringList{QStringLiteral("popUntil:/ai_recognition_edit_v2"),
                                             editorOpen ? QStringLiteral("pop") : QStringLiteral("popAndPush:/pur_edit")}));
        ASSERT_TRUE(DI::isRegistered<PurEditLogic>());
        PurEditLogic *editor = DI::find<PurEditLogic>();
        if (existing) {
            // The open editor has to be reused, or the goods would land in a cart the user is not
            // looking at.
            EXPECT_EQ(editor, existing);
        }
        ChooseProductLogic *chooser = editor->chooser();
        ASSERT_NE(chooser, nullptr);
        ASSERT_TRUE(testkit::waitUntil([&] { return cloud.requestCount("/v1/baseinfo/product/create") > 0; }));
        // The cart fills after navigation, once answers arrive. The result is ignored because the
        // lookups below report what is missing.
        testkit::waitUntil([&] { return chooser->selectedProducts().size() >= 2; });
        // A local copy: find returns pointers into it, so it must stay unchanged while they are
        // used. Looking up by id avoids relying on the cart's order.
        QList<SaleItem> cart = chooser->selectedProducts();
        auto find = [&cart](int64_t id) -> const SaleItem * {
            for (const SaleItem &s : cart)
                if (s.product_id == id)
                    return &s;
            return nullptr;
        };
        ASSERT_NE(find(3001), nullptr);
        EXPECT_DOUBLE_EQ(find(3001)->qty, 30); // two lines of one goods and SKU
        EXPECT_DOUBLE_EQ(find(3001)->prc, 0.9);
        ASSERT_NE(find(3004), nullptr);
        EXPECT_EQ(find(3004)->product_sku_id, 30040);
        const auto created = cloud.lastRequest("/v1/baseinfo/product/create");
        ASSERT_TRUE(created.has_value());
        // The sweets have no goods id, so they reach the cloud as a product to be created, under
        // the name that was read.
        EXPECT_NE(created->body.find("进口榴莲糖"), std::string::npos);
        listV2.reset();
    }
}

// A failed goods query must leave the list whole, so that confirming again still hands over the
// unmatched line.
TEST_F(AiListV2, FailedThenGoodConfirmationHandsOverEveryLine)
{
    AIProductListV2Logic *l = openListV2(listV2Args(listV2Lines()));
    // Set after the opening, so the list opens normally and the confirmation's own query is the
    // one that fails.
    cloud.setEnvelope(kAiSkus, Json{{"code", "B0005"}, {"msg", "商品查询失败"}});
    l->_doConfirm();
    ASSERT_TRUE(testkit::waitUntil([this] { return aiToast() == QStringLiteral("商品查询失败"); }));
    EXPECT_TRUE(aiNavigation.isEmpty());
    EXPECT_EQ(l->rows.size(), 3); // the unmatched line is still there

    cloud.clearBehaviours();
    // Brings back the demo's regular answers after the failing one was cleared, so the second
    // confirmation can succeed.
    demo.install(cloud);
    l->_doConfirm();
    ASSERT_TRUE(testkit::waitUntil([this] { return !aiNavigation.isEmpty(); }));
    ASSERT_TRUE(testkit::waitUntil([this] { return cloud.requestCount("/v1/baseinfo/product/create") > 0; }));
    // Once handed over for creation, the unmatched line leaves the list; the two lines with goods
    // ids stay. Removing it before the query succeeds would lose it on a retry.
    EXPECT_EQ(l->rows.size(), 2);
}

TEST_F(AiListV2, ASecondConfirmationsLateAnswerHandsNothingOverAgain)
{
    AIProductListV2Logic *l = openListV2(listV2Args({aiLine(3001, "矿泉水", 24, 0.5)}));
    // Drops the opening query from the count, so the two requests awaited below are those of the
    // two confirmations.
    cloud.clearRequests();
    // Nothing holds the second tap back: both queries reach the cloud.
    l->_doConfirm();
    l->_doConfirm();
    ASSERT_TRUE(testkit::waitRequests(cloud, kAiSkus, 2, 5000, 0));
    // Both answers must be in before the checks; otherwise the late one could still add goods
    // after the test has looked.
    ASSERT_TRUE(testkit::waitAnswered());
    ASSERT_TRUE(DI::isRegistered<PurEditLogic>());
    ChooseProductLogic *chooser = DI::find<PurEditLogic>()->chooser();
    ASSERT_TRUE(testkit::waitUntil([&] { return !chooser->selectedProducts().isEmpty(); }));
    EXPECT_EQ(aiNavigation, (QStringList{QStringLiteral("popUntil:/ai_recognition_edit_v2"), QStringLiteral("popAndPush:/pur_edit")}));
    ASSERT_EQ(chooser->selectedProducts().size(), 1);
    // A second hand-over would show as 48 or as another cart entry, and as a repeated navigation
    // above.
    EXPECT_DOUBLE_EQ(chooser->selectedProducts().first().qty, 24);
}

TEST_F(AiListV2, EmptyListConfirmsStraightAway)
{
    AIProductListV2Logic *l = openListV2(listV2Args({aiLine(3001, "矿泉水", 1, 1)}));
    l->deleteRow(0);
    // The opening sent a query for the line since deleted; it must not count against the
    // confirmation.
    cloud.clearRequests();
    l->_doConfirm();
    // Checked without waiting: with no goods to ask for, _doConfirm navigates before it returns,
    // and the editor opens with an empty cart.
    EXPECT_EQ(aiNavigation, (QStringList{QStringLiteral("popUntil:/ai_recognition_edit_v2"), QStringLiteral("popAndPush:/pur_edit")}));
    EXPECT_EQ(cloud.requestCount(kAiSkus), 0u);
    ASSERT_TRUE(DI::isRegistered<PurEditLogic>());
    EXPECT_TRUE(DI::find<PurEditLogic>()->chooser()->selectedProducts().isEmpty());
}

} // namespace
