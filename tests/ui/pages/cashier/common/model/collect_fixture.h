#pragma once
// The collect-money controller against the sandbox's demo shop: the net layer pointed at the
// sandbox, a signed-in owner, a scripted scan payer and a fake clock for the poll and the wait.
#include "api_center/net/http.h"
#include "api_center/net/http_context.h"
#include "common/helper_center/global.h"
#include "common/utils/check.h"
#include "demo_data.h"
#include "pay_paths.h"
#include "sandbox_cloud.h"
#include "scan_payer.h"
#include "storage/storage.h"
#include "storage/user_storage.h"
#include "test_support.h"
#include "ui/base/di.h"
#include "ui/base/framework_hooks.h"
#include "ui/component/toast/i_toast.h"
#include "ui/component/toast/loading/loading_manager.h"
#include "ui/pages/cashier/common/model/collect_money_logic.h"
#include "cashier_fixture.h"

#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace collecttest {

inline const std::string kCreate = "/v1/bill/sale/create";
inline const std::string kSettle = "/v1/bill/sale/update/settle";
using paypaths::kBarcodePay;
using paypaths::kTradeQuery;
// A customer's payment code (18 digits from 13) and a second one for retries.
inline const QString kPayCode = QStringLiteral("134629871105732846");
inline const QString kPayCode2 = QStringLiteral("284417360095128873");

// Delayed steps of the controller, run when the test moves the clock on.
class CollectClock {
public:
    void add(double seconds, std::function<void()> step) { _steps.push_back({_now + seconds, _seq++, std::move(step)}); }
    int pending() const { return int(_steps.size()); }
    // Steps run at their own time, so a step scheduled by a step counts from it.
    void advance(double seconds)
    {
        const double target = _now + seconds;
        for (;;) {
            auto due = std::min_element(_steps.begin(), _steps.end(), [](const Step &a, const Step &b) {
                return a.due < b.due || (a.due == b.due && a.seq < b.seq);
            });
            if (due == _steps.end() || due->due > target + 1e-9)
                break;
            _now = std::max(_now, due->due);
            std::function<void()> run = std::move(due->step);
            _steps.erase(due);
            run();
        }
        _now = target;
    }

private:
    struct Step {
        double due;
        int seq;
        std::function<void()> step;
    };
    double _now = 0;
    int _seq = 0;
    std::vector<Step> _steps;
};

class CollectFixture : public ::testing::Test {
protected:
    sandbox::DemoData demo; // the demo and the payer outlive the cloud, whose handlers call them
    sandbox::ScanPayer payer;
    sandbox::SandboxCloud cloud;
    QTemporaryDir storeDir;
    CollectClock clock;
    CollectMoneyLogic *logic = nullptr;
    // The ports SetUp makes the controller with: no alert (a question falls back to a toast); a
    // fixture that needs one sets it before. The two it cannot be made without are recorded when
    // the fixture left them out: no case here looks at a real wait pop-up or web page.
    CashierPorts ports;
    int waitPopups = 0;
    QList<SendArguments> webPages;
    int finished = 0;
    int failed = 0;

    void SetUp() override
    {
        ASSERT_TRUE(demo.load(sandbox::DemoData::defaultDemoDir())) << demo.error();
        demo.install(cloud);
        payer.install(cloud, sandbox::ScanPayer::paidAtOnce());
        ASSERT_TRUE(cloud.start());
        Storage::setFolderForTest(storeDir.path());
        Storage::resetForTest();
        Storage::init();
        DI::reset();
        Global::instance().reset();
        FrameworkHooks &hooks = FrameworkHooks::instance();
        hooks.hideKeyboard = [] {};
        hooks.dismissLoading = [] { LoadingManager::dismiss(); };
        hooks.showLoading = [] { IToast::showLoading(); };
        hooks.showToast = [](const QString &message) { IToast::showToast(message); };
        hooks.checkNetwork = [](std::function<void(bool)> done) { done(true); };
        hooks.isLogin = [] { return true; };
        HttpContext &c = HttpContext::current();
        const QString base = QString::fromStdString(cloud.baseUrl());
        c.domain = [base] { return base; };
        c.userToken = [] { return Check::checkStringValue(UserStorage::getUserInfo()["access_token"]); };
        c.merchantToken = [] { return Check::checkStringValue(UserStorage::getBaseCorpInfo()["access_token"]); };
        c.isLogin = [] { return UserStorage::isLogin(); };
        c.isKeFuLogin = [] { return false; };
        c.deviceCode = [] { return QStringLiteral("0f9e8d7c6b5a49382716a5b4c3d2e1f0"); };
        c.developmentBase = [base] { return base; };
        Http().httpConfigure().reloadTokenUrlsWhenNeed();
        Http().baseOptions() = HttpClientOptions{};
        UserStorage::saveUserInfo(Json{{"access_token", "demo-user-token"}, {"uid", 10001}, {"phone", "13800000000"}});
        UserStorage::saveBaseCorpInfo(Json{{"access_token", "demo-corp-token"}, {"operator_name", "店长小林"}, {"is_owner", 1},
                                           {"corp_id", 2001}});

        if (!ports.showScanPayWaitPopup)
            ports.showScanPayWaitPopup = [this](CollectMoneyLogic *) { ++waitPopups; };
        if (!ports.openWebPage)
            ports.openWebPage = [this](const SendArguments &a, std::function<void()>) { webPages.append(a); };
        logic = new CollectMoneyLogic(ports);
        logic->setScheduler([this](double seconds, std::function<void()> step) { clock.add(seconds, std::move(step)); });
        ASSERT_EQ(DI::put<CollectMoneyLogic>(logic), logic);
        ASSERT_TRUE(testkit::waitUntil([this] { return logic->cashAcct.account_id == 501 && logic->hasMerchant(); }));
        ASSERT_EQ(logic->scanAcct.account_id, 504);
        cloud.clearRequests();
    }

