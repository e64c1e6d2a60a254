#pragma once
// The cashier controller against the sandbox's demo shop: a signed-in owner, the net layer on the
// sandbox, a settable clock, and every cashier hook recording what it was asked.
#include "answers.h"
#include "api_center/net/http.h"
#include "api_center/net/http_context.h"
#include "api_center/net/open_calls.h"
#include "common/helper_center/global.h"
#include "common/helper_center/windows_cfg_helper.h"
#include "common/utils/check.h"
#include "common/utils/i_date_time.h"
#include "common/utils/i_number.h"
#include "demo_data.h"
#include "pay_paths.h"
#include "sandbox_cloud.h"
#include "storage/bill_storage.h"
#include "storage/setting_storage.h"
#include "storage/storage.h"
#include "storage/user_storage.h"
#include "test_clock.h"
#include "test_support.h"
#include "ui/base/di.h"
#include "ui/base/framework_hooks.h"
#include "ui/component/toast/i_toast.h"
#include "ui/component/toast/loading/loading_manager.h"
#include "ui/pages/cashier/common/model/cashier_registrar.h"
#include "ui/pages/cashier/common/model/cashier_logic.h"
#include "ui/pages/cashier/common/model/collect_money_logic.h"
#include "ui/pages/choose/product/common/choose_product_helper.h"
#include "ui/pages/choose/product/common/choose_product_logic.h"

#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <deque>
#include <gtest/gtest.h>

namespace cashiertest {

inline const std::string kSaleCreate = "/v1/bill/sale/create";
using paypaths::kBarcodePay;
using paypaths::kTradeQuery;
using paypaths::kSaleDetail;
inline const std::string kSkuByIds = "/v1/baseinfo/product/query/skulist/by/ids";

// A cart line of the demo goods (矿泉水 3001 and friends), priced as given.
inline SaleItem cashierLine(int64_t productId, double qty, double prc, const char *flag = "z")
{
    SaleItem l;
    l.id = l.product_id = productId;
    l.product_sku_id = productId * 10;
    l.product_name = QStringLiteral("商品%1").arg(productId);
    l.qty = qty;
    l.prc = l.oprc = l.custom_prc1 = prc;
    l.amt = qty * prc;
    l.flag = QString::fromLatin1(flag);
    l.trust_column = QStringLiteral("DISC");
    l.disc = 100;
    l.unit_name = QStringLiteral("瓶");
    return l;
}

// A full-reduction (type 2) or time-limited (type 1) activity with its rules in the given order.
// The activity marks the sale chooser gives a line it makes (for the walk-in customer unless
// member): the detail with the activity's rules, shown when the activity is for everyone.
inline void chooserActivityMarks(SaleItem &l, bool member = false)
{
    const Marketing &m = *l.activity->activity_info;
    ActivityDetail d;
    d.activity_id = l.activity->activity_id.value_or(0);
    d.activity_type = m.activity_base.type == 1 ? 1 : 2;
    if (d.activity_type == 1)
        d.activity_disc = m.activity_base.disc;
    else if (m.activity_base.type == 2)
        d.activity_full_disc_rules = m.activity_full_disc_rules;
    l.activity_detail = d;
    l.is_show_activity = m.activity_base.customer_scope_type == 1 || member;
}

inline void cashierActivity(SaleItem &l, int64_t activityId, std::initializer_list<std::pair<double, double>> rules,
                            int64_t type = 2, int64_t scope = 1)
{
    Marketing m;
    m.activity_base.id = activityId;
    m.activity_base.type = type;
    m.activity_base.customer_scope_type = scope;
    int64_t seq = 0;
    for (const auto &[full, reduce] : rules)
        m.activity_full_disc_rules.append(ActivityFullDiscRules{.full_amt = full, .reduce_amt = reduce, .seq = ++seq});
    MarketingProductDetail p;
    p.product_id = l.product_id;
    p.in_activity = true;
    p.activity_id = activityId;
    p.activity_info = m;
    l.activity = p;
    chooserActivityMarks(l);
}

class CashierFixture : public ::testing::Test {
protected:
    sandbox::DemoData demo; // outlives the cloud, whose handlers call it
    sandbox::SandboxCloud cloud;
    QTemporaryDir storeDir;
    QDateTime now;
    QString _channelBefore;
    CashierLogic *logic = nullptr;
    // The ports makeCashier builds the cashier with: recorders below; a case swaps one before it
    // makes the cashier.
    CashierPorts ports;

