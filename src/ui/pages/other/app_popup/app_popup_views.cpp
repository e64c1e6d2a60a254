#include "ui/pages/other/app_popup/app_popup_views.h"

#include "common/helper_center/process_state.h"

AppPopupViews &AppPopupViews::instance()
{
    static AppPopupViews views;
    static const bool registered = (ProcessState::addReset("AppPopupViews", [] { views = AppPopupViews(); }), true);
    Q_UNUSED(registered)
    return views;
}

Route *AppPopupViews::showUpgradeAlert(bool isForce, std::function<void()> onLater, const QString &notes,
                                       std::function<void(bool didPop)> onPop, std::function<void()> onNow)
{
    const auto &open = instance().upgradeAlert;
    return open ? open(isForce, std::move(onLater), notes, std::move(onPop), std::move(onNow)) : nullptr;
}

Route *AppPopupViews::showAgreePrivacy(std::function<void()> onDisagree, std::function<void()> onAgree,
                                       PopInvokedResult onPop)
{
    const auto &open = instance().agreePrivacy;
    return open ? open(std::move(onDisagree), std::move(onAgree), std::move(onPop)) : nullptr;
}

Route *AppPopupViews::showGuideSheet()
{
    const auto &open = instance().guideSheet;
    return open ? open() : nullptr;
}

Route *AppPopupViews::showChooseIndustry(IndustryChosen callBack, std::optional<Industry> industry, FromWhere fromWhere)
{
    const auto &open = instance().chooseIndustry;
    return open ? open(std::move(callBack), std::move(industry), fromWhere) : nullptr;
}
