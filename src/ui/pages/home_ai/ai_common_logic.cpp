/*
 * Keeps the AI tool entries and the poster types, and turns a tapped tool into a web page, an app
 * route or an alert. Web pages, routes and the alert go through the ports given to the
 * constructor. Poster types are requested when the view is about to appear or when a caller asks,
 * and a non-empty list then serves later calls without a new request. toOpenAIWebView branches on
 * the MenuMark and, unless a branch returns early, finishes by sending the tap event for that
 * mark.
 */
#include "ui/pages/home_ai/ai_common_logic.h"

#include "ui/base/ports.h"
#include "api_center/api/ai_other_api.h"
#include "common/utils/check.h"
#include "storage/bill_storage.h"
#include "ui/base/di.h"
#include "ui/base/framework_hooks.h"
#include "ui/component/toast/i_toast.h"
#include "ui/pages/func_module/web/ai_chat_helper.h"
#include "ui/pages/home_ai/ai_home_ports.h"
#include "ui/pages/home_ai/home_logic.h"
#include "ui/pages/other/growing_io/growing_io_center.h"
#include "ui/pages/shared/auth_checks.h"

#include <QPointer>

namespace {

// The texts are narrow literals containing Chinese, so they are decoded as UTF-8. An empty
// literal, such as the poster entry's activeIcon, stays empty and can be tested with isEmpty().
IMenu aiToolMenu(const char *icon, const char *activeIcon, const char *title, const char *remark, MenuMark mark)
{
    IMenu m;
    m.icon = QString::fromUtf8(icon);
    m.activeIcon = QString::fromUtf8(activeIcon);
    m.title = QString::fromUtf8(title);
    m.remark = QString::fromUtf8(remark);
    m.mark = mark;
    return m;
}

// Met unless missing, null or false.
bool aiCheckMet(const Json &result, const char *key)
{
    if (!result.is_object() || !result.contains(key) || result[key].is_null())
        return false;
    // A value that is not a boolean passes whatever it holds, so 0 or an empty string still counts
    // as met.
    return !(result[key].is_boolean() && !result[key].get<bool>());
}

void aiOpenWeb(const AiHomePorts &ports, WebEntrance entrance, const JumpToWebViewOptions &options)
{
    ports.openWebView(entrance, options);
}

} // namespace

AiCommonLogic::AiCommonLogic(AiHomePorts ports)
    : activityMenu(aiToolMenu("icon_ai_menu_activity", "icon_activity_menu_sub", "AI促销", "智能分析店铺数据一键生成最优促销方案",
                              MenuMark::aiActivity)),
      posterMenu(aiToolMenu("icon_ai_menu_poster", "", "AI海报设计", "零门槛生成专业海报，朋友圈、门店都能用", MenuMark::aiPoster)),
      shareMenu(aiToolMenu("icon_ai_menu_share", "", "AI推广", "一键发布到微信群、朋友圈、小红书", MenuMark::aiShare)),
      purMenu(aiToolMenu("icon_ai_menu_pur", "icon_hd_ai_menu_pur", "AI入库", "自动录入进货单商品信息", MenuMark::aiPur)),
      reportMenu(aiToolMenu("icon_ai_menu_report", "icon_hd_ai_menu_rpt", "AI分析", "销售、商品、库存、账户", MenuMark::aiReport)),
      productDiscMenu(aiToolMenu("icon_ai_disc_product", "icon_ai_hd_disc_product", "AI商品折扣", "给商品打折，店铺更有人气",
                                 MenuMark::aiProductDisc)),
      _ports(std::move(ports))
{
    // The check reads _ports because the argument has already been moved from. The delay port is
    // not in the list, so a caller has to test it before use.
    Ports::require("AiCommonLogic", {ORVANE_PORT(_ports, openWebView), ORVANE_PORT(_ports, showAiAlert), ORVANE_PORT(_ports, pushNamed)});
}

// Loads quietly: with no completion and no loading sign, a failed request shows nothing and the
// next call tries again.
void AiCommonLogic::viewWillAppear() { loadPosterImageType(); }

void AiCommonLogic::viewDidAppear()
{
    if (auto *home = DI::find<HomeLogic>())
        home->viewDidAppearAfterReady();
}

QStringList AiCommonLogic::bullets1()
{
    return {QStringLiteral("基于我的店铺数据，帮我生成促销活动"), QStringLiteral("本月那些商品卖的比较好？"),
            QStringLiteral("帮我分析下目前的库存情况")};
}

QList<IMenu> AiCommonLogic::allMenus() const { return {activityMenu, posterMenu, shareMenu, purMenu, reportMenu, productDiscMenu}; }

QList<IMenu> AiCommonLogic::aiMenus() const
{
    // A manager with usable AI gets six entries; anybody else gets two, AI入库 and AI商品折扣. The
    // pieces below are added in display order.
    const bool full = AuthUser::isManager() && AIStorage::aiUsable();
    QList<IMenu> list;
    if (full)
        list << activityMenu << posterMenu << shareMenu;
    list << purMenu;
    if (full)
        list << reportMenu;
    list << productDiscMenu;
    return list;
}

void AiCommonLogic::sendGotoPosterOnTap()
{
    if (gotoPosterCallback)
        gotoPosterCallback();
}

PosterType AiCommonLogic::_defPosterType() const { return posterTypes.isEmpty() ? PosterType() : PosterType::fromJson(posterTypes.first()); }

