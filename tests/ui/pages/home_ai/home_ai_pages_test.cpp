/*
 * Drives the desktop and phone AI home, the poster chooser and the AI scale panel as real widgets
 * in one test window, with the sandbox cloud behind them. A test sets the cloud's replies and the
 * user's rights, makes a page, waits for its data, then taps and compares the shown texts with
 * what the base fixture recorded: opened entrances, pushed routes, events and delayed steps.
 * Controllers are shared through DI, so it is reset when the user changes between pages. Buttons
 * are debounced, so the clocks are moved by hand between taps. Screen size and text scale are
 * global and must be put back.
 */
#include "home_ai_fixture.h"
#include "common/utils/mono_clock.h"
#include "route_page.h"
#include "storage/bill_storage.h"
#include "common/style/i_size.h"
#include "storage/other_storage.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/file_image/i_image.h"
#include "ui/pages/choose/product/common/choose_ai_balance_product_logic.h"
#include "ui/pages/choose/product/hd/hd_ai_balance_product_view.h"
#include "ui/pages/choose/product/hd/hd_choose_product_cell.h"
#include "ui/pages/func_module/ai_fresh/ai_fresh_logic.h"
#include "storage/setting_storage.h"
#include "router/i_build_page.h"
#include "router/nest_navigator.h"
#include "ui/base/size_adapt.h"
#include "ui/component/refresh/i_common_refresher.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/pages/home_ai/ai_choose_poster_type_views.h"
#include "ui/pages/other/ad/i_ad_center.h"
#include "ui/pages/choose/product/common/choose_product_helper.h"
#include "ui/pages/home_ai/ai_common_logic.h"
#include "ui/pages/home_ai/hd_tab_ai_home_page.h"
#include "ui/pages/home_ai/home_ai_widgets.h"
#include "ui/pages/home_ai/home_logic.h"
#include "ui/pages/home_ai/mobile_home_pages.h"
#include "ui/pages/choose/product/hd/hd_choose_product_view.h"
#include "ui/pages/other/newer_guide/hd_newer_guide_entry_view.h"
#include "ui/view/router/navigator_view.h"

#include <QDir>
#include <atomic>
#include <QFontInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include "pictures.h"

namespace {

const std::string kPagesTasks = "/v1/beginnertask/query/quick/start";
const std::string kPagesHelp = "/v1/system/config/global/query/bykey";
const std::string kPagesPosters = "/v1/chuangkit/aidesign/query/poster/type";

class HomeAiPagesTest : public homeaitest::HomeAiFixture {
protected:
    // Parent of what pagesShow() displays, so resetting it in TearDown also deletes the pages that
    // a test did not delete itself.
    std::unique_ptr<QWidget> window;

