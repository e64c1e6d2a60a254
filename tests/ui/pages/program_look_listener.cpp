// Every case of the ui tests runs with the palette, the bars and the dialogs' widget side the program
// sets at start, so pages and their pictures look and open as in the program; a case may still set
// its own.
#include "ui/view/base/base_page.h"
#include "ui/view/base/root_theme.h"
#include "ui/component/bar/i_app_bar.h"
#include "ui/component/dialog/i_common_alert_view.h"
#include "ui/pages/product/tab/hd/product_list_screens.h"
#include "ui/pages/user_center/user/login_register/common/login_popup_views.h"
#include "ui/pages/user_center/user/login_register/common/safe_auth_plain_view.h"

#include <gtest/gtest.h>

namespace {

class ProgramLookListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo &) override
    {
        applyRootTheme();
        IAppBar::installPageBarBuilder();
        installDialogViews();
        installProductListScreens();
        installLoginPopupViews();
        installSafeAuthPlainView();
    }
    void OnTestEnd(const ::testing::TestInfo &) override { BasePageBar::setBuilder({}); }
};

const bool programLookListenerAdded = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ProgramLookListener);
    return true;
}();

} // namespace
