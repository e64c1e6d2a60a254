// The program, started by its own start-up, on a slow cloud that still answers every call in
// time: every answer held a while. The client's time-out is scaled down with the answers (its
// own setting, read in whole seconds: 30 s with 8 s answers becomes 3 s with 0.8 s, 12 s answers
// 1.2 s), so the sign-in's and the frame's bursts ask more of the cloud's host than its six
// connections carry within one time-out, as they do at full scale. No "超时" is told, and the
// sale makes one bill.
#include "frame_flow_fixture.h"

#include "api_center/api/product_api.h"
#include "api_center/net/open_calls.h"
#include "storage/user_storage.h"
#include "ui/pages/cashier/common/model/cashier_logic.h"
#include "ui/pages/cashier/hd/hd_bottom_bar_view.h"
#include "ui/pages/cashier/hd/hd_collect_money_view.h"
#include "ui/pages/cashier/hd/hd_tab_cashier_page.h"
#include "ui/component/i_widgets/i_check_box.h"
#include "ui/pages/user_center/user/login_register/common/view/login_text_field.h"
#include "ui/pages/user_center/user/login_register/hd/hd_login_view.h"

#include <QPushButton>

namespace {

using namespace frametest;

const std::string kSlowCreate = "/v1/bill/sale/create";
const QString kSlowWater = QStringLiteral("6952601815900"); // 矿泉水
const QString kSlowPhone = QStringLiteral("13800000000");
const QString kSlowPassword = QStringLiteral("Demo-123");
constexpr int kSlowTimeoutMs = 3000; // of 30 s

class SlowCloudFlow : public CashierFrameFlow {
protected:
    void SetUp() override
    {
        CashierFrameFlow::SetUp();
        if (HasFatalFailure())
            return;
        Http().baseOptions().receiveTimeoutMs = testkit::stretched(kSlowTimeoutMs);
    }
    void TearDown() override
    {
        cloud.setAnswerHold(0);
        Http().baseOptions() = HttpClientOptions{};
        CashierFrameFlow::TearDown();
    }
    // Every answer leaves ms (scaled as the time-out is) after its request reached the cloud.
    void holdAnswers(int ms) { cloud.setAnswerHold(testkit::stretched(ms)); }
    QStringList timeOutsTold() const { return toasts.filter(QStringLiteral("超时")); }
    QString topName() const { return main && main->topRoute() ? main->topRoute()->name() : QString(); }
    static bool settled(int ms) { return testkit::waitUntil([] { return HttpCalls::open() == 0; }, testkit::stretched(ms)); }

