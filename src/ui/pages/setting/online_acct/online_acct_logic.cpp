/*
 * Loads the merchant's online accounts, translates their codes for display and leads to the
 * application page. AcctEditDispatcher holds no state: it maps bank names and status codes to
 * icons, texts, tones and banners. OnlineAcctLogic keeps the data and has two paths for a detail:
 * queryOnlineAcctDetailInfo fills onlineAcct and raises isShowDetail, doLoadOnlineAcctInfo fills
 * only detailAcct. Applying has two as well: fetchApplyMerchantUrl hands the address to the
 * showApply port, goToAddOnlineAcctUrl opens the in-app web page.
 */
#include "ui/pages/setting/online_acct/online_acct_logic.h"

#include "api_center/api/acct_api.h"
#include "common/utils/check.h"
#include "ui/pages/setting/role_auth/setting_json_field.h"
#include "common/utils/mine_log_util.h"
#include "router/i_router.h"
#include "ui/base/ports.h"
#include "ui/component/toast/i_toast.h"
#include "ui/component/toast/loading/loading_manager.h"
#include "ui/pages/func_module/web/common_web_url.h"
#include "common/i18n/i18n_text.h"
#include "ui/pages/shared/auth_checks.h"

#include <QPointer>
#include <QUrl>

namespace {

struct AcctBankRow {
    const char *name;
    const char *code;
};

// Searched from the top, and the first name contained in the account's bank name wins, so a name
// that is part of another would have to stand after it. The code becomes the end of the icon name
// and must match an existing icon.
const AcctBankRow kAcctBanks[] = {
    {"中国银行", "BOC"},       {"中国工商银行", "ICBC"},     {"中国农业银行", "ABC"},    {"中国建设银行", "CCB"},
    {"中国邮政储蓄银行", "PSBC"}, {"交通银行", "COMM"},       {"招商银行", "CMB"},        {"平安银行", "SPABANK"},
    {"中信银行", "CITIC"},     {"兴业银行", "CIB"},          {"华夏银行", "HXBANK"},     {"中国民生银行", "CMBC"},
    {"中国光大银行", "CEB"},   {"上海浦东发展银行", "SPDB"}, {"广东发展银行", "GDB"},    {"恒丰银行", "EGBANK"},
    {"浙商银行", "CZBANK"},    {"渤海银行", "BOHAIB"},       {"包商银行", "BSB"},        {"北京银行", "BJBANK"},
    {"上海银行", "SHBANK"},    {"江苏银行", "JSBANK"},       {"杭州银行", "HZCB"},       {"南京银行", "NJCB"},
    {"宁波银行", "NBBANK"},    {"徽商银行", "HSBANK"},       {"成都银行", "CDCB"},       {"重庆银行", "CQBANK"},
    {"大连银行", "DLB"},
};

QString acctUrlOf(const Json &result)
{
    return Check::checkStringValue(settingJsonField(result, "mer_entry_url"));
}

} // namespace

QString AcctEditDispatcher::bankIconName(const QString &bankName)
{
    MineLogUtil::log(QStringLiteral("bankName: ") + bankName);
    QString icon = QStringLiteral("icon_bank_default");
    // The account's name may be longer than the table's: "招商银行深圳分行" contains "招商银行" and gives
    // icon_bank_CMB. A short form such as "招行" contains no row's name and keeps the default icon,
    // as does an empty name.
    if (!bankName.isEmpty())
        for (const AcctBankRow &row : kAcctBanks)
            if (bankName.contains(QString::fromUtf8(row.name))) {
                icon = QStringLiteral("icon_bank_") + QString::fromLatin1(row.code);
                break;
            }
    MineLogUtil::log(QStringLiteral("iconName: ") + icon);
    return icon;
}

QString AcctEditDispatcher::incomeType(int64_t code)
{
    switch (code) {
    case 1: return iTr(QStringLiteral("小微"));
    case 2: return iTr(QStringLiteral("企业"));
    case 3: return iTr(QStringLiteral("快速进件"));
    case 4: return iTr(QStringLiteral("个体工商户"));
    // An unknown type gives an empty text, unlike an unknown status, which reads "未知".
    default: return QString();
    }
}

