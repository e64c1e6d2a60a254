#include "ui/component/refresh/i_common_refresher.h"

#include "api_center/net/http.h"
#include "api_center/net/http_context.h"
#include "common/helper_center/global.h"
#include "common/utils/check.h"
#include "common/utils/mine_log_util.h"
#include "sandbox_cloud.h"
#include "test_support.h"
#include "ui/base/di.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/empty/i_empty_view.h"
#include "ui/component/text/i_common_text_view.h"

#include <QLabel>
#include <QScopeGuard>
#include <QNetworkAccessManager>
#include <QPainter>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QTimer>

#include <functional>
#include <QListView>
#include <gtest/gtest.h>

namespace {

struct Goods {
    int id = 0;
    QString name;
};

// A goods list over the sandbox cloud: pages of 20.
class GoodsListLogic : public BaseListController<Goods> {
public:
    explicit GoodsListLogic(QString url) : _url(std::move(url)) {}
    void loadData(const ListTicket &ticket) override
    {
        Http().request(
            _url,
            [this, ticket](const ResponseData &r) {
                if (r.code != BackCode::success) {
                    loadFail(ticket, r.msg);
                    return;
                }
                QList<Goods> rows;
                for (const Json &row : Check::checkListValue(r.result.value("list", Json())))
                    rows.push_back({int(Check::checkIntValue(row.value("id", Json()))),
                                    Check::checkStringValue(row.value("name", Json()))});
                loadSuc(ticket, rows, int(Check::checkIntValue(r.result.value("total", Json()))));
            },
            {.cancelToken = token, .data = Json{{"page_num", pageNum}, {"page_size", 20}}});
    }
    ~GoodsListLogic() override { token->cancel(); }
    CancelTokenPtr token = std::make_shared<CancelToken>();

private:
    QString _url;
};

struct FakeProbe : NetworkProbe {
    std::optional<QList<ConnectivityResult>> kinds = QList<ConnectivityResult>{ConnectivityResult::wifi};
    void checkConnectivity(const Answer &answer) override { answer(kinds, kinds ? QString() : QStringLiteral("down")); }
};

class RefresherTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(cloud.start());
        const QString base = QString::fromStdString(cloud.baseUrl());
        HttpContext &c = HttpContext::current();
        c.checkNetwork = [](std::function<void(bool)> done) { done(true); };
        c.domain = [base] { return base; };
        c.developmentBase = [base] { return base; };
        c.cloudDomains = [] { return QStringList{}; };
        c.logServiceBases = [] { return QStringList{}; };
        c.merchantToken = [] { return QStringLiteral("mtok"); };
        c.userToken = [] { return QStringLiteral("utok"); };
        c.isLogin = [] { return true; };
        probe = std::make_shared<FakeProbe>();
        Global::instance().setNetworkProbe(probe);
        Global::instance().connectivityResult = ConnectivityResult::wifi;
        FrameworkHooks::instance().showToast = [this](const QString &m) { toasts << m; };
        FrameworkHooks::instance().hideKeyboard = [] {};
        serve(25);
    }
    void TearDown() override
    {
        window.reset();
        logic.reset();
        testkit::spin(20);
        Http().manager()->clearConnectionCache();
        Global::instance().setNetworkProbe(nullptr);
        Global::instance().connectivityResult = ConnectivityResult::mobile;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void serve(int n)
    {
        cloud.setHandler("/v1/test/goods/list", [n](const sandbox::RecordedRequest &r) {
            const Json body = r.json();
            const int page = body.value("page_num", 1), size = body.value("page_size", 20);
            Json list = Json::array();
            for (int i = (page - 1) * size; i < std::min(n, page * size); ++i)
                list.push_back({{"id", i + 1}, {"name", "goods" + std::to_string(i + 1)}});
            return sandbox::SandboxCloud::ok({{"list", list}, {"total", n}});
        });
    }
    size_t requests() const { return cloud.requestCount("/v1/test/goods/list"); }

    // A 400 x 600 window with the wrapper over a real list controller.
    void build(bool pullDown = true, bool pullUp = true)
    {
        logic = std::make_unique<GoodsListLogic>(QString::fromStdString(cloud.baseUrl()) + "/v1/test/goods/list");
        window = std::make_unique<QWidget>();
        window->resize(400, 600);
        auto *lay = new QVBoxLayout(window.get());
        lay->setContentsMargins(0, 0, 0, 0);
        ICommonRefresherArgs args;
        args.enablePullUp = pullUp;
        args.itemExtent = 56;
        args.itemBuilder = [this](QPainter &p, const QRect &r, int i, const QStyleOptionViewItem &) {
            ++painted;
            p.drawText(r, logic->items()[i].name);
        };
        refresher = ICommonRefresher::forList(logic.get(), pullDown, std::move(args));
        lay->addWidget(refresher);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    RefreshController *rc() const { return static_cast<RefreshController *>(logic->refreshController.get()); }
    QWidget *viewport() const
    {
        auto *area = refresher->refresher()->scrollArea();
        return area ? area->viewport() : nullptr;
    }
    QScrollBar *bar() const { return refresher->listView()->verticalScrollBar(); }

    // A mouse drag on the list by dy, in small steps, then the release. The path is fixed in
    // window positions: the list itself moves while it is pulled.
    void drag(int dy, QPoint from = QPoint(200, 150), int steps = 10)
    {
        QTest::mousePress(viewport(), Qt::LeftButton, {}, at(from));
        for (int i = 1; i <= steps; ++i)
            QTest::mouseMove(viewport(), at(from + QPoint(0, dy * i / steps)));
        QTest::mouseRelease(viewport(), Qt::LeftButton, {}, at(from + QPoint(0, dy)));
    }
    QPoint at(QPoint windowPos) const { return viewport()->mapFrom(window.get(), windowPos); }
    void wheel(int angle)
    {
        QWidget *vp = viewport();
        const QPoint pos(200, 300);
        QWheelEvent e(pos, vp->mapToGlobal(pos), QPoint(), QPoint(0, angle), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(vp, &e);
    }
    void refreshOnce()
    {
        logic->onRefresh();
        ASSERT_TRUE(testkit::waitUntil([&] { return logic->items().size() == 20 && refresher->listView(); }));
    }
    void scrollToEnd()
    {
        bar()->setValue(bar()->maximum());
        QCoreApplication::processEvents();
    }
    QSet<int> ids() const
    {
        QSet<int> s;
        for (const Goods &g : logic->items())
            s.insert(g.id);
        return s;
    }

    sandbox::SandboxCloud cloud;
    std::shared_ptr<FakeProbe> probe;
    std::unique_ptr<GoodsListLogic> logic;
    std::unique_ptr<QWidget> window;
    ICommonRefresher *refresher = nullptr;
    QStringList toasts;
    int painted = 0;
};

TEST_F(RefresherTest, PullDownByDragRefreshesThroughTheHeaderStates)
{
    build();
    // Before any completed refresh an empty list shows the loading placeholder.
    EXPECT_EQ(refresher->currentContent()->objectName(), QStringLiteral("refresherLoading"));

    // A short pull springs back and asks for nothing.
    drag(80); // 40 of pull: below the header's 60
    EXPECT_EQ(rc()->headerStatus(), RefreshStatus::idle);
    ASSERT_TRUE(testkit::waitUntil([&] { return refresher->refresher()->pullOffset() == 0; }));
    testkit::spin(50);
    EXPECT_EQ(requests(), 0u);

    // Pulled past the header: ready, then refreshing on release, with the spinner.
    QWidget *vp = viewport();
    QTest::mousePress(vp, Qt::LeftButton, {}, at(QPoint(200, 100)));
    for (int y = 110; y <= 260; y += 10)
        QTest::mouseMove(vp, at(QPoint(200, y)));
    EXPECT_EQ(rc()->headerStatus(), RefreshStatus::canRefresh);
    EXPECT_GE(refresher->refresher()->pullOffset(), 60);
    EXPECT_TRUE(refresher->header()->isVisible());
    QTest::mouseRelease(vp, Qt::LeftButton, {}, at(QPoint(200, 260)));
    EXPECT_EQ(rc()->headerStatus(), RefreshStatus::refreshing);
    EXPECT_TRUE(refresher->header()->spinner()->isVisibleTo(refresher->header()));

    ASSERT_TRUE(testkit::waitUntil([&] { return logic->items().size() == 20; }));
    EXPECT_EQ(requests(), 1u);
    EXPECT_EQ(rc()->headerStatus(), RefreshStatus::completed);
    EXPECT_FALSE(refresher->header()->spinner()->isVisibleTo(refresher->header()));
    // The completed header stays 600 ms, then closes.
    testkit::spin(300);
    EXPECT_GT(refresher->refresher()->pullOffset(), 0);
    ASSERT_TRUE(testkit::waitUntil([&] { return refresher->refresher()->pullOffset() == 0; }, 2000));
    EXPECT_EQ(rc()->headerStatus(), RefreshStatus::idle);
    EXPECT_TRUE(refresher->isSucForOneTime());
    EXPECT_EQ(refresher->currentContent(), refresher->listView());
    EXPECT_EQ(refresher->model()->rowCount(), 21); // 20 rows and the footer slot

    // A pull in the middle of the list scrolls it instead.
    bar()->setValue(300);
    drag(60);
    EXPECT_EQ(bar()->value(), 240);
    EXPECT_EQ(rc()->headerStatus(), RefreshStatus::idle);
    EXPECT_EQ(requests(), 1u);
}

// Presses and releases on the list are only logged: a tap pulls nothing and asks for nothing.
TEST_F(RefresherTest, PressesAndReleasesAreOnlyLogged)
{
    build();
    refreshOnce();
    ASSERT_TRUE(testkit::waitUntil([&] { return rc()->headerStatus() == RefreshStatus::idle; }, 2000));
    QStringList logs;
    MineLogUtil::setConsoleEnabled(true);
    MineLogUtil::setConsoleSink([&logs](const QString &l) { logs << l; });
    const auto restore = qScopeGuard([] {
        MineLogUtil::setConsoleSink({});
        MineLogUtil::setConsoleEnabled(false);
    });
    QTest::mousePress(viewport(), Qt::LeftButton, {}, at(QPoint(200, 150)));
    QTest::mouseRelease(viewport(), Qt::LeftButton, {}, at(QPoint(200, 150)));
    const QString where = QStringLiteral("%1,%2").arg(at(QPoint(200, 150)).x()).arg(at(QPoint(200, 150)).y());
    QStringList told;
    for (const QString &line : logs.filter(QStringLiteral("ICommonRefresher")))
        told << line.trimmed();
    EXPECT_EQ(told,
              (QStringList{QStringLiteral("ICommonRefresher onPointerDown ") + where,
                           QStringLiteral("ICommonRefresher onPointerUp ") + where}));
    EXPECT_EQ(rc()->headerStatus(), RefreshStatus::idle);
    EXPECT_EQ(rc()->footerStatus(), LoadStatus::idle);
    EXPECT_EQ(requests(), 1u);
}

// The wheel scrolls; turned up at the top it pulls no header and refreshes nothing.
TEST_F(RefresherTest, WheelUpAtTheTopDoesNotRefresh)
{
    build();
    refreshOnce();
    ASSERT_TRUE(testkit::waitUntil([&] { return rc()->headerStatus() == RefreshStatus::idle; }, 2000));
    ASSERT_EQ(bar()->value(), 0);
    for (int i = 0; i < 4; ++i) {
        wheel(120);
        EXPECT_EQ(rc()->headerStatus(), RefreshStatus::idle) << i;
        EXPECT_EQ(refresher->refresher()->pullOffset(), 0.0) << i;
    }
    EXPECT_EQ(requests(), 1u);
    EXPECT_EQ(rc()->refreshCompletedCount(), 1);
}

TEST_F(RefresherTest, LoadMoreUntilNoMoreData)
{
    build();
    refreshOnce();
    EXPECT_EQ(refresher->footer()->shownText(), QString());

    // A wheel turn in the middle: nothing, and the bottom flag stays clear.
    bar()->setValue(100);
    wheel(-120);
    EXPECT_FALSE(refresher->reachedBottom());
    EXPECT_EQ(rc()->footerStatus(), LoadStatus::idle);

    // At the end the next wheel turn loads the next page; the footer shows it loading.
    scrollToEnd();
    EXPECT_TRUE(refresher->reachedBottom());
    EXPECT_TRUE(refresher->footer()->isVisible());
    wheel(-120);
    EXPECT_EQ(rc()->footerStatus(), LoadStatus::loading);
    EXPECT_EQ(refresher->footer()->shownText(), QStringLiteral("正在加载更多"));
    EXPECT_TRUE(refresher->footer()->isShowingIndicator());
    ASSERT_TRUE(testkit::waitUntil([&] { return logic->items().size() == 25; }));
    EXPECT_EQ(rc()->footerStatus(), LoadStatus::idle);
    EXPECT_EQ(logic->pageNum, 3);
    EXPECT_EQ(ids().size(), 25);

    // A drag that reaches the end loads again: the empty page ends the list.
    drag(-2000);
    ASSERT_TRUE(testkit::waitUntil([&] { return rc()->isNoMoreData(); }));
    EXPECT_EQ(requests(), 3u);
    EXPECT_EQ(refresher->footer()->shownText(), QStringLiteral("已经到底啦"));
    EXPECT_EQ(logic->items().size(), 25);

    // At the end nothing more is asked for.
    scrollToEnd();
    wheel(-120);
    drag(-300);
    testkit::spin(100);
    EXPECT_EQ(requests(), 3u);
    EXPECT_EQ(logic->items().size(), 25);
}

TEST_F(RefresherTest, EmptyAndOfflineStates)
{
    serve(0);
    build();
    logic->onRefresh();
    // The empty view comes 0.2 s after the first completed refresh.
    ASSERT_TRUE(testkit::waitUntil([&] { return refresher->currentContent()->objectName() == "refresherEmptyView"; }));
    auto *empty = qobject_cast<IEmptyView *>(refresher->currentContent());
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->textView()->plainText(), QStringLiteral("暂无数据"));
    EXPECT_TRUE(rc()->isNoMoreData());
    wheel(-120); // no more data: nothing is asked for
    EXPECT_EQ(rc()->footerStatus(), LoadStatus::noMore);

    // Offline: the bad-network view; its retry refreshes (and completes without a request).
    probe->kinds = QList<ConnectivityResult>{ConnectivityResult::none};
    Global::instance().connectivityResult = ConnectivityResult::none;
    refresher->rebuild();
    ASSERT_EQ(refresher->currentContent()->objectName(), QStringLiteral("refresherBadNetwork"));
    auto *retry = refresher->currentContent()->findChild<IBadNetworkView *>()->retryButton();
    ASSERT_NE(retry, nullptr);
    const int completed = rc()->refreshCompletedCount();
    const size_t before = requests();
    QTest::mouseClick(retry, Qt::LeftButton);
    ASSERT_TRUE(testkit::waitUntil([&] { return rc()->refreshCompletedCount() == completed + 1; }));
    EXPECT_EQ(requests(), before);

    // Back online with goods: the pull refreshes the empty view into a list.
    probe->kinds = QList<ConnectivityResult>{ConnectivityResult::wifi};
    Global::instance().connectivityResult = ConnectivityResult::wifi;
    serve(25);
    refresher->rebuild();
    drag(300);
    ASSERT_TRUE(testkit::waitUntil([&] { return refresher->currentContent() == refresher->listView(); }));
    EXPECT_EQ(logic->items().size(), 20);
}

// The footer ends whatever the list shows: under the loading placeholder, the empty view and the
// bad-network view it sits at the bottom, and an empty first page (page 2 next) reads "已经到底啦".
TEST_F(RefresherTest, TheFooterEndsTheEmptyStatesToo)
{
    serve(0);
    build();
    const auto footerUnder = [&](const QString &shown) {
        SCOPED_TRACE(shown.toStdString());
        ASSERT_EQ(refresher->currentContent()->objectName(), shown);
        ASSERT_TRUE(testkit::waitUntil([&] { return refresher->footer()->isVisible(); }));
        const QRect footer(refresher->footer()->mapTo(window.get(), QPoint()), refresher->footer()->size());
        const QRect content(refresher->currentContent()->mapTo(window.get(), QPoint()), refresher->currentContent()->size());
        EXPECT_EQ(footer.bottom(), window->height() - 1); // the last 60 of the list
        EXPECT_EQ(footer.height(), 60);
        EXPECT_EQ(content.bottom() + 1, footer.top()); // right after the view
    };
    footerUnder(QStringLiteral("refresherLoading"));
    EXPECT_EQ(refresher->footer()->shownText(), QString());

    logic->onRefresh();
    ASSERT_TRUE(testkit::waitUntil([&] { return refresher->currentContent()->objectName() == "refresherEmptyView"; }));
    ASSERT_TRUE(rc()->isNoMoreData());
    EXPECT_EQ(logic->pageNum, 2);
    footerUnder(QStringLiteral("refresherEmptyView"));
    EXPECT_EQ(refresher->footer()->shownText(), QStringLiteral("已经到底啦"));

    Global::instance().connectivityResult = ConnectivityResult::none;
    refresher->rebuild();
    footerUnder(QStringLiteral("refresherBadNetwork"));
    EXPECT_EQ(refresher->footer()->shownText(), QStringLiteral("已经到底啦"));
}

TEST_F(RefresherTest, RefreshWhileALoadIsInFlight)
{
    build();
    refreshOnce();
    ASSERT_TRUE(testkit::waitUntil([&] { return rc()->headerStatus() == RefreshStatus::idle; }, 2000));
    cloud.setDelay("/v1/test/goods/list", 300);

    scrollToEnd();
    wheel(-120); // page 2 asked for
    ASSERT_EQ(rc()->footerStatus(), LoadStatus::loading);
    ASSERT_TRUE(testkit::waitUntil([&] { return requests() == 2u; }));
    // The user pulls down while page 2 is on its way.
    bar()->setValue(0);
    drag(300);
    ASSERT_TRUE(testkit::waitUntil([&] { return requests() == 3u; }));
    EXPECT_EQ(rc()->footerStatus(), LoadStatus::idle); // the footer does not wait for the old page

    testkit::spin(900); // both replies have landed
    EXPECT_EQ(logic->items().size(), 20); // page 1 alone: the old page 2 was dropped
    EXPECT_EQ(logic->pageNum, 2);
    EXPECT_EQ(ids().size(), 20);
    EXPECT_TRUE(toasts.isEmpty());

    // The next load asks for page 2 again and the list ends complete, without gaps or doubles.
    cloud.setDelay("/v1/test/goods/list", 0);
    scrollToEnd();
    wheel(-120);
    ASSERT_TRUE(testkit::waitUntil([&] { return logic->items().size() == 25; }));
    EXPECT_EQ(ids().size(), 25);
    EXPECT_TRUE(ids().contains(21));
}

TEST_F(RefresherTest, OnlyTheRowsOnScreenArePainted)
{
    build();
    refreshOnce();
    painted = 0;
    refresher->listView()->viewport()->repaint();
    // 600 high at 56 a row: at most 11 rows (plus a partial one).
    EXPECT_GT(painted, 0);
    EXPECT_LE(painted, 12);
}

// Rows of their own height in a long list: the first rows show and the event loop turns before the
// last row is measured; in the end every row is laid out and the scroll range covers them all.
TEST(RefresherStates, ALongListOfMeasuredRowsIsLaidOutWhileTheLoopTurns)
{
    Global::instance().connectivityResult = ConnectivityResult::wifi;
    const int n = 20000;
    const auto height = [](int i) { return i % 3 == 0 ? 80 : 56; };
    std::vector<bool> measured(n, false);
    const auto measuredCount = [&] { return int(std::count(measured.begin(), measured.end(), true)); };
    QList<int> paintedItems;
    ICommonRefresherArgs args;
    args.itemBuilder = [&](QPainter &, const QRect &, int i, const QStyleOptionViewItem &) { paintedItems << i; };
    args.itemExtentAt = [&](int i, int) {
        measured[size_t(i)] = true;
        return height(i);
    };
    ICommonRefresher w(std::make_shared<RefreshController>(), false, 0, std::move(args));
    w.resize(400, 600);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));

    w.setItemCount(n);
    // What is measured at the loop's first turn; the first rows paint then or on a later turn
    // (a loaded machine may hand the view its layout event after this case's first timer).
    bool turned = false;
    int measuredAtTurn = -1;
    std::function<void()> atTurn = [&] {
        if (!turned)
            measuredAtTurn = measuredCount();
        turned = true;
        w.listView()->viewport()->repaint();
        if (paintedItems.isEmpty())
            QTimer::singleShot(0, &w, atTurn);
    };
    QTimer::singleShot(0, &w, atTurn);
    ASSERT_TRUE(testkit::waitUntil([&] { return turned && !paintedItems.isEmpty(); }));
    EXPECT_LT(measuredAtTurn, n / 4) << "the whole list was measured before the loop could turn";
    ASSERT_FALSE(paintedItems.isEmpty());
    EXPECT_EQ(paintedItems.first(), 0);

    QListView *list = w.listView();
    const QModelIndex last = w.model()->index(n - 1, 0);
    ASSERT_TRUE(testkit::waitUntil([&] { return list->visualRect(last).isValid() && measuredCount() == n; }, 10000));
    int total = 0;
    for (int i = 0; i < n; ++i)
        total += height(i);
    QCoreApplication::processEvents();
    EXPECT_EQ(list->verticalScrollBar()->maximum(), total - list->viewport()->height());
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    paintedItems.clear();
    list->viewport()->repaint();
    ASSERT_FALSE(paintedItems.isEmpty());
    EXPECT_EQ(paintedItems.last(), n - 1);
}

