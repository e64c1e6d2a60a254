/*
 * Runs the home page's sale-figure controller and the AI menu controller against a fake cloud, and
 * checks the texts, menus, requests and page openings that result. Statistics requests are
 * answered per day from a table that a test fills beforehand, and an unlisted day gets a failure.
 * Replies arrive later, so a test waits for a visible effect, such as a count or a toast, before
 * it asserts. What the controllers do is read from the fixture's records (opened, pushed, events,
 * alerts, toasts). Loops clear the records they check, so that one row's result is not taken for
 * the next.
 */
#include "home_ai_fixture.h"
#include "storage/other_storage.h"
#include "ui/pages/home_ai/ai_common_logic.h"
#include "ui/pages/home_ai/ai_home_ports.h"
#include "ui/pages/home_ai/home_logic.h"
#include "ui/pages/other/growing_io/growing_io_center.h"

#include <QRegularExpression>
#include <mutex>

namespace {

const std::string kHomeStats = "/v1/report/sale/retail/query/statistics";
const std::string kHomePosters = "/v1/chuangkit/aidesign/query/poster/type";
const std::string kHomeActivityCheck = "/v1/report/ai_analysis/product/data/check";

// Adds a statistics server with one answer per day and a counted spinner to the shared fixture.
class HomeLogicTest : public homeaitest::HomeAiFixture {
    using HomeOpened = homeaitest::HomeOpened;
protected:
    // Taken by the handler and by each writer of statsByDay, so a test can swap a day's answer
    // while requests are under way.
    std::mutex statsLock;
    std::map<std::string, sandbox::Json> statsByDay; // start_date -> envelope
    // Starts and stops are counted apart: one start for two requests shows that a round shares one
    // spinner, and the stop count tells a test that a round has got that far.
    int spinnerStarts = 0;
    int spinnerStops = 0;

