// Online payment accounts: the bank, state, channel and masking tables, the list and detail
// loads against the sandbox, and the application road (its right, an empty or non-web address).
#include "common/helper_center/helper.h"
#include "../role_auth/role_tree_fixture.h"

#include "api_center/api/api_hooks.h"
#include "ui/component/toast/i_toast.h"
#include "ui/pages/setting/online_acct/online_acct_logic.h"
#include "ui/pages/func_module/web/common_web_logic.h"
#include "ui/pages/func_module/web/common_web_send.h"

namespace {

using namespace roletest;

const std::string kAcctList = "/v1/baseinfo/accountonline/list";
const std::string kAcctDetail = "/v1/baseinfo/accountonline/detail";
const std::string kAcctApply = "/v1/pay/merchant/apply";

OnlineAcct acctOf(int64_t status, int64_t channel = 0)
{
    OnlineAcct a;
    a.status = status;
    a.apply_channel = channel;
    return a;
}

Json acctJson(int64_t id, int64_t applyStatus, const char *bank = "招商银行")
{
    return Json{{"id", id},        {"merchant_id", 88010000 + id}, {"business_lisence_name", "演示便利店"}, {"income_type", 4},
                {"bank_name", bank}, {"bank_card_code", "6222021234567890427"}, {"open_account_name", "王建国"},
                {"apply_status", applyStatus}, {"status", 6}, {"apply_channel", 1}, {"pay_list", Json::array({"微信", "支付宝"})},
                {"scan_rate_list", Json::array({"0.25%", "0.25%"})}};
}

class OnlineAcctTest : public RoleFixture {
protected:
    QStringList shownUrls;
    OnlineAcctLogic *open()
    {
        // The application page is only noted: what the controller asks for is the point.
        OnlineAcctPorts ports;
        ports.showApply = [this](const QString &url) { shownUrls << url; };
        auto *l = DI::put(new OnlineAcctLogic(ports));
        EXPECT_TRUE(waitCount(kAcctList, 1));
        settle();
        return l;
    }
};

TEST(OnlineAcctTables, BankIcons)
{
    const std::pair<const char *, const char *> rows[] = {
        {"中国银行", "icon_bank_BOC"},
        {"中国银行杭州西湖支行", "icon_bank_BOC"},
        {"中国工商银行", "icon_bank_ICBC"},
        {"招商银行", "icon_bank_CMB"},
        {"大连银行", "icon_bank_DLB"},
        {"工商银行", "icon_bank_default"}, // a shortened name does not contain the table's
        {"花旗银行", "icon_bank_default"},
        {"", "icon_bank_default"},
    };
    for (const auto &[name, icon] : rows)
        EXPECT_EQ(AcctEditDispatcher::bankIconName(QString::fromUtf8(name)), QString::fromUtf8(icon)) << name;
}

TEST(OnlineAcctTables, StatesIncomeTypesAndMasking)
{
    const std::tuple<int64_t, const char *, AcctStateTone> states[] = {
        {1, "正常", AcctStateTone::main},        {2, "停用", AcctStateTone::alert},     {3, "删除", AcctStateTone::alert},
        {4, "驳回", AcctStateTone::alert},       {5, "审核中", AcctStateTone::pending}, {6, "审核成功", AcctStateTone::main},
        {7, "申请中", AcctStateTone::pending},   {8, "需要微信验证", AcctStateTone::alert}, {0, "未知", AcctStateTone::unknown},
        {9, "未知", AcctStateTone::unknown},
    };
    for (const auto &[code, text, tone] : states) {
        EXPECT_EQ(AcctEditDispatcher::applyStatusText(code), QString::fromUtf8(text)) << code;
        EXPECT_EQ(AcctEditDispatcher::applyStatusTone(code), tone) << code;
    }
    const std::pair<int64_t, const char *> incomes[] = {{1, "小微"}, {2, "企业"}, {3, "快速进件"}, {4, "个体工商户"}, {0, ""}, {5, ""}};
    for (const auto &[code, text] : incomes)
        EXPECT_EQ(AcctEditDispatcher::incomeType(code), QString::fromUtf8(text)) << code;
    const std::pair<const char *, const char *> masks[] = {
        {"6222021234567890427", "622202********0427"},
        {"6222021234567890", "622202********7890"},
        {"62220212", "622****0212"},
        {"6222", "6****22"},
        {"", ""},
        {"6222********0427", "6222********0427"}, // masked by the cloud already
    };
    for (const auto &[code, shown] : masks)
        EXPECT_EQ(Helper::showContentWithStars(QString::fromUtf8(code)), QString::fromUtf8(shown)) << code;
}

TEST(OnlineAcctTables, ChannelsBannersAndChange)
{
    struct Row {
        int64_t status, channel;
        bool wx, ali, wxVerify, aliVerify, mayChange, banner;
    };
    const Row rows[] = {
        {4, 0, false, false, false, false, true, true}, {5, 0, false, false, false, false, true, true},
        {6, 0, true, true, false, false, false, false}, {8, 2, false, true, true, false, true, false},
        {8, 1, false, false, true, true, true, false}, {1, 2, false, false, false, false, true, false},
    };
    for (const Row &r : rows) {
        const OnlineAcct a = acctOf(r.status, r.channel);
        SCOPED_TRACE(r.status * 10 + r.channel);
        EXPECT_EQ(AcctEditDispatcher::isChannelOpen(a, QStringLiteral("微信")), r.wx);
        EXPECT_EQ(AcctEditDispatcher::isChannelOpen(a, QStringLiteral("支付宝")), r.ali);
        EXPECT_EQ(AcctEditDispatcher::needsWechatVerify(a, QStringLiteral("微信")), r.wxVerify);
        EXPECT_EQ(AcctEditDispatcher::needsWechatVerify(a, QStringLiteral("支付宝")), r.aliVerify);
        EXPECT_EQ(AcctEditDispatcher::mayChange(a), r.mayChange);
        EXPECT_EQ(AcctEditDispatcher::banner(a).shown, r.banner);
    }
    EXPECT_FALSE(AcctEditDispatcher::isChannelOpen(acctOf(6), QStringLiteral("银联")));
    EXPECT_TRUE(AcctEditDispatcher::needsWechatVerify(acctOf(8, 2), QStringLiteral("银联")));
    OnlineAcct failed = acctOf(4);
    failed.check_msg = QStringLiteral("营业执照模糊");
    EXPECT_EQ(AcctEditDispatcher::banner(failed).line, QStringLiteral("失败原因营业执照模糊请修改后重新提交审核"));
    EXPECT_EQ(AcctEditDispatcher::banner(acctOf(5)).line, QStringLiteral("账户申请一般在1-7个工作日请耐心等待"));
}

TEST_F(OnlineAcctTest, ListAndDetail)
{
    cloud.setData(kAcctList, Json{{"list", Json::array({acctJson(1, 1), acctJson(2, 5)})}});
    auto *l = open();
    EXPECT_TRUE(l->isLoaded());
    ASSERT_EQ(l->onlineAccts().size(), 2);
    cloud.setData(kAcctDetail, acctJson(2, 5));
    l->queryOnlineAcctDetailInfo(2);
    ASSERT_TRUE(waitCount(kAcctDetail, 1));
    settle();
    EXPECT_EQ(lastBody(kAcctDetail), (Json{{"id", 2}}));
    EXPECT_TRUE(l->isShowDetail());
    EXPECT_EQ(l->onlineAcct.id, 2);
    l->closeDetail();
    EXPECT_FALSE(l->isShowDetail());
    EXPECT_EQ(l->onlineAcct.id, 0);
    l->doLoadOnlineAcctInfo(2);
    ASSERT_TRUE(waitCount(kAcctDetail, 2));
    settle();
    EXPECT_EQ(l->detailAcct().id, 2);
    // Id 0 is refused without a request: the endpoint's own toast, shown as the start-up shows
    // the endpoints' toasts (this fixture builds the page without the start-up).
    ApiHooks &hooks = ApiHooks::instance();
    const auto kept = hooks.showToast;
    hooks.showToast = [](const QString &m) { IToast::showToast(m); };
    l->doLoadOnlineAcctInfo(0);
    hooks.showToast = kept;
    EXPECT_EQ(toast(), QStringLiteral("账户id不正确"));
    settle();
    EXPECT_EQ(count(kAcctDetail), 2u);
}

TEST_F(OnlineAcctTest, AFailedListLoadToastsAndKeepsTheList)
{
    cloud.setData(kAcctList, Json{{"list", Json::array({acctJson(1, 1)})}});
    auto *l = open();
    cloud.setEnvelope(kAcctList, Json{{"code", "A0500"}, {"msg", "列表失败"}, {"data", nullptr}});
    cloud.setDelay(kAcctList, 80);
    l->onRefresh();
    IToast::showLoading({.message = QStringLiteral("别人的")});
    ASSERT_TRUE(waitCount(kAcctList, 2));
    settle(150);
    EXPECT_EQ(toast(), QStringLiteral("列表失败"));
    EXPECT_EQ(l->onlineAccts().size(), 1); // kept
    // A reply without a list empties it.
    cloud.clearBehaviours();
    cloud.setData(kAcctList, Json::object());
    l->onRefresh();
    ASSERT_TRUE(waitCount(kAcctList, 3));
    settle();
    EXPECT_TRUE(l->onlineAccts().isEmpty());
}

TEST_F(OnlineAcctTest, ApplicationAddressRoad)
{
    auto *l = open();
    l->fetchApplyMerchantUrl(true);
    ASSERT_TRUE(testkit::waitUntil([this] { return !shownUrls.isEmpty(); }));
    EXPECT_EQ(shownUrls.first(), QStringLiteral("https://pay.retail.example/merchant/apply?corp=88010023"));
    cloud.setData(kAcctApply, Json{{"mer_entry_url", ""}});
    l->fetchApplyMerchantUrl(false);
    ASSERT_TRUE(waitCount(kAcctApply, 2));
    settle();
    EXPECT_EQ(toast(), QStringLiteral("申请的url为空或不可用"));
    // The phone: an empty address is refused; any other goes to the in-app page.
    cloud.setData(kAcctApply, Json{{"mer_entry_url", ""}});
    l->goToAddOnlineAcctUrl();
    ASSERT_TRUE(waitCount(kAcctApply, 3));
    settle();
    EXPECT_EQ(toast(), QStringLiteral("申请的url为空或不可用"));
    cloud.setData(kAcctApply, Json{{"mer_entry_url", "file:///etc/passwd"}});
    l->goToAddOnlineAcctUrl();
    ASSERT_TRUE(waitCount(kAcctApply, 4));
    settle(80);
    ASSERT_NE(main->topRoute(), nullptr);
    ASSERT_EQ(main->topRoute()->name(), QStringLiteral("/common_web"));
    const auto *args = std::any_cast<SendArguments>(&main->topRoute()->settings().arguments);
    ASSERT_NE(args, nullptr);
    const auto *send = args->paramsAs<CommonWebSend>();
    ASSERT_NE(send, nullptr);
    EXPECT_EQ(send->url, QStringLiteral("file:///etc/passwd"));
    EXPECT_EQ(shownUrls.size(), 1);
    main->pop();
    settle(80);
}

TEST_F(OnlineAcctTest, ApplicationsAskTheirRights)
{
    clerk({AuthNumber::settingOnlineAcctSee});
    auto *l = open();
    for (auto run : {std::function<void()>([l] { l->fetchApplyMerchantUrl(true); }),
                     std::function<void()>([l] { l->fetchApplyMerchantUrl(false); }),
                     std::function<void()>([l] { l->goToAddOnlineAcctUrl(); })}) {
        LoadingManager::dismiss();
        run();
        EXPECT_EQ(toast(), QStringLiteral("管理员暂未分配权限"));
    }
    settle();
    EXPECT_EQ(count(kAcctApply), 0u);
}

} // namespace
