#include "ui/base/base_list_controller.h"

#include "api_center/net/http.h"
#include "api_center/net/http_context.h"
#include "common/utils/check.h"
#include "sandbox_cloud.h"
#include "test_support.h"
#include "common/helper_center/global.h"
#include "common/utils/i_date_time.h"
#include "ui/base/base_helper.h"
#include "ui/base/di.h"
#include "ui/base/time_interval_cfg.h"
#include "ui/component/toast/i_toast.h"
#include "ui/component/toast/loading/loading_manager.h"

#include <QLabel>
#include <QListWidget>
#include <QNetworkAccessManager>
#include <QPushButton>
#include <QTest>
#include "api_center/net/open_calls.h"

#include <QThread>
#include <gtest/gtest.h>

namespace {

struct Row {
    int64_t id = 0;
    QString name;
    bool operator==(const Row &) const = default;
};

// The page fetch of the example list: one request per page through the program's HTTP client.
class PageFetch {
public:
    explicit PageFetch(QString url) : _url(std::move(url)) {}
    // A reply after the list is gone must not reach it.
    ~PageFetch()
    {
        if (cancelOnDestroy)
            token->cancel();
    }
    bool cancelOnDestroy = true;
    void fetch(int pageNum, std::function<void(QList<Row>, int total)> ok, std::function<void(QString)> fail)
    {
        Http().request(
            _url,
            [ok, fail](const ResponseData &r) {
                if (r.code != BackCode::success) {
                    fail(r.msg);
                    return;
                }
                QList<Row> rows;
                const Json list = r.result.value("list", Json());
                for (const Json &row : Check::checkListValue(list))
                    rows.push_back({Check::checkIntValue(row.value("id", Json())),
                                    Check::checkStringValue(row.value("name", Json()))});
                ok(rows, int(Check::checkIntValue(r.result.value("total", Json()))));
            },
            {.cancelToken = token, .data = Json{{"page_num", pageNum}, {"page_size", 20}}});
    }
    CancelTokenPtr token = std::make_shared<CancelToken>();

private:
    QString _url;
};

class GoodsListLogic : public BaseListController<Row> {
    Q_OBJECT // registered in the container, which finds controllers by class name
public:
    explicit GoodsListLogic(QString url) : fetcher(std::move(url)) {}
    void loadData(const ListTicket &ticket) override
    {
        fetcher.fetch(pageNum, [this, ticket](QList<Row> rows, int total) { loadSuc(ticket, rows, total); },
                      [this, ticket](QString msg) { loadFail(ticket, msg); });
    }
    PageFetch fetcher;
};

class BillListLogic : public BaseListDetailController<Row> {
    Q_OBJECT
public:
    explicit BillListLogic(QString url) : fetcher(std::move(url)) {
        fetcher.token = cancelToken; // the base cancels it when the controller goes
        fetcher.cancelOnDestroy = false;
    }
    void loadDataListApi(std::optional<int64_t>, const ListTicket &ticket) override
    {
        fetcher.fetch(pageNum, [this, ticket](QList<Row> rows, int total) { loadSuc(ticket, rows, total); },
                      [this, ticket](QString msg) { loadFail(ticket, msg); });
    }
    void loadDetailApi(int64_t detailId, std::function<void()> completion) override
    {
        detailIds << detailId;
        QTimer::singleShot(1, this, [completion] { completion(); });
    }
    QList<int64_t> detailIds;
    PageFetch fetcher;
};

class ListBaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(cloud.start());
        const QString base = QString::fromStdString(cloud.baseUrl());
        HttpContext &c = HttpContext::current();
        c.checkNetwork = [](std::function<void(bool)> done) { done(true); };
        c.domain = [base] { return base; };
        c.developmentBase = [base] { return base; };
        c.cloudDomains = [] { return QStringList{QStringLiteral("retail.example")}; };
        c.logServiceBases = [] { return QStringList{}; };
        c.merchantToken = [] { return QStringLiteral("mtok-list-test"); };
        c.userToken = [] { return QStringLiteral("utok-list-test"); };
        c.isLogin = [] { return true; };
        serve(25);
        auto &h = FrameworkHooks::instance();
        // The real road: Global's probe, answered by a fake probe.
        probe = std::make_shared<FakeProbe>();
        Global::instance().setNetworkProbe(probe);
        h.showLoading = [this] { loading = true; ++loadingShown; };
        h.dismissLoading = [this] { loading = false; };
        h.showToast = [this](const QString &m) { toasts << m; };
    }
    void TearDown() override
    {
        testkit::spin(20);
        Http().manager()->clearConnectionCache(); // else the server waits out the keep-alive
        Global::instance().setNetworkProbe(nullptr);
        Global::instance().connectivityResult = ConnectivityResult::mobile;
        testkit::spin(1);
        // Controllers (and their network connections) go before the cloud stops.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The list endpoint answers pages of 20 out of n items.
    void serve(int n)
    {
        cloud.setHandler("/v1/test/goods/list", [n](const sandbox::RecordedRequest &r) {
            const Json body = r.json();
            const int page = body.value("page_num", 1), size = body.value("page_size", 20);
            Json list = Json::array();
            for (int i = (page - 1) * size; i < std::min(n, page * size); ++i)
                list.push_back({{"id", i + 1}, {"name", "item" + std::to_string(i + 1)}});
            return sandbox::SandboxCloud::ok({{"list", list}, {"total", n}});
        });
    }
    QString url() const { return QString::fromStdString(cloud.baseUrl()) + QStringLiteral("/v1/test/goods/list"); }
    auto *refresh(GoodsListLogic &l) { return static_cast<RefreshController *>(l.refreshController.get()); }
    size_t requests() const { return cloud.requestCount("/v1/test/goods/list"); }

    struct FakeProbe : NetworkProbe {
        std::optional<QList<ConnectivityResult>> kinds = QList<ConnectivityResult>{ConnectivityResult::wifi};
        void checkConnectivity(const Answer &answer) override { answer(kinds, kinds ? QString() : QStringLiteral("probe down")); }
    };
    std::shared_ptr<FakeProbe> probe;
    sandbox::SandboxCloud cloud;
    bool loading = false;
    int loadingShown = 0;
    QStringList toasts;
};