    // The main window as the program opens it on a machine where nobody is signed in.
    void openSignInWindow()
    {
        UserStorage::clearLoginInfo();
        WinScreenHelper::mainWindowSize = kFlowWindow;
        WinScreenHelper::isMainWindowMaximized = false;
        OtherStorage::setFirstWork(OtherCfgKey::firstAlertPrivacy); // the terms were accepted before
        auto isShown = std::make_shared<bool>(false);
        MyApp *app = _openRootView([isShown] { *isShown = true; });
        window.reset(app);
        main = app->navigator();
        ASSERT_TRUE(testkit::waitUntil([isShown] { return *isShown; }));
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(testkit::waitUntil([&] { return topName() == QStringLiteral("/login_register"); })) << topName().toStdString();
    }
    void typeInto(LoginTextField *field, const QString &text)
    {
        ASSERT_NE(field, nullptr);
        tap(field->edit());
        QTest::keyClicks(field->edit(), text);
        testkit::spin(20);
    }
    // The owner signs in by password, typed as a person types it.
    void signInByPassword()
    {
        HDLoginView *login = nullptr;
        ASSERT_TRUE(testkit::waitUntil([&] { return (login = shown<HDLoginView>()) != nullptr; }, testkit::stretched(8000)));
        testkit::spin(IBuildPage::kTransitionMs + 50);
        if (QPushButton *way = login->findChild<QPushButton *>(QStringLiteral("wayPassword")); way && way->isVisible())
            tap(way);
        typeInto(login->phoneField(), kSlowPhone);
        typeInto(login->passwordField(), kSlowPassword);
        auto *agree = login->findChild<ICheckBox *>(QStringLiteral("agree"));
        ASSERT_NE(agree, nullptr);
        if (!agree->isSelected())
            tap(agree);
        // The tick builds the box again.
        agree = login->findChild<ICheckBox *>(QStringLiteral("agree"));
        ASSERT_TRUE(agree && agree->isSelected());
        tap(login->findChild<QPushButton *>(QStringLiteral("login")));
    }
    // One bottle scanned and collected in cash, up to the collect view's 确定.
    HDCollectMoneyView *collectWater()
    {
        scan(kSlowWater);
        if (!testkit::waitUntil([&] { return logic->sale().items.size() == 1; }, testkit::stretched(8000))) {
            ADD_FAILURE() << "the bottle did not reach the cart: " << askedPaths();
            return nullptr;
        }
        tapCollect();
        HDCollectMoneyView *collect = nullptr;
        if (!testkit::waitUntil([&] { return (collect = shown<HDCollectMoneyView>()) != nullptr; }))
            ADD_FAILURE() << "the collect view did not show";
        testkit::spin(IBuildPage::kTransitionMs + 50);
        return collect;
    }
    // The bill posted and answered: the next sale has started.
    void expectOneBill()
    {
        ASSERT_TRUE(waitCount(kSlowCreate, 1, testkit::stretched(20000))) << askedPaths();
        ASSERT_TRUE(testkit::waitUntil([&] { return logic->sale().items.isEmpty(); }, testkit::stretched(20000)))
            << "the sale did not end";
        ASSERT_TRUE(settled(30000));
        testkit::spin(100);
        EXPECT_EQ(count(kSlowCreate), 1u);
    }
};

} // namespace

TEST_F(SlowCloudFlow, SignInAndSellWithEveryAnswerHeld)
{
    holdAnswers(800);
    openSignInWindow();
    if (HasFatalFailure())
        return;
    signInByPassword();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(testkit::waitUntil([&] { return topName() == QStringLiteral("/common_tab") && frame() && frame()->isVisible(); },
                                   testkit::stretched(60000)))
        << topName().toStdString() << " " << askedPaths();
    // The sign-in's and the frame's loads came in a burst, beyond what the host's six connections
    // carry within one time-out (6 × 3 s / 0.8 s, 22 calls).
    ASSERT_TRUE(settled(60000)) << askedPaths();
    EXPECT_GT(cloud.requestCount(), 22u) << askedPaths();
    ASSERT_NE(cashier = openCashierTab(), nullptr);
    logic = DI::find<CashierLogic>();
    ASSERT_NE(logic, nullptr);
    HDCollectMoneyView *collect = collectWater();
    ASSERT_NE(collect, nullptr);
    collect->tapCashKey(QStringLiteral("sure"));
    expectOneBill();
    EXPECT_EQ(timeOutsTold(), QStringList()) << toasts.join(QLatin1Char('|')).toStdString();
}

TEST_F(SlowCloudFlow, FortyCallsAtOnceBesideASale)
{
    openCashier();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(settled(20000));
    HDCollectMoneyView *collect = collectWater();
    ASSERT_NE(collect, nullptr);
    ASSERT_TRUE(settled(20000));
    holdAnswers(1200);
    // Thirty-nine goods lists asked at once, and the clerk's 确定 behind them.
    auto answered = std::make_shared<std::vector<BackCode>>();
    for (int i = 0; i < 39; ++i) {
        ProductTransRequest request;
        request.page_num = i + 1;
        ProductApi::queryProductList(
            ApiContext::none(), request, [answered](BackCode code, const QString &) { answered->push_back(code); },
            [answered](BackCode code, const QString &, const Json &) { answered->push_back(code); });
    }
    collect->tapCashKey(QStringLiteral("sure"));
    expectOneBill();
    ASSERT_EQ(answered->size(), 39u);
    EXPECT_EQ(std::count(answered->begin(), answered->end(), BackCode::success), 39);
    EXPECT_EQ(timeOutsTold(), QStringList()) << toasts.join(QLatin1Char('|')).toStdString();
}
