// Calls that carry their owner: nothing runs after a controller closed, a newer list request wins,
// one save in flight, a record that does not read ends in the error callback, and the container
// refuses what would break refresh marks.
#include "api_center/api/api_call.h"
#include "api_center/model/bill/sale_trans.h"
#include "api_center/net/http_context.h"
#include "common/helper_center/global.h"
#include "common/helper_center/helper.h"
#include "common/helper_center/process_state.h"
#include "common/utils/check.h"
#include "sandbox_cloud.h"
#include "test_support.h"
#include "ui/base/base_list_controller.h"
#include "ui/base/di.h"

#include <QNetworkAccessManager>
#include <gtest/gtest.h>
#include <memory>

namespace {

struct CtxRow {
    int id = 0;
};

struct CtxProbe : NetworkProbe {
    void checkConnectivity(const Answer &answer) override { answer(QList<ConnectivityResult>{ConnectivityResult::wifi}, {}); }
};

// A list over a path the test picks per refresh; the answer is read as a sale page.
class CtxSaleList : public BaseListController<CtxRow> {
public:
    QString path = QStringLiteral("/v1/ctx/rows");
    void loadData(const ListTicket &ticket) override
    {
        ApiCall::post(
            this, path, Json{{"page_num", pageNum}},
            [this, ticket](BackCode, const QString &m) { loadFail(ticket, m); },
            [this, ticket](BackCode, const QString &, const Json &r) {
                const SaleTrans page = SaleTrans::fromJson(r); // throws on a malformed row
                QList<CtxRow> rows;
                for (const auto &s : page.list)
                    rows.push_back({int(s.id)});
                loadSuc(ticket, rows, int(page.total));
            });
    }
};

// Lacks Q_OBJECT: its meta-object is BaseController's.
class CtxNoMetaLogic : public BaseController {};

class CallContextTest : public ::testing::Test {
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
        Global::instance().setNetworkProbe(std::make_shared<CtxProbe>());
        auto &h = FrameworkHooks::instance();
        // As the program's overlay does: a toast with a text takes the loading box's place.
        h.showToast = [this](const QString &m) {
            toasts << m;
            if (!m.isEmpty())
                loading = false;
        };
        h.showLoading = [this] { loading = true; };
        h.dismissLoading = [this] { loading = false; };
        cloud.setData("/v1/ctx/ok", Json{{"id", 7}});
        owner.onInit();
    }
    void TearDown() override
    {
        testkit::spin(20);
        Http().manager()->clearConnectionCache();
        Global::instance().setNetworkProbe(nullptr);
    }
    static Json salePage(std::initializer_list<int> ids)
    {
        Json list = Json::array();
        for (int id : ids)
            list.push_back({{"id", id}});
        return Json{{"list", list}, {"total", int(ids.size())}};
    }

    sandbox::SandboxCloud cloud;
    BaseController owner;
    QStringList toasts;
    bool loading = false;
};

TEST_F(CallContextTest, AnswerAfterTheControllerClosedCallsNothing)
{
    cloud.setDelay("/v1/ctx/ok", 200);
    int calls = 0, after = 0;
    ApiCall::post(
        &owner, QStringLiteral("/v1/ctx/ok"), Json::object(), [&](BackCode, const QString &) { ++calls; },
        [&](BackCode, const QString &, const Json &) { ++calls; }, [&] { ++after; });
    ASSERT_TRUE(testkit::waitUntil([&] { return cloud.requestCount("/v1/ctx/ok") == 1u; }));
    owner.onClose();
    // The cloud did the change: refresh marks and stores still learn of it, once the answer is in.
    ASSERT_TRUE(testkit::waitUntil([&] { return after > 0; }));
    testkit::spin(20);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(calls, 0);

    // A closed controller's new request still goes out once; its answer calls nothing.
    ApiCall::post(&owner, QStringLiteral("/v1/ctx/ok"), Json::object(), nullptr, [&](BackCode, const QString &, const Json &) { ++calls; },
                  [&] { ++after; });
    ASSERT_TRUE(testkit::waitUntil([&] { return after == 2; }));
    testkit::spin(20);
    EXPECT_EQ(cloud.requestCount("/v1/ctx/ok"), 2u);
    EXPECT_EQ(calls, 0);

    // An owner destroyed while its request is out: the request runs to its answer, which calls
    // nothing of the gone owner.
    auto *page = new QObject;
    int pageCalls = 0;
    ApiCall::post(page, QStringLiteral("/v1/ctx/ok"), Json::object(), [&](BackCode, const QString &) { ++pageCalls; },
                  [&](BackCode, const QString &, const Json &) { ++pageCalls; }, [&] { ++after; });
    ASSERT_TRUE(testkit::waitUntil([&] { return cloud.requestCount("/v1/ctx/ok") == 3u; }));
    delete page;
    ASSERT_TRUE(testkit::waitUntil([&] { return after == 3; }));
    EXPECT_EQ(pageCalls, 0);
}

TEST_F(CallContextTest, DelayedCallOfAClosedControllerOrDestroyedObjectCallsNothing)
{
    QStringList ran;
    BaseController live;
    live.onInit();
    auto *widgetLike = new QObject;
    Helper::delayed(&owner, [&] { ran << "closed"; }, 0.05);
    Helper::delayed(widgetLike, [&] { ran << "destroyed"; }, 0.05);
    Helper::delayed(&live, [&] { ran << "live"; }, 0.05);
    Helper::delayed(CallContext::none(), [&] { ran << "none"; }, 0.05);
    owner.onClose();
    delete widgetLike;
    ASSERT_TRUE(testkit::waitUntil([&] { return ran.size() == 2; }));
    testkit::spin(100);
    ran.sort();
    EXPECT_EQ(ran, (QStringList{"live", "none"}));
    EXPECT_EQ(live.callScope() != nullptr, true);
    EXPECT_EQ(owner.callScope(), nullptr);
}