// Without a network: the wrapper alone, as pages without a list controller use it.
TEST(RefresherStates, ContentSwitchesAndDisabledEnds)
{
    Global::instance().connectivityResult = ConnectivityResult::wifi;
    struct Row {
        const char *what;
        ListViewType type;
        bool withChild;
        bool withEmptyWidget;
        int itemCount;
        QString shown; // objectName of the content shown ("list" for the item list)
        bool withGrid = false;
    };
    const std::vector<Row> rows = {
        {"useChild, no empty widget, 0 items: the child", ListViewType::useChild, true, false, 0, "child"},
        {"useChild with an empty widget, 0 items: loading until refreshed", ListViewType::useChild, true, true, 0,
         "refresherLoading"},
        {"useChild with items: the child", ListViewType::useChild, true, true, 3, "child"},
        {"separated: an empty box", ListViewType::separated, false, false, 3, "refresherEmptyBox"},
        {"useChild with a grid: the grid", ListViewType::useChild, true, false, 3, "list", true},
    };
    for (const Row &row : rows) {
        auto rc = std::make_shared<RefreshController>();
        ICommonRefresherArgs args;
        args.listViewType = row.type;
        if (row.withChild) {
            args.child = new QLabel(QStringLiteral("child"));
            args.child->setObjectName(QStringLiteral("child"));
        }
        if (row.withEmptyWidget)
            args.emptyWidget = [] {
                auto *l = new QLabel(QStringLiteral("无商品"));
                l->setObjectName(QStringLiteral("custom"));
                return l;
            };
        if (row.withGrid)
            args.gridDelegate = GridDelegate{.crossAxisCount = 2, .mainAxisExtent = 100};
        ICommonRefresher w(rc, true, row.itemCount, std::move(args));
        if (row.shown == "list") {
            EXPECT_NE(qobject_cast<QListView *>(w.currentContent()), nullptr) << row.what;
        } else {
            EXPECT_EQ(w.currentContent()->objectName(), row.shown) << row.what;
        }
        if (row.withEmptyWidget && row.itemCount == 0) {
            rc->refreshCompleted();
            ASSERT_TRUE(testkit::waitUntil([&] { return w.currentContent()->objectName() == "custom"; })) << row.what;
        }
    }

    // Pull-up off: no footer, and wheel turns ask for nothing. Pull-down off: no header, no pull.
    auto rc = std::make_shared<RefreshController>();
    int loads = 0, refreshes = 0;
    ICommonRefresherArgs args;
    args.enablePullUp = false;
    args.itemBuilder = [](QPainter &, const QRect &, int, const QStyleOptionViewItem &) {};
    args.onLoading = [&] { ++loads; };
    args.onRefresh = [&] { ++refreshes; };
    ICommonRefresher w(rc, false, 3, std::move(args));
    w.resize(400, 600);
    w.show();
    EXPECT_EQ(w.header(), nullptr);
    EXPECT_EQ(w.footer(), nullptr);
    EXPECT_EQ(w.model()->rowCount(), 3);
    QWidget *vp = w.listView()->viewport();
    QWheelEvent e(QPointF(10, 10), vp->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(vp, &e);
    QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(100, 20));
    for (int y = 30; y <= 300; y += 10)
        QTest::mouseMove(vp, QPoint(100, y));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(100, 300));
    EXPECT_EQ(w.refresher()->pullOffset(), 0);
    EXPECT_EQ(loads, 0);
    EXPECT_EQ(refreshes, 0);

    // A short list with pull-up on: a wheel turn loads (the content does not scroll).
    auto rc2 = std::make_shared<RefreshController>();
    ICommonRefresherArgs args2;
    args2.enablePullUp = true;
    args2.itemBuilder = [](QPainter &, const QRect &, int, const QStyleOptionViewItem &) {};
    args2.onLoading = [&] { ++loads; };
    ICommonRefresher shortList(rc2, true, 3, std::move(args2));
    shortList.resize(400, 600);
    shortList.show();
    QWidget *vp2 = shortList.listView()->viewport();
    QCoreApplication::sendEvent(vp2, &e);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(rc2->footerStatus(), LoadStatus::loading);
    QCoreApplication::sendEvent(vp2, &e); // one load at a time
    EXPECT_EQ(loads, 1);
}

