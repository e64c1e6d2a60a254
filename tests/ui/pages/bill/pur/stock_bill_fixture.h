#pragma once
// The purchase and stocktake controllers against the sandbox's demo shop: the cashier's set-up
// (signed-in owner, fake clock 2026-12-15 10:30) plus recording dialog and navigation hooks,
// settable rights and helpers for the demo goods and bills.
#include "../../cashier/common/model/cashier_fixture.h"
#include "storage/bill_storage.h"
#include "ui/pages/bill/pdd/common/pdd_edit_logic.h"
#include "ui/pages/bill/pdd/common/pdd_logic.h"
#include "ui/pages/bill/pur/common/pur_edit_logic.h"
#include "ui/pages/bill/pur/common/pur_logic.h"
#include "ui/pages/bill/pur/common/stock_bill_ports.h"
#include "ui/pages/bill/pur/hd/stock_bill_routes.h"
#include "ui/pages/filter/common_filter_logic.h"
#include "ui/pages/shared/auth_number.h"
#include "ui/pages/shared/bill_product_item.h"

#include <QDate>
#include <deque>

namespace stockbilltest {

inline const std::string kPurList = "/v1/bill/pur/query/list";
inline const std::string kPurDetail = "/v1/bill/pur/query/detail";
inline const std::string kPurCreate = "/v1/bill/pur/create";
inline const std::string kPurUpdate = "/v1/bill/pur/update";
inline const std::string kPurInvalid = "/v1/bill/pur/invalid";
inline const std::string kPddList = "/v1/bill/inventory/query/list";
inline const std::string kPddDetail = "/v1/bill/inventory/query/detail";
inline const std::string kPddCreate = "/v1/bill/inventory/create";
inline const std::string kPddInvalid = "/v1/bill/inventory/invalid";
inline const std::string kSupplierList = "/v1/baseinfo/supplier/query/list";
inline const std::string kPriceLevels = "/v1/baseinfo/pricelevel/list";
inline const std::string kPayee = "/v1/baseinfo/accountshop/payee/list";
inline const QString kNoRightText = QStringLiteral("管理员暂未分配权限");

struct OpenedPage {
    SendArguments arguments;
    IRouter::PopCallback popCallback;
};

class StockBillFixture : public cashiertest::CashierFixture {
protected:
    // Holds the list filters the tests set before the list pages make their controllers.
    QObject filterKeeper;
    QStringList confirms; // "title|message"
    bool answerConfirm = true;
    QList<StockBillAlert> stockAlerts;
    int alertAnswer = -1; // the button index a shown alert answers; -1: none yet
    int filtersShown = 0;
    QList<FilterType> filterTypes;
    QString remarkAnswer;
    std::optional<double> amountAnswer;
    QList<OpenedPage> opened;
    QList<std::optional<PopArguments>> closed;
    std::deque<std::function<void()>> listSteps; // the lists' search debounce

    StockBillPorts ports;
    int goodsChanged = 0; // the notice of a saved bill

    void SetUp() override
    {
        CashierFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The dialogs and the navigation are recorded (answered as the case says).
        StockBillPorts &h = ports;
        h.confirm = [this](const QString &t, const QString &m, std::function<void()> ok) {
            confirms << t + QLatin1Char('|') + m;
            if (answerConfirm && ok)
                ok();
        };
        h.alert = [this](const StockBillAlert &a) {
            stockAlerts << a;
            if (alertAnswer >= 0 && a.onButton)
                a.onButton(alertAnswer);
        };
        h.showFilter = [this](CommonFilterLogic *, const QList<FilterType> &types, std::function<void()> sure) {
            ++filtersShown;
            filterTypes = types;
            sure();
        };
        h.inputRemark = [this](const QString &, int, std::function<void(const QString &)> done) { done(remarkAnswer); };
        h.inputAmount = [this](BillInputType, double, std::function<void(double)> done) {
            if (amountAnswer)
                done(*amountAnswer);
        };
        h.openPage = [this](const SendArguments &a, IRouter::PopCallback cb) {
            opened << OpenedPage{a, std::move(cb)};
            return true;
        };
        h.closePage = [this](const std::optional<PopArguments> &r) { closed << r; };
        h.goodsChanged = [this] { ++goodsChanged; };
        swapPorts(h);
        registerStockBill();
        // The stocktake and return roads check stock unless selling below zero is allowed.
        billSetting(Json{{"enable_zero_sale", 0}});
    }

    // What a case's screen answers differently (the real navigation); called before the registration.
    virtual void swapPorts(StockBillPorts &) {}
    // The pages and bindings make their controllers with the fixture's ports, as the start-up's
    // registration does with its own.
    void registerStockBill() { registerStockBillPages(ports); }

    void TearDown() override
    {
        CashierFixture::TearDown();
    }

    // A clerk holding only the given rights.
    static void asStockClerk(std::initializer_list<AuthNumber> rights)
    {
        UserStorage::saveBaseCorpInfo(Json{{"access_token", "demo-corp-token"}, {"operator_name", "店员小王"}, {"is_owner", 0},
                                           {"corp_id", 2001}});
        Json map = Json::object();
        for (AuthNumber r : rights)
            map[std::to_string(authNumberValue(r))] = authNumberValue(r);
        AuthStorage::savePermissionInfo(map);
    }

