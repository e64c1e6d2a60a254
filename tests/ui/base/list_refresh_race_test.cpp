// A refresh that starts while a load-more is on its way: the old page must not reach the new list.
#include "ui/base/base_list_controller.h"

#include "api_center/net/http.h"
#include "api_center/net/http_context.h"
#include "common/helper_center/global.h"
#include "common/utils/check.h"
#include "sandbox_cloud.h"
#include "answers.h"
#include "test_support.h"

#include <QNetworkAccessManager>
#include <QSet>
#include <gtest/gtest.h>

namespace {

struct RaceRow {
    int64_t id = 0;
};

// Asks for one page of 20 rows and turns the reply into typed rows plus the total. Exactly one of
// ok and fail runs for a reply, depending on its code. Both are copied into the callback, because
// the reply comes after this function has returned.
void fetchPage(const QString &url, int pageNum, CancelTokenPtr token, std::function<void(QList<RaceRow>, int)> ok,
               std::function<void(QString)> fail)
{
    Http().request(
        url,
        [ok, fail](const ResponseData &r) {
            if (r.code != BackCode::success)
                return fail(r.msg);
            QList<RaceRow> rows;
            for (const Json &row : Check::checkListValue(r.result.value("list", Json())))
                rows.push_back({Check::checkIntValue(row.value("id", Json()))});
            ok(rows, int(Check::checkIntValue(r.result.value("total", Json()))));
        },
        {.cancelToken = token, .data = Json{{"page_num", pageNum}, {"page_size", 20}}});
}

class PlainList : public BaseListController<RaceRow> {
public:
    explicit PlainList(QString url) : _url(std::move(url)) {}
    // The reply callbacks hold a plain pointer to the list, so requests still under way are
    // cancelled before it goes.
    ~PlainList() override { token->cancel(); }
    void loadData(const ListTicket &ticket) override
    {
        // The ticket travels with the request and comes back with its reply, which lets the base
        // class tell a reply to an overtaken load from a current one.
        fetchPage(_url, pageNum, token, [this, ticket](QList<RaceRow> rows, int total) { loadSuc(ticket, rows, total); },
                  [this, ticket](QString m) { loadFail(ticket, m); });
    }
    // Cancelled only in the destructor. A refresh leaves it alone, so the overtaken reply does
    // arrive and has to be dropped by its ticket.
    CancelTokenPtr token = std::make_shared<CancelToken>();
    QString _url;
};

class DetailList : public BaseListDetailController<RaceRow> {
public:
    explicit DetailList(QString url) : _url(std::move(url)) {}
    void loadDataListApi(std::optional<int64_t>, const ListTicket &ticket) override
    {
        fetchPage(_url, pageNum, cancelToken,
                  [this, ticket](QList<RaceRow> rows, int total) { loadSuc(ticket, rows, total); },
                  [this, ticket](QString m) { loadFail(ticket, m); });
    }
    // Finishes at once without a request, so the request counts in race() cover list pages only.
    void loadDetailApi(int64_t, std::function<void()> done) override { done(); }
    QString _url;
};

struct FakeProbe : NetworkProbe {
    // Answers within the call, so no request waits for a real connectivity check.
    void checkConnectivity(const Answer &answer) override { answer(QList<ConnectivityResult>{ConnectivityResult::wifi}, {}); }
};

class ListRefreshRaceTest : public ::testing::Test {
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
        c.merchantToken = [] { return QStringLiteral("m"); };
        c.userToken = [] { return QStringLiteral("u"); };
        c.isLogin = [] { return true; };
        Global::instance().setNetworkProbe(std::make_shared<FakeProbe>());
        FrameworkHooks::instance().showToast = [this](const QString &m) { toasts << m; };
        cloud.setHandler("/v1/test/rows", [](const sandbox::RecordedRequest &r) {
            const Json body = r.json();
            const int page = body.value("page_num", 1);
            // There are 25 rows in all: page 1 gives ids 1 to 20, page 2 gives 21 to 25, and a
            // later page is empty.
            Json list = Json::array();
            for (int i = (page - 1) * 20; i < std::min(25, page * 20); ++i)
                list.push_back({{"id", i + 1}});
            return sandbox::SandboxCloud::ok({{"list", list}, {"total", 25}});
        });
    }
    void TearDown() override
    {
        testkit::spin(20);
        // Drops kept-alive connections to this test's server, which goes away with the fixture.
        Http().manager()->clearConnectionCache();
        Global::instance().setNetworkProbe(nullptr);
        // Event processing outside a running event loop does not carry out deleteLater, so those
        // deletions are delivered here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QString url() const { return QString::fromStdString(cloud.baseUrl()) + "/v1/test/rows"; }
    size_t requests() const { return cloud.requestCount("/v1/test/rows"); }

    // Page 1, then a load-more that a refresh overtakes; then the list must page on normally.
    template <typename List, typename Rc>
    void race(List &list, Rc rc)
    {
        list.onRefresh();
        ASSERT_TRUE(testkit::waitUntil([&] { return list.items().size() == 20; }));
        // Set only after page 1 is in, so the load-more is still unanswered when the refresh
        // starts.
        cloud.setDelay("/v1/test/rows", 200);
        list.loadMore();
        // Waits until the server has seen the load-more; otherwise the refresh might start before
        // it was really on its way.
        ASSERT_TRUE(testkit::waitUntil([&] { return requests() == 2u; }));
        list.onRefresh();
        ASSERT_TRUE(testkit::waitUntil([&] { return requests() == 3u; }));
        ASSERT_TRUE(testkit::waitAnswered(5000, "/v1/test/rows")); // the overtaken page and the refresh both answered
        // Had the overtaken page been added, there would be 25 rows here.
        EXPECT_EQ(list.items().size(), 20);
        // The next page to ask for: the refresh brought page 1, and the dropped page 2 must not
        // count.
        EXPECT_EQ(list.pageNum, 2);
        // The load-more's own reply was dropped, yet the footer must not be left loading.
        EXPECT_EQ(static_cast<RefreshController *>(rc())->footerStatus(), LoadStatus::idle);
        cloud.setDelay("/v1/test/rows", 0);
        list.loadMore();
        ASSERT_TRUE(testkit::waitUntil([&] { return list.items().size() == 25; }));
        // Comparing distinct ids shows that page 2 followed page 1 with no row repeated: 20 plus 5
        // gives 25.
        QSet<int> ids;
        for (const RaceRow &r : list.items())
            ids.insert(r.id);
        EXPECT_EQ(ids.size(), 25);
        EXPECT_TRUE(toasts.isEmpty());
    }

    // Made anew with the fixture for each test; race() waits for exact request counts, 2 and then
    // 3, that start from zero.
    sandbox::SandboxCloud cloud;
    // Must stay empty in race(), as a dropped page is no error to show the user.
    QStringList toasts;
};

TEST_F(ListRefreshRaceTest, PlainListDropsTheOvertakenPage)
{
    PlainList list(url());
    race(list, [&] { return list.refreshController.get(); });
}

TEST_F(ListRefreshRaceTest, DetailListDropsTheOvertakenPage)
{
    DetailList list(url());
    race(list, [&] { return list.refreshController(); });
}

TEST_F(ListRefreshRaceTest, LoadMoreBeforeTheFirstPageDoesNotLeaveTheFooterLoading)
{
    PlainList list(url());
    auto *rc = static_cast<RefreshController *>(list.refreshController.get());
    // Puts the footer into loading first, so the idle status checked below has to come from
    // loadMore() itself.
    rc->requestLoading(); // a wheel turn at the end, before any page arrived
    list.loadMore();
    EXPECT_EQ(rc->footerStatus(), LoadStatus::idle);
    // With no first page there is nothing to continue, so nothing is sent.
    EXPECT_EQ(requests(), 0u);
}

} // namespace