    void SetUp() override
    {
        HomeAiFixture::SetUp();
        window = std::make_unique<QWidget>();
        window->resize(1366, 768);
    }
    void TearDown() override
    {
        // The widgets go before the base tears down the state they were built on. Objects given to
        // deleteLater() are then flushed by hand, because without a return to an event loop they
        // could linger into the next test.
        window.reset();
        testkit::spin(5);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        HomeAiFixture::TearDown();
    }
    // The beginner tasks the cloud lists: all finished, or one left.
    void pagesTasks(bool allFinished)
    {
        // The cashier task counts as finished either way, so allFinished decides through the
        // marketing task alone: false leaves the guide something to show.
        cloud.setData(kPagesTasks, {{"quick_start_list",
                                     Json::array({Json{{"type", 1002}, {"name", "快速收银"}, {"platform", 3}, {"finish_status", true}},
                                                  Json{{"type", 1001}, {"name", "AI营销"}, {"platform", 3}, {"finish_status", allFinished}}})}});
    }
    // Hands the page to the test window, which owns it from here on; a test may still delete it
    // earlier, since Qt then takes it off its parent. setParent() hides a widget, hence the show()
    // afterwards.
    template <typename Page>
    Page *pagesShow(Page *page, QSize size = QSize(1366, 768))
    {
        window->resize(size);
        page->setParent(window.get());
        page->setGeometry(QRect(QPoint(0, 0), size));
        window->show();
        page->show();
        return page;
    }
    // Works when the guide has nothing to show, so set finished tasks or a clerk first. With an
    // open task the body is the guide, figures() stays null and the wait fails.
    HDTabAIHomePage *desktopHome()
    {
        auto *page = pagesShow(testkit::routePage<HDTabAIHomePage>(QStringLiteral("/hd_tab_ai_home")));
        EXPECT_TRUE(testkit::waitUntil([page] { return page->figures() != nullptr; }));
        return page;
    }
    static void pagesSavePicture(QWidget *w, const QString &name)
    {
        // Gives pending layout and painting a moment before the grab. The folder is made when
        // missing, and a picture that cannot be saved fails the test.
        testkit::spin(20);
        const QString dir = QCoreApplication::applicationDirPath() + "/../pictures";
        QDir().mkpath(dir);
        EXPECT_TRUE(testkit::savePicture(w->grab(), dir + "/" + name)) << name.toStdString();
    }
    // The pixel sizes the AI scale panel draws its weight, unit and tip with.
    static QList<int> textSizes(const HDAiBalanceProductView *view)
    {
        // The order is part of the result: the weight line's runs first, digits then unit, and the
        // tip last, for example 58, 24, 14. A widget that is not found adds nothing, so the list
        // comes out shorter than expected.
        QList<int> sizes;
        if (auto *line = view->findChild<ICommonText *>(QStringLiteral("aiBalanceWeight")))
            for (const TextSpan &run : line->spans())
                sizes << run.style.font().pixelSize();
        if (auto *tip = view->findChild<ICommonText *>(QStringLiteral("aiBalanceTipText")))
            sizes << tip->spans().first().style.font().pixelSize();
        return sizes;
    }
    // A HomeTapArea is tapped through its own tap(), any other widget by a left click at its
    // centre. On null the assertion leaves this helper only; the calling test runs on with the
    // failure recorded.
    static void pagesTap(QWidget *w)
    {
        ASSERT_NE(w, nullptr);
        if (auto *area = qobject_cast<HomeTapArea *>(w))
            return area->tap();
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    }
};

TEST_F(HomeAiPagesTest, DesktopShowsNothingThenTheGuideThenTheBlocks)
{
    pagesTasks(false);
    // Holds the task list back for 100 ms, so that the state before the answer can be seen: no
    // guide and no blocks.
    cloud.setDelay(kPagesTasks, 100);
    auto *page = pagesShow(testkit::routePage<HDTabAIHomePage>(QStringLiteral("/hd_tab_ai_home")));
    EXPECT_FALSE(page->guideStateKnown);
    EXPECT_EQ(page->body(), nullptr);
    ASSERT_TRUE(testkit::waitUntil([page] { return page->guideStateKnown; }));
    EXPECT_TRUE(testkit::waitUntil([page] { return qobject_cast<HDNewerGuideEntryView *>(page->body()) != nullptr; }));
    EXPECT_EQ(eventKinds(), QList<GrowingIOEvent>{GrowingIOEvent::padNewUserTutorialView});
    EXPECT_EQ(page->figures(), nullptr);

    // The guide ends (all tasks done or closed): the blocks appear in place.
    DI::find<AiCommonLogic>()->showBeginner = false;
    EXPECT_TRUE(testkit::waitUntil([page] { return page->figures() != nullptr; }));
    EXPECT_NE(page->chat(), nullptr);
    EXPECT_NE(page->tools(), nullptr);
}

// Finished tasks reach the entry through the AI tools controller, as the start-up wires the guide
// to it: some left, the controller updates its "task" listeners and the entry's cells redraw;
// none left, the tab shows its blocks.
TEST_F(HomeAiPagesTest, DesktopEntryRedrawsOnTheAiToolsTaskUpdate)
{
    // Changes what the cloud will list from now on. The page does not notice until the guide
    // helper asks again, so serve() has to come before finishBeginnerTasks().
    const auto serve = [this](bool aiDone, bool cashierDone) {
        cloud.setData(kPagesTasks, {{"quick_start_list",
                                     Json::array({Json{{"type", 1001}, {"name", "AI营销"}, {"platform", 3}, {"finish_status", aiDone}},
                                                  Json{{"type", 1002}, {"name", "快速收银"}, {"platform", 3}, {"finish_status", cashierDone}}})}});
    };
    AppGuidePorts guide;
    guide.hasAiTools = &HomeAiLinks::hasAiTools;
    guide.setShowBeginner = &HomeAiLinks::setShowBeginner;
    guide.rebuildAiTask = &HomeAiLinks::rebuildTask;
    AppPopupCenter::install(guide, {});
    serve(false, false);
    auto *page = pagesShow(testkit::routePage<HDTabAIHomePage>(QStringLiteral("/hd_tab_ai_home")));
    HDNewerGuideEntryView *entry = nullptr;
    ASSERT_TRUE(testkit::waitUntil([&] { return (entry = qobject_cast<HDNewerGuideEntryView *>(page->body())) != nullptr; }));
    // Joins the cell's object name and its button's label, so one string ties a task number to its
    // state. The widgets are searched anew on each call, as the cells may have been replaced since
    // the last one.
    const auto buttons = [&entry] {
        QStringList out;
        for (auto *b : entry->findChildren<ICustomButton *>(QStringLiteral("guideTaskButton")))
            out << b->parentWidget()->objectName() + QLatin1Char(':') + b->label().text;
        return out;
    };
    EXPECT_EQ(buttons(), (QStringList{"guideTask_1001:去了解", "guideTask_1002:去了解"}));
    // Counts the controller's task signal. The later check for exactly 1 shows that a single
    // finished task gives a single update.
    int updates = 0;
    QObject::connect(DI::find<AiCommonLogic>(), &AiCommonLogic::taskChanged, page, [&updates] { ++updates; });

    serve(false, true);
    bool done = false;
    IGuideHelper().finishBeginnerTasks({GuideType::cashier}, false, [&done](BackCode) { done = true; });
    ASSERT_TRUE(testkit::waitUntil([&] { return done; }));
    ASSERT_TRUE(testkit::waitUntil([&] { return buttons().contains(QStringLiteral("guideTask_1002:已体验")); }));
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(page->body(), entry) << "the entry stays, only its cells redraw";
    EXPECT_EQ(buttons(), (QStringList{"guideTask_1001:去了解", "guideTask_1002:已体验"}));

    serve(true, true);
    done = false;
    IGuideHelper().finishBeginnerTasks({GuideType::marketing}, false, [&done](BackCode) { done = true; });
    ASSERT_TRUE(testkit::waitUntil([&] { return done; }));
    EXPECT_TRUE(testkit::waitUntil([page] { return page->figures() != nullptr; }));
    EXPECT_FALSE(DI::find<AiCommonLogic>()->showBeginner());
}

TEST_F(HomeAiPagesTest, DesktopFiguresFollowTheRightsAndTheEye)
{
    pagesTasks(true);
    // Both days are asked at the same address and told apart by start_date: 2026-12-15 gets
    // today's figures, another date gets yesterday's.
    cloud.setHandler("/v1/report/sale/retail/query/statistics", [](const sandbox::RecordedRequest &r) {
        const bool today = r.json().value("start_date", "") == "2026-12-15";
        return sandbox::SandboxCloud::ok({{"sales_amt", today ? 1234.5 : 800.0},
                                          {"sales_num", today ? 12 : 9},
                                          {"profit", today ? 312.25 : 200.0},
                                          {"profit_rate", today ? 0.2534 : 0.25},
                                          {"update_time", "2026-12-15 10:29:00"}});
    });
    HDTabAIHomePage *page = desktopHome();
    // Today's and yesterday's figures come in separate replies, so one cell of each is awaited
    // before all are compared. The rates arrive as fractions: 0.2534 is shown as 25.34%.
    ASSERT_TRUE(testkit::waitUntil([&] { return page->figures()->cellTexts().value(0).first == "￥1,234.50"; }));
    HDTopSaleValueView *figures = page->figures();
    ASSERT_TRUE(testkit::waitUntil([&] { return figures->cellTexts().value(3).second == "昨日：25.00%"; }));
    using Cells = QList<QPair<QString, QString>>;
    EXPECT_EQ(figures->cellTexts(), (Cells{{"￥1,234.50", "昨日：￥800.00"}, {"12", "昨日：9"}, {"￥312.25", "昨日：￥200.00"}, {"25.34%", "昨日：25.00%"}}));
    EXPECT_EQ(figures->updateText(), "更新于2026-12-15 10:29:00");
    EXPECT_FALSE(figures->isSpinning());
    pagesSavePicture(page, QStringLiteral("ai_home_desktop.png"));
    // Only the picture is wanted at the larger size. Window and page both go back to 1366 x 768,
    // as the taps below use the same page.
    window->resize(1920, 1080);
    page->setGeometry(0, 0, 1920, 1080);
    pagesSavePicture(page, QStringLiteral("ai_home_desktop_1920.png"));
    window->resize(1366, 768);
    page->setGeometry(0, 0, 1366, 768);

    // The eye hides every figure, the yesterday lines too, and is kept per merchant and user.
    pagesTap(figures->eyeButton());
    EXPECT_EQ(figures->cellTexts(), (Cells{{"****", "****"}, {"****", "****"}, {"****", "****"}, {"****", "****"}}));
    EXPECT_TRUE(OtherStorage::hideTodaySaleEye());
    pagesTap(figures->eyeButton());

    // A cell opens the sales analysis.
    pagesTap(figures->cells().value(2));
    EXPECT_EQ(pushed, QStringList{"/sale_analysis"});
    EXPECT_EQ(pushedArgs.value(0).tag, "home");
    EXPECT_EQ(eventKinds(), QList<GrowingIOEvent>{GrowingIOEvent::aiDataClick});
}

TEST_F(HomeAiPagesTest, DesktopFiguresOfAClerk)
{
    pagesTasks(true);
    // The figures stay at their first values: what is shown then depends on the rights alone.
    cloud.setEnvelope("/v1/report/sale/retail/query/statistics", {{"code", "A0500"}, {"msg", "统计失败"}, {"data", nullptr}});
    // Without rights there is no eye to tap and a cell shows a notice instead of opening its page.
    // With reportSaleAnalyseSee the amount and the count appear at their first values, while
    // profit and profit rate stay masked.
    const struct {
        QList<AuthNumber> rights;
        bool eye;
        QStringList today;
    } rows[] = {
        {{}, false, {"****", "****", "****", "****"}},
        {{AuthNumber::reportSaleAnalyseSee}, true, {"￥0.00", "0", "****", "****"}},
    };
    for (const auto &r : rows) {
        QList<int64_t> ids;
        for (AuthNumber a : r.rights)
            ids << authNumberValue(a);
        asClerkIds(ids);
        // Drops the controllers kept in DI, so the next page builds its own under the new rights
        // instead of using those of the previous user.
        DI::reset();
        pushed.clear();
        HDTabAIHomePage *page = desktopHome();
        HDTopSaleValueView *figures = page->figures();
        EXPECT_EQ(figures->eyeButton() != nullptr, r.eye);
        QStringList today;
        for (const auto &cell : figures->cellTexts())
            today << cell.first;
        EXPECT_EQ(today, r.today);
        pagesTap(figures->cells().value(0));
        if (!r.eye) {
            EXPECT_EQ(boxText(), "管理员暂未分配权限");
            EXPECT_EQ(figures->cellTexts().value(1).second, "****"); // "昨日：" goes with the mask
            EXPECT_TRUE(pushed.isEmpty());
        } else {
            EXPECT_EQ(pushed, QStringList{"/sale_analysis"});
        }
        // Deleted within the row, so that the page is gone before the next row resets the
        // controllers it was built on.
        delete page;
    }
}

// An owner whose beginner tasks are stored as finished and a clerk: the guide check answers at
// once, and the refresh icon still stops with today's reply and turns again with a header tap.
TEST_F(HomeAiPagesTest, DesktopSpinnerStopsWhenTheGuideCheckAnswersAtOnce)
{
    std::atomic<int> todayAsked = 0; // counted on the sandbox's thread
    cloud.setHandler("/v1/report/sale/retail/query/statistics", [&todayAsked](const sandbox::RecordedRequest &r) {
        const bool today = r.json().value("start_date", "") == "2026-12-15";
        if (today)
            ++todayAsked;
        // Today's amount grows with the number of requests: the first reply is 100, the second
        // 200. The amount held by the controller therefore tells whether the newest request has
        // been answered.
        return sandbox::SandboxCloud::ok({{"sales_amt", today ? 100.0 * todayAsked : 1.0}, {"update_time", "2026-12-15 10:29:00"}});
    });
    const struct {
        const char *who;
        bool clerk;
    } rows[] = {{"owner, tasks stored as finished", false}, {"clerk", true}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.who);
        if (r.clerk)
            asClerkIds({authNumberValue(AuthNumber::reportSaleAnalyseSee)});
        else
            GuideStorage::saveFinishAllBeginnerTask();
        DI::reset();
        // The controllers are new and so is the count, which makes this row's first amount 100
        // again.
        todayAsked = 0;
        HDTabAIHomePage *page = desktopHome();
        auto *home = DI::find<HomeLogic>();
        ASSERT_NE(home, nullptr);
        // Every request asked so far has been answered.
        const auto allAnswered = [&] { return todayAsked >= 1 && home->todaySaleAmount() == 100.0 * todayAsked; };
        ASSERT_TRUE(testkit::waitUntil(allAnswered));
        testkit::spin(50);
        // Whatever an earlier build left goes now, as it would under a running event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        HDTopSaleValueView *figures = page->figures();
        ASSERT_NE(figures, nullptr);
        // Checked again after the spin: had another request gone out meanwhile, a spinner still
        // turning for it would be right and the next check would mean nothing.
        ASSERT_TRUE(allAnswered());
        EXPECT_FALSE(figures->isSpinning());

        // Taken before the tap, because allAnswered() still holds for the old reply right after
        // it. The wait must first see the count rise, then the matching amount.
        const int answered = todayAsked;
        pagesTap(figures->header());
        EXPECT_TRUE(figures->isSpinning());
        ASSERT_TRUE(testkit::waitUntil([&] { return todayAsked > answered && allAnswered(); }));
        EXPECT_FALSE(figures->isSpinning());
        delete page;
    }
}