// A caller's own child with pull-up: the footer follows it at the end of the content, and reaching
// that end (a wheel turn on a child that fits, a drag through a tall one) loads, with the footer
// telling it and then the end of the data.
TEST(RefresherStates, TheFooterFollowsAChildAndLoadsAtItsEnd)
{
    Global::instance().connectivityResult = ConnectivityResult::wifi;
    struct Row {
        const char *what;
        int childHeight;
        bool byDrag;
    };
    for (const Row &row : {Row{"a child that fits, a wheel turn", 200, false}, Row{"a tall child, a drag to its end", 1500, true}}) {
        SCOPED_TRACE(row.what);
        auto rc = std::make_shared<RefreshController>();
        int loads = 0;
        auto *child = new QWidget;
        child->setObjectName(QStringLiteral("child"));
        child->setMinimumHeight(row.childHeight);
        ICommonRefresherArgs args;
        args.enablePullUp = true;
        args.listViewType = ListViewType::useChild;
        args.child = child;
        args.onLoading = [&] { ++loads; };
        ICommonRefresher w(rc, true, 0, std::move(args));
        w.resize(400, 600);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        ASSERT_EQ(w.currentContent(), child);
        QWidget *vp = w.refresher()->scrollArea()->viewport();
        IFooterBuilder *footer = w.footer();
        ASSERT_NE(footer, nullptr);
        EXPECT_TRUE(footer->isVisible());
        EXPECT_EQ(footer->mapTo(child->parentWidget(), QPoint()).y(), child->geometry().bottom() + 1); // right after it
        const auto footerTop = [&] { return footer->mapTo(vp, QPoint()).y(); };
        if (row.byDrag) {
            EXPECT_GE(footerTop(), vp->height()); // below the fold until scrolled to
            QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(200, 500));
            for (int y = 480; y >= -1300; y -= 20)
                QTest::mouseMove(vp, QPoint(200, y));
            QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(200, -1300));
        } else {
            QWheelEvent e(QPointF(10, 10), vp->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(vp, &e);
        }
        EXPECT_EQ(loads, 1);
        EXPECT_EQ(footerTop() + footer->height(), vp->height()); // the end is on screen
        EXPECT_EQ(footer->shownText(), QStringLiteral("正在加载更多"));
        EXPECT_TRUE(footer->isShowingIndicator());
        rc->loadNoData();
        EXPECT_EQ(footer->shownText(), QStringLiteral("已经到底啦"));
        EXPECT_TRUE(footer->isVisible());
    }
}