    // What the ports were asked, in order.
    QList<CashierAlert> alerts;
    QStringList spoken;
    QList<bool> drawer;      // showToast flag of each drawer command
    QList<Sale> printed;
    QStringList successViews;
    // The screens no case here answers, recorded so the cashier has every port it needs:
    // the member chooser, the recharge, the line editor, the remark, the discount dialog, the
    // hot-key help, the scan-pay wait pop-up and the web page (their own tests open the real ones).
    int membersAsked = 0;
    int rechargesOpened = 0;
    int linesEdited = 0;
    int remarksAsked = 0;
    int discountViewsOpened = 0;
    int hotkeyHelpsShown = 0;
    int waitPopups = 0;
    QList<SendArguments> webPages;
    int collectViewsOpened = 0;
    int listsOpened = 0;
    int pagesClosed = 0;
    int salesChanged = 0; // the notice of a saved sale
    int secondScreenWelcome = 0;
    int secondScreenCart = 0;
    bool autoPrint = true;
    std::function<void(BillInputType, double, std::function<void(double)>)> amountAnswer;
    // The collect step's delayed steps, run by the test.
    std::deque<std::function<void()>> scheduled;

    void SetUp() override
    {
        // The demo shop dates its seeded bills from the same fake day as the program's clock.
        now = testkit::workMorning();
        testkit::pinClocks(&now);
        ASSERT_TRUE(demo.load(sandbox::DemoData::defaultDemoDir())) << demo.error();
        demo.install(cloud);
        ASSERT_TRUE(cloud.start());
        Storage::setFolderForTest(storeDir.path());
        Storage::resetForTest();
        Storage::init();
        DI::reset();
        ChooseProductHelper::resetForTest();
        Global::instance().reset();
        // The start-up has read the channel file before any page shows: none here, the default id.
        _channelBefore = Global::instance().packageChannel;
        Global::instance().packageChannel = WindowsCfgHelper::kDefaultChannel;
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
        signIn(2001);
        SettingStorage::saveCommonSetting(Json{{"price_float_num", 2}, {"qty_float_num", 2}});
        billSetting(Json::object());
        installHooks();
    }

    void TearDown() override
    {
        Global::instance().packageChannel = _channelBefore;
        DI::reset();
        ChooseProductHelper::resetForTest();
        LoadingManager::dismiss();
        FrameworkHooks::instance() = FrameworkHooks();
        IDateTime::setClockForTest({});
        testkit::spin(20);
        Http().manager()->clearConnectionCache();
        HttpContext::restoreDefaults();
        cloud.stop();
        testkit::releaseClocks();
        Storage::resetForTest();
        Storage::setFolderForTest(QString());
    }

    void signIn(int64_t corpId)
    {
        UserStorage::saveUserInfo(Json{{"access_token", "demo-user-token"}, {"uid", 10001}, {"phone", "13800000000"}});
        UserStorage::saveBaseCorpInfo(Json{{"access_token", "demo-corp-token"}, {"operator_name", "店长小林"},
                                           {"is_owner", 1}, {"corp_id", corpId}});
    }

    static void billSetting(Json extra)
    {
        Json s{{"enable_zero_sale", 1}, {"small_change_type", 1}, {"receipt_voice", 1}};
        for (auto it = extra.begin(); it != extra.end(); ++it)
            s[it.key()] = it.value();
        SettingStorage::saveBillSetting(s);
    }