TEST_F(HomeAiPagesTest, DesktopChatOpensTheAssistant)
{
    pagesTasks(true);
    HDAiHomeChatView *chat = desktopHome()->chat();
    // The keyboard's action key only ends editing: no line break, nothing sent.
    ASSERT_NE(chat->questionField(), nullptr);
    chat->questionField()->setFocus();
    QTest::keyClicks(chat->questionField(), QStringLiteral("top 10 "));
    // Replaces the typed text as a whole, so the comparison after Return shows exactly whether the
    // key added a line break.
    chat->questionField()->setPlainText(QStringLiteral("本月哪些商品卖得好？"));
    QTest::keyClick(chat->questionField(), Qt::Key_Return);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(events.isEmpty());
    EXPECT_EQ(chat->questionField()->toPlainText(), "本月哪些商品卖得好？");
    pagesTap(chat->sendButton());
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].entrance, WebEntrance::aiChat);
    EXPECT_EQ(opened[0].options.defMessage, "本月哪些商品卖得好？");
    EXPECT_TRUE(opened[0].options.showLoading);
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].first, GrowingIOEvent::aiQuestionSubmit);
    EXPECT_EQ(events[0].second, std::optional<Json>(Json{{"content", "本月哪些商品卖得好？"}}));
    // Cleared a second later, not at once.
    EXPECT_FALSE(chat->questionField()->toPlainText().isEmpty());
    // The delay port records the step instead of starting a timer, so the test can check its
    // length of 1.0 second and then run it at a moment of its own choosing.
    ASSERT_EQ(delays.size(), 1u);
    EXPECT_DOUBLE_EQ(delays.front().first, 1.0);
    delays.front().second();
    EXPECT_TRUE(chat->questionField()->toPlainText().isEmpty());

    now = now.addSecs(2); // a button's taps are a second apart at least

    MonoClock::advanceForTest(2000); // taps are debounced on the monotonic clock
    pagesTap(chat->sendButton()); // an empty question opens the chat all the same
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[1].options.defMessage, "");
    ASSERT_EQ(events.size(), 2);
    EXPECT_FALSE(events[1].second.has_value()); // an empty question goes without a variable

    ASSERT_EQ(chat->chips().size(), 3);
    pagesTap(chat->chips().value(1));
    EXPECT_EQ(opened.last().options.defMessage, "本月那些商品卖的比较好？");
    pagesTap(chat->historyButton());
    EXPECT_EQ(opened.last().entrance, WebEntrance::aiChatHistory);
    // mid(2) skips the two question submits above and leaves the chip's and the history button's
    // events.
    EXPECT_EQ(eventKinds().mid(2), (QList<GrowingIOEvent>{GrowingIOEvent::aiPromptClick, GrowingIOEvent::aiHistoryClick}));

    // The limit holds for text set from code as well as for typing: of 1200 characters, 1000
    // remain.
    chat->questionField()->setPlainText(QString(1200, QLatin1Char('a')));
    EXPECT_EQ(chat->questionField()->toPlainText().size(), 1000);
}

