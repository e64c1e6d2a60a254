// The start and login pop-ups that the helpers without widgets ask for by plain data.
#include "../popup_fixture.h"

#include "ui/pages/other/app_popup/app_popup_center.h"
#include "ui/pages/other/app_popup/app_popup_ports.h"
#include "ui/pages/other/app_popup/upgrade_alert_view.h"
#include "ui/pages/other/newer_guide/newer_guide_alert_view.h"
#include "ui/pages/user_center/user/corp/hd_choose_industry_view.h"
#include "ui/pages/user_center/user/first_privacy/agree_privacy_alert_view.h"
#include "ui/pages/user_center/user/login_register/common/login_center.h"

using namespace popuptest;

namespace {

class AppPopupViewsTest : public PopupFixture {
protected:
    struct Row {
        const char *what;
        std::function<Route *()> open;
        std::function<bool(AppPopupViewsTest &)> shown;
    };
    static QList<Row> popupRows()
    {
        return {
            {"upgrade reminder",
             [] { return IUpgradeHelper().popupViews.showUpgradeAlert(false, {}, QStringLiteral("1. 修复若干问题"), {}, {}); },
             [](AppPopupViewsTest &t) { return t.top<UpgradeAlertView>() != nullptr; }},
            {"agreement update", [] { return IAgreementHelper().popupViews.showAgreePrivacy({}, {}); },
             [](AppPopupViewsTest &t) { return t.top<AgreePrivacyAlertView>() != nullptr; }},
            {"guide sheet", [] { return IGuideHelper().popupViews.showGuideSheet(); },
             [](AppPopupViewsTest &t) { return t.top<NewerGuideAlertView>() != nullptr; }},
            {"industry chooser", [] { return LoginCenter::instance().popupViews.showChooseIndustry({}, Industry{}, FromWhere::hdHomeUpdateIndustry); },
             [](AppPopupViewsTest &t) { return t.top<HDChooseIndustryView>() != nullptr; }},
        };
    }
};

// Each helper opens its own view with the openers the start-up handed it, as a dialog of the main
// navigator; closing it leaves the frame as it was.
TEST_F(AppPopupViewsTest, EachOpensItsView)
{
    for (const Row &row : popupRows()) {
        const int dialogs = dialogCount();
        ASSERT_NE(row.open(), nullptr) << row.what;
        settle();
        EXPECT_TRUE(row.shown(*this)) << row.what;
        EXPECT_EQ(dialogCount(), dialogs + 1) << row.what;
        IRouter::pop();
        settle();
        EXPECT_EQ(dialogCount(), dialogs) << row.what;
    }
}

// Where no widget side is installed (the controllers alone), nothing opens and nothing breaks.
TEST_F(AppPopupViewsTest, WithoutTheWidgetSideNothingOpens)
{
    AppPopupCenter::installViews(AppPopupPorts());
    LoginCenter::instance().popupViews = AppPopupPorts();
    const int dialogs = dialogCount();
    for (const Row &row : popupRows()) {
        EXPECT_EQ(row.open(), nullptr) << row.what;
        settle();
        EXPECT_EQ(dialogCount(), dialogs) << row.what;
    }
}

} // namespace
