/*
 * Takes the marketing activity editor from form input through validation to the saved request, and
 * checks what it stores, sends and shows, also when the server refuses. Form changes go into the
 * observable marketing value, while goods get there when the chooser is confirmed. toSave
 * validates first; then it posts to create or update depending on the operation, and closes the
 * page on success, or in onlyEditNoSave just hands the activity back. Each test builds its editor
 * with makeEditor or load. The loops that need several editors remove the registered one from DI
 * before the next round.
 */
#include "../marketing_fixture.h"

#include <QSignalSpy>

namespace {

using namespace marketingtest;

// Holds the editor under test and the steps that bring it to a known state.
class MarketingEdit : public MarketingFixture {
protected:
    // Set by makeEditor to the instance registered in DI. A test that removes the registration
    // also sets this to null, so no later step uses the removed editor.
    MarketingEditLogic *edit = nullptr;

    // The tab is made first because the editor is expected to link to it through tabLogic. The
    // type matters only for add and onlyEditNoSave; other operations skip the defaults.
    MarketingEditLogic *makeEditor(Operation op, int type = 1)
    {
        makeTab();
        edit = DI::put(new MarketingEditLogic(ports));
        if (op == Operation::add || op == Operation::onlyEditNoSave)
            edit->initMarketingData(type);
        edit->operation = op;
        return edit;
    }

    // Loads an activity of the demo shop into the editor and waits for its goods lines.
    void load(int64_t id, Operation op, int lines)
    {
        // With Operation::none no defaults are filled in, so the values come from the loaded
        // activity.
        makeEditor(Operation::none);
        edit->queryActivityDetail(id, op);
        edit->operation = op;
        ASSERT_TRUE(testkit::waitUntil([&] { return edit->chosenItems().size() == lines; })) << edit->chosenItems().size();
    }

    // Setting selectedProducts alone does not change the activity; onSure copies the lines into
    // it.
    void addWaterLine()
    {
        SaleItem water;
        water.product_id = 3001;
        water.product_sku_id = 30010;
        water.product_name = QStringLiteral("矿泉水");
        water.unit_name = QStringLiteral("瓶");
        water.prc = 2.0;
        edit->chooser()->selectedProducts.set({water});
        edit->chooser()->onSure(); // the goods come through the chooser's "确定"
    }