TEST_F(ListBaseTest, PagesOfTwentyUntilNoMoreData)
{
    GoodsListLogic list(url());
    list.onRefresh();
    ASSERT_TRUE(testkit::waitUntil([&] { return list.items().size() == 20; }));
    EXPECT_EQ(list.pageNum, 2);
    EXPECT_EQ(refresh(list)->refreshCompletedCount(), 1);

    list.loadMore();
    ASSERT_TRUE(testkit::waitUntil([&] { return list.items().size() == 25; }));
    EXPECT_EQ(list.pageNum, 3);
    EXPECT_FALSE(refresh(list)->isNoMoreData()); // the last page is appended normally

    list.loadMore();
    ASSERT_TRUE(testkit::waitUntil([&] { return refresh(list)->isNoMoreData(); }));
    EXPECT_EQ(list.items().size(), 25);
    EXPECT_EQ(list.pageNum, 3); // the empty reply was dropped
    EXPECT_EQ(list.items()[24], (Row{25, QStringLiteral("item25")}));

    // A refresh resets the no-more-data state and starts over.
    list.onRefresh();
    ASSERT_TRUE(testkit::waitUntil([&] { return list.pageNum == 2; }));
    EXPECT_FALSE(refresh(list)->isNoMoreData());
    EXPECT_EQ(list.items().size(), 20);
    EXPECT_EQ(requests(), 4u);
}

TEST_F(ListBaseTest, TotalZeroAndNoNetwork)
{
    serve(0);
    GoodsListLogic list(url());
    list.onRefresh();
    ASSERT_TRUE(testkit::waitUntil([&] { return list.pageNum == 2; }));
    EXPECT_TRUE(list.items().isEmpty());
    EXPECT_TRUE(refresh(list)->isNoMoreData());

    serve(25);
    probe->kinds = QList<ConnectivityResult>{ConnectivityResult::wifi, ConnectivityResult::none}; // the last kind counts
    const size_t before = requests();
    list.onRefresh(true);
    testkit::spin(50);
    EXPECT_EQ(requests(), before); // nothing requested
    EXPECT_EQ(loadingShown, 0);    // and no overlay
    EXPECT_EQ(refresh(list)->refreshCompletedCount(), 2);
    EXPECT_TRUE(list.items().isEmpty());

    // A failing probe leaves the last known state (none): still no request.
    probe->kinds.reset();
    list.onRefresh();
    testkit::spin(50);
    EXPECT_EQ(requests(), before);
    EXPECT_EQ(Global::instance().connectivityResult, ConnectivityResult::none);
}