QString AcctEditDispatcher::applyStatusText(int64_t code)
{
    static const char *texts[] = {"正常", "停用", "删除", "驳回", "审核中", "审核成功", "申请中", "需要微信验证"};
    // Codes count from 1 and the array from 0: code 4 reads texts[3], "驳回". The range check keeps
    // 0 or 9 from reading outside the array, so a new text needs the upper bound raised too.
    if (code >= 1 && code <= 8)
        return iTr(QString::fromUtf8(texts[code - 1]));
    return iTr(QStringLiteral("未知"));
}

// Groups the codes of applyStatusText, so a new status needs a place in both: 1 and 6 are good, 2,
// 3, 4 and 8 call for attention, 5 and 7 are under way.
AcctStateTone AcctEditDispatcher::applyStatusTone(int64_t code)
{
    switch (code) {
    case 1:
    case 6: return AcctStateTone::main;
    case 2:
    case 3:
    case 4:
    case 8: return AcctStateTone::alert;
    case 5:
    case 7: return AcctStateTone::pending;
    default: return AcctStateTone::unknown;
    }
}

// Only status 4 (rejected) and 5 (under review) have a banner; for the others the default one is
// returned, with shown not set here.
AcctStateBanner AcctEditDispatcher::banner(const OnlineAcct &acct)
{
    AcctStateBanner b;
    if (acct.status == 4) {
        b.shown = true;
        b.failed = true;
        b.title = iTr(QStringLiteral("审核失败"));
        b.line = iTrDynamic(QStringLiteral("失败原因%s请修改后重新提交审核"), {acct.check_msg});
    } else if (acct.status == 5) {
        b.shown = true;
        b.title = iTr(QStringLiteral("审核中"));
        b.line = iTr(QStringLiteral("账户申请一般在1-7个工作日请耐心等待"));
    }
    return b;
}

bool AcctEditDispatcher::isWechatOpen(const OnlineAcct &acct) { return acct.status == 6; }

bool AcctEditDispatcher::isAlipayOpen(const OnlineAcct &acct)
{
    // Status 6 opens both channels. Status 8 still waits for the WeChat check, yet with
    // apply_channel 2 Alipay already counts as open while WeChat does not.
    return acct.status == 6 || (acct.status == 8 && acct.apply_channel == 2);
}

// payName is compared with the Chinese names, so callers must pass these and not a translated
// label. Other names count as not open.
bool AcctEditDispatcher::isChannelOpen(const OnlineAcct &acct, const QString &payName)
{
    if (payName == QStringLiteral("微信"))
        return isWechatOpen(acct);
    if (payName == QStringLiteral("支付宝"))
        return isAlipayOpen(acct);
    return false;
}

QString AcctEditDispatcher::channelText(bool open) { return iTr(open ? QStringLiteral("已开通") : QStringLiteral("未开通")); }

bool AcctEditDispatcher::needsWechatVerify(const OnlineAcct &acct, const QString &payName)
{
    // At status 8 with apply_channel 2 this is true for "微信" and false for "支付宝"; with another
    // apply_channel it is true for both.
    return acct.status == 8 && !isChannelOpen(acct, payName);
}

OnlineAcctLogic::OnlineAcctLogic(OnlineAcctPorts ports) : _ports(std::move(ports))
{
    // Demanded at construction, because fetchApplyMerchantUrl calls showApply without testing it.
    Ports::require("OnlineAcctLogic", {ORVANE_PORT(_ports, showApply)});
}

void OnlineAcctLogic::viewWillAppear() { fetchOnlineAccts(); }

void OnlineAcctLogic::onRefresh() { fetchOnlineAccts(); }

void OnlineAcctLogic::fetchOnlineAccts()
{
    AcctApi::queryOnlineAccts(
        this,
        [this](BackCode, const QString &msg) {
            // A failed query counts as loaded too and ends the pull-to-refresh; the list from the
            // last success stays.
            isLoaded = true;
            refreshController->refreshCompleted();
            LoadingManager::dismiss();
            IToast::showToast(msg);
            emit update();
        },
        [this](BackCode, const QString &, const Json &result) {
            isLoaded = true;
            QList<OnlineAcct> list;
            for (const Json &item : Check::checkListValue(settingJsonField(result, "list")))
                list << OnlineAcct::fromJson(item);
            // Replaces the whole list, so accounts missing from the answer disappear.
            onlineAccts.update([&list](QList<OnlineAcct> &l) { l = list; });
            refreshController->refreshCompleted();
            // The query takes no page number: one answer is the full list and there is nothing
            // more to load.
            refreshController->loadNoData();
            emit update();
        });
}

