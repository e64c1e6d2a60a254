// The first-run consent page and its alert on the real route table.
#include "../../other/popup_fixture.h"

#include "common/helper_center/helper.h"
#include "storage/other_storage.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/pages/user_center/user/first_privacy/agree_privacy_alert_view.h"
#include "ui/pages/user_center/user/first_privacy/first_privacy_page.h"

using namespace popuptest;

namespace {

class FirstPrivacy : public PopupFixture {
protected:
    int exits = 0;
    void SetUp() override
    {
        PopupFixture::SetUp();
        FirstPrivacyPage::registerPage();
        Helper::setBeforeExit([this](std::function<void()>) { ++exits; });
        Global::instance().windowsDeviceInfo.reset();
    }
    void TearDown() override
    {
        Helper::setBeforeExit({});
        PopupFixture::TearDown();
    }
    AgreePrivacyAlertView *openPage()
    {
        IRouter::pushReplacementNamed(SendArguments(QStringLiteral("/first_privacy")));
        return waitTop<AgreePrivacyAlertView>();
    }
    QString route() const { return main->topRoute() ? main->topRoute()->name() : QString(); }
};

TEST_F(FirstPrivacy, ConsentIsCountedStartsTheDeferredWorkOnceAndOpensSignIn)
{
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        AgreePrivacyAlertView *alert = openPage();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(FirstPrivacyPage::isAccepted(), round > 1);
        tap(alert->agreeButton());
        ASSERT_TRUE(testkit::waitUntil([&] { return route() == QLatin1String("/login_register"); }))
            << main->routeNames().join(QLatin1Char(',')).toStdString();
        EXPECT_EQ(dialogCount(), 0);
        EXPECT_EQ(OtherStorage::getFirstWork(OtherCfgKey::firstAlertPrivacy), round);
        EXPECT_TRUE(LoginCenter::instance().isAgreePrivacyPolicy);
        if (round == 1) {
            ASSERT_TRUE(testkit::waitUntil([] { return Global::instance().windowsDeviceInfo.has_value(); }));
            Global::instance().windowsDeviceInfo.reset();
        } else {
            // The second consent of the run starts nothing again.
            testkit::spin(50);
            EXPECT_FALSE(Global::instance().windowsDeviceInfo.has_value());
        }
    }
    EXPECT_EQ(exits, 0);
}

TEST_F(FirstPrivacy, RefusalEndsTheProgramAndStoresNothing)
{
    AgreePrivacyAlertView *alert = openPage();
    ASSERT_NE(alert, nullptr);
    tap(alert->disagreeButton());
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(OtherStorage::getFirstWork(OtherCfgKey::firstAlertPrivacy), 0);
    EXPECT_FALSE(LoginCenter::instance().isAgreePrivacyPolicy);
    EXPECT_EQ(top<AgreePrivacyAlertView>(), alert) << "the alert stays until the window closes";
    testkit::spin(50);
    EXPECT_FALSE(Global::instance().windowsDeviceInfo.has_value());
}

TEST_F(FirstPrivacy, OnlyTheButtonsAndLinksAct)
{
    AgreePrivacyAlertView *alert = openPage();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->panel()->y() + alert->panel()->height(), kWindow.height()) << "resting on the bottom edge";
    EXPECT_EQ(alert->panel()->width(), kWindow.width());
    // Outside the panel, on the panel's empty part, the back key: nothing.
    QTest::mouseClick(topWidget(), Qt::LeftButton, {}, QPoint(600, 40));
    QTest::mouseClick(alert->panel(), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::keyClick(topWidget(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(top<AgreePrivacyAlertView>(), alert);
    EXPECT_EQ(dialogCount(), 1);
    EXPECT_EQ(route(), QString()) << "the dialog route is unnamed and still on top";

    // The links: the privacy tag opens the policy, the user tag the agreement, others nothing.
    const std::pair<const char *, QString> links[] = {
        {"privacy-agreement", QStringLiteral("隐私政策")},
        {"user-agreement", QStringLiteral("用户协议")},
        {"other", QString()},
    };
    for (const auto &[tag, title] : links) {
        SCOPED_TRACE(tag);
        const QString url = AgreePrivacyAlertView::openAgreement(QString::fromLatin1(tag));
        if (title.isEmpty()) {
            EXPECT_TRUE(url.isEmpty());
            EXPECT_EQ(top<AgreePrivacyAlertView>(), alert);
            continue;
        }
        ASSERT_EQ(route(), QStringLiteral("/common_web"));
        EXPECT_EQ(std::any_cast<SendArguments>(main->topRoute()->settings().arguments).tag, title);
        EXPECT_TRUE(url.startsWith(QStringLiteral("https://")));
        IRouter::pop();
        settle();
        EXPECT_EQ(top<AgreePrivacyAlertView>(), alert) << "the alert stays open underneath";
    }
    // A tap on the drawn words reaches the same handler.
    const QList<TextSpan> &spans = alert->linksText()->spans();
    QStringList tapped;
    for (const TextSpan &s : spans)
        if (s.tapRun && !s.tapRun->tag.isEmpty())
            tapped << s.tapRun->tag;
    EXPECT_EQ(tapped, (QStringList{"user-agreement", "privacy-agreement"}));
}

} // namespace