TEST_F(HomeAiPagesTest, DesktopToolsOpenTheirFunctions)
{
    pagesTasks(true);
    HDTabAIHomePage *page = desktopHome();
    HDAiToolEntryView *tools = page->tools();
    for (MenuMark m : {MenuMark::aiActivity, MenuMark::aiPoster, MenuMark::aiShare, MenuMark::aiPur, MenuMark::aiReport, MenuMark::aiProductDisc})
        EXPECT_NE(tools->entry(m), nullptr) << enumName(m).toStdString();
    pagesTap(tools->entry(MenuMark::aiShare));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].entrance, WebEntrance::aiShare);
    pagesTap(tools->entry(MenuMark::aiPoster));
    EXPECT_EQ(eventKinds().last(), GrowingIOEvent::aiPosterClick);
    EXPECT_TRUE(testkit::waitUntil([&] { return !DI::find<AiCommonLogic>()->posterTypes.isEmpty(); }));
    // The AI chat page's poster action goes through the page's callback.
    const size_t asked = cloud.requestCount(kPagesPosters);
    DI::find<AiCommonLogic>()->sendGotoPosterOnTap();
    EXPECT_EQ(cloud.requestCount(kPagesPosters), asked); // loaded already
}

TEST_F(HomeAiPagesTest, PosterChooserGroupsChoosesAndOpens)
{
    // Puts the controller with the recording ports where the chooser looks for it, so a confirmed
    // poster ends up in opened. The view is made after the six types are there, so its buttons can
    // be checked without a further wait.
    auto *ai = DI::put(new AiCommonLogic(ports));
    ASSERT_TRUE(testkit::waitUntil([ai] { return ai->posterTypes.size() == 6; }));
    auto *view = new HDAiChoosePosterTypeView();
    // Naming QWidget as the template type makes pagesShow() call QWidget::show(). That function is
    // not virtual, so the view's own version is passed by.
    pagesShow<QWidget>(view); // the view's own show() opens another dialog
    QStringList names;
    QStringList selected;
    // The chosen button is told by its object name. Collecting all such buttons, not just the
    // first, also proves that exactly one is chosen at the start.
    for (QWidget *b : view->titleView()->typeButtons()) {
        names << b->property("posterName").toString();
        if (b->objectName() == QLatin1String("posterTypeSelected"))
            selected << b->property("posterName").toString();
    }
    EXPECT_EQ(names, (QStringList{"促销海报", "新品上市", "节日祝福", "店铺上新", "探店笔记", "会员招募"}));
    EXPECT_EQ(selected, QStringList{"促销海报"});
    pagesSavePicture(view, QStringLiteral("ai_poster_chooser.png"));

    pagesTap(view->titleView()->typeButtons().value(2));
    EXPECT_EQ(ai->selectedPosterType().name, "节日祝福");
    EXPECT_TRUE(testkit::waitUntil([view] { return view->sample()->posterType().name == "节日祝福"; }));
    pagesTap(view->findChild<QWidget *>(QStringLiteral("posterSure")));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].entrance, WebEntrance::aiPoster);
    // This type is opened by its kind number, so the pair is id=12. PosterGroupsAndSelectionRules
    // covers how "type" and "id" are chosen.
    EXPECT_EQ(opened[0].options.otherKvs.value(0).k, "id");
    EXPECT_EQ(opened[0].options.otherKvs.value(0).v, "12");
    EXPECT_EQ(opened[0].options.title, QString("节日祝福"));

    // The sixth type has nothing to open: confirming it shows the notice, and opened keeps its one
    // entry from before.
    pagesTap(view->titleView()->typeButtons().value(5));
    now = now.addSecs(2); // a button's taps are a second apart at least
    MonoClock::advanceForTest(2000); // taps are debounced on the monotonic clock
    pagesTap(view->findChild<QWidget *>(QStringLiteral("posterSure")));
    EXPECT_EQ(boxText(), "暂未开放");
    EXPECT_EQ(opened.size(), 1);
}

// The dialog's header, its line and its white body stand together at either screen size: no band
// of the dimmed page shows between them.
TEST_F(HomeAiPagesTest, PosterDialogHeaderMeetsItsBody)
{
    auto *ai = DI::put(new AiCommonLogic(ports));
    ASSERT_TRUE(testkit::waitUntil([ai] { return ai->posterTypes.size() == 6; }));
    // The screen size is global and other layouts are measured from it, so the old value is kept
    // here and put back after the loop.
    const QSizeF design = ISize::tabletSize();
    for (const QSize screen : {QSize(1366, 768), QSize(1920, 1080)}) {
        SCOPED_TRACE(screen.width());
        ISize::setTabletSize(screen);
        auto *view = new HDAiChoosePosterTypeView();
        pagesShow<QWidget>(view, screen); // the view's own show() opens another dialog
        testkit::spin(20);
        auto *header = view->findChild<QWidget *>(QStringLiteral("posterHeader"));
        auto *body = view->findChild<QWidget *>(QStringLiteral("posterBody"));
        ASSERT_NE(header, nullptr);
        ASSERT_NE(body, nullptr);
        // QRect::bottom() is the last row inside the rectangle, so the row below it is bottom() +
        // 1: a header covering rows 0 to 59 needs a body that starts at 60.
        EXPECT_EQ(header->geometry().bottom() + 1, body->geometry().top());
        pagesSavePicture(view, QStringLiteral("ai_poster_chooser_%1.png").arg(screen.width()));
        delete view;
    }
    ISize::setTabletSize(design);
}

// The phone page measures its sample box and type buttons against the screen, as the dialog does.
TEST_F(HomeAiPagesTest, PhonePosterPageSizesFollowTheScreen)
{
    auto *ai = DI::put(new AiCommonLogic(ports));
    ASSERT_TRUE(testkit::waitUntil([ai] { return ai->posterTypes.size() == 6; }));
    const QSizeF design = ISize::tabletSize();
    for (const QSize screen : {QSize(1366, 768), QSize(1920, 1080)}) {
        ISize::setTabletSize(screen);
        auto *page = pagesShow(testkit::routePage<MobileAiChoosePosterTypePage>(QStringLiteral("/mobile_ai_choose_poster_type")), screen);
        ASSERT_NE(page->sample(), nullptr);
        // 18% of the width and 45% of the height, cut to whole pixels: at 1366 x 768 that is
        // 245.88 and 345.6, so 245 x 345.
        EXPECT_EQ(page->sample()->size(), QSize(int(screen.width() * 0.18), int(screen.height() * 0.45))) << screen.width();
        ASSERT_EQ(page->titleView()->typeButtons().size(), 6);
        // A type button takes 11% of the width, cut the same way: 150 pixels at 1366 and 211 at
        // 1920.
        for (QWidget *b : page->titleView()->typeButtons())
            EXPECT_EQ(b->width(), int(screen.width() * 0.11)) << screen.width();
        pagesSavePicture(page, QStringLiteral("ai_poster_phone_%1.png").arg(screen.width()));
        pagesTap(page->titleView()->typeButtons().value(2));
        ASSERT_TRUE(testkit::waitUntil([&] { return page->sample()->posterType().name == "节日祝福"; }));
        opened.clear();
        pagesTap(page->findChild<QWidget *>(QStringLiteral("posterSure")));
        ASSERT_EQ(opened.size(), 1);
        EXPECT_EQ(opened[0].entrance, WebEntrance::aiPoster);
        EXPECT_EQ(opened[0].options.title, QString("节日祝福"));
        // The controller outlives the page. Without going back to the first type, the second size
        // would start with the third one already chosen, and the tap on it would prove nothing.
        ai->selectedPosterType = PosterType::fromJson(ai->posterTypes.first());
        delete page;
    }
    ISize::setTabletSize(design);
}

