// The start-up pop-up chain against the sandbox: agreement update, then the upgrade reminder, one
// at a time, 0.5 s apart, each once.
#include "../popup_fixture.h"

#include "common/helper_center/process_state.h"
#include "storage/other_storage.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/pages/other/app_popup/upgrade_alert_view.h"
#include "ui/pages/user_center/user/first_privacy/agree_privacy_alert_view.h"

using namespace popuptest;

namespace {

class PopupChain : public PopupFixture {
protected:
    AppPopupCenter &center() { return AppPopupCenter::instance(); }
    ExeStatus status(WherePopup where) { return center()._getExeStatus(where); }
    bool waitStatus(WherePopup where, ExeStatus s, int ms = 5000)
    {
        return testkit::waitUntil([&] { return status(where) == s; }, ms);
    }
};

TEST_F(PopupChain, AgreementThenUpgradeEachShownOnce)
{
    serveNotice(1);
    serveUpgrade("1.3.0", "10300");
    center().implementPopupWhenAppStart();
    testkit::spin(300);
    EXPECT_EQ(count(kNoticePath), 0u) << "the first step waits 0.5 s";

    auto *agreement = waitTop<AgreePrivacyAlertView>();
    ASSERT_NE(agreement, nullptr);
    EXPECT_EQ(count(kUpgradePath), 0u) << "the upgrade waits for the agreement";
    EXPECT_EQ(dialogCount(), 1);
    tap(agreement->agreeButton());
    ASSERT_TRUE(waitCount(kAgreePath, 1));

    auto *upgrade = waitTop<UpgradeAlertView>();
    ASSERT_NE(upgrade, nullptr);
    EXPECT_EQ(dialogCount(), 1) << "the agreement closed before the reminder opened";
    // Agreeing completes the link twice (the consent and the pop): still one upgrade check.
    testkit::spin(700);
    EXPECT_EQ(count(kUpgradePath), 1u);
    EXPECT_EQ(dialogCount(), 1);
    EXPECT_EQ(status(WherePopup::upgrade), ExeStatus::implementing);

    auto *alert = top<ICommonAlertView>();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->titleView()->plainText(), QStringLiteral("发现新版本"));
    tap(alert->leftButton()); // "暂不更新"
    ASSERT_TRUE(waitStatus(WherePopup::upgrade, ExeStatus::implemented));
    EXPECT_EQ(OtherStorage::getUpgradeTipDate(), QStringLiteral("2026-12-15"));
    EXPECT_EQ(dialogCount(), 0);

    // A later start the same day: the agreement is asked again, the reminder is not shown.
    serveNotice(0);
    center().implementPopupWhenAppStart();
    ASSERT_TRUE(waitCount(kNoticePath, 2));
    ASSERT_TRUE(waitStatus(WherePopup::upgrade, ExeStatus::implemented, 3000));
    testkit::spin(600);
    EXPECT_EQ(dialogCount(), 0);
    EXPECT_EQ(count(kAgreePath), 1u);
}

TEST_F(PopupChain, AgreementLinkByLoginState)
{
    struct Row {
        const char *name;
        bool demoAccount;
        bool freshLogin;
        bool noticeFails;
        size_t notices, agrees, upgrades;
    };
    const Row rows[] = {
        {"demo account: nothing at all", true, false, false, 0, 0, 0},
        {"stored login, no change", false, false, false, 1, 0, 1},
        {"stored login, notice fails", false, false, true, 1, 0, 1},
        {"fresh login records the agreement", false, true, false, 0, 1, 1},
    };
    serveUpgrade("1.2.0", "10200"); // no newer version: no dialog
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        IAgreementHelper()._startOver();
        IUpgradeHelper()._startOver();
        signIn(true, r.demoAccount);
        IAgreementHelper().needCheck = !r.freshLogin;
        if (r.noticeFails)
            cloud.setHttpStatus(kNoticePath, 500);
        else
            serveNotice(0);
        cloud.clearRequests();
        center().implementPopupWhenAppStart();
        if (r.upgrades)
            ASSERT_TRUE(waitStatus(WherePopup::upgrade, ExeStatus::implemented));
        else
            testkit::spin(1300);
        testkit::spin(100);
        EXPECT_EQ(count(kNoticePath), r.notices);
        EXPECT_EQ(count(kAgreePath), r.agrees);
        EXPECT_EQ(count(kUpgradePath), r.upgrades);
        EXPECT_EQ(dialogCount(), 0);
    }
}