    void TearDown() override
    {
        DI::reset();
        logic = nullptr;
        LoadingManager::dismiss();
        FrameworkHooks::instance() = FrameworkHooks();
        testkit::spin(20);
        Http().manager()->clearConnectionCache();
        Http().baseOptions() = HttpClientOptions{};
        HttpContext::restoreDefaults();
        cloud.stop();
        Storage::resetForTest();
        Storage::setFolderForTest(QString());
    }

    // A sale of the demo shop: n bottles of water at 2.00 for the walk-in customer (id 1) or a member.
    static Sale demoSale(double total, int64_t companyId = 1, int lines = 1)
    {
        Json items = Json::array();
        for (int i = 0; i < lines; ++i)
            items.push_back({{"product_id", 3001}, {"product_name", "矿泉水"}, {"product_sku_id", 30010}, {"qty", total / 2.0},
                             {"prc", 2.0}, {"amt", total}, {"unit_index", 0}, {"house_id", 1}});
        return Sale::fromJson(Json{{"base",
                                    {{"company_id", companyId},
                                     {"company_name", companyId == 1 ? "零售客户" : "王丽"},
                                     {"company_is_sys", companyId == 1 ? 1 : 0},
                                     {"shop_id", 1},
                                     {"operator_id", 10001},
                                     {"bill_date", "2026-12-15"},
                                     {"disc", 1.0},
                                     {"bill_amt", total},
                                     {"total_amt", total}}},
                                   {"items", items}});
    }

    // The openers' sequence, with the collect view open.
    void open(const Sale &sale, double balance = 0.0, bool withView = true)
    {
        logic->isSettle = false;
        logic->initSale(sale);
        logic->recordAcctIndex = -1;
        logic->payAuthCode = QString();
        logic->isShowComposeScan = false;
        logic->isScanPayWaiting = false;
        logic->isShowOweRecord = false;
        logic->memberBalance = balance;
        logic->isBalancePay = false;
        logic->toSetPrepaidAmt();
        logic->initComposePayWay();
        logic->collectFinishCallBack = [this] { ++finished; };
        logic->scanPayFailCallBack = [this] { ++failed; };
        if (withView)
            logic->collectViewOpened();
        else
            logic->isShowCollectView = false;
    }

    static QString toast()
    {
        const auto &box = LoadingManager::currentBox();
        return box && !box->indicator ? box->text : QString();
    }
    static bool overlayShown()
    {
        const auto &box = LoadingManager::currentBox();
        return box && box->indicator;
    }
    size_t count(const std::string &path) const { return cloud.requestCount(path); }
    Json lastBody(const std::string &path) const
    {
        const auto r = cloud.lastRequest(path);
        return r ? r->json() : Json();
    }
    void checkWay(CollectMoneyType type, bool checked = true)
    {
        for (const ComposePayWay &w : logic->composePayWays())
            if (w.collectMoneyType == type && w.checked != checked)
                logic->updateComposePayWayStatus(w);
    }
    double wayAmt(CollectMoneyType type) const
    {
        for (const ComposePayWay &w : logic->composePayWays())
            if (w.collectMoneyType == type)
                return w.payRecord.amt;
        return -1;
    }
    bool terminal() const
    {
        const ScanPayPhase p = logic->scanPayPhase();
        return p == ScanPayPhase::paid || p == ScanPayPhase::refused || p == ScanPayPhase::uncertain;
    }
    // The save ended one way or the other (a toast, a finish or a scan payment under way).
    bool waitSaved(int ms = 5000)
    {
        return testkit::waitUntil([this] { return !logic->isSubmitting || logic->scanPayPhase() != ScanPayPhase::idle; }, ms);
    }
    // The reply to the latest result query was handled: the next poll waits on the clock, it ended,
    // or the last query gave up.
    bool waitQueryHandled(size_t queries, int ms = 5000)
    {
        return testkit::waitUntil(
            [this, queries] { return count(kTradeQuery) >= queries && (terminal() || clock.pending() >= 2 || failed > 0); }, ms);
    }
};

} // namespace collecttest