    void installHooks()
    {
        CashierPorts &h = ports;
        h.showAlert = [this](const CashierAlert &a) { alerts.append(a); };
        h.speak = [this](const QString &t) { spoken.append(t); };
        h.cashDrawerCommand = [this](bool toast) { drawer.append(toast); };
        h.ticketPrint = [this](const Sale &s) { printed.append(s); };
        h.isAutoPrint = [this] { return autoPrint; };
        h.showSuccessView = [this](const QString &t) { successViews.append(t); };
        h.openCollectView = [this](CollectMoneyLogic *, std::function<void()>) { ++collectViewsOpened; };
        h.openWaitFinishSaleList = [this] { ++listsOpened; };
        h.chooseMember = [this](const Company &, std::function<void(const Company &)>) { ++membersAsked; };
        h.openRecharge = [this](const Company &, std::function<void(const Company &)>) { ++rechargesOpened; };
        h.editLine = [this](const Company &, const ProductDetail &, const SaleItem &, std::function<void(const SaleItem &)>) {
            ++linesEdited;
        };
        h.inputRemark = [this](const QString &, std::function<void(const QString &)>) { ++remarksAsked; };
        h.openDiscountView = [this] { ++discountViewsOpened; };
        h.showHotkeyHelp = [this] { ++hotkeyHelpsShown; };
        h.showScanPayWaitPopup = [this](CollectMoneyLogic *) { ++waitPopups; };
        h.openWebPage = [this](const SendArguments &a, std::function<void()>) { webPages.append(a); };
        h.closeTopPage = [this] { ++pagesClosed; };
        h.salesChanged = [this] { ++salesChanged; };
        h.sendDataToSecondScreen = [this](bool welcome) { ++(welcome ? secondScreenWelcome : secondScreenCart); };
        h.inputAmount = [this](BillInputType t, double v, std::function<void(double)> done) {
            if (amountAnswer)
                amountAnswer(t, v, std::move(done));
        };
    }

    // The cashier as the tab frame makes it, ready and with the walk-in customer loaded.
    CashierLogic *makeCashier()
    {
        logic = DI::put(new CashierLogic(ports));
        logic->collectMoneyLogic->setScheduler([this](double, std::function<void()> step) { scheduled.push_back(std::move(step)); });
        EXPECT_TRUE(testkit::waitUntil([this] { return logic->retailCompany.id > 0 && logic->sale().base.company_id > 0; }));
        EXPECT_TRUE(testkit::waitUntil([this] { return logic->collectMoneyLogic->cashAcct.account_id > 0; }));
        // The online account comes in an answer of its own: a code scanned before it is known is
        // refused as "在线账户未开通", which is not what these cases are about.
        EXPECT_TRUE(testkit::waitUntil([this] {
            return logic->collectMoneyLogic->hasMerchant() ||
                   (cloud.requestCount(paypaths::kMerchant) > 0 &&
                    HttpCalls::open(QString::fromStdString(paypaths::kMerchant)) == 0);
        }));
        return logic;
    }

    // The chooser hands its whole cart over, as after a tap.
    void putCart(const QList<SaleItem> &lines)
    {
        ChooseProductLogic *chooser = ChooseProductHelper::findChooseProductLogic(BillType::sale);
        ASSERT_NE(chooser, nullptr);
        chooser->selectedProducts.set(lines);
        ChooseProductHelper::sendNormalProductsCallback(BillType::sale, lines.isEmpty() ? SaleItem{} : lines.last(), lines);
    }

    // Runs the collect step's delayed steps (poll seconds, countdown ticks) until none is left or
    // max steps ran.
    void runScheduled(int max = 100)
    {
        for (int i = 0; i < max && !scheduled.empty(); ++i) {
            auto step = std::move(scheduled.front());
            scheduled.pop_front();
            step();
            testkit::spin(5);
        }
    }

    // Runs the delayed steps one by one, each time letting a poll's answer land: a countdown tick
    // puts its successor back at once, a poll step only when its answer came (or never, at the end).
    void runScheduledSettled(const std::function<bool()> &done, int max = 200)
    {
        for (int i = 0; i < max && !scheduled.empty() && !done(); ++i) {
            const size_t size = scheduled.size();
            runScheduled(1);
            testkit::waitUntil([&] { return scheduled.size() >= size; }, 3000);
        }
    }

    static QString toast()
    {
        const auto &box = LoadingManager::currentBox();
        return box && !box->indicator ? box->text : QString();
    }
    bool waitCount(const std::string &path, size_t n, int ms = 5000)
    {
        return testkit::waitRequests(cloud, path, n, ms, 40);
    }
    const SaleBase &base() const { return logic->sale().base; }
};

} // namespace cashiertest
