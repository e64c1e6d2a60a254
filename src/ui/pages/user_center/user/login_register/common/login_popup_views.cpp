/*
 * Supplies the openers of two pop-ups, so that LoginCenter reaches them through popupViews without
 * including their views. installLoginPopupViews has to run before the demo login opens its
 * industry chooser.
 */
#include "ui/pages/user_center/user/login_register/common/login_popup_views.h"

#include "ui/pages/other/app_popup/app_popup_widgets.h"
#include "ui/pages/user_center/user/corp/hd_choose_industry_view.h"
#include "ui/pages/user_center/user/first_privacy/agree_privacy_alert_view.h"
#include "ui/pages/user_center/user/login_register/common/login_center.h"

AppPopupPorts loginPopupPorts()
{
    AppPopupPorts views;
    views.agreePrivacy = [](std::function<void()> onDisagree, std::function<void()> onAgree, PopInvokedResult onPop) {
        return AgreePrivacyAlertView::show(std::move(onDisagree), std::move(onAgree), std::move(onPop));
    };
    views.chooseIndustry = [](AppPopupPorts::IndustryChosen callBack, std::optional<Industry> industry, FromWhere fromWhere) {
        return HDChooseIndustryView::show(std::move(callBack), std::move(industry), fromWhere);
    };
    return views;
}

// LoginCenter keeps what installAppPopupViews returns and not the bare loginPopupPorts().
void installLoginPopupViews() { LoginCenter::instance().popupViews = installAppPopupViews(loginPopupPorts()); }
