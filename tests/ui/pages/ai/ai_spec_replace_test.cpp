// The attribute chooser's state of a recognised line and the replace page's list against the sandbox:
// stop marks and the first choice, the SKU a choice names, paging by ten, and the rebuilt line.
#include "ai_bill_fixture.h"

#include "ui/pages/ai/recognition/ai_choose_product_spec_state.h"
#include "ui/pages/ai/recognition/ai_replace_product_dispatcher.h"

namespace {

using aibilltest::AiBillFixture;
using namespace aibilltest;

// One sellable combination: first and second are value ids of the colour (11, 12) and the size
// (21, 22). A status of 1 marks it stopped, 0 active.
struct SpecSku {
    int64_t id, first, second;
    int64_t status;
};

// A goods with colour (pictures when showPicture) and size, and the given SKUs.
Json specGoods(const std::vector<SpecSku> &skus, bool showPicture = true, bool fourth = false)
{
    // Value ids differ across all attributes, which matters because isStopped is asked with a
    // value id alone and not with the attribute's index.
    Json specs = Json::array(
        {{{"id", 1}, {"name", "颜色"}, {"show_picture", showPicture ? 1 : 0},
          {"spec_details", Json::array({{{"id", 11}, {"name", "红"}, {"picture", "red.png"}}, {{"id", 12}, {"name", "蓝"}, {"picture", "blue.png"}}})}},
         {{"id", 2}, {"name", "尺码"}, {"show_picture", 0},
          {"spec_details", Json::array({{{"id", 21}, {"name", "S"}}, {{"id", 22}, {"name", "M"}}})}}});
    // The third attribute has a single value, 31, which the SKUs below name. The fourth has
    // pictures and two values, but no SKU field refers to it.
    if (fourth) {
        specs.push_back({{"id", 3}, {"name", "款式"}, {"show_picture", 0}, {"spec_details", Json::array({{{"id", 31}, {"name", "甲"}}})}});
        specs.push_back({{"id", 4}, {"name", "包装"}, {"show_picture", 1},
                         {"spec_details", Json::array({{{"id", 41}, {"name", "盒"}, {"picture", "box.png"}}, {{"id", 42}, {"name", "袋"}, {"picture", "bag.png"}}})}});
    }
    Json list = Json::array();
    // The third id is 31 when the further attributes exist and 0 otherwise. Nothing is written for
    // the fourth, so the SKUs can't make any of its values available.
    for (const SpecSku &s : skus)
        list.push_back({{"product_sku_id", s.id},
                        {"spec_detail1st_id", s.first},
                        {"spec_detail2nd_id", s.second},
                        {"spec_detail3rd_id", fourth ? 31 : 0},
                        {"status", s.status}});
    return Json{{"base", {{"id", 5001}, {"name", "T恤"}, {"picture1", "shirt.png"}}}, {"spec_list", specs}, {"spec_unit_sku_list", list},
                {"unit_list", Json::array()}};
}

// A value as it is handed to choose(), with just the id and the picture filled in.
SpecDetail specValue(int64_t id, const char *picture = "")
{
    SpecDetail d;
    d.id = id;
    d.picture = QString::fromLatin1(picture);
    return d;
}

TEST(AiSpecChooser, FirstChoiceSkipsValuesOfStoppedSkusOnly)
{
    struct Case {
        const char *what;
        std::vector<SpecSku> skus;
        int64_t first, second, sku;
        const char *picture;
    };
    // In the first case red occurs only in stopped 501, so blue is taken. S is also in 501 but
    // active through 502, so it stays available, and blue with S names 502. In the second, red is
    // active through 502 while S is only in 501, so the choice is red with M, again 502.
    const Case cases[] = {
        {"red only in a stopped SKU", {{501, 11, 21, 1}, {502, 12, 21, 0}, {503, 12, 22, 0}}, 12, 21, 502, "blue.png"},
        {"red kept by an active SKU after a stopped one", {{501, 11, 21, 1}, {502, 11, 22, 0}}, 11, 22, 502, "red.png"},
        {"every SKU stopped", {{501, 11, 21, 1}, {502, 12, 22, 1}}, 0, 0, 0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        AIChooseProductSpecState s(specGoods(c.skus));
        // An id of 0 means that nothing is chosen for the attribute, which is what the last case
        // expects for both.
        EXPECT_EQ(s.selectedIds[0], c.first);
        EXPECT_EQ(s.selectedIds[1], c.second);
        EXPECT_EQ(s.selectedSku.product_sku_id, c.sku);
        EXPECT_EQ(s.selectedSku.picture, QString::fromLatin1(c.picture));
        EXPECT_EQ(s.canConfirm(), c.sku != 0); // no SKU named: nothing to confirm
    }
    // With every SKU stopped, a value must not look selected merely because it is first in its
    // attribute.
    AIChooseProductSpecState all(specGoods({{501, 11, 21, 1}, {502, 12, 22, 1}}));
    EXPECT_FALSE(all.isSelected(0, 11));
    EXPECT_FALSE(all.isSelected(0, 12));
    EXPECT_TRUE(all.isStopped(11));
}

TEST(AiSpecChooser, ChoosingAStoppedCombinationBlocksConfirmation)
{
    // Red and S each have an active SKU, but red with S is stopped.
    AIChooseProductSpecState s(specGoods({{501, 11, 21, 1}, {502, 11, 22, 0}, {503, 12, 21, 0}}));
    // The first choice is made for each attribute on its own: red is active through 502 and S
    // through 503. Together they name 501, which is stopped. The SKU is still reported, so
    // canConfirm has to look at its status and not only at whether an id was found.
    EXPECT_EQ(s.selectedSku.product_sku_id, 501);
    EXPECT_FALSE(s.canConfirm());
    s.choose(1, specValue(22));
    EXPECT_EQ(s.selectedSku.product_sku_id, 502);
    EXPECT_TRUE(s.canConfirm());
    // M stays chosen from the step before, since choosing a colour doesn't reset the size. That
    // leaves blue with M, for which no SKU is listed.
    s.choose(0, specValue(12, "blue.png"));
    EXPECT_EQ(s.selectedSku.product_sku_id, 0); // blue with M is no SKU of the goods
    EXPECT_FALSE(s.canConfirm());
    // The picture follows the chosen colour even when no SKU matches, so the header doesn't keep
    // showing red.
    EXPECT_EQ(s.selectedSku.picture, QStringLiteral("blue.png"));
    EXPECT_EQ(s.headerPicture(), QStringLiteral("blue.png"));
    EXPECT_TRUE(s.isSelected(0, 12));
    EXPECT_FALSE(s.isSelected(0, 11));
    // Going back to S completes an existing pair again: 12 with 21 is 503. A dead end must not
    // block later choices.
    s.choose(1, specValue(21));
    EXPECT_EQ(s.selectedSku.product_sku_id, 503);
}

TEST(AiSpecChooser, LaterAttributesChangeOnlyThePicture)
{
    AIChooseProductSpecState s(specGoods({{501, 11, 21, 0}}, false, true));
    EXPECT_EQ(s.specs.size(), 4);
    // The single third value is chosen from the start because active SKU 501 names it.
    EXPECT_EQ(s.selectedIds[2], 31);
    EXPECT_EQ(s.selectedSku.product_sku_id, 501);
    EXPECT_EQ(s.currentPicture, QString()); // box.png is no SKU's: the fourth has no available value
    // A tap on the fourth attribute replaces the picture but neither changes SKU 501 nor is
    // remembered as a selection, as the two checks after the picture show.
    s.choose(3, specValue(42, "bag.png"));
    EXPECT_EQ(s.selectedSku.product_sku_id, 501);
    EXPECT_EQ(s.selectedSku.picture, QStringLiteral("bag.png"));
    EXPECT_FALSE(s.isSelected(3, 42));

    // Here no attribute shows pictures, so the SKU's picture is empty and the header falls back to
    // the picture1 of the goods.
    AIChooseProductSpecState plain(specGoods({{501, 11, 21, 0}}, false));
    EXPECT_EQ(plain.selectedSku.picture, QString());
    EXPECT_EQ(plain.headerPicture(), QStringLiteral("shirt.png"));

    // Goods data without any spec or SKU list must be accepted. It gives no attributes and an SKU
    // id of 0.
    AIChooseProductSpecState bare(Json{{"base", {{"name", "散装"}}}});
    EXPECT_TRUE(bare.specs.isEmpty());
    EXPECT_EQ(bare.selectedSku.product_sku_id, 0);
}

// Runs the replace page's dispatcher on the sandbox and records each line it hands back through
// finished, so a case can tell a delivered line from a refused confirmation.
class AiReplace : public AiBillFixture {
protected:
    // Held by pointer so that TearDown can destroy it at a chosen moment, ahead of the base
    // fixture.
    std::unique_ptr<AIReplaceProductDispatcher> replace = std::make_unique<AIReplaceProductDispatcher>();
    QList<AIProductModel> replaced;

    void SetUp() override
    {
        AiBillFixture::SetUp();
        replace->finished = [this](const AIProductModel &m) { replaced << m; };
    }
    void TearDown() override
    {
        // The order matters: the dispatcher has to go while everything the base fixture set up
        // still exists.
        replace.reset();
        AiBillFixture::TearDown();
    }
    // Starts a load and blocks until it has ended, so the caller can read rows at once. The signal
    // is connected before the load starts, otherwise an end reported immediately would be missed.
    void replaceLoad(bool refresh)
    {
        bool ended = false;
        auto c = QObject::connect(replace.get(), &AIReplaceProductDispatcher::loadEnded, [&ended] { ended = true; });
        refresh ? replace->refresh(true) : replace->loadMore();
        EXPECT_TRUE(testkit::waitUntil([&] { return ended; }));
        // The lambda refers to the local flag, so the connection must not survive this call. The
        // next load would write to a dead variable.
        QObject::disconnect(c);
    }
    static SendArguments replaceArgs(const AIProductModel &line)
    {
        return SendArguments(QStringLiteral("/ai_replace_product"), ITransition::present, FromWhere::none, {}, {},
                             std::make_shared<AIReplaceProductSendPop>(line));
    }
};

TEST_F(AiReplace, SearchStartsFromTheKeywordOfANamedLine)
{
    AIProductModel named = aiLine(3001, "矿泉水", 2, 1);
    named.name = QStringLiteral("矿泉水");
    // The line's own name becomes the search text, so the list can open on similar goods.
    replace->setArguments(replaceArgs(named));
    EXPECT_EQ(replace->searchText, QStringLiteral("矿泉水"));
    AIReplaceProductDispatcher unnamed;
    // This line has no goods behind it, only the text the user gave. That text is not used as a
    // keyword, so the search starts empty.
    unnamed.setArguments(replaceArgs(aiLine(0, "进口榴莲糖", 1, 1, false)));
    EXPECT_EQ(unnamed.searchText, QString());
    AIReplaceProductDispatcher other;
    // Arguments without the send object leave a default line, whose product_type is 1.
    other.setArguments(SendArguments(QStringLiteral("/ai_replace_product")));
    EXPECT_EQ(other.line.product_type, 1);
}

TEST_F(AiReplace, TenGoodsAPageUntilTheTotal)
{
    Json all = Json::array();
    // 23 goods make two full pages and a last one of three, so the end shows both as a short page
    // and as a reached total.
    for (int i = 0; i < 23; ++i)
        all.push_back({{"id", 6000 + i}, {"name", "商品" + std::to_string(i)}, {"spec_num", 0}, {"product_sku_ids", Json::array({60000 + i})}});
    cloud.setHandler("/v1/baseinfo/product/query/list", [all](const sandbox::RecordedRequest &r) {
        const Json b = r.json();
        // The sandbox pages as the request asks: page 3 of size 10 starts at index 20 and stops at
        // 23, giving three goods. A page past the end would give an empty list, while total stays
        // 23.
        const int64_t page = b.value("page_num", int64_t(1)), size = b.value("page_size", int64_t(10));
        Json list = Json::array();
        for (int64_t i = (page - 1) * size; i < int64_t(all.size()) && i < page * size; ++i)
            list.push_back(all[size_t(i)]);
        return sandbox::SandboxCloud::ok(Json{{"total", all.size()}, {"list", list}});
    });
    replace->searchText = QStringLiteral("商品");
    replaceLoad(true);
    const Json body = lastBody("/v1/baseinfo/product/query/list");
    EXPECT_EQ(body["need_prc"], false);
    EXPECT_EQ(body["need_product_bundle"], true);
    EXPECT_EQ(body["need_stock"], false);
    EXPECT_EQ(body["product_type_id"], 0);
    EXPECT_EQ(body["strcmp"], "商品");
    EXPECT_EQ(body["hide_stop"], true);
    EXPECT_EQ(body["page_size"], 10);
    EXPECT_EQ(replace->rows.size(), 10);
    replaceLoad(false);
    EXPECT_EQ(replace->rows.size(), 20);
    // A full second page doesn't end the list: 20 rows are still fewer than the total of 23.
    EXPECT_FALSE(replace->noMoreData);
    replaceLoad(false);
    EXPECT_EQ(replace->rows.size(), 23);
    EXPECT_TRUE(replace->noMoreData);
    EXPECT_EQ(lastBody("/v1/baseinfo/product/query/list")["page_num"], 3);
    replace->loadMore(); // complete: nothing more is asked
    // A request sent by mistake would arrive with a delay, so the case lets the event loop run
    // before it counts.
    testkit::spin(30);
    EXPECT_EQ(cloud.requestCount("/v1/baseinfo/product/query/list"), 3u);
    // Refreshing goes back to the first page and replaces the rows. Appending would give 33.
    replaceLoad(true);
    EXPECT_EQ(replace->rows.size(), 10);
}

TEST_F(AiReplace, ConfirmRebuildsTheLineAroundTheTickedGoods)
{
    // The quantity, price, old number and kind are set to values the goods below don't share, so
    // it stays visible which side each field of the result came from.
    AIProductModel line = aiLine(0, "进口榴莲糖", 5, 12, false);
    line.sku_number = QStringLiteral("OLD");
    line.product_type = 1;
    replace->setArguments(replaceArgs(line));
    // Without a chosen goods, confirming shows a message and leaves finished uncalled.
    replace->confirm();
    EXPECT_EQ(aiToast(), QStringLiteral("请选择要更换的商品"));
    EXPECT_TRUE(replaced.isEmpty());

    ProductTransItem specGoodsRow;
    specGoodsRow.id = 5001;
    specGoodsRow.spec_num = 2;
    replace->select(specGoodsRow); // goods with attributes are chosen through their chooser only
    EXPECT_EQ(replace->chosen.id, 0);

    ProductTransItem g;
    g.id = 3037;
    g.name = QStringLiteral("香蕉");
    g.unit_name = QStringLiteral("斤");
    g.product_spec = QStringLiteral("散装");
    // The goods brings two SKU ids. This way has no chooser to pick one, so the first, 30370, goes
    // into the line.
    g.product_sku_ids = {30370, 30371};
    g.sku_number = QStringLiteral("SP0037");
    g.product_type = 2;
    g.use_batch = true;
    g.use_shelf_life = true;
    g.picture1 = QStringLiteral("banana.png");
    replace->select(g);
    EXPECT_TRUE(replace->isChosen(g));
    replace->confirm();
    ASSERT_EQ(replaced.size(), 1);
    const AIProductModel &m = replaced.first();
    // Identity, name, unit, spec text, kind, batch rules and picture come from the goods.
    EXPECT_EQ(m.product_id, 3037);
    EXPECT_EQ(m.product_sku_id, 30370);
    EXPECT_EQ(m.name, QStringLiteral("香蕉"));
    EXPECT_EQ(m.unit_name, QStringLiteral("斤"));
    EXPECT_EQ(m.spec_detail_names, QStringLiteral("散装"));
    EXPECT_EQ(m.sku_number, QStringLiteral("OLD")); // the recognised line's number stays
    EXPECT_EQ(m.product_type, 2);
    EXPECT_TRUE(m.use_batch);
    EXPECT_TRUE(m.use_shelf_life);
    EXPECT_TRUE(m.has_product);
    EXPECT_EQ(m.picture1, QStringLiteral("banana.png"));
    EXPECT_EQ(m.qty, 5.0); // kept from the recognised line
    EXPECT_EQ(m.oprc, 12.0);
    // The user's original text has to survive the replacement, even though name now says 香蕉.
    EXPECT_EQ(m.user_text->product_name, QStringLiteral("进口榴莲糖"));
}

TEST_F(AiReplace, AttributeWayTakesTheSkuAndItsPicture)
{
    AIProductModel line = aiLine(0, "可乐", 6, 1.5, false);
    // Kind and batch rules are set opposite to those of the goods below, so the last checks can
    // tell keeping from copying.
    line.product_type = 1;
    line.use_batch = false;
    line.use_shelf_life = false;
    replace->setArguments(replaceArgs(line));
    ProductTransItem ticked;
    ticked.id = 3001;
    // An ordinary goods is ticked first, to show that opening the chooser for another one drops
    // the tick.
    replace->select(ticked);
    ProductTransItem g;
    g.id = 3004;
    g.name = QStringLiteral("可乐");
    g.spec_num = 2;
    g.product_type = 2;
    g.use_batch = true;
    g.use_shelf_life = true;
    // The list is filled by hand because the chosen SKU's picture is also written to the row of
    // its goods, checked at the end.
    replace->rows = {g};
    // Takes the place of the chooser: it receives the goods' detail, checks that it belongs to
    // 3004 and answers at once with one SKU.
    replace->showSpecChooser = [](const Json &detail, std::function<void(const SpecUnitSkuItem &)> chosen) {
        EXPECT_EQ(Check::checkIntValue(detail["base"]["id"]), 3004);
        SpecUnitSkuItem sku;
        sku.product_sku_id = 30042;
        sku.sku_number = QStringLiteral("SP0004-2");
        sku.spec_detail1st_name = QStringLiteral("红色");
        sku.spec_detail2nd_name = QStringLiteral("大");
        sku.picture = QStringLiteral("red.png");
        chosen(sku);
    };
    replace->chooseSpec(g);
    // Checked before any waiting, so the tick must be cleared inside chooseSpec itself and not
    // when the detail arrives.
    EXPECT_EQ(replace->chosen.id, 0); // the ticked goods is cleared first
    ASSERT_TRUE(testkit::waitUntil([this] { return !replaced.isEmpty(); }));
    const AIProductModel &m = replaced.first();
    EXPECT_EQ(m.product_id, 3004);
    EXPECT_EQ(m.product_sku_id, 30042);
    // Unlike the ticked way above, the number is taken from the chosen SKU.
    EXPECT_EQ(m.sku_number, QStringLiteral("SP0004-2"));
    // The names of the chosen values are joined by a slash, 红色 and 大 giving 红色/大.
    EXPECT_EQ(m.spec_detail_names, QStringLiteral("红色/大"));
    EXPECT_EQ(m.picture1, QStringLiteral("red.png"));
    // This way keeps the recognised line's kind and batch rules.
    EXPECT_EQ(m.product_type, 1);
    EXPECT_FALSE(m.use_batch);
    EXPECT_FALSE(m.use_shelf_life);
    EXPECT_EQ(replace->rows[0].picture1, QStringLiteral("red.png"));
}

} // namespace