TEST_F(ListBaseTest, FailureKeepsItemsAndPage)
{
    GoodsListLogic list(url());
    list.onRefresh();
    ASSERT_TRUE(testkit::waitUntil([&] { return list.pageNum == 2; }));
    cloud.setEnvelope("/v1/test/goods/list", {{"code", "A0400"}, {"msg", "服务繁忙"}, {"data", nullptr}});
    list.loadMore();
    ASSERT_TRUE(testkit::waitUntil([&] { return !toasts.isEmpty(); }));
    EXPECT_EQ(toasts, QStringList({"服务繁忙"}));
    EXPECT_EQ(list.items().size(), 20);
    EXPECT_EQ(list.pageNum, 2);
    EXPECT_EQ(refresh(list)->loadCompletedCount(), 1);
}

// On the program's own overlay: a page that arrives takes away whatever box is up, a toast left
// by an earlier action included; a failed page's message takes the loading box's place, and the
// pull still ends.
TEST_F(ListBaseTest, ArrivalDismissesTheOverlayFailureToastsInItsPlace)
{
    FrameworkHooks &h = FrameworkHooks::instance();
    const FrameworkHooks saved = h;
    h.showLoading = [] { IToast::showLoading(); };
    h.dismissLoading = [] { LoadingManager::dismiss(); };
    h.dismissLoadingOnly = [] { LoadingManager::dismissLoading(); };
    h.showToast = [](const QString &m) { IToast::showToast(m); };
    BillListLogic bills(url());
    struct Case {
        const char *name;
        std::function<void()> refresh;
        std::function<int()> held;
    } cases[] = {
        {"plain list", nullptr, nullptr},
        {"list and detail", [&] { bills.onRefresh(); }, [&] { return int(bills.items().size()); }},
    };
    GoodsListLogic goods(url());
    cases[0].refresh = [&] { goods.onRefresh(); };
    cases[0].held = [&] { return int(goods.items().size()); };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        serve(25);
        LoadingManager::dismiss();
        IToast::showToast(QStringLiteral("已保存"));
        ASSERT_TRUE(LoadingManager::currentBox());
        c.refresh();
        ASSERT_TRUE(testkit::waitUntil([&] { return c.held() == 20; }));
        EXPECT_FALSE(LoadingManager::currentBox()); // the toast went with the page's arrival

        cloud.setEnvelope("/v1/test/goods/list", Json{{"code", "A0400"}, {"msg", "服务繁忙"}, {"data", nullptr}});
        IToast::showLoading();
        c.refresh();
        ASSERT_TRUE(testkit::waitUntil([&] {
            const auto &box = LoadingManager::currentBox();
            return box && box->text == QStringLiteral("服务繁忙");
        }));
        EXPECT_FALSE(LoadingManager::currentBox()->indicator); // a toast, not the spinner
        EXPECT_EQ(c.held(), 20);
    }
    EXPECT_EQ(static_cast<RefreshController *>(bills.fullRefreshController.get())->refreshCompletedCount(), 2);
    LoadingManager::dismiss();
    h = saved;
}

TEST_F(ListBaseTest, NeedRefreshReloadsOnViewDidAppear)
{
    auto *list = DI::put<GoodsListLogic>(new GoodsListLogic(url()), QStringLiteral("tab"));
    list->viewDidAppear();
    testkit::spin(30);
    EXPECT_EQ(requests(), 0u);

    BaseHelper::setNeedRefreshMark<BaseController>(); // another type: not marked
    EXPECT_FALSE(list->isNeedRefresh);
    list->isNeedRefresh = true;
    list->viewDidAppear();
    EXPECT_FALSE(list->isNeedRefresh); // every refresh clears it
    EXPECT_TRUE(loading);              // with the overlay
    ASSERT_TRUE(testkit::waitUntil([&] { return list->items().size() == 20; }));
    EXPECT_FALSE(loading);
    EXPECT_EQ(requests(), 1u);
}