    // The base set-up comes first because the handler is put on its cloud. The handler must be
    // there before makeHome, since registering the controller leads to a load.
    void SetUp() override
    {
        HomeAiFixture::SetUp();
        cloud.setHandler(kHomeStats, [this](const sandbox::RecordedRequest &r) {
            std::lock_guard<std::mutex> g(statsLock);
            const std::string day = r.json().value("start_date", "");
            auto it = statsByDay.find(day);
            // Leaving a day out of the map is how a test makes just that day's request fail, with
            // code A0500 and a null data field.
            return it != statsByDay.end() ? it->second : sandbox::Json{{"code", "A0500"}, {"msg", "统计失败"}, {"data", nullptr}};
        });
    }
    // Replaces an earlier answer for the same day, so a test can change the figures between two
    // loads.
    void serveDay(const char *day, sandbox::Json envelope)
    {
        std::lock_guard<std::mutex> g(statsLock);
        statsByDay[day] = std::move(envelope);
    }
    // Registers the controller, which then asks for both days without a further call. The counting
    // spinner is attached at once so that this first load is counted too.
    HomeLogic *makeHome()
    {
        auto *home = DI::put<HomeLogic>();
        home->animationController = HomeSpinner{[this] { ++spinnerStarts; }, [this] { ++spinnerStops; }};
        return home;
    }
    // The order is amount, count, profit, rate; the expected lists below must be written in the
    // same order.
    QStringList homeTexts(const HomeLogic &home, bool today) const
    {
        QStringList out;
        for (auto f : {HomeLogic::Figure::amount, HomeLogic::Figure::count, HomeLogic::Figure::profit, HomeLogic::Figure::rate})
            out << home.figureText(f, today);
        return out;
    }
};

TEST_F(HomeLogicTest, FigureTextsFollowTheRule)
{
    const struct {
        double amount;
        const char *amountText;
        double rate;
        const char *rateText;
    } rows[] = {
        {1234.5, "￥1,234.50", 0.2534, "25.34%"}, {-0.001, "￥0.00", 0, "0.00%"},   {-0.004, "￥0.00", -0.00001, "0.00%"},
        {-12.345, "￥-12.35", -0.5, "-50.00%"},  {1234567.891, "￥1,234,567.89", 1.5, "150.00%"},
    };
    for (const auto &r : rows) {
        EXPECT_EQ(HomeLogic::amountText(r.amount), QString::fromUtf8(r.amountText)) << r.amount;
        EXPECT_EQ(HomeLogic::rateText(r.rate), QString::fromUtf8(r.rateText)) << r.rate;
    }
    EXPECT_EQ(HomeLogic::countText(1234), "1,234");
    EXPECT_EQ(HomeLogic::countText(0), "0");
}

TEST_F(HomeLogicTest, TodayAndYesterdayLoadSeparately)
{
    // sales_num comes as the string "12" here and as the number 3 for yesterday; both must be read
    // as counts.
    serveDay("2026-12-15", sandbox::SandboxCloud::ok({{"profit", 312.25},
                                                      {"profit_rate", 0.2534},
                                                      {"sales_amt", 1234.5},
                                                      {"sales_num", "12"},
                                                      {"update_time", "2026-12-15 10:29:00"}}));
    // No profit_rate is sent, so the rate falls back to 0.00%, and the profit of -0.001 must show
    // as ￥0.00.
    serveDay("2026-12-14", sandbox::SandboxCloud::ok({{"profit", -0.001}, {"sales_amt", 99}, {"sales_num", 3}}));
    HomeLogic *home = makeHome();
    // Until today's answer the update time is now, to the second.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$")).match(home->updateTime()).hasMatch())
        << home->updateTime().toStdString();
    // Both counts are awaited because the two replies have no fixed order.
    ASSERT_TRUE(testkit::waitUntil([&] { return home->todaySaleCount() == 12 && home->yesterdaySaleCount() == 3; }));
    EXPECT_EQ(homeTexts(*home, true), (QStringList{"￥1,234.50", "12", "￥312.25", "25.34%"}));
    EXPECT_EQ(homeTexts(*home, false), (QStringList{"￥99.00", "3", "￥0.00", "0.00%"}));
    EXPECT_EQ(home->updateTime(), "2026-12-15 10:29:00");
    // One start and one stop for two requests: the spinner belongs to the round, not to a single
    // request.
    EXPECT_EQ(spinnerStarts, 1);
    EXPECT_EQ(spinnerStops, 1);
    const auto bodies = cloud.requestsTo(kHomeStats);
    ASSERT_EQ(bodies.size(), 2u);
    QStringList days; // the two requests may reach the cloud in either order
    for (const auto &b : bodies) {
        const Json body = b.json();
        // Start and end are joined so that one comparison proves each request covers exactly one
        // day.
        days << QString::fromStdString(body.value("start_date", "") + "/" + body.value("end_date", ""));
        EXPECT_EQ(body["group_type"], 1);
        EXPECT_EQ(body["need_item"], true);
    }
    days.sort();
    EXPECT_EQ(days, (QStringList{"2026-12-14/2026-12-14", "2026-12-15/2026-12-15"}));

    // Today fails, yesterday answers: today's figures and the update time stay, the spinner stops.
    {
        std::lock_guard<std::mutex> g(statsLock);
        statsByDay.erase("2026-12-15");
    }
    // Yesterday's figures differ from the first round (4 instead of 3), so the wait below can tell
    // the new answer from the old one.
    serveDay("2026-12-14", sandbox::SandboxCloud::ok({{"sales_amt", 100}, {"sales_num", 4}}));
    home->loadSaleValue();
    // The stop alone would not show that yesterday's reply has been taken, so its new count is
    // awaited as well.
    ASSERT_TRUE(testkit::waitUntil([&] { return spinnerStops == 2 && home->yesterdaySaleCount() == 4; }));
    EXPECT_EQ(home->todaySaleCount(), 12);
    EXPECT_EQ(home->updateTime(), "2026-12-15 10:29:00");
    EXPECT_FALSE(toasts.contains("统计失败")); // nothing is shown
    EXPECT_NE(boxText(), "统计失败");
}

// The mirror of the failure above: only today is served, so yesterday's request gets the A0500
// answer in both rounds and its figures must stay at their initial zero.
TEST_F(HomeLogicTest, TodayAnswersWhileYesterdayFails)
{
    serveDay("2026-12-15", sandbox::SandboxCloud::ok({{"sales_amt", 10}, {"sales_num", 1}, {"update_time", "2026-12-15 10:30:00"}}));
    HomeLogic *home = makeHome();
    ASSERT_TRUE(testkit::waitUntil([&] { return cloud.requestCount(kHomeStats) == 2u && spinnerStops == 1; }));
    home->loadSaleValue(); // a second round: both replies of the first have been handled
    ASSERT_TRUE(testkit::waitUntil([&] { return spinnerStops == 2; }));
    EXPECT_EQ(home->todaySaleCount(), 1);
    EXPECT_EQ(home->yesterdaySaleCount(), 0);
    EXPECT_EQ(home->yesterdaySaleAmount(), 0.0);
}

// Two things mask a figure: the eye, which hides all four, and the user's rights. The figures are
// set by hand, so no cloud answer is needed.
TEST_F(HomeLogicTest, MasksFollowTheEyeAndTheRights)
{
    HomeLogic home;
    home.todaySaleAmount = 5;
    home.todaySaleCount = 2;
    home.todayProfit = 1;
    home.todayProfitRate = 0.2;
    const QStringList shown{"￥5.00", "2", "￥1.00", "20.00%"};
    const QStringList hidden{"****", "****", "****", "****"};
    EXPECT_EQ(homeTexts(home, true), shown);
    home.toggleHideFigures();
    EXPECT_EQ(homeTexts(home, true), hidden);
    EXPECT_EQ(homeTexts(home, false), hidden);
    EXPECT_TRUE(OtherStorage::hideTodaySaleEye());
    EXPECT_TRUE(HomeLogic().hideFigures()); // read again by a new controller
    // The eye is opened again so that the masks below can come only from the rights.
    home.toggleHideFigures();

    // The report right alone shows amount and count; profit and rate also need priceProfit. The
    // last case shows that priceProfit without the report right reveals nothing.
    asClerk({AuthNumber::reportSaleAnalyseSee});
    EXPECT_EQ(homeTexts(home, true), (QStringList{"￥5.00", "2", "****", "****"}));
    asClerk({AuthNumber::reportSaleAnalyseSee, AuthNumber::priceProfit});
    EXPECT_EQ(homeTexts(home, true), shown);
    asClerk({AuthNumber::priceProfit});
    EXPECT_EQ(homeTexts(home, true), hidden);
}

// Each right adds its own menu, and the titles follow the menu's order, not the order of the
// rights: memberSee before purSee still gives 进退货 before 会员.
TEST_F(HomeLogicTest, PhoneMenusByRight)
{
    const struct {
        QList<AuthNumber> rights;
        QStringList titles;
    } rows[] = {
        {{}, {}},
        {{AuthNumber::memberSee, AuthNumber::purSee}, {"进退货", "会员"}},
        {{AuthNumber::purSupplierSee, AuthNumber::marketingSee, AuthNumber::pddSee}, {"盘点单", "营销", "供应商"}},
    };
    for (const auto &r : rows) {
        QList<int64_t> ids;
        for (AuthNumber a : r.rights)
            ids << authNumberValue(a);
        asClerkIds(ids);
        // A new controller is built after the sign-in, and _reloadMenus is called directly so that
        // the list can be read at once.
        HomeLogic home;
        home._reloadMenus();
        QStringList titles;
        for (const IMenu &m : home.menus())
            titles << m.title;
        EXPECT_EQ(titles, r.titles);
    }
    signIn(2001);
    HomeLogic owner;
    owner._reloadMenus();
    // The owner gets the five menus that the rows above show piecemeal. The size is asserted first
    // because first() and last() need a list that is not empty.
    ASSERT_EQ(owner.menus().size(), 5);
    EXPECT_EQ(owner.menus().first().icon, "icon_home_menu_pur");
    EXPECT_EQ(owner.menus().last().mark, MenuMark::homeSupplier);
}

// The full set of six needs both an owner and ACCPET_ALL; if either is missing, only AI入库 and
// AI商品折扣 remain.
TEST_F(HomeLogicTest, PhoneToolsByOwnerAndAiUsable)
{
    const struct {
        bool owner;
        const char *channels;
        QStringList titles;
    } rows[] = {
        {true, "ACCPET_ALL", {"AI促销", "AI海报设计", "AI推广", "AI入库", "AI分析", "AI商品折扣"}},
        {false, "ACCPET_ALL", {"AI入库", "AI商品折扣"}},
        {true, "BLOCK_ALL", {"AI入库", "AI商品折扣"}},
    };
    // One controller serves all rows, so aiMenus must look at the current user and the stored
    // setting on each call.
    AiCommonLogic ai{ports};
    for (const auto &r : rows) {
        if (r.owner)
            signIn(2001);
        else
            asClerk({AuthNumber::purAdd});
        AIStorage::saveAIDisablePackOrigin(QString::fromUtf8(r.channels));
        QStringList titles;
        for (const IMenu &m : ai.aiMenus())
            titles << m.title;
        EXPECT_EQ(titles, r.titles) << r.channels;
    }
    // The last row left BLOCK_ALL in force, which shows that allMenus is not filtered.
    EXPECT_EQ(ai.allMenus().size(), 6);
}

// A list that is not empty is kept and answers later calls; an empty one counts as success but is
// asked for again.
TEST_F(HomeLogicTest, PosterTypesLoadOnceAndRetryWhileEmpty)
{
    AiCommonLogic ai{ports};
    std::optional<BackCode> code;
    // The code is reset first, so the wait ends on this call's answer and not on an earlier one.
    const auto load = [&](bool showLoading = false) {
        code.reset();
        ai.loadPosterImageType([&code](BackCode c, const QList<Json> &) { code = c; }, showLoading);
        return testkit::waitUntil([&code] { return code.has_value(); });
    };
    cloud.setData(kHomePosters, {{"poster_type_list", Json::array()}});
    ASSERT_TRUE(load());
    EXPECT_EQ(code, BackCode::success);
    EXPECT_EQ(ai.selectedPosterType(), PosterType());
    // Drops the empty list set above, so the sandbox gives its own six types.
    cloud.clearBehaviours();
    ASSERT_TRUE(load());
    EXPECT_EQ(cloud.requestCount(kHomePosters), 2u); // the first answer was empty
    ASSERT_EQ(ai.posterTypes.size(), 6);
    EXPECT_EQ(ai.selectedPosterType().name, "促销海报");
    EXPECT_EQ(ai.selectedPosterType().posterType, 5);
    EXPECT_EQ(ai.posterTypes[2]["intellect_kinds_id"], 12); // kept as the cloud sent them
    code.reset();
    // There is no wait after this call: with the list in memory, the callback must run before the
    // call returns.
    ai.loadPosterImageType([&code](BackCode c, const QList<Json> &) { code = c; });
    EXPECT_EQ(code, BackCode::success); // answered from memory
    EXPECT_EQ(cloud.requestCount(kHomePosters), 2u);

    // A new controller is needed to see a failure, because the first would answer from its memory
    // without a request.
    AiCommonLogic fresh{ports};
    cloud.setEnvelope(kHomePosters, {{"code", "A0400"}, {"msg", "海报服务暂不可用"}, {"data", nullptr}});
    code.reset();
    fresh.loadPosterImageType([&code](BackCode c, const QList<Json> &) { code = c; }, true);
    ASSERT_TRUE(testkit::waitUntil([&] { return code.has_value(); }));
    EXPECT_EQ(code, BackCode::fail);
    EXPECT_EQ(toasts.last(), "海报服务暂不可用");
    EXPECT_EQ(fresh.selectedPosterType(), PosterType());
    EXPECT_TRUE(fresh.posterTypes.isEmpty());
}

// A mark without an AI function of its own, such as none or homeCashier, falls back to the chat
// and records no event.
TEST_F(HomeLogicTest, EachEntryOpensItsFunctionWithItsEvent)
{
    AiCommonLogic ai{ports};
    const struct {
        MenuMark mark;
        WebEntrance entrance;
        std::optional<GrowingIOEvent> event;
    } rows[] = {
        {MenuMark::aiShare, WebEntrance::aiShare, GrowingIOEvent::aiPromotionClick},
        {MenuMark::aiReport, WebEntrance::aiReport, GrowingIOEvent::aiAnalysisClick},
        {MenuMark::aiProductDisc, WebEntrance::aiProductDisc, GrowingIOEvent::aiDiscountClick},
        {MenuMark::none, WebEntrance::aiChat, std::nullopt},
        {MenuMark::homeCashier, WebEntrance::aiChat, std::nullopt},
    };
    for (const auto &r : rows) {
        opened.clear();
        events.clear();
        ai.toOpenAIWebView(r.mark);
        ASSERT_EQ(opened.size(), 1) << enumName(r.mark).toStdString();
        EXPECT_EQ(opened[0].entrance, r.entrance);
        EXPECT_TRUE(opened[0].options.showLoading);
        EXPECT_EQ(events.size(), r.event ? 1 : 0);
        if (r.event) {
            EXPECT_EQ(events[0].first, *r.event);
            EXPECT_EQ(events[0].second, GrowingIOCenter::getCorpIndustry());
        }
    }

    opened.clear();
    events.clear();
    // The extra key-value pair and the title must reach the opened page unchanged.
    ai.toOpenAIWebView(MenuMark::aiPoster, UrlOtherKV{QStringLiteral("type"), QStringLiteral("5")}, QStringLiteral("促销海报"));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].entrance, WebEntrance::aiPoster);
    ASSERT_EQ(opened[0].options.otherKvs.size(), 1);
    EXPECT_EQ(opened[0].options.otherKvs[0].v, "5");
    EXPECT_EQ(opened[0].options.title, QString("促销海报"));
    EXPECT_EQ(eventKinds(), QList<GrowingIOEvent>{GrowingIOEvent::aiPosterClick});
}

