#pragma once
// The dialogs the start and login pop-ups open (the agreement update, the upgrade reminder, the
// phone guide sheet, the industry chooser), as plain data for the helpers that hold no widget.
// The widget side is made once at start-up (installAppPopupViews, app_popup_widgets.h, with the
// login's views) and handed to each helper that opens one; without it (the helpers alone) nothing
// opens and the calls give nullptr.
#include "api_center/model/corporation/corporation.h"
#include "common/enum/shared_enums.h"
#include "ui/component/dialog/i_show_alert_sheet.h"

#include <QString>
#include <functional>
#include <optional>

class Route;

struct AppPopupPorts {
    using IndustryChosen = std::function<void(const Industry &industry, const Corporation &corporation)>;

    // UpgradeAlertView::show: forced, only "立即更新", which leaves the dialog open.
    std::function<Route *(bool isForce, std::function<void()> onLater, const QString &notes,
                          std::function<void(bool didPop)> onPop, std::function<void()> onNow)>
        upgradeAlert;
    // AgreePrivacyAlertView::show.
    std::function<Route *(std::function<void()> onDisagree, std::function<void()> onAgree, PopInvokedResult onPop)>
        agreePrivacy;
    // The phone layout's guide sheet (NewerGuideAlertView).
    std::function<Route *()> guideSheet;
    // HDChooseIndustryView::show.
    std::function<Route *(IndustryChosen callBack, std::optional<Industry> industry, FromWhere fromWhere)> chooseIndustry;

    Route *showUpgradeAlert(bool isForce, std::function<void()> onLater, const QString &notes,
                            std::function<void(bool didPop)> onPop, std::function<void()> onNow) const;
    Route *showAgreePrivacy(std::function<void()> onDisagree, std::function<void()> onAgree, PopInvokedResult onPop = {}) const;
    Route *showGuideSheet() const;
    Route *showChooseIndustry(IndustryChosen callBack, std::optional<Industry> industry, FromWhere fromWhere = FromWhere::none) const;
};