    // The least input a time-limited discount needs to pass validation. For a full reduction no
    // discount is set, and the tests fill in the rules themselves.
    void fillValid()
    {
        edit->toChangeName(QStringLiteral("测试活动"));
        addWaterLine();
        if (edit->isDisc())
            edit->toChangeDisc(80.0);
    }
};

TEST_F(MarketingEdit, NewActivityDefaults)
{
    makeEditor(Operation::add, 2);
    // This reference is read again after later edits and is expected to show them, so no new copy
    // is fetched.
    const Marketing &m = edit->marketing();
    EXPECT_EQ(m.activity_base.type, 2);
    EXPECT_EQ(m.activity_base.customer_scope_type, 1);
    EXPECT_EQ(m.activity_base.start_date, QStringLiteral("2026-12-15"));
    EXPECT_EQ(m.activity_base.end_time, QStringLiteral("23:59:59"));
    // An unset discount is kept apart from 0, because validation refuses the one and accepts the
    // other.
    EXPECT_FALSE(m.activity_base.disc.has_value());
    // The dates and a typed name are stored without telling the form (it shows them already).
    {
        QSignalSpy told(&edit->marketing, &RxBase::changed);
        // Moves the times off their defaults, so that initDateTime has something to restore. The
        // end time is the first argument, the start time the second.
        edit->toChooseTime(QStringLiteral("12:00:00"), QStringLiteral("08:00:00"));
        // Drops the signal of the line above; from here on any signal is a failure.
        told.clear();
        edit->initDateTime();
        edit->toChangeName(QStringLiteral("周末特惠"));
        EXPECT_TRUE(told.isEmpty());
        EXPECT_EQ(m.activity_base.start_time, QStringLiteral("00:00:00"));
        EXPECT_EQ(m.activity_base.end_time, QStringLiteral("23:59:59"));
        EXPECT_EQ(m.activity_base.name, QStringLiteral("周末特惠"));
    }
    ASSERT_EQ(m.activity_full_disc_rules.size(), 1);
    // The only rule cannot be removed: a full reduction keeps at least one.
    edit->removeRule(0);
    EXPECT_EQ(edit->marketing().activity_full_disc_rules.size(), 1);
    EXPECT_EQ(edit->activityTitle(), QStringLiteral("满减活动"));
    EXPECT_EQ(edit->tabLogic, tab);
}

TEST_F(MarketingEdit, ValidationOrderAndToasts)
{
    makeEditor(Operation::add, 1);
    // Writes base fields directly, so a single date or time can be emptied or filled without the
    // form's own methods.
    auto setBase = [this](std::function<void(ActivityBase &)> f) { edit->marketing.update([&f](Marketing &m) { f(m.activity_base); }); };
    // The defaults already hold dates and times, so they are emptied here; otherwise those checks
    // could not fail. Repeat type 2 brings in the check for week days.
    setBase([](ActivityBase &b) {
        b.start_date.clear();
        b.start_time.clear();
        b.end_date.clear();
        b.end_time.clear();
        b.repeat_type = 2;
    });
    // Each row fails on its own check until its mend; a name of blanks passes.
    const std::vector<std::pair<const char *, std::function<void()>>> steps = {
        {"请输入活动名称", [&] { edit->toChangeName(QStringLiteral(" ")); }},
        {"请选择开始日期", [&] { setBase([](ActivityBase &b) { b.start_date = QStringLiteral("2026-12-15"); }); }},
        {"请选择开始时间", [&] { setBase([](ActivityBase &b) { b.start_time = QStringLiteral("08:00:00"); }); }},
        {"请选择结束日期", [&] { setBase([](ActivityBase &b) { b.end_date = QStringLiteral("2026-12-20"); }); }},
        {"请选择结束时间", [&] { edit->toChooseTime(QStringLiteral("18:30"), QStringLiteral("08:00:00")); }},
        {"请选择商品", [&] { addWaterLine(); }},
        {"请输入活动折扣", [&] { edit->toChangeDisc(80.0); }},
        {"请选择重复的星期", [&] { edit->toChangeWeekDays(QStringLiteral("6,7")); }},
    };
    // The rows stand in the order of the checks. Each mend removes one fault only, so the toast
    // must move on to the next row: after the name " " it asks for the start date. A changed order
    // of checks fails here.
    for (const auto &[text, mend] : steps) {
        SCOPED_TRACE(text);
        // Clears the previous toast, so that an old text cannot satisfy the check below.
        LoadingManager::dismiss();
        EXPECT_FALSE(edit->_validate());
        EXPECT_EQ(toast(), QString::fromUtf8(text));
        mend();
    }
    EXPECT_TRUE(edit->_validate());
    // An end time without seconds is filled up to the end of its minute: "18:30" became 18:30:59.
    EXPECT_EQ(edit->marketing().activity_base.end_time, QStringLiteral("18:30:59"));
    EXPECT_EQ(edit->getWeekDays(), (QList<int>{6, 7}));
    EXPECT_EQ(cloud.requestCount(kActCreate), 0u);
}

// An untouched discount field is refused; once typed and cleared it reads 0 and is saved as such.
TEST_F(MarketingEdit, UntouchedDiscountIsRefusedAndAClearedOneIsSaved)
{
    makeEditor(Operation::add, 1);
    edit->toChangeName(QStringLiteral("测试活动"));
    addWaterLine();
    edit->toSave();
    EXPECT_EQ(toast(), QStringLiteral("请输入活动折扣"));
    // Gives a request that was sent by mistake time to arrive before the count is read.
    testkit::spin(40);
    EXPECT_EQ(cloud.requestCount(kActCreate), 0u);
    // A save stopped by validation must not leave the submitting state on, since that state blocks
    // further saves.
    EXPECT_FALSE(edit->isSubmitting());

    edit->toChangeDisc(std::nullopt); // typed, then cleared
    EXPECT_EQ(edit->marketing().activity_base.disc, std::optional<double>(0.0));
    edit->toSave();
    ASSERT_TRUE(waitCount(kActCreate, 1));
    EXPECT_EQ(lastBody(kActCreate)["activity_base"]["disc"], 0.0);
}

TEST_F(MarketingEdit, RulesAndTheirFlags)
{
    makeEditor(Operation::add, 2);
    fillValid();
    // One rule exists from the start, so nine calls reach the limit of 10 and the tenth is refused
    // with the toast.
    for (int i = 0; i < 10; ++i)
        edit->addRule();
    EXPECT_EQ(toast(), QStringLiteral("最多添加10条规则"));
    EXPECT_EQ(edit->marketing().activity_full_disc_rules.size(), 10);
    // Cuts the list back to the three rules that each case below fills.
    while (edit->marketing().activity_full_disc_rules.size() > 3)
        edit->removeRule(3);

    // A set of three rules as threshold and reduction pairs, with the toast expected for it.
    struct Case {
        const char *name;
        std::vector<std::pair<double, double>> rules;
        const char *toast; // nullptr: passes
    };
    // A threshold must be strictly above the one before: 150 after 200 fails, and so does 100
    // after 100. A reduction may not exceed its own threshold: 60 off 50 fails.
    const Case cases[] = {
        {"third not above second", {{100, 10}, {200, 20}, {150, 15}}, "需大于上个规则的金额"},
        {"equal thresholds", {{100, 10}, {100, 20}, {300, 30}}, "需大于上个规则的金额"},
        {"reduction above threshold", {{50, 60}, {200, 70}, {300, 80}}, "减免金额不能大于满减金额"},
        {"rising rules", {{100, 10}, {200, 20}, {300, 30}}, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 3; ++i)
            edit->toChangeRule(i, c.rules[i].first, c.rules[i].second);
        LoadingManager::dismiss();
        // The flags are computed again on save, whatever the form last did.
        EXPECT_EQ(edit->_validate(), c.toast == nullptr);
        if (c.toast) {
            EXPECT_EQ(toast(), QString::fromUtf8(c.toast));
        }
    }
    // 150/15 now follows 200/20, lower in both numbers, so validateRule marks both fields.
    edit->toChangeRule(2, 150.0, 15.0);
    edit->validateRule();
    EXPECT_TRUE(edit->marketing().activity_full_disc_rules[2].full_amt_warn);
    EXPECT_TRUE(edit->marketing().activity_full_disc_rules[2].reduce_amt_warn);
    // Removing a rule computes the marks again, because the rule behind it gets a new predecessor.
    edit->removeRule(1); // 100/10 then 150/15: good now
    EXPECT_FALSE(edit->marketing().activity_full_disc_rules[1].full_amt_warn);
    EXPECT_TRUE(edit->_validate());
}

// The first rule's marks are cleared too: a mark left from when it was second would refuse every
// save with nothing on the form to correct.
TEST_F(MarketingEdit, ARuleThatBecomesFirstLosesItsMarks)
{
    makeEditor(Operation::add, 2);
    fillValid();
    edit->addRule();
    edit->toChangeRule(0, 100.0, 10.0);
    // 50/5 after 100/10 is lower in both numbers, so the second rule gets both marks.
    edit->toChangeRule(1, 50.0, 5.0);
    edit->validateRule();
    ASSERT_TRUE(edit->marketing().activity_full_disc_rules[1].full_amt_warn);
    ASSERT_TRUE(edit->marketing().activity_full_disc_rules[1].reduce_amt_warn);
    // 50/5 moves to the first place, where no earlier rule exists to compare it with.
    edit->removeRule(0);
    ASSERT_EQ(edit->marketing().activity_full_disc_rules.size(), 1);
    EXPECT_FALSE(edit->marketing().activity_full_disc_rules[0].full_amt_warn);
    EXPECT_FALSE(edit->marketing().activity_full_disc_rules[0].reduce_amt_warn);
    LoadingManager::dismiss();
    EXPECT_TRUE(edit->_validate());
}

// Follows a new full reduction through its side effects: one request, the page closed, the list
// reloaded with the new activity, and the sale chooser marked for refresh.
TEST_F(MarketingEdit, CreateFullReduction)
{
    makeEditor(Operation::add, 2);
    fillValid();
    edit->toChangeRule(0, 50.0, 5.0);
    edit->addRule();
    edit->toChangeRule(1, 100.0, 15.0);
    const std::string goods = "/v1/baseinfo/product/query/list";
    const size_t goodsAsked = cloud.requestCount(goods);
    // The sale chooser is registered so that the save has one to mark.
    ChooseProductLogic *sale = ChooseProductHelper::putChooseProductLogic(BillType::sale);
    // Its own first load (after the walk-in customer) clears the mark: sent and answered before
    // the mark is set for the test.
    ASSERT_TRUE(testkit::waitRequests(cloud, goods, goodsAsked + 1, 5000, 0));
    ASSERT_TRUE(testkit::waitUntil([sale] { return !sale->isLoadingProducts(); }));
    // Starts from false, so the true at the end can come only from the save.
    sale->isNeedRefresh = false;
    const size_t lists = cloud.requestCount(kActList);
    edit->toSave();
    edit->toSave(); // a second tap while the first is sent does nothing
    ASSERT_TRUE(waitCount(kActCreate, 1));
    // Leaves time for a second request to show up, which would make the count 2.
    testkit::spin(60);
    EXPECT_EQ(cloud.requestCount(kActCreate), 1u);
    const Json body = lastBody(kActCreate);
    // A new activity is sent with a null id, and its unset discount goes out as 0.0.
    EXPECT_TRUE(body["activity_base"]["id"].is_null());
    EXPECT_EQ(body["activity_base"]["disc"], 0.0);
    ASSERT_EQ(body["activity_full_disc_rules"].size(), 2u);
    EXPECT_EQ(body["activity_full_disc_rules"][1]["full_amt"], 100.0);
    EXPECT_EQ(body["activity_products"][0]["product_id"], 3001);
    ASSERT_TRUE(testkit::waitUntil([this] { return !pops.isEmpty(); }));
    EXPECT_FALSE(edit->isSubmitting());
    ASSERT_TRUE(waitCount(kActList, lists + 1));
    ASSERT_TRUE(testkit::waitUntil([this] { return tab->marketing().activity_base.name == QStringLiteral("测试活动"); }));
    EXPECT_TRUE(sale->isNeedRefresh);
}

// A discount activity sends its rules as an empty array, not as null or a missing key.
TEST_F(MarketingEdit, CreateTimeLimitedDiscountSendsNoRules)
{
    makeEditor(Operation::add, 1);
    fillValid();
    edit->toSave();
    ASSERT_TRUE(waitCount(kActCreate, 1));
    const Json body = lastBody(kActCreate);
    EXPECT_EQ(body["activity_full_disc_rules"], Json::array());
    EXPECT_EQ(body["activity_base"]["disc"], 80.0);
}

TEST_F(MarketingEdit, UntouchedUpdateSendsTheGoodsAsLoaded)
{
    load(802, Operation::modify, 4);
    // Taken before the save, so it is the state the editor loaded and not the result of the
    // update.
    const Json loaded = demo.answer(kActDetail, Json{{"id", 802}})["data"]["activity_products"];
    edit->toSave();
    ASSERT_TRUE(waitCount(kActUpdate, 1));
    const Json body = lastBody(kActUpdate);
    // An update carries the id twice, at the top level and inside activity_base.
    EXPECT_EQ(body["id"], 802);
    EXPECT_EQ(body["activity_base"]["id"], 802);
    // Whole entries are compared, so a field that is lost or changed on its way through the editor
    // fails here.
    EXPECT_EQ(body["activity_products"], loaded);
    ASSERT_TRUE(testkit::waitUntil([this] { return !pops.isEmpty(); }));
    EXPECT_FALSE(edit->isSubmitting());
}

// A create or update the server refuses: its message shows, the overlay goes, the editor stays
// open with its values, and "保存" sends again.
TEST_F(MarketingEdit, ARefusedSaveKeepsTheEditorAndSavesAgain)
{
    for (const Operation op : {Operation::modify, Operation::add}) { // the update loads into a fresh chooser
        const bool adding = op == Operation::add;
        SCOPED_TRACE(adding ? "create" : "update");
        // The earlier round ended with a closed page, whose record would spoil the checks below.
        pops.clear();
        if (adding) {
            makeEditor(op, 1);
            fillValid();
        } else {
            load(802, op, 4);
        }
        const std::string path = adding ? kActCreate : kActUpdate;
        const QString name = edit->marketing().activity_base.name;
        cloud.setEnvelope(path, Json{{"code", "B0300"}, {"msg", "活动时间与其他活动重叠"}, {"data", nullptr}});
        const size_t before = cloud.requestCount(path);
        edit->toSave();
        ASSERT_TRUE(waitCount(path, before + 1));
        // The end of submitting marks the handled refusal; only then are the toast and the open
        // page checked.
        ASSERT_TRUE(testkit::waitUntil([this] { return !edit->isSubmitting(); }));
        EXPECT_EQ(toast(), QStringLiteral("活动时间与其他活动重叠"));
        EXPECT_TRUE(pops.isEmpty());
        EXPECT_EQ(edit->marketing().activity_base.name, name);
        // Removes the refusal, so the next save is answered by the demo shop. That it is sent at
        // all shows that the refusal did not leave the editor blocked.
        cloud.clearBehaviours();
        edit->toSave();
        ASSERT_TRUE(waitCount(path, before + 2));
        ASSERT_TRUE(testkit::waitUntil([this] { return !pops.isEmpty(); }));
        EXPECT_EQ(cloud.requestCount(path), before + 2);
        // The editor is removed so that the next round starts with a new one.
        DI::remove<MarketingEditLogic>();
        edit = nullptr;
    }
}

// A deleted line takes the entry at its own place with it, also where another entry holds the
// same goods and SKU (two units of one SKU).
TEST_F(MarketingEdit, DeletingALineDropsTheEntryAtItsPlace)
{
    // The first two entries share product 3024 and SKU 1 and differ only in their unit, so a
    // search by those ids could not tell them apart.
    const Json entries = {{{"product_id", 3024}, {"product_sku_id", 1}, {"unit_index", 0}, {"unit_name", "包"}, {"prc", 3.0}},
                          {{"product_id", 3024}, {"product_sku_id", 1}, {"unit_index", 1}, {"unit_name", "箱"}, {"prc", 30.0}},
                          {{"product_id", 3024}, {"product_sku_id", 2}, {"unit_index", 0}, {"unit_name", "包"}, {"prc", 3.5}},
                          {{"product_id", 3025}, {"product_sku_id", 3}, {"unit_index", 0}, {"unit_name", "个"}, {"prc", 5.0}}};
    struct Row {
        int deleted;
        std::vector<std::string> kept; // unit names of the saved entries, in order
    };
    // Deleting place 1 must leave 包, 包, 个. Removing the first entry with the same product and SKU
    // would leave 箱, 包, 个 instead.
    for (const Row &r : {Row{0, {"箱", "包", "个"}}, Row{1, {"包", "包", "个"}}, Row{3, {"包", "箱", "包"}}}) {
        SCOPED_TRACE(r.deleted);
        // Each row creates its own activity, because the update at the end of a row changes the
        // stored goods.
        const Json created = demo.answer(
            kActCreate,
            Json{{"activity_base", {{"name", "按规格"}, {"type", 1}, {"disc", 90.0}, {"repeat_type", 1}, {"start_date", "2026-12-01"}, {"end_date", "2026-12-31"}, {"start_time", "00:00:00"}, {"end_time", "23:59:59"}}},
                 {"activity_products", entries}});
        const int64_t id = created["data"]["id"];
        load(id, Operation::modify, 4);
        // A failed ASSERT inside load ends only load, so the size is checked again here before the
        // lines are indexed.
        ASSERT_EQ(edit->chosenItems().size(), 4);
        EXPECT_EQ(edit->chosenItems()[1].unit_name, QStringLiteral("箱"));
        const size_t before = cloud.requestCount(kActUpdate);
        edit->deleteProduct(r.deleted);
        // The chosen lines and the stored goods must shrink together, since a line is matched to
        // its entry by place.
        ASSERT_EQ(edit->chosenItems().size(), 3);
        ASSERT_EQ(edit->marketing().activity_products.size(), 3);
        edit->toSave();
        ASSERT_TRUE(waitCount(kActUpdate, before + 1));
        const Json goods = lastBody(kActUpdate)["activity_products"];
        ASSERT_EQ(goods.size(), r.kept.size());
        for (size_t i = 0; i < r.kept.size(); ++i)
            EXPECT_EQ(goods[i]["unit_name"], r.kept[i]) << i;
        ASSERT_TRUE(testkit::waitUntil([this] { return !pops.isEmpty(); }));
        pops.clear();
        DI::remove<MarketingEditLogic>();
        edit = nullptr;
    }
}

// The chooser's "确定" stores the selection as the activity's goods, then refuses above 1000.
TEST_F(MarketingEdit, ChooserConfirmStoresTheGoodsAndStaysAboveTheLimit)
{
    makeEditor(Operation::add);
    ChooseProductLogic *c = edit->chooser();
    // The last count that is allowed and the first that is not.
    for (int n : {1000, 1001}) {
        SCOPED_TRACE(n);
        LoadingManager::dismiss();
        QList<SaleItem> lines;
        for (int i = 0; i < n; ++i) {
            SaleItem l;
            l.id = l.product_id = 50000 + i;
            l.product_sku_id = 60000 + i;
            l.unit_name = QStringLiteral("个");
            l.prc = 2;
            lines << l;
        }
        c->selectedProducts.set(lines);
        // The result tells whether the chooser may close. At 1001 it stays open, yet the goods are
        // stored all the same.
        const bool closes = c->onSure();
        EXPECT_EQ(closes, n <= 1000);
        EXPECT_EQ(c->confirmedProducts().size(), n);
        ASSERT_EQ(edit->marketing().activity_products.size(), n);
        // The last SKU shows that nothing was cut off: with 1001 lines it is 61000.
        EXPECT_EQ(edit->marketing().activity_products.last().product_sku_id, 60000 + n - 1);
        EXPECT_EQ(toast(), closes ? QString() : QStringLiteral("最多选择1000个商品"));
    }
}

// A copy drops the id, the status and the old start date but keeps the name, week days and
// customer scope. With the id at 0, saving goes to create and leaves the source alone.
TEST_F(MarketingEdit, CopyBecomesANewActivity)
{
    load(803, Operation::copy, 2);
    const ActivityBase &b = edit->marketing().activity_base;
    EXPECT_EQ(b.id, 0);
    EXPECT_EQ(b.status, 0);
    EXPECT_EQ(b.start_date, QStringLiteral("2026-12-15"));
    EXPECT_EQ(b.name, QStringLiteral("会员周末酒水9折"));
    EXPECT_EQ(b.repeat_week_days, QStringLiteral("6,7"));
    EXPECT_EQ(b.customer_scope_type, 2);
    edit->toSave();
    ASSERT_TRUE(waitCount(kActCreate, 1));
    EXPECT_EQ(lastBody(kActCreate)["activity_products"].size(), 2u);
    EXPECT_EQ(cloud.requestCount(kActUpdate), 0u);
}

TEST_F(MarketingEdit, OnlyEditPopsWithTheActivityAndPostsNothing)
{
    makeEditor(Operation::onlyEditNoSave, 1);
    fillValid();
    edit->toSave();
    // No wait is needed, because without a request the page closes within toSave.
    ASSERT_EQ(pops.size(), 1);
    ASSERT_TRUE(pops[0].has_value());
    // paramsAs gives a pointer that is checked for null before the activity is read through it.
    const auto *pop = pops[0]->paramsAs<MarketingEditPop>();
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->marketing.activity_base.name, QStringLiteral("测试活动"));
    EXPECT_EQ(pop->marketing.activity_products.size(), 1);
    testkit::spin(40);
    EXPECT_EQ(cloud.requestCount(kActCreate) + cloud.requestCount(kActUpdate), 0u);
}

