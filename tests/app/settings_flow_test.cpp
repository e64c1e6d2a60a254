// The settings tab of the real frame as the owner comes back to it: from a page the hub pushed
// (a role's editor), from the print settings opened over another tab, and from another tab. The
// frame keeps "设置" selected with no row of its menu lit, and the hub keeps the area it showed.
#include "frame_flow_fixture.h"

#include "router/i_router.h"
#include "ui/component/bar/i_tab_bar_view.h"
#include "ui/mainstay/hd_mainstay_tab_bar.h"
#include "ui/pages/setting/func_setting/print/hd_print_setting_view.h"
#include "ui/pages/setting/func_setting/print/print_setting_logic.h"
#include "ui/pages/setting/home_mine/hd_home_setting_page.h"
#include "ui/pages/setting/role_auth/hd_role_auth_edit_page.h"
#include "ui/pages/setting/role_auth/hd_role_auth_view.h"
#include "pictures.h"

namespace {

using frametest::FrameFlowFixture;

class SettingsFlow : public FrameFlowFixture {
protected:
    void chooseArea(HDHomeSettingPage *hub, const QString &title)
    {
        chooseSettingsArea(hub, title);
        settle();
    }
    // "设置" is the frame's selection, the menu column lights no row, and the hub shows `area`.
    void expectSettingsShown(const QString &area)
    {
        CommonTabPage *f = frame();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->logic()->menu().mark, MenuMark::setting);
        EXPECT_EQ(f->logic()->menus().value(f->tabBar()->selectedIndex()).mark, MenuMark::setting);
        EXPECT_EQ(f->tabBar()->column()->selectedIndex(), -1);
        HDHomeSettingPage *hub = shown<HDHomeSettingPage>();
        ASSERT_NE(hub, nullptr);
        EXPECT_EQ(hub->tabBar()->titles().value(hub->tabBar()->selectedIndex()), area);
    }
    void picture(const QString &name)
    {
        const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../pictures");
        QDir().mkpath(dir);
        EXPECT_TRUE(testkit::savePicture(window->grab().toImage(), dir + QStringLiteral("/settings_flow_") + name + QStringLiteral(".png")));
    }
};

TEST_F(SettingsFlow, ComingBackKeepsTheSettingsTabAndItsArea)
{
    HDHomeSettingPage *hub = openSettingsHub();
    ASSERT_NE(hub, nullptr);
    chooseArea(hub, QStringLiteral("角色权限"));
    ASSERT_TRUE(testkit::waitUntil([&] { return shown<HDRoleAuthView>() != nullptr; }));
    expectSettingsShown(QStringLiteral("角色权限"));

    // "新增角色" pushes the role editor; its back arrow returns to the hub.
    tap(alertButton(QStringLiteral("新增角色")));
    HDRoleAuthEditPage *edit = nullptr;
    ASSERT_TRUE(testkit::waitUntil([&] { return (edit = onTop<HDRoleAuthEditPage>()) != nullptr; }));
    testkit::spin(IBuildPage::kTransitionMs + 50);
    QWidget *back = edit->findChild<QWidget *>(QStringLiteral("navLead"));
    ASSERT_NE(back, nullptr);
    tap(back);
    ASSERT_TRUE(testkit::waitUntil([&] { return onTop<HDRoleAuthEditPage>() == nullptr && shown<HDRoleAuthView>(); }));
    testkit::spin(IBuildPage::kTransitionMs + 50);
    settle();
    expectSettingsShown(QStringLiteral("角色权限"));
    picture(QStringLiteral("after_role_editor"));

    // The print settings over the hub, as the label preview opens them, and back.
    chooseArea(hub, QStringLiteral("打印设置"));
    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/hd_print_setting"), ITransition::push, FromWhere::labelPrintPreView,
                                          QString(), QString(), std::make_shared<PrintSettingSend>(PrintType::label)));
    ASSERT_TRUE(testkit::waitUntil([&] { return onTop<HDPrintSettingPage>() != nullptr; }));
    testkit::spin(IBuildPage::kTransitionMs + 50);
    QWidget *printBack = onTop<HDPrintSettingPage>()->findChild<QWidget *>(QStringLiteral("navLead"));
    ASSERT_NE(printBack, nullptr);
    tap(printBack);
    ASSERT_TRUE(testkit::waitUntil([&] { return onTop<HDPrintSettingPage>() == nullptr; }));
    testkit::spin(IBuildPage::kTransitionMs + 50);
    settle();
    expectSettingsShown(QStringLiteral("打印设置"));
    HDPrintSettingView *print = shown<HDPrintSettingView>();
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(print->tabBar()->selectedIndex(), 0); // "小票打印", as the hub shows it first

    // Another tab and back: the menu lights that tab's row, then none again.
    openMenu(QStringLiteral("会员"), MenuMark::member);
    EXPECT_EQ(frame()->tabBar()->column()->selectedIndex(), frame()->tabBar()->selectedIndex());
    openMenu(QStringLiteral("设置"), MenuMark::setting);
    settle();
    expectSettingsShown(QStringLiteral("打印设置"));
    picture(QStringLiteral("after_member_tab"));
}

} // namespace
