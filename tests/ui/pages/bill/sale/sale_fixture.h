#pragma once
// The sale-order controllers against the sandbox's demo shop: the cashier's set-up (signed-in
// owner, fake clock, recording device hooks) plus recording sale-bill hooks, a list controller
// registered as the tab frame makes it, and helpers to find the demo bills.
#include "../../cashier/common/model/cashier_fixture.h"
#include "storage/bill_storage.h"
#include "test_clock.h"
#include "ui/pages/bill/sale/common/sale_bill_ports.h"
#include "ui/pages/bill/sale/common/sale_list_detail_logic.h"
#include "ui/pages/bill/sale/common/sale_return_logic.h"
#include "ui/pages/filter/common_filter_logic.h"

#include <QDate>

namespace saletest {

inline const std::string kSaleList = "/v1/bill/sale/query/list";
using paypaths::kSaleDetail;
inline const std::string kSaleInvalid = "/v1/bill/sale/invalid";
inline const std::string kSaleReturn = "/v1/bill/sale/return";
inline const std::string kSaleSettle = "/v1/bill/sale/update/settle";
inline const std::string kMemberDetail = "/v1/baseinfo/customer/query/detail";
inline const QString kNoRight = QStringLiteral("管理员暂未分配权限");

class SaleOrdersFixture : public cashiertest::CashierFixture {
protected:
    SaleListDetailLogic *list = nullptr;
    // What the sale-bill hooks were asked.
    QStringList confirms;
    QStringList confirmTitles;
    bool answerConfirm = true;
    int collectViews = 0;
    int collectViewsClosed = 0;
    std::function<void()> collectViewClosed;
    QStringList saleSuccess;
    QStringList saleSpoken;
    int saleDrawer = 0;
    QList<Sale> reprinted;
    QList<int64_t> returnPages;
    int returnAllViews = 0;
    int returnsClosed = 0;
    int membersChanged = 0; // the notice of a saved return
    int filtersShown = 0;
    QList<CommonTransRequest> exports;
    std::deque<std::function<void()>> saleSteps; // the list's debounce and delays

    SaleBillPorts ports;

    void SetUp() override
    {
        CashierFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The dialogs, pages and devices are recorded (answered as the case says).
        SaleBillPorts &h = ports;
        h.confirm = [this](const QString &title, const QString &m, std::function<void()> ok) {
            confirmTitles.append(title);
            confirms.append(m);
            if (answerConfirm)
                ok();
        };
        h.openCollectView = [this](CollectMoneyLogic *, std::function<void()> closed) {
            ++collectViews;
            collectViewClosed = std::move(closed);
        };
        h.closeCollectView = [this] {
            ++collectViewsClosed;
            if (collectViewClosed)
                collectViewClosed();
        };
        h.showSuccessView = [this](const QString &t) { saleSuccess.append(t); };
        h.speak = [this](const QString &t) { saleSpoken.append(t); };
        h.cashDrawerCommand = [this](bool) { ++saleDrawer; };
        h.ticketPrint = [this](const Sale &s) { reprinted.append(s); };
        h.openReturnPage = [this](int64_t id) { returnPages.append(id); };
        h.openReturnAllView = [this] { ++returnAllViews; };
        h.closeReturn = [this] { ++returnsClosed; };
        h.membersChanged = [this] { ++membersChanged; };
        h.showFilter = [this](CommonFilterLogic *, const QList<FilterType> &, std::function<void()> sure) {
            ++filtersShown;
            sure();
        };
        h.exportSaleList = [this](const CommonTransRequest &r) { exports.append(r); };
        // The cashier's collection as its registration lends it, made with the cashier's recorders.
        h.collectMoney = [this] { return CashierControllers::collectMoney(CashierFixture::ports); };
        swapPorts(h);
    }

    // What a case's screen answers differently (the real navigation); called before the pages are registered.
    virtual void swapPorts(SaleBillPorts &) {}