TEST_F(PopupChain, RefusingTheAgreementLogsOutAndShowsNoReminder)
{
    serveNotice(1);
    serveUpgrade("2.0.0", "20000");
    center().implementPopupWhenAppStart();
    auto *agreement = waitTop<AgreePrivacyAlertView>();
    ASSERT_NE(agreement, nullptr);
    tap(agreement->disagreeButton());
    ASSERT_TRUE(testkit::waitUntil([] { return !UserStorage::isLogin(); }));
    testkit::spin(900);
    EXPECT_EQ(count(kUpgradePath), 0u);
    EXPECT_EQ(main->topRoute()->name(), QStringLiteral("/login_register"));
    EXPECT_EQ(count(kAgreePath), 0u);
}

TEST_F(PopupChain, RefusingTheAgreementWithoutTheSignOutIsAFaultNamingIt)
{
    IAgreementHelper().signOut = {}; // the start-up's sign-out left out
    serveNotice(1);
    center().implementPopupWhenAppStart();
    auto *agreement = waitTop<AgreePrivacyAlertView>();
    ASSERT_NE(agreement, nullptr);
    QStringList faults;
    ProcessState::setFaultHandler([&](const QString &what) { faults << what; });
    tap(agreement->disagreeButton());
    ProcessState::setFaultHandler([](const QString &what) { ADD_FAILURE() << what.toStdString(); });
    ASSERT_EQ(faults.size(), 1);
    EXPECT_TRUE(faults.first().contains(QStringLiteral("signOut"))) << faults.first().toStdString();
    EXPECT_TRUE(UserStorage::isLogin());
}

// The agreement dialog reports every attempted pop too: a refused back key ends its link, so the
// upgrade check follows 0.5 s later while the dialog stays up.
TEST_F(PopupChain, ARefusedBackKeyOnTheAgreementEndsItsLink)
{
    serveNotice(1);
    serveUpgrade("1.2.0", "10200"); // no newer version: nothing more is shown
    center().implementPopupWhenAppStart();
    auto *agreement = waitTop<AgreePrivacyAlertView>();
    ASSERT_NE(agreement, nullptr);
    main->maybePop(); // the system's back request: refused by the dialog
    ASSERT_TRUE(waitStatus(WherePopup::agreement, ExeStatus::implemented));
    ASSERT_TRUE(waitCount(kUpgradePath, 1));
    EXPECT_EQ(top<AgreePrivacyAlertView>(), agreement);
    EXPECT_EQ(count(kAgreePath), 0u);
}

// The forced reminder cannot be closed; a refused close still ends the upgrade step for the
// chain (it is the last link, so nothing more opens).
TEST_F(PopupChain, ForcedReminderCannotBeClosedAndARefusedCloseEndsItsStep)
{
    OtherStorage::saveUpgradeTipDate(QStringLiteral("2026-12-15")); // answered today: forced shows anyway
    serveNotice(0);
    serveUpgrade("1.3.0", "10300", 1);
    center().implementPopupWhenAppStart();
    auto *upgrade = waitTop<UpgradeAlertView>();
    ASSERT_NE(upgrade, nullptr);
    auto *alert = top<ICommonAlertView>();
    EXPECT_EQ(alert->leftButton(), nullptr);
    ASSERT_NE(alert->rightButton(), nullptr);
    // An outside tap and Esc do nothing; a back request is refused and ends the step.
    QTest::mouseClick(topWidget(), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::keyClick(topWidget(), Qt::Key_Escape);
    testkit::spin(300);
    EXPECT_EQ(top<UpgradeAlertView>(), upgrade);
    EXPECT_EQ(status(WherePopup::upgrade), ExeStatus::implementing);
    EXPECT_FALSE(main->maybePop());
    testkit::spin(300);
    EXPECT_EQ(top<UpgradeAlertView>(), upgrade);
    EXPECT_EQ(status(WherePopup::upgrade), ExeStatus::implemented);
    // "立即更新" keeps the forced dialog open (here the address is empty).
    tap(alert->rightButton());
    EXPECT_TRUE(waitToast(QStringLiteral("下载链接为空")));
    EXPECT_EQ(top<UpgradeAlertView>(), upgrade);
}

} // namespace
