/*
 * Forwards each dialog request to the opener stored in the struct and hands back the route it
 * gives, or nullptr when that opener is unset.
 */
#include "ui/pages/other/app_popup/app_popup_ports.h"

Route *AppPopupPorts::showUpgradeAlert(bool isForce, std::function<void()> onLater, const QString &notes,
                                       std::function<void(bool didPop)> onPop, std::function<void()> onNow) const
{
    return upgradeAlert ? upgradeAlert(isForce, std::move(onLater), notes, std::move(onPop), std::move(onNow)) : nullptr;
}

Route *AppPopupPorts::showAgreePrivacy(std::function<void()> onDisagree, std::function<void()> onAgree,
                                       PopInvokedResult onPop) const
{
    // Without an opener the callbacks are dropped uncalled, so a caller that waits for onPop hears
    // nothing.
    return agreePrivacy ? agreePrivacy(std::move(onDisagree), std::move(onAgree), std::move(onPop)) : nullptr;
}

Route *AppPopupPorts::showGuideSheet() const
{
    return guideSheet ? guideSheet() : nullptr;
}

Route *AppPopupPorts::showChooseIndustry(IndustryChosen callBack, std::optional<Industry> industry, FromWhere fromWhere) const
{
    return chooseIndustry ? chooseIndustry(std::move(callBack), std::move(industry), fromWhere) : nullptr;
}