// "取消" is white: on the desktop it stands without a border on the white body, on the phone
// it carries the grey border. The drawn middle of its left edge tells which.
TEST_F(HomeAiPagesTest, PosterCancelIsPlainWhiteOnTheDesktopAndBorderedOnThePhone)
{
    auto *ai = DI::put(new AiCommonLogic(ports));
    ASSERT_TRUE(testkit::waitUntil([ai] { return ai->posterTypes.size() == 6; }));
    // Each row makes one form of the chooser and names the colour expected at the outermost left
    // pixel of its cancel button.
    const struct {
        const char *form;
        std::function<QWidget *()> make;
        QColor edge;
    } forms[] = {
        {"desktop", [] { return new HDAiChoosePosterTypeView(); }, QColor(Qt::white)},
        {"phone", [] { return testkit::routePage<MobileAiChoosePosterTypePage>(QStringLiteral("/mobile_ai_choose_poster_type")); },
         IColors::c_border_color()},
    };
    for (const auto &f : forms) {
        SCOPED_TRACE(f.form);
        QWidget *view = pagesShow(f.make());
        auto *cancel = view->findChild<ICustomButton *>(QStringLiteral("posterCancel"));
        ASSERT_NE(cancel, nullptr);
        testkit::spin(20);
        const QImage drawn = cancel->grab().toImage();
        // The grabbed picture is measured in device pixels, so the inset of 6 is multiplied by the
        // ratio: at 2 it becomes x = 12. That point lies inside a border and must be white in both
        // forms, which shows that the grey is an edge and not the fill.
        const qreal dpr = drawn.devicePixelRatio();
        EXPECT_EQ(drawn.pixelColor(QPoint(0, int(drawn.height() / 2))).rgb(), f.edge.rgb());
        EXPECT_EQ(drawn.pixelColor(QPoint(int(6 * dpr), int(drawn.height() / 2))).rgb(), QColor(Qt::white).rgb());
        delete view;
    }
}

// The sample is drawn as high as its box and centred in it: a landscape picture fills the box's
// width, cut at its sides, rather than a 9:16 strip in the middle.
TEST_F(HomeAiPagesTest, APosterSampleIsAsHighAsItsBoxAndCentred)
{
    for (const QSize screen : {QSize(1366, 768), QSize(1920, 1080)}) {
        const QSize box(int(screen.width() * 0.18), int(screen.height() * 0.45));
        PosterType type;
        type.simpleUrl = QStringLiteral("img_vice_def"); // a packaged picture of 1366 x 768
        auto *sample = pagesShow(new ShowPosterSimpleImage(type, box), box);
        auto *picture = sample->findChild<IImageView *>();
        ASSERT_NE(picture, nullptr);
        // The picture's widget must cover the whole box. Drawn 345 pixels high, a 1366 x 768
        // picture is about 613 wide, far more than the box's 245, so the sides are what gets cut.
        EXPECT_EQ(picture->geometry(), QRect(QPoint(0, 0), box)) << screen.width();
        pagesSavePicture(sample, QStringLiteral("ai_poster_sample_%1.png").arg(screen.width()));
        delete sample;
    }
}

TEST_F(HomeAiPagesTest, PosterGroupsAndSelectionRules)
{
    const QList<Json> types{Json{{"name", "A"}, {"module_type", 2}}, Json{{"name", "A"}, {"module_type", 1}},
                            Json{{"name", "B"}, {"module_type", 7}}, Json{{"name", "C"}, {"module_type", 0}},
                            Json{{"name", "D"}, {"module_type", 3}, {"section_title", "云端标题"}}};
    // module_type picks the group and the groups keep a fixed order, so the type 1 entry comes
    // first although it was sent second. 7 and 0 match no group of their own and share the last
    // one in the order sent. The group's title replaces a section_title from the cloud, as entry D
    // shows.
    const QList<PosterGroup> groups = ChoosePosterTitleView::_createMenus(types);
    QStringList shape;
    for (const PosterGroup &g : groups) {
        QStringList n;
        for (const PosterType &t : g.types)
            n << t.name + "/" + t.sectionTitle;
        shape << g.title + ":" + n.join(",");
    }
    EXPECT_EQ(shape, (QStringList{"海报:A/海报", "微信群/朋友圈:A/微信群/朋友圈", "小红书:D/小红书", "其他:B/其他,C/其他"}));
    EXPECT_EQ(types[4]["section_title"], "云端标题"); // the stored maps stay as sent
    // Two entries are called "A", so the name alone cannot decide the selection: the one in the
    // first group matches and its namesake in the second does not.
    PosterType selected = PosterType::fromJson(types[1]);
    EXPECT_TRUE(ChoosePosterTitleView::isSelected(groups[0].types[0], selected));
    EXPECT_FALSE(ChoosePosterTitleView::isSelected(groups[1].types[0], selected));

    AiCommonLogic ai{ports};
    // A positive poster type wins and is sent as "type", even next to a kind number: 5 with 12
    // gives type=5. Otherwise a positive kind number is sent as "id". When neither is above zero,
    // negatives included, nothing opens and the notice is shown.
    const struct {
        int64_t posterType, kinds;
        const char *k, *v;
    } rows[] = {{5, 12, "type", "5"}, {0, 12, "id", "12"}, {1, 0, "type", "1"}, {0, 0, "", ""}, {-3, -1, "", ""}};
    for (const auto &r : rows) {
        opened.clear();
        PosterType t;
        t.name = QStringLiteral("样例");
        t.posterType = r.posterType;
        t.intellectKindsId = r.kinds;
        ChoosePosterTitleView::_toOpenPosterAIWebView(&ai, t);
        if (QString::fromUtf8(r.k).isEmpty()) {
            EXPECT_TRUE(opened.isEmpty());
            EXPECT_EQ(boxText(), "暂未开放");
            continue;
        }
        ASSERT_EQ(opened.size(), 1);
        EXPECT_EQ(opened[0].options.otherKvs.value(0).k, QString::fromUtf8(r.k));
        EXPECT_EQ(opened[0].options.otherKvs.value(0).v, QString::fromUtf8(r.v));
    }
}

