#include "ui/pages/other/app_popup/app_popup_widgets.h"

#include "ui/pages/other/app_popup/app_popup_center.h"
#include "ui/pages/other/app_popup/upgrade_alert_view.h"
#include "ui/pages/other/newer_guide/newer_guide_alert_view.h"

AppPopupPorts installAppPopupViews(AppPopupPorts views)
{
    views.upgradeAlert = [](bool isForce, std::function<void()> onLater, const QString &notes,
                            std::function<void(bool)> onPop, std::function<void()> onNow) {
        return UpgradeAlertView::show(isForce, std::move(onLater), notes, std::move(onPop), std::move(onNow));
    };
    // A tap beside the guide sheet only puts the keyboard away; its own buttons close it.
    views.guideSheet = [] { return iShowCommonSheet(new NewerGuideAlertView(), {.isDismissible = false}); };
    AppPopupCenter::installViews(views);
    return views;
}
