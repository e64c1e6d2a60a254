#pragma once
// The merchant's online payment accounts: the list, one account's detail, and the road to an
// application (or a change) at the payment service. The state tables every view reads are here
// too, so the desktop and phone views show the same texts.
#include "api_center/model/acct/acct.h"
#include "router/router_arguments.h"
#include "ui/base/base_controller.h"
#include "ui/base/refresh_controller.h"
#include "ui/base/rx.h"

#include <functional>
#include <memory>

// The phone detail page's argument.
class OnlineAcctDetailSend : public IParams {
public:
    explicit OnlineAcctDetailSend(int64_t id = 0) : id(id) {}
    int64_t id = 0;
    Json toJson() const override { return Json{{"id", id}}; }
    QString typeName() const override { return QStringLiteral("OnlineAcctDetailSend"); }
};

// The colour group of an application state; each layout maps it to its palette.
enum class AcctStateTone { main, alert, pending, unknown };

// What the detail views show above the detail (status 4 and 5 only).
struct AcctStateBanner {
    bool shown = false;
    bool failed = false; // 4: review failed, else under review
    QString title;
    QString line;
};

class AcctEditDispatcher {
public:
    static QString bankIconName(const QString &bankName);
    static QString incomeType(int64_t code);
    static QString applyStatusText(int64_t code);
    static AcctStateTone applyStatusTone(int64_t code);
    static AcctStateBanner banner(const OnlineAcct &acct);
    static bool isWechatOpen(const OnlineAcct &acct);
    static bool isAlipayOpen(const OnlineAcct &acct);
    // The state of a pay_list entry of the desktop table: "已开通" or "未开通".
    static bool isChannelOpen(const OnlineAcct &acct, const QString &payName);
    static QString channelText(bool open);
    // The desktop's verification link stands in a closed channel while status is 8.
    static bool needsWechatVerify(const OnlineAcct &acct, const QString &payName);
    static bool mayChange(const OnlineAcct &acct) { return acct.status != 6; }
};

// How the controller opens what it cannot build itself (required): the settings' registration
// hands the real application page (onlineAcctScreenPorts) to the hub's pane and the account
// routes, tests a recorder.
struct OnlineAcctPorts {
    std::function<void(const QString &url)> showApply;
};

class OnlineAcctLogic : public BaseController {
    Q_OBJECT
public:
    explicit OnlineAcctLogic(OnlineAcctPorts ports);

    std::shared_ptr<IRefreshController> refreshController = RefreshController::make();
    Rx<QList<OnlineAcct>> onlineAccts;
    Rx<bool> isLoaded{false};
    OnlineAcct onlineAcct;
    Rx<bool> isShowDetail{false};
    Rx<OnlineAcct> detailAcct;
    QString merEntryUrl;

    void viewWillAppear() override;
    void onRefresh();
    void fetchOnlineAccts();
    void queryOnlineAcctDetailInfo(int64_t id);
    void doLoadOnlineAcctInfo(int64_t id);
    void fetchApplyMerchantUrl(bool isAdd);
    void goToAddOnlineAcctUrl();
    // The desktop detail's "取消".
    void closeDetail();

signals:
    void update();

private:
    OnlineAcctPorts _ports;
};