TEST_F(HomeAiPagesTest, PhoneHomeGridToolsAndFigures)
{
    pagesTasks(true);
    // The same reply serves whatever date is asked. Money is shown with two decimals, so 20
    // becomes ￥20.00, while the number of sales stays whole.
    cloud.setData("/v1/report/sale/retail/query/statistics", {{"sales_amt", 88.5}, {"sales_num", 3}, {"profit", 20}});
    auto *page = pagesShow(testkit::routePage<MobileHomePage>(QStringLiteral("/mobile_home")), QSize(390, 844));
    ASSERT_TRUE(testkit::waitUntil([&] { return page->figures()->amountText() == "￥88.50"; }));
    EXPECT_EQ(page->figures()->buttonTexts(), (QStringList{"销售笔数: 3", "毛利: ￥20.00"}));
    EXPECT_EQ(page->grid()->topTitles(), (QStringList{"收银", "商品"}));
    EXPECT_EQ(page->grid()->gridTitles(), (QStringList{"进退货", "盘点单", "会员", "营销", "供应商"}));
    EXPECT_EQ(page->tools()->titles().size(), 6);
    // The page and the two big buttons stand on their pictures.
    EXPECT_FALSE(MobileHomePage::backgroundPicture().isNull());
    for (const char *picture : {"icon_home_cashier_btn_bg", "icon_home_product_btn_bg"}) {
        auto *bg = page->grid()->findChild<IImageView *>(QString::fromLatin1(picture));
        ASSERT_NE(bg, nullptr) << picture;
        EXPECT_TRUE(bg->isVisible());
    }
    EXPECT_LE(page->grid()->minimumSizeHint().width(), 390 - 24); // the phone's width holds the grid

    pagesSavePicture(page, QStringLiteral("ai_home_phone.png"));

    pagesTap(page->grid()->entry(MenuMark::homeMember));
    pagesTap(page->grid()->entry(MenuMark::homePur));
    pagesTap(page->figures()->amountArea());
    EXPECT_EQ(pushed, (QStringList{"/mobile_member_list", "/hd_pur", "/sale_analysis"}));
    EXPECT_EQ(pushedArgs.value(2).tag, "home");
    // Three routes but two events: the member entry and the amount report their tap, the purchase
    // entry is pushed without an event.
    EXPECT_EQ(eventKinds(), (QList<GrowingIOEvent>{GrowingIOEvent::memberView, GrowingIOEvent::aiDataClick}));

    // Masked: the labels stay, "****" follows them.
    ASSERT_NE(page->figures()->eyeButton(), nullptr);
    pagesTap(page->figures()->eyeButton());
    EXPECT_EQ(page->figures()->amountText(), "****");
    EXPECT_EQ(page->figures()->buttonTexts(), (QStringList{"销售笔数: ****", "毛利: ****"}));
    for (const QSize size : {QSize(1366, 768), QSize(1920, 1080)}) {
        pagesShow(page, size);
        pagesSavePicture(page, QStringLiteral("ai_home_phone_%1x%2.png").arg(size.width()).arg(size.height()));
    }
}

TEST_F(HomeAiPagesTest, PhoneHomeOfAClerk)
{
    pagesTasks(true);
    // The grid holds just what the rights allow, down to an empty one for a clerk without rights.
    // The tools do not follow these rights: the same two titles stay in each row, and there is
    // never an eye.
    const struct {
        QList<AuthNumber> rights;
        QStringList top, grid;
    } rows[] = {
        {{}, {}, {}},
        {{AuthNumber::saleAdd, AuthNumber::memberSee}, {"收银"}, {"会员"}},
        {{AuthNumber::productSee, AuthNumber::pddSee, AuthNumber::purSupplierSee}, {"商品"}, {"盘点单", "供应商"}},
    };
    for (const auto &r : rows) {
        QList<int64_t> ids;
        for (AuthNumber a : r.rights)
            ids << authNumberValue(a);
        asClerkIds(ids);
        DI::reset();
        auto *page = pagesShow(testkit::routePage<MobileHomePage>(QStringLiteral("/mobile_home")), QSize(390, 844));
        EXPECT_EQ(page->grid()->topTitles(), r.top);
        EXPECT_EQ(page->grid()->gridTitles(), r.grid);
        EXPECT_EQ(page->tools()->titles(), (QStringList{"AI入库", "AI商品折扣"}));
        EXPECT_EQ(page->figures()->eyeButton(), nullptr);
        delete page;
    }
}

TEST_F(HomeAiPagesTest, PhoneGuideSheetOpensOncePerUser)
{
    pagesTasks(false);
    auto *first = pagesShow(testkit::routePage<MobileHomePage>(QStringLiteral("/mobile_home")), QSize(390, 844));
    // The sheet is not opened at once but queued as a step of 0.25 seconds. The flag is already
    // stored while that step has yet to run, so it does not depend on the sheet having been shown.
    ASSERT_TRUE(testkit::waitUntil([this] { return !delays.empty(); }));
    EXPECT_DOUBLE_EQ(delays.front().first, 0.25);
    EXPECT_TRUE(GuideStorage::isAutoOpenHomeGuideView());
    delete first;
    delays.clear();
    // Clears the tasks kept in memory from the first visit, so that the missing request is owed to
    // the stored flag and not to a list that is still at hand.
    IGuideHelper().clearTasks();
    const size_t asked = cloud.requestCount(kPagesTasks);
    auto *second = pagesShow(testkit::routePage<MobileHomePage>(QStringLiteral("/mobile_home")), QSize(390, 844));
    QCoreApplication::processEvents();
    EXPECT_EQ(cloud.requestCount(kPagesTasks), asked); // the stored flag: no check at all
    EXPECT_TRUE(delays.empty());
    delete second;
}

// The help configuration is fetched once per run: one case per test.
struct PagesInteractRow {
    const char *config;
    // Independent of opens: a group with is_show "0" can still be opened from the page, but the
    // figures block shows no button for it.
    bool button;
    // Compared only in the case that does not open; the rows that open leave it empty.
    const char *toast;
    bool opens;
};

class HomeAiInteractTest : public HomeAiPagesTest, public ::testing::WithParamInterface<PagesInteractRow> {};

TEST_P(HomeAiInteractTest, PhoneExchangeGroup)
{
    const PagesInteractRow &r = GetParam();
    pagesTasks(true);
    cloud.setData(kPagesHelp, {{"config_value", r.config}});
    auto *page = pagesShow(testkit::routePage<MobileHomePage>(QStringLiteral("/mobile_home")), QSize(390, 844));
    // Every toast as it goes up: the box lives on a wall-clock timer of its own, so what it shows
    // later says nothing about what was shown.
    QStringList shownToasts;
    QObject toastScope; // goes before the list it fills
    QObject::connect(LoadingManager::instance(), &LoadingManager::toastShown, &toastScope,
                     [&shownToasts](const QString &t) { shownToasts << t; });
    const QString noGroup = QStringLiteral("暂无交流群");
    page->_toCustomerInteractPage();
    // Waits for the result this row expects. The opposite result does not end the wait, so it
    // shows up as a timeout naming the configuration.
    ASSERT_TRUE(testkit::waitUntil([&] { return r.opens ? !pushed.isEmpty() : shownToasts.contains(noGroup); })) << r.config;
    QCoreApplication::processEvents();
    if (r.opens) {
        EXPECT_EQ(pushed, QStringList{"/mobile_customer_interact"});
        EXPECT_EQ(pushedArgs.last().transition, ITransition::present);
        EXPECT_FALSE(shownToasts.contains(noGroup));
    } else {
        EXPECT_EQ(shownToasts.count(QString::fromUtf8(r.toast)), 1) << shownToasts.join('|').toStdString();
        // With no entry of type 6 in the configuration, the stored group must equal a default one,
        // field by field in its JSON form.
        EXPECT_EQ(IAdCenter::instance().getInteractGroupInfo().toJson(), InteractGroupInfo().toJson());
        EXPECT_TRUE(pushed.isEmpty());
    }
    // Rebuilt by hand, so that the button is judged by the configuration just loaded and not by
    // what was known when the page was made.
    page->figures()->rebuildInteract();
    EXPECT_EQ(page->figures()->interactButton() != nullptr, r.button);
}