TEST(RefresherStates, GridCellsAndTaps)
{
    Global::instance().connectivityResult = ConnectivityResult::wifi;
    std::vector<int> tapped;
    QList<int> paintedItems;
    ICommonRefresherArgs args;
    args.gridDelegate = GridDelegate{.crossAxisCount = 2, .mainAxisExtent = 100, .crossAxisSpacing = 20};
    args.itemBuilder = [&](QPainter &, const QRect &, int i, const QStyleOptionViewItem &) { paintedItems << i; };
    args.onItemTap = [&](int i) { tapped.push_back(i); };
    args.enablePullUp = true;
    ICommonRefresher w(std::make_shared<RefreshController>(), true, 5, std::move(args));
    w.resize(420, 600);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(w.model()->rowCount(), 4); // 3 lines of 2 and the footer slot
    w.listView()->viewport()->repaint();
    std::sort(paintedItems.begin(), paintedItems.end());
    paintedItems.erase(std::unique(paintedItems.begin(), paintedItems.end()), paintedItems.end());
    EXPECT_EQ(paintedItems, (QList<int>{0, 1, 2, 3, 4}));
    QWidget *vp = w.listView()->viewport();
    // Cells are 200 wide with a gap of 20: the right cell of the second line is item 3; the gap and
    // the empty cell of the last line are nobody's.
    for (QPoint p : {QPoint(300, 150), QPoint(50, 250), QPoint(210, 50), QPoint(300, 250)})
        QTest::mouseClick(vp, Qt::LeftButton, {}, p);
    EXPECT_EQ(tapped, (std::vector<int>{3, 4}));
}

