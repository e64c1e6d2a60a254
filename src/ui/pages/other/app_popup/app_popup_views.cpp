/*
 * Keeps one registered set of pop-up openers and forwards each dialog request to it. Install fills
 * the set through FeaturePorts, and the show functions look their opener up there at each call,
 * then pass the callbacks on. An opener that is unset gives nullptr, and the callbacks are dropped
 * uncalled.
 */
#include "ui/pages/other/app_popup/app_popup_views.h"

#include "ui/base/feature_ports.h"

void AppPopupRegistrar::install(AppPopupViews views)
{
    FeaturePorts<AppPopupViews>::of("AppPopupRegistrar").install(std::move(views));
}

// Install, ports and portsForTest must pass the same type and name, or they would not speak of the
// same set.
const AppPopupViews &AppPopupRegistrar::ports() { return FeaturePorts<AppPopupViews>::of("AppPopupRegistrar").ports(); }

AppPopupViews &AppPopupRegistrar::portsForTest() { return FeaturePorts<AppPopupViews>::of("AppPopupRegistrar").portsForTest(); }

Route *AppPopupViews::showUpgradeAlert(bool isForce, std::function<void()> onLater, const QString &notes,
                                       std::function<void(bool didPop)> onPop, std::function<void()> onNow)
{
    const auto &open = AppPopupRegistrar::ports().upgradeAlert;
    return open ? open(isForce, std::move(onLater), notes, std::move(onPop), std::move(onNow)) : nullptr;
}

Route *AppPopupViews::showAgreePrivacy(std::function<void()> onDisagree, std::function<void()> onAgree,
                                       PopInvokedResult onPop)
{
    const auto &open = AppPopupRegistrar::ports().agreePrivacy;
    return open ? open(std::move(onDisagree), std::move(onAgree), std::move(onPop)) : nullptr;
}

Route *AppPopupViews::showGuideSheet()
{
    const auto &open = AppPopupRegistrar::ports().guideSheet;
    return open ? open() : nullptr;
}

Route *AppPopupViews::showChooseIndustry(IndustryChosen callBack, std::optional<Industry> industry, FromWhere fromWhere)
{
    const auto &open = AppPopupRegistrar::ports().chooseIndustry;
    return open ? open(std::move(callBack), std::move(industry), fromWhere) : nullptr;
}