INSTANTIATE_TEST_SUITE_P(Configs, HomeAiInteractTest,
                         ::testing::Values(PagesInteractRow{R"([{"type":1,"title":"客服热线","content":"400-000"}])", false, "暂无交流群", false},
                                           PagesInteractRow{R"([{"type":6,"main_title":"交流群","is_show":"0"}])", false, "", true},
                                           PagesInteractRow{R"([{"type":6,"main_title":"交流群","is_show":"1"}])", true, "", true}));

TEST_F(HomeAiPagesTest, AiScalePanelGeometryWeightTipAndEmptyStates)
{
    // Bill type and screen width choose the columns, and the row height goes with them: 110 for
    // three, 100 for two, 90 for one. A sale gets three at 1366 and two at 1280, while purchase
    // and stocktaking rows keep one column, even at 1920.
    const struct {
        BillType type;
        double width;
        int columns;
        double height;
    } rows[] = {
        {BillType::sale, 1366, 3, 110}, {BillType::sale, 1280, 2, 100}, {BillType::marketing, 1440, 3, 110},
        {BillType::saleReturn, 1360, 2, 100}, {BillType::pur, 1920, 1, 90}, {BillType::pdd, 1024, 1, 90},
    };
    for (const auto &r : rows) {
        const GridDelegate g = HDAiBalanceProductView::gridFor(r.type, r.width);
        EXPECT_EQ(g.crossAxisCount, r.columns) << enumName(r.type).toStdString() << r.width;
        EXPECT_DOUBLE_EQ(g.mainAxisExtent, r.height);
        EXPECT_DOUBLE_EQ(g.mainAxisSpacing, 10);
    }

    // The chooser's controller is put in place first. The AI scale's controller is then looked up
    // by the same bill type, so the test and the panels work on one object.
    ChooseProductHelper::putChooseProductLogic(BillType::sale);
    ChooseAiBalanceProductLogic *ai = ChooseAiBalanceProductLogic::of(BillType::sale);
    ai->weight = 1.2346;
    auto *view = pagesShow(new HDAiBalanceProductView(BillType::sale), QSize(int(1366 * 0.618), 700));
    EXPECT_EQ(view->gridDelegate().crossAxisCount, 3); // the screen of 1366 the adapter gives
    EXPECT_EQ(view->weightText(), "1.235"); // three decimals, LED digits
    EXPECT_EQ(view->unitText(), "斤");
    // The built-in LED face is the one drawn, not a fallback, at the presets' sizes: s58 digits in
    // the main colour, the unit at s24, the tip at s14.
    EXPECT_EQ(textSizes(view), (QList<int>{58, 24, 14}));
    auto *line = view->findChild<ICommonText *>(QStringLiteral("aiBalanceWeight"));
    ASSERT_TRUE(line && !line->spans().isEmpty());
    EXPECT_EQ(QFontInfo(line->spans().first().style.font()).family(), "FX-LED");
    EXPECT_EQ(line->spans().first().style.color, IColors::c_main_default());
    // A recognition that found nothing ends its refresh: the empty state replaces the loading one.
    ai->refreshController->refreshCompleted();
    ASSERT_TRUE(testkit::waitUntil([view] { return !view->emptyTexts().isEmpty(); }));
    EXPECT_EQ(view->emptyTexts(), QStringList{"未识别到结果，请搜索商品后手动选择"});
    EXPECT_FALSE(view->isTipShown());

    QList<ProductTransItem> rows30;
    for (int i = 1; i <= 6; ++i) {
        ProductTransItem row;
        row.id = 3000 + i;
        row.name = QStringLiteral("称重品%1").arg(i);
        row.unit_name = QStringLiteral("斤");
        row.plu_code = QStringLiteral("000%1").arg(i);
        row.max_custom_prc1 = row.min_custom_prc1 = 5;
        PrcItem price;
        price.custom_prc1 = 5; // the tile's price and amount read the price rows
        row.prc_list = {price};
        row.sum_stock = 20;
        row.product_sku_ids = {row.id * 10};
        rows30.append(row);
    }
    ai->products.set(rows30);
    EXPECT_EQ(view->grid()->itemCount(), 6);
    // The tip needs three things at once: goods in the list, isShowTip and isAiRecognize. The
    // check before this had no goods, and the later steps switch off one of the two flags at a
    // time.
    EXPECT_TRUE(view->isTipShown());
    pagesSavePicture(view, QStringLiteral("ai_scale_panel.png"));
    const QSizeF design = ISize::tabletSize();
    ISize::setTabletSize(QSizeF(1920, 1080));
    // The main window's adapter scales texts by 1920/1366 there; the panel's texts follow it.
    const double scale = 1920.0 / 1366;
    SizeAdapt::setTextScale(scale);
    auto *wide = pagesShow(new HDAiBalanceProductView(BillType::sale), QSize(int(1920 * 0.618), 1000));
    // Read while the larger scale still applies. Scale and screen size are put back before the
    // checks.
    const QList<int> wideSizes = textSizes(wide);
    pagesSavePicture(wide, QStringLiteral("ai_scale_panel_1920.png"));
    SizeAdapt::setTextScale(1);
    ISize::setTabletSize(design);
    // The factor is about 1.406, so the sizes round to 82, 34 and 20 pixels.
    EXPECT_EQ(wideSizes, (QList<int>{qRound(58 * scale), qRound(24 * scale), qRound(14 * scale)}));
    EXPECT_EQ(wide->width(), int(1920 * 0.618));
    EXPECT_EQ(wide->grid()->itemCount(), 6);
    delete wide;
    ai->isShowTip = false; // closed for today
    EXPECT_FALSE(view->isTipShown());
    ai->isShowTip = true;
    // isShowTip is switched on again just before, so the text search alone accounts for the hidden
    // tip.
    ai->isAiRecognize = false; // a text search: no tip
    ai->products.set(rows30);
    EXPECT_FALSE(view->isTipShown());
    ai->products.set({});
    // The empty state depends on the kind of search: a text search shows three texts, the middle
    // one empty, where a recognition without result showed a single line.
    EXPECT_TRUE(testkit::waitUntil([view] { return view->emptyTexts().size() == 3; }));
    EXPECT_EQ(view->emptyTexts(), (QStringList{"搜索不到商品", "", "可先通过【商品】添加称重商品，再回来搜索试试！"}));
}

