// The first-run consent page and its alert on the real route table.
#include "../../other/popup_fixture.h"

#include "common/helper_center/helper.h"
#include "common/config_center/i_environment.h"
#include "common/style/i_colors.h"
#include "storage/other_storage.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/pages/user_center/user/first_privacy/agree_privacy_alert_view.h"
#include "ui/pages/user_center/user/first_privacy/first_privacy_page.h"
#include "ui/pages/func_module/web/common_web_send.h"

#include <QTest>

using namespace popuptest;

namespace {

// Puts the consent page on the route table and turns two process-wide effects into things a case
// can check: the program's exit becomes a counter, and the deferred start-up work is seen by
// whether windowsDeviceInfo has been filled.
class FirstPrivacy : public PopupFixture {
protected:
    int exits = 0;
    void SetUp() override
    {
        PopupFixture::SetUp();
        FirstPrivacyPage::registerPage();
        // The hook takes the step that would end the program and doesn't call it, so a refusal is
        // counted and the test process lives on.
        Helper::setBeforeExit([this](std::function<void()>) { ++exits; });
        Global::instance().windowsDeviceInfo.reset();
    }
    void TearDown() override
    {
        // The hook captures this, so it has to go before the fixture does.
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
        // Checked before the tap: false in round 1, true in round 2, because the first consent was
        // stored as a count of 1.
        EXPECT_EQ(FirstPrivacyPage::isAccepted(), round > 1);
        tap(alert->agreeButton());
        ASSERT_TRUE(testkit::waitUntil([&] { return route() == QLatin1String("/login_register"); }))
            << main->routeNames().join(QLatin1Char(',')).toStdString();
        EXPECT_EQ(dialogCount(), 0);
        EXPECT_EQ(OtherStorage::getFirstWork(OtherCfgKey::firstAlertPrivacy), round);
        EXPECT_TRUE(LoginCenter::instance().isAgreePrivacyPolicy);
        if (round == 1) {
            ASSERT_TRUE(testkit::waitUntil([] { return Global::instance().windowsDeviceInfo.has_value(); }));
            // Emptied again so that round 2 can tell whether the work ran a second time; a value
            // left from round 1 would look the same.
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
    // Refusing doesn't close the alert itself. With the exit only counted here, it must still be
    // on top.
    EXPECT_EQ(top<AgreePrivacyAlertView>(), alert) << "the alert stays until the window closes";
    // Gives deferred work that was wrongly started the time to show itself before the check.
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

    // The links, tapped where their words are drawn in the main colour: each opens its entry's
    // own page over the alert, which stays open underneath.
    const QImage shot = alert->linksText()->grab().toImage();
    const QRgb mainColour = IColors::c_main_default().rgb();
    // Takes at most one point per column, going left to right, so first() lies in the leftmost
    // coloured word and last() in the rightmost. The tolerance of under 12 per channel lets
    // slightly blended pixels count as the main colour.
    QList<QPoint> inMain;
    for (int x = 0; x < shot.width(); ++x)
        for (int y = 0; y < shot.height(); ++y)
            if (const QColor px = shot.pixelColor(x, y); qAbs(px.red() - qRed(mainColour)) < 12
                && qAbs(px.green() - qGreen(mainColour)) < 12 && qAbs(px.blue() - qBlue(mainColour)) < 12) {
                // The grab is in device pixels but clicks are in widget coordinates: with a ratio
                // of 2, pixel (100, 30) becomes point (50, 15).
                inMain << QPoint(x, y) / shot.devicePixelRatio();
                break;
            }
    ASSERT_FALSE(inMain.isEmpty());
    struct Link {
        QPoint at;
        WebEntrance entrance;
        const char *path;
        const char *title;
    };
    // The pairing rests on the order of the words: the user agreement's link holds the leftmost
    // coloured column and the privacy policy's the rightmost. Swapping them in the text would swap
    // these rows.
    const Link links[] = {
        {inMain.first(), WebEntrance::userAgreement, "/license/user-agreement.html", "Velmora用户协议"},
        {inMain.last(), WebEntrance::privacyAgreement, "/license/retail-privacy-agreement.html", "VelmoraAI零售隐私政策"},
    };
    for (const Link &l : links) {
        SCOPED_TRACE(l.title);
        QTest::mouseClick(alert->linksText(), Qt::LeftButton, {}, l.at);
        ASSERT_TRUE(testkit::waitUntil([&] { return route() == QLatin1String("/common_web"); }));
        const auto *send = std::any_cast<SendArguments>(main->topRoute()->settings().arguments).paramsAs<CommonWebSend>();
        ASSERT_NE(send, nullptr);
        EXPECT_EQ(send->entrance, l.entrance);
        EXPECT_EQ(send->title, QString::fromUtf8(l.title));
        EXPECT_EQ(send->url, IEnvironment::domain(DomainCfgKey::www) + QString::fromUtf8(l.path));
        IRouter::pop();
        settle();
        // The web page was popped from above the alert, so the same alert object must be on top
        // again, ready for the next link; a rebuilt alert would fail this comparison.
        EXPECT_EQ(top<AgreePrivacyAlertView>(), alert) << "the alert stays open underneath";
    }
    // A tag of neither kind opens nothing.
    EXPECT_EQ(AgreePrivacyAlertView::openAgreement(QStringLiteral("other")), WebEntrance::none);
    settle();
    EXPECT_EQ(top<AgreePrivacyAlertView>(), alert);
}

} // namespace
