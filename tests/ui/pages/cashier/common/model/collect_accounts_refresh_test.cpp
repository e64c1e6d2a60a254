// The settings hub's online-accounts entry has the collection read its accounts again. The hub
// stands below the cashier: it tells its notice, which the start-up points at the collection
// (as here).
#include "collect_fixture.h"

#include "ui/pages/setting/home_mine/home_setting_logic.h"

using namespace collecttest;

namespace {

class CollectAccountsRefresh : public CollectFixture {};

TEST_F(CollectAccountsRefresh, TheOnlineAccountsEntryOfTheSettingsHubReloadsTheAccounts)
{
    const std::string payees = "/v1/baseinfo/accountshop/payee/list";
    HomeSettingLogic hub([this] { logic->refreshAccts(); });
    const struct {
        MenuMark mark;
        size_t reads;
    } rows[] = {{MenuMark::setPrint, 0}, {MenuMark::setOnlineAcct, 1}, {MenuMark::setOnlineAcct, 2}};
    cloud.clearRequests();
    for (const auto &r : rows) {
        SCOPED_TRACE(enumName(r.mark).toStdString());
        IMenu menu;
        menu.mark = r.mark;
        hub.onTapMenu(menu);
        ASSERT_TRUE(testkit::waitUntil([&] { return cloud.requestCount(payees) == r.reads; }));
    }
    testkit::spin(100);
    EXPECT_EQ(cloud.requestCount(payees), 2u);
}

} // namespace