void OnlineAcctLogic::queryOnlineAcctDetailInfo(int64_t id)
{
    AcctApi::queryOnlineAcctDetailInfo(
        this, [](BackCode, const QString &msg) { IToast::showToast(msg); }, id,
        [this](BackCode, const QString &, const Json &result) {
            // Set before the flag, so whoever reacts to isShowDetail finds the new account. On
            // failure neither changes and the user sees only the message.
            onlineAcct = OnlineAcct::fromJson(result);
            isShowDetail.set(true);
            emit update();
        });
}

void OnlineAcctLogic::doLoadOnlineAcctInfo(int64_t id)
{
    AcctApi::queryOnlineAcctDetailInfo(
        this, [](BackCode, const QString &msg) { IToast::showToast(msg); }, id,
        [this](BackCode, const QString &, const Json &result) {
            detailAcct.set(OnlineAcct::fromJson(result));
            emit update();
        });
}

void OnlineAcctLogic::closeDetail()
{
    onlineAcct = OnlineAcct();
    isShowDetail.set(false);
    emit update();
}

void OnlineAcctLogic::fetchApplyMerchantUrl(bool isAdd)
{
    // Adding and modifying have separate rights; the check comes before the overlay, so a refusal
    // sends no request.
    if (!(isAdd ? AuthSetting::onlineAcctAdd() : AuthSetting::onlineAcctModify())) {
        AuthOther::showNoPermissionToast();
        return;
    }
    IToast::showLoading({.enable = false, .message = iTr(QStringLiteral("处理中"))});
    AcctApi::queryApplyPayMerchantUrl(
        this,
        [this](BackCode, const QString &, const Json &result) {
            // Overwritten even by an empty answer, so no address from an earlier application
            // lingers.
            merEntryUrl = acctUrlOf(result);
            if (merEntryUrl.isEmpty()) {
                IToast::showToast(iTr(QStringLiteral("申请的url为空或不可用")));
                return;
            }
            // The overlay goes first, so it does not cover what showApply opens.
            LoadingManager::dismiss();
            _ports.showApply(merEntryUrl);
        },
        [](BackCode, const QString &msg) {
            LoadingManager::dismiss();
            IToast::showToast(msg);
        });
}

void OnlineAcctLogic::goToAddOnlineAcctUrl()
{
    if (!AuthSetting::onlineAcctAdd()) {
        AuthOther::showNoPermissionToast();
        return;
    }
    IToast::showLoading({.enable = false, .message = iTr(QStringLiteral("处理中"))});
    AcctApi::queryApplyPayMerchantUrl(
        this,
        [this](BackCode, const QString &, const Json &result) {
            const QString url = acctUrlOf(result);
            // The in-app page itself refuses to load anything but a web address.
            if (url.isEmpty()) {
                IToast::showToast(iTr(QStringLiteral("申请的url为空或不可用")));
                return;
            }
            CommonWebSend send;
            send.title = iTr(QStringLiteral("申请在线收款账户"));
            send.url = url;
            send.needApiLoadAuthCode = true;
            // The page may be popped long after this controller is gone; the QPointer covers a
            // deleted one, isClosed() one that is closed but not yet deleted.
            QPointer<OnlineAcctLogic> self(this);
            // Both callbacks open the page with the arguments they receive; only the second also
            // reloads the accounts when the page is left, so a new application shows up in the
            // list.
            CommonWebUrl::installWebLink(
                this,
                [](BackCode, const QString &, const SendArguments &arguments) { IRouter::jumpToNextPage(arguments); },
                [self](BackCode, const QString &, const SendArguments &arguments) {
                    IRouter::jumpToNextPage(arguments, NestNavID::appMain, [self](const PopArguments &) {
                        if (self && !self->isClosed())
                            self->fetchOnlineAccts();
                    });
                },
                send);
        },
        [](BackCode, const QString &msg) { IToast::showToast(msg); });
}