    static TimeItem stockWideRange()
    {
        TimeItem t;
        const QDate today = testkit::testToday(); // the fixture's fake day, which the demo shop dates from too
        t.begin = today.addDays(-20).toString(QStringLiteral("yyyyMMdd"));
        t.end = today.addDays(2).toString(QStringLiteral("yyyyMMdd"));
        return t;
    }

    void runListSteps()
    {
        while (!listSteps.empty()) {
            auto step = std::move(listSteps.front());
            listSteps.pop_front();
            step();
        }
    }

    Json lastBody(const std::string &path) const
    {
        const auto r = cloud.lastRequest(path);
        return r ? r->json() : Json();
    }

    // The untagged purchase list over the last weeks, its first page loaded.
    PurLogic *makePurList()
    {
        CommonFilterLogic::obtain(QStringLiteral("purFilter"), FilterLogicTagType::purFilter, &filterKeeper)->timeRange = stockWideRange();
        auto *list = DI::put(new PurLogic(ports));
        list->setScheduler([this](int, std::function<void()> step) { listSteps.push_back(std::move(step)); });
        list->splitScrollController.attach(1000);
        EXPECT_TRUE(waitCount(kPurList, 1));
        EXPECT_TRUE(testkit::waitUntil([list] { return !list->items().isEmpty(); }));
        return list;
    }

    PddLogic *makePddList()
    {
        CommonFilterLogic::obtain(QStringLiteral("pddFilter"), FilterLogicTagType::purFilter, &filterKeeper)->timeRange = stockWideRange();
        auto *list = DI::put(new PddLogic(ports));
        list->setScheduler([this](int, std::function<void()> step) { listSteps.push_back(std::move(step)); });
        list->splitScrollController.attach(1000);
        EXPECT_TRUE(waitCount(kPddList, 1));
        EXPECT_TRUE(testkit::waitUntil([list] { return !list->items().isEmpty(); }));
        return list;
    }

    // Opens a purchase bill in the split view and waits for its detail.
    static void openPurDetail(PurLogic *list, int64_t id)
    {
        list->purDetail.set(Pur{}); // so the wait below sees the new answer, not the old one
        PurTransItem row;
        row.id = id;
        list->goToDetail(row, 0, false);
        ASSERT_TRUE(testkit::waitUntil([list, id] { return list->purDetail().base.id == id && !list->detailLoading(); }));
    }

    // A purchase-editor line of a demo goods item, positive, its sign in the flag.
    static SaleItem purLine(int64_t productId, double qty, double prc, const char *flag = "z")
    {
        SaleItem l;
        l.id = l.product_id = productId;
        l.product_sku_id = productId * 10;
        l.product_name = QStringLiteral("商品%1").arg(productId);
        l.qty = qty;
        l.prc = l.oprc = prc;
        l.amt = INumber::toDoubleFromDoubleNumber(2, qty * prc);
        l.flag = QString::fromLatin1(flag);
        l.trust_column = QStringLiteral("PRC");
        l.disc = 100;
        l.unit_name = QStringLiteral("瓶");
        return l;
    }

    // The editor as the page makes it, its start-up ended.
    PurEditLogic *makePurEditor(SendArguments arguments = SendArguments(QStringLiteral("/pur_edit")))
    {
        // A saved editor's page closes with its route; here the previous one goes first.
        if (DI::isRegistered<PurEditLogic>())
            DI::remove<PurEditLogic>();
        auto *editor = DI::put(new PurEditLogic(ports, std::move(arguments)));
        EXPECT_TRUE(testkit::waitUntil([editor] { return editor->isInitFinished(); }));
        return editor;
    }

    // The chooser hands its cart over, as after a tap.
    static void putPurCart(PurEditLogic *editor, const QList<SaleItem> &lines)
    {
        ChooseProductLogic *chooser = editor->chooser();
        ASSERT_NE(chooser, nullptr);
        chooser->selectedProducts.set(lines);
        ChooseProductHelper::sendNormalProductsCallback(BillType::pur, lines.isEmpty() ? SaleItem{} : lines.last(), lines);
    }

    // A supplier of the demo shop as the supplier list gives it.
    static Company demoSupplier(int64_t id = 201, const char *name = "华东饮品批发")
    {
        Company c;
        c.id = id;
        c.type = 2;
        c.name = QString::fromUtf8(name);
        return c;
    }

    // The walk-in supplier answers first in the supplier list.
    void walkInSupplierFirst()
    {
        cloud.setData(kSupplierList, Json{{"total", 2},
                                          {"list", Json::array({{{"id", 300}, {"name", "零散供应商"}, {"sys_name", "零散供应商"},
                                                                 {"is_sys", 1}, {"disc", 1.0}, {"type", 2}},
                                                                {{"id", 201}, {"name", "华东饮品批发"}, {"sys_name", ""},
                                                                 {"is_sys", 0}, {"disc", 1.0}, {"type", 2}}})}});
    }
};

} // namespace stockbilltest