// Calls the completion, if given, on the cached, failed and successful paths alike. With cached
// types it runs before this method returns, otherwise from the request's callbacks, so a caller
// must cope with both timings.
void AiCommonLogic::loadPosterImageType(PosterCompletion completion, bool showLoading)
{
    if (!posterTypes.isEmpty()) {
        if (completion)
            completion(BackCode::success, posterTypes);
        return;
    }
    if (showLoading)
        IToast::showLoading();
    AIOtherApi::queryPosterImageType(
        this,
        [this, completion, showLoading](BackCode, const QString &msg) {
            if (showLoading)
                FrameworkHooks::callShowToast(msg);
            // The list is handed over as it stands, which is empty unless an overlapping request
            // has filled it meanwhile.
            if (completion)
                completion(BackCode::fail, posterTypes);
        },
        [this, completion, showLoading](BackCode, const QString &, const Json &result) {
            if (showLoading)
                FrameworkHooks::callDismissLoading();
            const Json list = Check::checkListValue(result.is_object() && result.contains("poster_type_list") ? result["poster_type_list"] : Json());
            // Two requests can overlap while the list is still empty; clearing first makes the
            // second reply replace the first instead of doubling the types.
            posterTypes.clear();
            for (const Json &item : list)
                posterTypes.append(item);
            // The selection goes back to the first type, or to a default PosterType when the reply
            // had none. It is set before the completion so that a chooser opened there finds it.
            selectedPosterType = _defPosterType();
            if (completion)
                completion(BackCode::success, posterTypes);
        });
}

void AiCommonLogic::_toActivity(WebEntrance entrance)
{
    JumpToWebViewOptions o;
    o.showLoading = true;
    o.defMessage = AIChatHelper::installDefMessage({entrance, QString()});
    aiOpenWeb(_ports, entrance, o);
}

// A branch that breaks out of the switch reaches the event call at the end; one that returns does
// not.
void AiCommonLogic::toOpenAIWebView(MenuMark mark, const std::optional<UrlOtherKV> &otherKV, const QString &title)
{
    JumpToWebViewOptions shown;
    shown.showLoading = true;
    switch (mark) {
    case MenuMark::aiPoster: {
        // The poster editor needs a key and value to know what to open, so without one nothing
        // opens and no event is sent.
        if (!otherKV)
            return;
        JumpToWebViewOptions o = shown;
        o.title = title;
        o.otherKvs = {*otherKV};
        aiOpenWeb(_ports, WebEntrance::aiPoster, o);
        break;
    }
    case MenuMark::aiPur:
        if (!AuthPur::add()) {
            AuthOther::showNoPermissionToast();
            return;
        }
        _ports.pushNamed(SendArguments(QStringLiteral("/ai_recognition_edit_v2")));
        break;
    case MenuMark::aiShare: aiOpenWeb(_ports, WebEntrance::aiShare, shown); break;
    case MenuMark::aiActivity: {
        // The guide goes straight to its demo, skipping both the data check and the tap event.
        if (otherKV && otherKV->k == QLatin1String("guide")) {
            _toActivity(WebEntrance::aiActivityGuideDemo);
            return;
        }
        IToastLoadingArgs loading;
        loading.message = QStringLiteral("正在查询数据...");
        IToast::showLoading(loading);
        AIOtherApi::checkActivityData(
            this, [](BackCode, const QString &msg) { FrameworkHooks::callShowToast(msg); },
            [this](BackCode, const QString &, const Json &result) {
                FrameworkHooks::callDismissLoading();
                // Both counts must be met for the real activity page. With bill_count_match true
                // and product_count_match false, the alert offers the demo instead.
                if (aiCheckMet(result, "bill_count_match") && aiCheckMet(result, "product_count_match"))
                    return _toActivity(WebEntrance::aiActivity);
                _ports.showAiAlert(QStringLiteral("当前系统内订单、商品数量较少，建议使用模拟数据进行体验。"), QStringLiteral("观看演示"),
                          [self = QPointer<AiCommonLogic>(this)] {
                              if (self)
                                  self->_toActivity(WebEntrance::aiActivityDemo);
                          });
            });
        break;
    }
    case MenuMark::aiReport: aiOpenWeb(_ports, WebEntrance::aiReport, shown); break;
    case MenuMark::aiProductDisc: aiOpenWeb(_ports, WebEntrance::aiProductDisc, shown); break;
    default: aiOpenWeb(_ports, WebEntrance::aiChat, shown); break;
    }
    // For aiActivity this runs once the data check has been started, so the tap is counted
    // whatever the check answers.
    toSendGrowingIOBuryPoint(mark);
}

void AiCommonLogic::toSendGrowingIOBuryPoint(MenuMark mark) const
{
    // Stays empty for marks without an event, such as those that fell to the chat page, and then
    // nothing is sent.
    std::optional<GrowingIOEvent> event;
    switch (mark) {
    case MenuMark::aiActivity: event = GrowingIOEvent::aiMarketingPlanClick; break;
    case MenuMark::aiPoster: event = GrowingIOEvent::aiPosterClick; break;
    case MenuMark::aiShare: event = GrowingIOEvent::aiPromotionClick; break;
    case MenuMark::aiPur: event = GrowingIOEvent::aiWarehousingClick; break;
    case MenuMark::aiReport: event = GrowingIOEvent::aiAnalysisClick; break;
    case MenuMark::aiProductDisc: event = GrowingIOEvent::aiDiscountClick; break;
    default: break;
    }
    if (event)
        GrowingIOCenter::sendBuryPoint(*event, GrowingIOCenter::getCorpIndustry());
}