TEST(RefresherStates, FooterTexts)
{
    struct Row {
        LoadStatus status;
        int indexPage;
        QString text;
    };
    const std::vector<Row> rows = {
        {LoadStatus::idle, 2, ""},
        {LoadStatus::canLoading, 2, "准备加载更多"},
        {LoadStatus::loading, 2, "正在加载更多"},
        {LoadStatus::noMore, 1, ""},
        {LoadStatus::noMore, 2, "已经到底啦"},
        {LoadStatus::noMore, 9999999, "已经到底啦"},
        {LoadStatus::failed, 2, ""},
    };
    for (const Row &row : rows) {
        IFooterBuilder footer(row.indexPage);
        footer.setStatus(row.status);
        EXPECT_EQ(footer.shownText(), row.text) << int(row.status) << " " << row.indexPage;
        EXPECT_EQ(footer.isShowingIndicator(), row.status == LoadStatus::loading);
    }

    // One footer through the page numbers of a growing list: the text follows the page it is on.
    IFooterBuilder footer(1);
    footer.setStatus(LoadStatus::noMore);
    const std::vector<std::pair<int, QString>> pages = {{2, "已经到底啦"}, {3, "已经到底啦"}, {1, ""}, {4, "已经到底啦"}};
    for (const auto &[page, text] : pages) {
        footer.setIndexPage(page);
        EXPECT_EQ(footer.shownText(), text) << page;
    }
    footer.setStatus(LoadStatus::loading);
    footer.setIndexPage(5);
    EXPECT_EQ(footer.shownText(), QStringLiteral("正在加载更多"));
    EXPECT_TRUE(footer.isShowingIndicator());
}

} // namespace
