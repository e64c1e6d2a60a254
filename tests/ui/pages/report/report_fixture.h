#pragma once
// The report controllers against the sandbox's demo shop: the cashier's set-up (signed-in owner,
// the net layer on the sandbox) on the test clock's day (the demo bills are dated from it), toasts
// and overlays counted, and the report hooks recording which bill or page they were asked for.
#include "../cashier/common/model/cashier_fixture.h"
#include "storage/bill_storage.h"
#include "ui/pages/report/common/report_ports.h"

#include <QDate>
#include <chrono>
#include <thread>

namespace reporttest {

inline const std::string kSaleStats = "/v1/report/sale/retail/query/statistics";
inline const std::string kSaleOrders = "/v1/bill/sale/retail/statistics/list";
inline const std::string kHotSale = "/v1/report/homepage/query/hotsale/index";
inline const std::string kTypeChart = "/v1/report/sale/product/type/chart";
inline const std::string kProductStats = "/v1/report/sale/query/statistics/list/by/product";
inline const std::string kStockList = "/v1/baseinfo/product/query/stocklist";
inline const std::string kStockFlow = "/v1/report/stock/statistic/qty/list";
inline const std::string kCostAdjust = "/v1/bill/cost/adjust/create";
inline const std::string kFundOverview = "/v1/bill/fund/retail/overview";
inline const std::string kFundAccounts = "/v1/bill/fund/retail/account/analysis";
inline const std::string kFundFlow = "/v1/report/fund/retail/flow/query/list";

struct ReportOpened {
    QString kind;
    int64_t id = 0;
    bool operator==(const ReportOpened &) const = default;
};

class ReportFixture : public cashiertest::CashierFixture {
protected:
    QStringList toasts;
    int loadingShown = 0;
    int loadingDismissed = 0;
    QList<ReportOpened> opened;
    QList<QPair<WebEntrance, JumpToWebViewOptions>> webViews;
    ReportPorts ports;

    void SetUp() override
    {
        CashierFixture::SetUp();
        if (HasFatalFailure())
            return;
        FrameworkHooks &fw = FrameworkHooks::instance();
        fw.showToast = [this](const QString &m) { toasts.append(m); };
        fw.showLoading = [this] { ++loadingShown; };
        fw.dismissLoading = [this] { ++loadingDismissed; };
        // The bill details and the AI page are other areas' windows: recorded here. The choosers
        // stay empty menus unless a case chooses.
        ReportPorts &h = ports;
        h.showTradeTypeMenu = [](std::function<void(const OperationItem &)>) {};
        h.showAcctsMenu = [](ChooseAcctLogic *, std::function<void(const Acct &)>) {};
        h.openSaleDetail = [this](int64_t id) { opened.append({QStringLiteral("sale"), id}); };
        h.openPurDetail = [this](int64_t id) { opened.append({QStringLiteral("pur"), id}); };
        h.openPddDetail = [this](int64_t id) { opened.append({QStringLiteral("pdd"), id}); };
        h.openWebView = [this](WebEntrance e, const JumpToWebViewOptions &o) { webViews.append({e, o}); };
    }

    void TearDown() override
    {
        CashierFixture::TearDown();
    }

    // A clerk holding only the given rights.
    static void asClerk(std::initializer_list<int64_t> rights)
    {
        UserStorage::saveBaseCorpInfo(Json{{"access_token", "demo-corp-token"}, {"operator_name", "店员小王"}, {"is_owner", 0},
                                           {"corp_id", 2001}});
        Json map = Json::object();
        for (int64_t id : rights)
            map[std::to_string(id)] = id;
        AuthStorage::savePermissionInfo(map);
    }

    Json lastBody(const std::string &path) const
    {
        const auto r = cloud.lastRequest(path);
        return r ? r->json() : Json();
    }
    std::vector<Json> bodies(const std::string &path) const
    {
        std::vector<Json> out;
        for (const auto &r : cloud.requestsTo(path))
            out.push_back(r.json());
        return out;
    }
    // Waits until every request sent so far is answered (no new request for a short while).
    void settle(int quietMs = 150)
    {
        size_t seen = cloud.requestCount();
        for (int i = 0; i < 40; ++i) {
            testkit::spin(quietMs);
            const size_t n = cloud.requestCount();
            if (n == seen)
                return;
            seen = n;
        }
    }
    static QString day(int offset) { return testkit::testDay(offset); }
    // A range of days counted from the test clock's today, as the custom range picker gives it.
    static TimeItem customRange(int fromOffset, int toOffset)
    {
        TimeItem t;
        t.begin = testkit::testDay(fromOffset, QStringLiteral("yyyyMMdd"));
        t.end = testkit::testDay(toOffset, QStringLiteral("yyyyMMdd"));
        t.timeSubType = TimeSubType::custom;
        return t;
    }
    // A handler that answers late for the bodies pick() chooses (the late answer of an old range).
    void answerLateWhen(const std::string &path, std::function<bool(const Json &)> pick, int ms)
    {
        sandbox::DemoData *d = &demo;
        cloud.setHandler(path, [d, path, pick, ms](const sandbox::RecordedRequest &r) {
            if (pick(r.json()))
                std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            return d->answer(path, r.json());
        });
    }
};

} // namespace reporttest