// Saving checks no right: a staff member without the marketing rights still sends the activity.
TEST_F(MarketingEdit, SaveChecksNoRight)
{
    makeEditor(Operation::add, 1);
    fillValid();
    // The rights are taken away after the form is filled, so only the save itself runs without
    // them.
    onlyRights({});
    edit->toSave();
    ASSERT_TRUE(waitCount(kActCreate, 1));
    EXPECT_NE(toast(), kMarketingNoRight);
}

// "确定" makes the activity's goods anew from the chosen lines, also where one stood before.
TEST_F(MarketingEdit, ConfirmReplacesTheStoredGoodsByTheChosenLines)
{
    load(802, Operation::modify, 4);
    ChooseProductLogic *c = edit->chooser();
    QList<SaleItem> lines = edit->chosenItems();
    // One line fewer and a changed first line: the stored goods must follow the selection in
    // number as well as in content.
    lines.removeLast();
    lines[0].prc = 1.5;
    lines[0].unit_name = QStringLiteral("箱");
    c->selectedProducts.set(lines);
    ASSERT_TRUE(c->onSure());
    const QList<ActivityProducts> &goods = edit->marketing().activity_products;
    ASSERT_EQ(goods.size(), 3);
    EXPECT_EQ(goods[0].product_id, lines[0].product_id);
    // The price and unit come from the chosen line, not from the entry loaded for the same
    // product.
    EXPECT_DOUBLE_EQ(goods[0].prc, 1.5);
    EXPECT_EQ(goods[0].unit_name, QStringLiteral("箱"));
    EXPECT_EQ(goods[2].product_id, lines[2].product_id);
}

