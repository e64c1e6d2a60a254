// The about page: its version mark and the rows' destinations.
#include "../setting_fixture.h"

#include "common/utils/i_app_info.h"
#include "ui/component/cell/i_arrow_choose_cell.h"
#include "ui/component/text/i_common_text.h"
#include "ui/pages/setting/about/about_page.h"
#include "common/style/i_colors.h"
#include "ui/component/cell/i_cell_common.h"
#include "ui/pages/other/app_popup/app_popup_center.h"

namespace {

using namespace settingtest;

class AboutPageTest : public SettingFixture {};

TEST_F(AboutPageTest, VersionMarkAndRows)
{
    auto *page = new AboutPage(window.get());
    page->resize(900, 700);
    page->show();
    settle();
    EXPECT_EQ(page->versionMark()->plainText(), QStringLiteral("V") + IAppInfo::version());
    for (const char *t : {"服务协议", "隐私政策", "个人信息收集清单", "第三方信息共享清单", "版本更新"})
        EXPECT_NE(page->row(QString::fromUtf8(t)), nullptr) << t;
    EXPECT_EQ(page->upgradeDotColor(), IUpgradeHelper().hasUpgrade() ? IColors::c_text_red() : QColor(Qt::white));
    ASSERT_NE(page->row(QStringLiteral("隐私政策")), nullptr);
    click(page->row(QStringLiteral("隐私政策"))->box());
    settle(400);
    ASSERT_NE(main->topRoute(), nullptr);
    EXPECT_EQ(main->topRoute()->name(), QStringLiteral("/common_web"));
    EXPECT_EQ(AboutPage::agreementPage(QStringLiteral("隐私政策")).second, QStringLiteral("隐私政策"));
}

} // namespace
