// The merchant chooser refuses a stopped shop or account with its notice, and says at once when
// it is made without the notice it would show.
#include "common/helper_center/process_state.h"
#include "ui/pages/user_center/user/corp/choose_corp_logic.h"

#include <gtest/gtest.h>

namespace {

// Runs the merchant chooser's logic without a page, through ports the test fills in. recording()
// makes ports whose alert appends to the caller's list, which must outlive the logic; one case
// clicks merchants that are refused, the other leaves the alert port out and expects the
// constructor to report it.
ChooseCorpPorts recording(QStringList *alerts)
{
    ChooseCorpPorts p;
    p.showAlert = [alerts](const QString &m) { alerts->append(m); };
    p.chooseIndustry = [](const std::optional<Industry> &) {};
    return p;
}

TEST(ChooseCorp, AStoppedShopOrAccountIsRefusedWithItsNotice)
{
    struct Case {
        int64_t shops;
        int64_t userStatus;
        QString notice;
    };
    // Each row has one thing wrong: no usable shop with status 1, or two shops with status 0 or 2.
    for (const Case &c : {Case{0, 1, QStringLiteral("所在门店已被停用/删除，请联系管理员")},
                          Case{2, 0, QStringLiteral("您的账号已停用，请联系管理员启用或删除")},
                          Case{2, 2, QStringLiteral("您的账号已停用，请联系管理员启用或删除")}}) {
        SCOPED_TRACE(c.notice.toStdString());
        QStringList alerts;
        ChooseCorpLogic logic(recording(&alerts));
        ChoiceCorporation corp;
        corp.corp_id = 7;
        corp.can_use_shop_num = c.shops;
        corp.user_status = c.userStatus;
        logic.clickToChangeCorporation(corp);
        EXPECT_EQ(alerts, QStringList{c.notice});
    }
}

TEST(ChooseCorp, MadeWithoutItsNoticeItSaysSoAtOnce)
{
    QStringList faults;
    ProcessState::setFaultHandler([&](const QString &what) { faults << what; });
    ChooseCorpPorts ports;
    // Filled in so that showAlert is the only port missing and exactly one fault is expected.
    ports.chooseIndustry = [](const std::optional<Industry> &) {};
    ChooseCorpLogic logic(ports);
    // Replaces the handler that captures the local list; from here a fault fails the test.
    ProcessState::setFaultHandler([](const QString &what) { ADD_FAILURE() << what.toStdString(); });
    ASSERT_EQ(faults.size(), 1);
    EXPECT_TRUE(faults.first().contains(QStringLiteral("ChooseCorpLogic"))) << faults.first().toStdString();
    EXPECT_TRUE(faults.first().contains(QStringLiteral("showAlert"))) << faults.first().toStdString();
}

} // namespace
