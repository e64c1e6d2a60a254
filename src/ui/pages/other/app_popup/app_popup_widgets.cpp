#include "ui/pages/other/app_popup/app_popup_widgets.h"

#include "ui/pages/other/app_popup/app_popup_views.h"
#include "ui/pages/other/app_popup/upgrade_alert_view.h"
#include "ui/pages/other/newer_guide/newer_guide_alert_view.h"
#include "ui/pages/setting/corp/hd_choose_industry_view.h"
#include "ui/pages/user_center/user/first_privacy/agree_privacy_alert_view.h"

void installAppPopupViews()
{
    AppPopupViews views;
    views.upgradeAlert = [](bool isForce, std::function<void()> onLater, const QString &notes,
                            std::function<void(bool)> onPop, std::function<void()> onNow) {
        return UpgradeAlertView::show(isForce, std::move(onLater), notes, std::move(onPop), std::move(onNow));
    };
    views.agreePrivacy = [](std::function<void()> onDisagree, std::function<void()> onAgree, PopInvokedResult onPop) {
        return AgreePrivacyAlertView::show(std::move(onDisagree), std::move(onAgree), std::move(onPop));
    };
    views.guideSheet = [] { return iShowCommonSheet(new NewerGuideAlertView()); };
    views.chooseIndustry = [](AppPopupViews::IndustryChosen callBack, std::optional<Industry> industry, FromWhere fromWhere) {
        return HDChooseIndustryView::show(std::move(callBack), std::move(industry), fromWhere);
    };
    AppPopupRegistrar::install(std::move(views));
}