TEST_F(ListBaseTest, ResetAndRefreshHoldsOffTheAppearRefresh)
{
    FrameworkHooks::instance().isLogin = [] { return true; };
    BillListLogic bills(url());
    bills.resetAndRefresh();
    EXPECT_TRUE(bills.isWillResetAndRefresh);
    bills.viewWillAppear(); // no second refresh while the reset is under way
    ASSERT_TRUE(testkit::waitUntil([&] { return bills.total() == 25; }));
    EXPECT_EQ(requests(), 1u);
    ASSERT_TRUE(testkit::waitUntil([&] { return !bills.isWillResetAndRefresh; }, 1000));
    bills.viewWillAppear();
    ASSERT_TRUE(testkit::waitUntil([&] { return requests() == 2u; }));
    EXPECT_EQ(bills.getStartDate(), QString()); // no filter set
}

// A page asks for a clean list as its controller is made, and its first frame comes late (a slow
// machine): the controller's ready event still finds the reset under way and asks nothing more.
TEST_F(ListBaseTest, AResetHoldsOffTheReadyRefreshHoweverLateTheFirstFrame)
{
    FrameworkHooks::instance().isLogin = [] { return true; };
    BillListLogic *bills = DI::put(new BillListLogic(url()));
    bills->resetAndRefresh();
    QThread::msleep(300); // the event loop held
    // Once ready, whatever viewWillAppear asked for is on its way or answered.
    ASSERT_TRUE(testkit::waitUntil([&] { return bills->isReady() && bills->total() == 25 && HttpCalls::open() == 0; }));
    EXPECT_EQ(requests(), 1u);
    ASSERT_TRUE(testkit::waitUntil([&] { return !bills->isWillResetAndRefresh; }, 1000));
    DI::remove<BillListLogic>();
}

TEST_F(ListBaseTest, ReplyAfterCloseIsDropped)
{
    cloud.setDelay("/v1/test/goods/list", 100);
    auto *bills = DI::put<BillListLogic>(new BillListLogic(url()));
    bills->onRefresh();
    ASSERT_TRUE(testkit::waitUntil([&] { return requests() == 1u; }));
    DI::remove<BillListLogic>();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    testkit::spin(300); // the late reply lands on nothing
    EXPECT_FALSE(DI::isRegistered<BillListLogic>());
}

TEST_F(ListBaseTest, DetailSelectionAndOffsetRestore)
{
    BillListLogic bills(url());
    bills.onRefresh();
    ASSERT_TRUE(testkit::waitUntil([&] { return bills.items().size() == 20; }));
    EXPECT_EQ(bills.pageNum, 2);

    // The narrow list is laid out a few turns later: goToDetail waits for it.
    bills.goToDetail(bills.items()[4], 4, true);
    testkit::spin(60);
    EXPECT_FALSE(bills.isFullList());
    EXPECT_TRUE(bills.detailLoading());
    bills.splitScrollController.attach(2000);
    bills.splitScrollController.setOffset(120);
    ASSERT_TRUE(testkit::waitUntil([&] { return bills.detailIds == QList<int64_t>{5} && !bills.detailLoading(); }));
    EXPECT_EQ(bills.selectedIndex(), 4);
    EXPECT_EQ(bills.listOffset, 120);
    EXPECT_EQ(bills.refreshController(), bills.splitRefreshController.get());
    ASSERT_TRUE(testkit::waitUntil([&] { return bills.splitScrollController.offset() == 2000.0 / 20 * 4; }));

    // A row with id 0 is selected but loads no detail.
    bills.goToDetail(Row{0, QStringLiteral("none")}, 2, false);
    ASSERT_TRUE(testkit::waitUntil([&] { return bills.selectedIndex() == 2; }));
    EXPECT_FALSE(bills.detailLoading());
    EXPECT_EQ(bills.detailIds, QList<int64_t>{5});

    // Back to the full list at the offset remembered when the detail opened, not the current one.
    bills.fullScrollController.attach(5000);
    bills.splitScrollController.setOffset(900);
    bills.closeDetail();
    EXPECT_TRUE(bills.isFullList());
    ASSERT_TRUE(testkit::waitUntil([&] { return bills.fullScrollController.offset() == 400.0; }));
}

// The cloud's ids run past 2^31 and 2^53: the detail asks for the row's own id on the split and
// the phone road, never a narrowed one (another bill, or none).
TEST_F(ListBaseTest, DetailAsksForTheRowsWholeId)
{
    BillListLogic bills(url());
    bills.splitScrollController.attach(2000);
    for (const bool phone : {false, true})
        for (const int64_t id : {int64_t(3000000001), int64_t(9007199254740993), int64_t(5)}) {
            bills.detailIds.clear();
            bills.isPhone = phone;
            bills.goToDetail(Row{id, QStringLiteral("wide")}, 0, false);
            ASSERT_TRUE(testkit::waitUntil([&] { return !bills.detailIds.isEmpty(); })) << id;
            EXPECT_EQ(bills.detailIds, QList<int64_t>{id}) << (phone ? "phone" : "split");
        }
}