    void TearDown() override
    {
        list = nullptr;
        CashierFixture::TearDown();
    }

    // A sale of the demo shop: water at 2.00 for the walk-in customer, as the cashier posts it.
    static Sale saleOfWater(double total)
    {
        Json items = Json::array({{{"product_id", 3001}, {"product_name", "矿泉水"}, {"product_sku_id", 30010}, {"qty", total / 2.0},
                                   {"prc", 2.0}, {"amt", total}, {"unit_index", 0}, {"house_id", 1}}});
        return Sale::fromJson(Json{{"base",
                                    {{"company_id", 1}, {"company_name", "零售客户"}, {"company_is_sys", 1}, {"shop_id", 1},
                                     {"operator_id", 10001}, {"bill_date", "2026-12-15"}, {"disc", 1.0}, {"bill_amt", total},
                                     {"total_amt", total}, {"acct_id", 501}}},
                                   {"items", items}});
    }

    // The untagged list controller over the last ten days, its first page loaded (a case calls it
    // under ASSERT_NO_FATAL_FAILURE: the rows it reads next must be there).
    void makeList()
    {
        list = DI::put(new SaleListDetailLogic(ports));
        list->setScheduler([this](int, std::function<void()> step) { saleSteps.push_back(std::move(step)); });
        list->saleFilter->timeRange = wideRange();
        list->splitScrollController.attach(1000);
        ASSERT_TRUE(waitCount(kSaleList, 1));
        ASSERT_TRUE(testkit::waitUntil([this] { return !list->items().isEmpty(); })) << "the demo shop lists no sale";
    }

    // Ten days back to tomorrow on the test clock (the demo bills are dated back from it).
    static TimeItem wideRange()
    {
        TimeItem t;
        t.begin = testkit::testDay(-10, QStringLiteral("yyyyMMdd"));
        t.end = testkit::testDay(1, QStringLiteral("yyyyMMdd"));
        return t;
    }

    void runSaleSteps()
    {
        while (!saleSteps.empty()) {
            auto step = std::move(saleSteps.front());
            saleSteps.pop_front();
            step();
        }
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

    // Every demo bill as the cloud lists it, newest first.
    QList<SaleTransItem> allBills()
    {
        const Json out = demo.answer(kSaleList, Json{{"page_num", 1}, {"page_size", 500}, {"status", "ALL"}, {"type", "ALL"}});
        return SaleTrans::fromJson(out["data"]).list;
    }
    SaleTransItem billWhere(const std::function<bool(const SaleTransItem &)> &pick)
    {
        for (const SaleTransItem &r : allBills())
            if (pick(r))
                return r;
        ADD_FAILURE() << "no such demo bill";
        return SaleTransItem{};
    }
    SaleTransItem creditSale()
    {
        return billWhere([](const SaleTransItem &r) { return r.type == QStringLiteral("SALE") && r.settlement_status == 2; });
    }
    SaleTransItem returnBill()
    {
        return billWhere([](const SaleTransItem &r) { return r.type == QStringLiteral("RETURN"); });
    }
    // A settled live sale of the given member, nothing returned yet.
    SaleTransItem cashSaleOf(const char *member)
    {
        return billWhere([member](const SaleTransItem &r) {
            return r.type == QStringLiteral("SALE") && r.settlement_status == 1 && r.refund_status == 0 &&
                   r.company_name == QString::fromUtf8(member);
        });
    }
    Json lastSaleBody(const std::string &path) const
    {
        const auto r = cloud.lastRequest(path);
        return r ? r->json() : Json();
    }
    // Opens a bill in the split view and waits for its detail.
    void openDetail(int64_t id)
    {
        SaleTransItem row;
        row.id = id;
        list->goToDetail(row, 0, false);
        ASSERT_TRUE(testkit::waitUntil([this, id] { return list->currentSale().base.id == id && !list->detailLoading(); }));
    }
};

} // namespace saletest