// A switch of the scale's unit between 斤 and kg in the settings, with the panel open and the
// weight unchanged: the tiles' amounts are drawn again for the new unit with the weight line.
TEST_F(HomeAiPagesTest, AiScaleTilesFollowAUnitSwitchWithThePanelOpen)
{
    SettingStorage::saveAiFreshUnitKG(false);
    ChooseProductHelper::putChooseProductLogic(BillType::sale);
    ChooseAiBalanceProductLogic *ai = ChooseAiBalanceProductLogic::of(BillType::sale);
    ai->initSet();
    // The weight stays at 2 throughout and the price is 10 per kg, so the unit alone moves the
    // amount: 2 斤 is 1 kg and costs 10.00, 2 kg costs 20.00.
    ai->weight = 2;
    ProductTransItem row;
    row.id = 3001;
    row.name = QStringLiteral("苹果");
    row.unit_name = QStringLiteral("kg");
    row.max_custom_prc1 = row.min_custom_prc1 = 10;
    PrcItem price;
    price.custom_prc1 = 10;
    row.prc_list = {price};
    row.product_sku_ids = {30010};
    ai->products.set({row});
    auto *view = pagesShow(new HDAiBalanceProductView(BillType::sale), QSize(int(1366 * 0.618), 700));
    ASSERT_EQ(view->grid()->itemCount(), 1);
    // A scroll area draws its content on its viewport, so the paint events to be counted arrive
    // there and not at the grid itself.
    QWidget *tiles = view->grid()->listView()->viewport();
    // Builds a fresh cell from the first goods item under the current unit. It tells the amount a
    // newly drawn tile would show; whether the tiles on screen were drawn again is answered by the
    // paint count.
    const auto tileAmount = [&] {
        return HDChooseProductCell(view->gridDelegate().mainAxisExtent, BillType::sale, false, true, ai->products().at(0)).amountText();
    };
    EXPECT_EQ(view->unitText(), "斤");
    EXPECT_EQ(tileAmount(), QStringLiteral("¥10.00")) << "2 斤 is 1 kg";
    pagesSavePicture(view, QStringLiteral("ai_scale_panel_jin.png"));
    struct PaintCount : QObject {
        int paints = 0;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Paint)
                ++paints;
            // Returning false lets the event go on to the viewport. The filter just counts, and
            // the tiles are painted as usual.
            return false;
        }
    } counter;
    tiles->installEventFilter(&counter);
    for (const bool kg : {true, false}) {
        SCOPED_TRACE(kg);
        // Forgets earlier paints, such as those from showing the panel or taking the picture, so
        // that what is counted comes after this switch.
        counter.paints = 0;
        SettingStorage::saveAiFreshUnitKG(kg);
        AiFreshLogic().resetCashierAiBalance(); // as the cashier settings do after storing the unit
        EXPECT_EQ(view->unitText(), kg ? "kg" : "斤");
        EXPECT_TRUE(testkit::waitUntil([&] { return counter.paints > 0; }, 1000)) << "the tiles were not drawn again";
        EXPECT_EQ(tileAmount(), kg ? QStringLiteral("¥20.00") : QStringLiteral("¥10.00"));
        if (kg)
            pagesSavePicture(view, QStringLiteral("ai_scale_panel_kg.png"));
    }
    // The counter lives on the stack while the tiles last until TearDown, so the filter is taken
    // off before it goes out of scope.
    tiles->removeEventFilter(&counter);
}

} // namespace

namespace {

// The tip's close icon opens the 356 × 144 close-tip dialog on the main navigator. Its own close
// icon only closes it; "当天不再提示" hides the tip for today and "后续不再提示" from then on, and
// both close it.
TEST_F(HomeAiPagesTest, TheCloseTipDialogHidesTheTipForTheDayOrForGood)
{
    // The dialog opens on the navigator with this key, so one has to be running before the tip is
    // closed. Its depth then serves as the sign that the dialog is up or gone.
    auto *nav = new Navigator(NestNavigator::getNestNavigator(), &IBuildPage::getOnGenerateRoute, window.get());
    nav->setGeometry(QRect(QPoint(0, 0), QSize(1366, 768)));
    QString error;
    ASSERT_TRUE(nav->start(QStringLiteral("/test_home"), &error)) << error.toStdString();
    ChooseProductHelper::putChooseProductLogic(BillType::sale);
    ChooseAiBalanceProductLogic *ai = ChooseAiBalanceProductLogic::of(BillType::sale);
    ProductTransItem row;
    row.id = 3001;
    row.name = QStringLiteral("称重品");
    row.unit_name = QStringLiteral("斤");
    ai->products.set({row});
    auto *view = pagesShow(new HDAiBalanceProductView(BillType::sale), QSize(int(1366 * 0.618), 700));
    // tipShown and stored describe the state after the tap. The dialog's own close icon leaves the
    // emptied value alone, the second button stores the day's date, and the third stores a fixed
    // word that is tied to no date.
    const struct {
        const char *button;
        bool tipShown;
        QString stored;
    } rows[] = {
        {"aiBalanceCloseTipClose", true, QString()},
        {"aiBalanceTipToday", false, QStringLiteral("2026-12-15")},
        {"aiBalanceTipNever", false, QStringLiteral("never")},
    };
    for (const auto &r : rows) {
        // Each row changes the stored value or the flag, so both are set back before the next one;
        // otherwise the tip would already be hidden.
        BillStorage::saveCashierAIBalanceTip(QString());
        ai->isShowTip = true;
        ASSERT_TRUE(view->isTipShown()) << r.button;
        // The depth before the dialog: one more means that it is open, the same value again means
        // that it has closed.
        const int depth = nav->depth();
        now = now.addSecs(2); // past the buttons' shared tap wait
        MonoClock::advanceForTest(2000); // taps are debounced on the monotonic clock
        pagesTap(view->tipCloseButton());
        ASSERT_TRUE(testkit::waitUntil([&] { return nav->depth() == depth + 1; })) << r.button;
        QWidget *card = nav->findChild<QWidget *>(QStringLiteral("aiBalanceCloseTipCard"));
        ASSERT_NE(card, nullptr) << r.button;
        EXPECT_EQ(card->size(), QSize(356, 144));
        // A second step of the clocks: the tap on the dialog's button would otherwise fall within
        // the wait started by the close icon's tap.
        now = now.addSecs(2);
        MonoClock::advanceForTest(2000); // taps are debounced on the monotonic clock
        pagesTap(card->findChild<QWidget *>(QString::fromLatin1(r.button)));
        ASSERT_TRUE(testkit::waitUntil([&] { return nav->depth() == depth; })) << r.button;
        EXPECT_EQ(view->isTipShown(), r.tipShown) << r.button;
        EXPECT_EQ(BillStorage::getCashierAIBalanceTip(), r.stored) << r.button;
        // Removes what the closed dialog left for deferred deletion, so that the next round's
        // findChild() cannot pick up the old card.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(HomeAiPagesTest, TheChooserShowsTheAiScalePanelWhileTheModeIsOn)
{
    ChooseProductHelper::putChooseProductLogic(BillType::sale);
    auto *chooser = pagesShow(new HDChooseProductView(BillType::sale, 1366), QSize(int(1366 * 0.618), 700));
    ChooseAiBalanceProductLogic *ai = ChooseAiBalanceProductLogic::of(BillType::sale);
    // Searches on each call and among direct children only, so the same check serves before,
    // during and after the mode.
    const auto panel = [chooser] { return chooser->findChild<HDAiBalanceProductView *>(QString(), Qt::FindDirectChildrenOnly); };
    EXPECT_EQ(panel(), nullptr);
    // No wait follows: the chooser has to put the panel in place during this assignment.
    ai->isShowAiBalance = true;
    ASSERT_NE(panel(), nullptr);
    // A chosen goods item ends the mode: the normal list is back.
    ai->hideAiBalance(true);
    // A widget given to deleteLater() stays a child of the chooser until its event is delivered,
    // so the old panel could still be found without this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(panel(), nullptr);
}

} // namespace