// The example page: rows from the controller, a load-more button and a footer that shows the end.
class GoodsListPage : public QWidget {
public:
    explicit GoodsListPage(GoodsListLogic *logic) : _logic(logic)
    {
        auto *lay = new QVBoxLayout(this);
        lay->addWidget(list = new QListWidget(this));
        lay->addWidget(more = new QPushButton(QStringLiteral("加载更多"), this));
        lay->addWidget(footer = new QLabel(this));
        connect(more, &QPushButton::clicked, this, [this] { _logic->loadMore(); });
        connect(&_logic->items, &RxBase::changed, this, [this] { showRows(); });
        // The footer follows the refresh controller, as the pull-to-refresh view does.
        auto *rc = static_cast<RefreshController *>(_logic->refreshController.get());
        connect(rc, &RefreshController::stateChanged, this, [this] { showFooter(); });
        _logic->onRefresh(true);
    }
    void showRows()
    {
        list->clear();
        for (const Row &r : _logic->items())
            list->addItem(r.name);
    }
    void showFooter() { footer->setText(_logic->refreshController->isNoMoreData() ? QStringLiteral("没有更多了") : QString()); }
    QListWidget *list;
    QPushButton *more;
    QLabel *footer;

private:
    GoodsListLogic *_logic;
};

TEST_F(ListBaseTest, ExamplePageLoadsPagesByClick)
{
    GoodsListLogic logic(url());
    GoodsListPage page(&logic);
    page.show();
    EXPECT_TRUE(loading);
    ASSERT_TRUE(testkit::waitUntil([&] { return page.list->count() == 20; }));
    EXPECT_FALSE(loading);
    QTest::mouseClick(page.more, Qt::LeftButton);
    ASSERT_TRUE(testkit::waitUntil([&] { return page.list->count() == 25; }));
    EXPECT_EQ(page.footer->text(), QString());
    QTest::mouseClick(page.more, Qt::LeftButton);
    ASSERT_TRUE(testkit::waitUntil([&] { return !page.footer->text().isEmpty(); }));
    EXPECT_EQ(page.list->item(24)->text(), QStringLiteral("item25"));
}

struct MonthFilter : IListFilter {
    TimeItem selectedTimeItem() const override { return FilterDateDispatcher().installLastMonthItem(); }
};

TEST_F(ListBaseTest, RequestDatesFromThePeriod)
{
    const QDateTime t(QDate(2024, 3, 1), QTime(9, 0));
    IDateTime::setClockForTest([t] { return t; });
    GoodsListLogic list(url());
    EXPECT_EQ(list.getStartDate(), QStringLiteral("2024-03-01")); // a list starts at today
    EXPECT_EQ(list.getEndDate(), QStringLiteral("2024-03-01"));
    BillListLogic bills(url());
    MonthFilter filter;
    bills.filterLogic = &filter;
    EXPECT_EQ(bills.getStartDate(), QStringLiteral("2024-02-01"));
    EXPECT_EQ(bills.getEndDate(), QStringLiteral("2024-02-29"));
    IDateTime::setClockForTest({});
}

TEST_F(ListBaseTest, JumpToLastGoesToTheVeryEnd)
{
    ScrollController s;
    s.attach(1010);
    ListViewHelper::jumpTo(9, &s, 10);
    ASSERT_TRUE(testkit::waitUntil([&] { return s.offset() == 1010; }));
    ListViewHelper::jumpTo(3, &s, 10);
    ASSERT_TRUE(testkit::waitUntil([&] { return s.offset() == 303; }));
    ListViewHelper::jumpTo(3, &s, 0); // empty list: nothing
    testkit::spin(5);
    EXPECT_EQ(s.offset(), 303);
    EXPECT_EQ(sortTypeNameText(SortTypeName::reportProductProfitAmt), QStringLiteral("毛利"));
    EXPECT_EQ(TimeIntervalCfgs::operatorInfo().toJson().dump(),
              R"({"where":"operatorInfo","limit":6,"differ":"TimeDiffer.minute","isBindUid":true,"isBindCid":true})");
}

} // namespace

#include "base_list_controller_test.moc"