TEST_F(CallContextTest, DoubleSaveSendsOneRequestAndTheSlotFreesOnEveryOutcome)
{
    SaveSlot saving;
    cloud.setDelay("/v1/ctx/ok", 150);
    int successes = 0;
    auto save = [&] {
        ApiCall::post({&owner, saving}, QStringLiteral("/v1/ctx/ok"), Json::object(), nullptr,
                      [&](BackCode, const QString &, const Json &) { ++successes; });
    };
    save();
    save(); // the second tap of a double tap
    EXPECT_TRUE(saving.isPending());
    ASSERT_TRUE(testkit::waitUntil([&] { return successes == 1; }));
    testkit::spin(200);
    EXPECT_EQ(cloud.requestCount("/v1/ctx/ok"), 1u);
    EXPECT_FALSE(saving.isPending());

    // A failure frees it too, and so does a read error in the success callback.
    cloud.setEnvelope("/v1/ctx/bad", Json{{"code", "a0100"}, {"msg", "参数错误"}, {"data", nullptr}});
    QString failure;
    ApiCall::post({&owner, saving}, QStringLiteral("/v1/ctx/bad"), Json::object(),
                  [&](BackCode, const QString &m) { failure = m; }, nullptr);
    ASSERT_TRUE(testkit::waitUntil([&] { return !failure.isEmpty(); }));
    EXPECT_EQ(failure, QStringLiteral("参数错误"));
    EXPECT_FALSE(saving.isPending());

    // The owner closes while the save is on its way: the slot does not stay taken.
    cloud.setDelay("/v1/ctx/ok", 300);
    save();
    ASSERT_TRUE(testkit::waitUntil([&] { return cloud.requestCount("/v1/ctx/ok") == 2u; }));
    owner.onClose();
    ASSERT_TRUE(testkit::waitUntil([&] { return !saving.isPending(); }, 2000));
    EXPECT_EQ(successes, 1);
}

TEST_F(CallContextTest, MalformedRecordAnswerReachesTheErrorCallbackAndDismissesTheOverlay)
{
    cloud.setData("/v1/ctx/rows", Json{{"list", Json::array({Json{{"id", 1}}, "row"})}, {"total", 2}});
    CtxSaleList list;
    list.onInit();
    list.onRefresh(true);
    EXPECT_TRUE(loading);
    ASSERT_TRUE(testkit::waitUntil([&] { return !toasts.isEmpty(); }));
    EXPECT_EQ(toasts, QStringList{QString()});
    EXPECT_FALSE(loading);
    EXPECT_TRUE(list.items().isEmpty());
    EXPECT_EQ(static_cast<RefreshController *>(list.refreshController.get())->headerStatus(), RefreshStatus::completed);
}

TEST_F(CallContextTest, OlderRefreshAnsweredLastChangesNothing)
{
    cloud.setData("/v1/ctx/old", salePage({91, 92}));
    cloud.setData("/v1/ctx/new", salePage({1, 2, 3}));
    cloud.setDelay("/v1/ctx/old", 300);
    CtxSaleList list;
    list.onInit();
    list.path = QStringLiteral("/v1/ctx/old"); // the search as it was
    list.onRefresh();
    ASSERT_TRUE(testkit::waitUntil([&] { return cloud.requestCount("/v1/ctx/old") == 1u; }));
    list.path = QStringLiteral("/v1/ctx/new"); // typed on
    list.onRefresh();
    ASSERT_TRUE(testkit::waitUntil([&] { return list.items().size() == 3; }));
    testkit::spin(500); // the older answer comes now
    ASSERT_EQ(list.items().size(), 3);
    EXPECT_EQ(list.items()[0].id, 1);
    EXPECT_EQ(list.pageNum, 2);
    EXPECT_TRUE(toasts.isEmpty());
}

TEST_F(CallContextTest, ContainerRefusesAControllerWithoutItsOwnMetaObjectAndASecondPut)
{
    QStringList faults;
    ProcessState::setFaultHandler([&](const QString &w) { faults << w; });

    // A refused instance stays the caller's to delete.
    const std::unique_ptr<CtxNoMetaLogic> refused(new CtxNoMetaLogic);
    EXPECT_EQ(DI::put<BaseController>(refused.get(), QStringLiteral("nometa")), nullptr);
    EXPECT_FALSE(DI::isRegistered<BaseController>(QStringLiteral("nometa")));
    ASSERT_EQ(faults.size(), 1);
    EXPECT_TRUE(faults[0].contains(QStringLiteral("CtxNoMetaLogic"))) << faults[0].toStdString();

    DI::lazyPut<CtxNoMetaLogic>();
    EXPECT_EQ(DI::find<CtxNoMetaLogic>(), nullptr);
    EXPECT_EQ(faults.size(), 2);

    // A controller with its own meta-object registers; putting its key again is a fault and the
    // second instance stays the caller's.
    auto *first = DI::put<BaseController>(new BaseController, QStringLiteral("twice"));
    ASSERT_NE(first, nullptr);
    QPointer<BaseController> second = new BaseController;
    EXPECT_EQ(DI::put<BaseController>(second.data(), QStringLiteral("twice")), first);
    EXPECT_EQ(faults.size(), 3);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(second.isNull());
    delete second.data();
}

} // namespace