TEST_F(MarketingEdit, WeekDaysAndGoodsWithoutRows)
{
    makeEditor(Operation::add, 1);
    edit->toChangeRepeatType(2);
    // Blanks after the commas are accepted when the days are read, and the text itself is stored
    // as typed.
    edit->toChangeWeekDays(QStringLiteral("1, 3, 5"));
    EXPECT_EQ(edit->getWeekDays(), (QList<int>{1, 3, 5}));
    EXPECT_EQ(edit->getWeeksText({1, 3, 5}), QStringLiteral("周一，周三，周五"));
    EXPECT_EQ(edit->getWeeksText({}), QString());
    // Repeat type 1 yields all seven days whatever the stored text says; the text stays as it was.
    edit->toChangeRepeatType(1);
    EXPECT_EQ(edit->getWeekDays().size(), 7);
    EXPECT_EQ(edit->marketing().activity_base.repeat_week_days, QStringLiteral("1, 3, 5"));
    // A product without detail rows gives zeros and an empty unit.
    const SaleItem bare = MarketingEditLogic::assembleProductTrans(ProductDetail{});
    EXPECT_EQ(bare.prc, 0.0);
    EXPECT_EQ(bare.cur_stock, 0.0);
    EXPECT_EQ(bare.unit_name, QString());
    // An empty end time stays empty; seconds are not added to it as they are to "18:30".
    edit->toChooseTime(QString(), QStringLiteral("08:00:00"));
    EXPECT_EQ(edit->marketing().activity_base.end_time, QString());
}

} // namespace