// Seeing purchases is not enough. The right is checked before anything else happens, so a refusal
// leaves neither a page nor an event; with purAdd a native route is pushed instead of a web page.
TEST_F(HomeLogicTest, PurchaseRecognitionNeedsTheRightToAddPurchases)
{
    AiCommonLogic ai{ports};
    asClerk({AuthNumber::purSee});
    ai.toOpenAIWebView(MenuMark::aiPur);
    EXPECT_EQ(boxText(), "管理员暂未分配权限");
    EXPECT_TRUE(pushed.isEmpty());
    EXPECT_TRUE(events.isEmpty());
    asClerk({AuthNumber::purAdd});
    ai.toOpenAIWebView(MenuMark::aiPur);
    EXPECT_EQ(pushed, QStringList{"/ai_recognition_edit_v2"});
    EXPECT_EQ(eventKinds(), QList<GrowingIOEvent>{GrowingIOEvent::aiWarehousingClick});
}

// The real planner opens only if both flags count as true. A missing, null or false flag leads to
// the offer of demo data, while 1 and "yes" count as true.
TEST_F(HomeLogicTest, ActivityChecksTheShopsDataFirst)
{
    AiCommonLogic ai{ports};
    const struct {
        sandbox::Json data;
        bool demoOffered;
    } rows[] = {
        {{{"bill_count_match", true}, {"product_count_match", true}}, false},
        {{{"bill_count_match", true}}, true},
        {{{"bill_count_match", true}, {"product_count_match", nullptr}}, true},
        {{{"bill_count_match", 1}, {"product_count_match", "yes"}}, false},
        {{{"bill_count_match", false}, {"product_count_match", true}}, true},
    };
    for (const auto &r : rows) {
        opened.clear();
        alerts.clear();
        events.clear();
        cloud.setData(kHomeActivityCheck, r.data);
        ai.toOpenAIWebView(MenuMark::aiActivity);
        EXPECT_EQ(eventKinds(), QList<GrowingIOEvent>{GrowingIOEvent::aiMarketingPlanClick}); // at once
        EXPECT_EQ(boxText(), "正在查询数据...");
        // Waits for either outcome, so a wrong one shows up in the checks below instead of as a
        // timeout.
        ASSERT_TRUE(testkit::waitUntil([&] { return !opened.isEmpty() || !alerts.isEmpty(); })) << r.data.dump();
        if (!r.demoOffered) {
            EXPECT_EQ(opened[0].entrance, WebEntrance::aiActivity);
            continue;
        }
        EXPECT_EQ(alerts, QStringList{"当前系统内订单、商品数量较少，建议使用模拟数据进行体验。"});
        EXPECT_TRUE(opened.isEmpty());
        // Accepting the offer opens the demo within the call, so no wait follows.
        alertRight();
        ASSERT_EQ(opened.size(), 1);
        EXPECT_EQ(opened[0].entrance, WebEntrance::aiActivityDemo);
        EXPECT_EQ(opened[0].options.defMessage, QStringLiteral("请基于我的销售、库存和会员数据，策划一场短期促销活动。"));
    }
    EXPECT_EQ(cloud.lastRequest(kHomeActivityCheck)->json(), (Json{{"check_bill_count", true}, {"check_product_count", true}}));

    // The guided demo: no data check, no event.
    const size_t checks = cloud.requestCount(kHomeActivityCheck);
    opened.clear();
    events.clear();
    // The key "guide" alone selects the guided demo; its value is a null string.
    ai.toOpenAIWebView(MenuMark::aiActivity, UrlOtherKV{QStringLiteral("guide"), QString()});
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].entrance, WebEntrance::aiActivityGuideDemo);
    EXPECT_TRUE(events.isEmpty());
    EXPECT_EQ(cloud.requestCount(kHomeActivityCheck), checks);

    // A failed check: the server's message, nothing opens.
    opened.clear();
    cloud.setEnvelope(kHomeActivityCheck, {{"code", "A0500"}, {"msg", "数据检查失败"}, {"data", nullptr}});
    ai.toOpenAIWebView(MenuMark::aiActivity);
    ASSERT_TRUE(testkit::waitUntil([&] { return toasts.contains("数据检查失败"); }));
    EXPECT_TRUE(opened.isEmpty());
}

// Both calls must do nothing while their partner is absent, and work once it is there.
TEST_F(HomeLogicTest, TheTabReloadsTheFiguresAndPosterGoesThroughTheHomePage)
{
    AiCommonLogic ai{ports};
    ai.sendGotoPosterOnTap(); // no home page yet: nothing
    int posters = 0;
    ai.gotoPosterCallback = [&posters] { ++posters; };
    ai.sendGotoPosterOnTap();
    EXPECT_EQ(posters, 1);

    ai.viewDidAppear(); // no HomeLogic registered: nothing is asked
    EXPECT_EQ(cloud.requestCount(kHomeStats), 0u);
    makeHome();
    // The controller's own first two requests are awaited here, so the rise from 2 to 4 below can
    // be put down to the tab appearing.
    ASSERT_TRUE(testkit::waitUntil([&] { return cloud.requestCount(kHomeStats) == 2u; }));
    ai.viewDidAppear();
    EXPECT_TRUE(testkit::waitUntil([&] { return cloud.requestCount(kHomeStats) == 4u; }));
}

} // namespace
