/*
 * Tests several small stores over a real Storage that lives in a temporary folder. Values are
 * written through a store's own functions, then read back through the same store or straight from
 * Storage under the full key, which pins the key layout: "1200.77.x" is merchant then user, "77.x"
 * the user alone, a bare name the whole machine. Bound keys take their ids from the sign-in of the
 * moment, so login() decides which values the calls after it see. Global, Storage and the
 * environment outlive a test, so whatever changes them puts them back.
 */
#include "storage/bill_storage.h"
#include "storage/other_storage.h"
#include "storage/setting_storage.h"
#include "storage/storage.h"
#include "storage/user_storage.h"

#include "common/config_center/i_environment.h"
#include "common/helper_center/global.h"
#include "common/utils/i_date_time.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class AreaStoresTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp() keeps gtest from running the test body, so no test goes on
        // without its folder.
        ASSERT_TRUE(_dir.isValid());
        Storage::resetForTest();
        Storage::setFolderForTest(_dir.path());
        Storage::init();
        // Kept because the vice-switch and AI tests overwrite both globals; TearDown() writes them
        // back even after a failed EXPECT.
        _touch = Global::instance().isTouchScreen;
        _channel = Global::instance().packageChannel;
    }
    void TearDown() override
    {
        Global::instance().isTouchScreen = _touch;
        Global::instance().packageChannel = _channel;
        Storage::resetForTest();
        Storage::setFolderForTest(QString());
    }
    // Writes both records, as isLogin() needs a user and a merchant. A second call switches user
    // or merchant in place, and what was stored under the former ids stays there for a later
    // sign-in.
    static void login(int64_t uid, int64_t corpId, int64_t isOwner = 0)
    {
        UserStorage::saveUserInfo(Json{{"uid", uid}, {"access_token", "u-token"}});
        UserStorage::saveBaseCorpInfo(Json{{"corp_id", corpId}, {"is_owner", isOwner}, {"access_token", "c-token"}});
    }

    QTemporaryDir _dir;
    bool _touch = true;
    QString _channel;
};

TEST_F(AreaStoresTest, DefaultsWithNothingStored)
{
    EXPECT_EQ(UserStorage::getCCode(), "86");
    EXPECT_EQ(UserStorage::getCurUserEnterWay(), "loginRegisterOfPhoneVCode");
    EXPECT_FALSE(UserStorage::isDemo());
    EXPECT_EQ(UserStorage::getLastLoginInfo(), (Json{{"way", "loginOfPhonePassword"}, {"acct", ""}}));
    // This default is what makes the token due before the first save; see
    // TokenIsRefreshedAfterThreeHours.
    EXPECT_EQ(UserStorage::getLastRefreshTokenDate(), "1970-01-01 00:00:00");
    EXPECT_TRUE(UserStorage::getUserInfo().empty());
    EXPECT_EQ(UserStorage::getUserAgent(), "");
    const ProxyIP proxy = OtherStorage::getProxyIpPort();
    EXPECT_EQ(proxy.open, 0);
    EXPECT_EQ(proxy.ip, "");
    EXPECT_EQ(proxy.port, "");
    EXPECT_TRUE(OtherStorage::isFirstWork());
    EXPECT_FALSE(OtherStorage::getMultiDeviceLogin() || OtherStorage::hideTodaySaleEye() || OtherStorage::getIsInternational());
    EXPECT_EQ(OtherStorage::getUpgradeTipDate(), "");
    EXPECT_FALSE(SettingStorage::getAiFreshUnitIsKg() || SettingStorage::getOpenAiFresh());
    EXPECT_TRUE(SettingStorage::getBillSetting().empty());
    EXPECT_TRUE(BillStorage::getWaitFinishSale().empty());
    EXPECT_EQ(BillStorage::getElectronicBalancePort(), "");
    EXPECT_FALSE(GuideStorage::isAutoOpenHomeGuideView() || GuideStorage::isFinishAllBeginnerTask());
    EXPECT_EQ(AIStorage::getVoiceToken(), "");

    // An empty name that was stored reads like no name at all: the default way comes back, not "".
    UserStorage::saveCurUserEnterWayName(QString());
    EXPECT_EQ(UserStorage::getCurUserEnterWay(), "loginRegisterOfPhoneVCode");
    UserStorage::saveCurUserEnterWayName(QStringLiteral("loginOfDemo"));
    EXPECT_TRUE(UserStorage::isDemo());
}

TEST_F(AreaStoresTest, ViceSwitchFollowsTheTouchScreenUntilStored)
{
    for (bool touch : {true, false}) {
        Global::instance().isTouchScreen = touch;
        EXPECT_EQ(SettingStorage::getViceSwitch(), touch);
    }
    // The loop left the touch flag at false, so true can only come from the stored value here.
    SettingStorage::saveViceSwitch(true);
    EXPECT_TRUE(SettingStorage::getViceSwitch());
    OtherStorage::saveProxyIpPort(ProxyIP{1, QStringLiteral("127.0.0.1"), QStringLiteral("8888")});
    EXPECT_EQ(OtherStorage::getProxyIpPort().port, "8888");
    // The proxy has no ids in its key, so it holds for the machine whoever signs in. "open" is
    // kept as a number, the port as text.
    EXPECT_EQ(Storage::getMap(QStringLiteral("proxyIpPort")), (Json{{"open", 1}, {"ip", "127.0.0.1"}, {"port", "8888"}}));
}

TEST_F(AreaStoresTest, LoggedInOnlyWithUserAndMerchant)
{
    EXPECT_FALSE(UserStorage::isLogin());
    UserStorage::saveUserInfo(Json{{"uid", 77}});
    EXPECT_TRUE(UserStorage::isUserLogin());
    EXPECT_FALSE(UserStorage::isLogin());
    UserStorage::saveBaseCorpInfo(Json{{"corp_id", 1200}});
    EXPECT_TRUE(UserStorage::isLogin());
    // Only the user record goes; the merchant record stays, which is why isCorpLogin() still holds
    // while isLogin() does not.
    UserStorage::clearUserInfo();
    EXPECT_TRUE(UserStorage::isCorpLogin());
    EXPECT_FALSE(UserStorage::isLogin());
}

TEST_F(AreaStoresTest, ClearLoginInfoKeepsBoundKeys)
{
    login(77, 1200);
    AuthStorage::savePermissionInfo(Json{{"1001", 1001}});
    SettingStorage::saveBillSetting(Json{{"small_change_type", 3}});
    OtherStorage::setTodaySaleEyeHide(true);
    AIStorage::saveVoiceToken(QStringLiteral("tok"));
    UserStorage::clearLoginInfo();
    EXPECT_FALSE(UserStorage::isLogin());
    EXPECT_EQ(AIStorage::getVoiceToken(), QStringLiteral("tok")); // only "user" and "baseCorpInfo" go
    EXPECT_TRUE(AuthStorage::getPermissionInfo().empty()); // now "0.0.userPermission"
    EXPECT_EQ(Storage::getMap(QStringLiteral("1200.77.userPermission")), (Json{{"1001", 1001}}));
    // The bill settings are bound to the user alone, so they follow user 77 from merchant to
    // merchant, unlike the permissions above.
    EXPECT_EQ(Storage::getMap(QStringLiteral("77.bill")), (Json{{"small_change_type", 3}}));
    login(77, 1200);
    // login() signs in as no owner here, so the pass comes from the permission stored before the
    // log-out.
    EXPECT_TRUE(AuthStorage::common(1001));
    EXPECT_TRUE(OtherStorage::hideTodaySaleEye());
}

TEST_F(AreaStoresTest, SuspendedSalesBelongToTheMerchantAndTheUser)
{
    login(77, 1200);
    BillStorage::saveWaitFinishSale(Json{{"list", Json::array({Json{{"base", Json{{"company_phone", "138"}}}}})}});
    EXPECT_TRUE(Storage::getMap(QStringLiteral("1200.77.waitFinishSale")).contains("list"));
    login(78, 1200); // another user of the merchant
    EXPECT_TRUE(BillStorage::getWaitFinishSale().empty());
    login(77, 1300); // the same user after 切换商户
    EXPECT_TRUE(BillStorage::getWaitFinishSale().empty());
    BillStorage::clearWaitFinishSale(); // the other merchant's log-out leaves them be
    login(77, 1200);
    EXPECT_EQ(BillStorage::getWaitFinishSale()["list"].size(), 1u);
    // The log-out removes them while the sign-in still names them.
    BillStorage::clearWaitFinishSale();
    // With the two calls the other way round the ids would be gone, the clear would miss
    // "1200.77.waitFinishSale", and the sale would be back at the next sign-in.
    UserStorage::clearLoginInfo();
    login(77, 1200);
    EXPECT_TRUE(BillStorage::getWaitFinishSale().empty());
}

// A list an earlier version kept for the whole machine: at start-up it joins the list of the
// sign-in it was left with, or with nobody signed in it goes; the bare key never stays behind.
TEST_F(AreaStoresTest, SuspendedSalesOfTheWholeMachineGoToTheSignInTheyWereLeftWith)
{
    // Two sales, the first marked by the phone "139", so that the place where the old list lands
    // can be checked, not just its length.
    const Json old{{"list", Json::array({Json{{"base", Json{{"company_phone", "139"}}}}, Json{{"base", Json::object()}}})}};
    struct Case {
        const char *name;
        int64_t uid, corpId;
        Json ownBefore;
        size_t expected; // sales of 1200.77 afterwards
    };
    const Case cases[] = {
        {"signed in, nothing of its own", 77, 1200, Json::object(), 2},
        {"signed in, with a list of its own", 77, 1200, Json{{"list", Json::array({Json{{"base", Json::object()}}})}}, 3},
        {"nobody signed in", 0, 0, Json::object(), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one store. Without this the sign-in and the list of one row would leak
        // into the next, and the last row needs nobody signed in.
        Storage::removeAll();
        if (!c.ownBefore.empty())
            Storage::setMap(QStringLiteral("1200.77.waitFinishSale"), c.ownBefore);
        Storage::setMap(QStringLiteral("waitFinishSale"), old);
        // An id of 0 means that no record is written at all, rather than a record holding 0.
        if (c.uid > 0)
            login(c.uid, c.corpId);
        BillStorage::adoptMachineWideWaitFinishSale();
        EXPECT_TRUE(Storage::getMap(QStringLiteral("waitFinishSale")).empty());
        const Json mine = Storage::getMap(QStringLiteral("1200.77.waitFinishSale"));
        // "list" is looked for first because operator[] on a const Json must not be given a
        // missing key.
        EXPECT_EQ(mine.contains("list") ? mine["list"].size() : 0u, c.expected);
        // Guards the index below: expected is unsigned, and 0 - 2 would wrap. For 2 sales the
        // marked one is at index 0, for 3 at index 1, behind the one already there.
        if (c.expected > 0) {
            EXPECT_EQ(mine["list"][c.expected - 2]["base"]["company_phone"], "139"); // after its own
        }
        login(78, 1300);
        EXPECT_TRUE(BillStorage::getWaitFinishSale().empty()) << "another merchant is never offered them";
        // Read again by the start after: nothing moves twice.
        login(77, 1200);
        // In the last row user 77 is signed in only now, and the list must still be empty: sales
        // dropped at the first start do not come back.
        BillStorage::adoptMachineWideWaitFinishSale();
        EXPECT_EQ(Storage::getMap(QStringLiteral("1200.77.waitFinishSale")), mine);
    }
}

TEST_F(AreaStoresTest, TokenIsRefreshedAfterThreeHours)
{
    EXPECT_TRUE(UserStorage::isNeedRefreshToken()); // 1970 is long ago
    const QDateTime refreshed(QDate(2026, 12, 15), QTime(9, 0, 0));
    QDateTime now = refreshed;
    // The clock reads now by reference, so assigning to now below moves the time without setting
    // the clock again.
    IDateTime::setClockForTest([&now] { return now; });
    UserStorage::saveLastRefreshTokenDate();
    EXPECT_FALSE(UserStorage::isNeedRefreshToken());
    // 11:59 is still early and 12:00 is due: the limit of three hours itself counts as due.
    now = refreshed.addSecs(2 * 3600 + 59 * 60);
    EXPECT_FALSE(UserStorage::isNeedRefreshToken());
    now = refreshed.addSecs(3 * 3600);
    EXPECT_TRUE(UserStorage::isNeedRefreshToken());

    const EnvType env = IEnvironment::getCurrentEnvironment();
    // The clock still says the token is due, so the false comes from the environment alone.
    IEnvironment::setCurrentEnvironment(EnvType::kfMock);
    EXPECT_FALSE(UserStorage::isNeedRefreshToken());
    IEnvironment::setCurrentEnvironment(env);
}

TEST_F(AreaStoresTest, PermissionTest)
{
    login(77, 1200, 1);
    // An owner passes for each id tried, with no permission stored, even for 99999.
    for (int64_t id : {0, 1001, 1002, 99999})
        EXPECT_TRUE(AuthStorage::common(id)) << id;
    login(78, 1200, 0);
    // An entry counts only if its value matches the id, as a number or as text: 1003 passes with
    // "1003", 1004 fails because it holds 5. Id 0 passes without an entry.
    AuthStorage::savePermissionInfo(Json{{"1001", 1001}, {"1003", "1003"}, {"1004", 5}});
    const struct {
        int64_t id;
        bool pass;
    } cases[] = {{0, true}, {1001, true}, {1002, false}, {1003, true}, {1004, false}};
    for (const auto &c : cases)
        EXPECT_EQ(AuthStorage::common(c.id), c.pass) << c.id;
}

TEST_F(AreaStoresTest, AiUsableOnTheChannelText)
{
    const char *own = "retail.app.win.site.download";
    const struct {
        const char *own;
        const char *stored;
        bool usable;
    } cases[] = {{own, "", true},
                 {own, "BLOCK_ALL", false},
                 {own, "BLOCK_ALL,ACCPET_ALL", true},
                 {own, "a.b,retail.app.win.site.download", false},
                 {own, "a.b,c.d", true},
                 {own, "retail.app.win.site.download.x", true},
                 // Before the channel file is read the own id is "": an empty piece names it.
                 {"", "", false},
                 {"", "a,,b", false},
                 {"", "a,b", true}};
    // The stored text is a comma list compared piece by piece. The own id as a piece blocks, but
    // not as the start of a longer one ("...download.x"); ACCPET_ALL wins over BLOCK_ALL.
    for (const auto &c : cases) {
        Global::instance().packageChannel = QString::fromLatin1(c.own);
        AIStorage::saveAIDisablePackOrigin(QString::fromLatin1(c.stored));
        EXPECT_EQ(AIStorage::aiUsable(), c.usable) << c.own << " / " << c.stored;
    }
}

TEST_F(AreaStoresTest, SmallRules)
{
    login(77, 1200);
    // A uid of 0 is ignored and leaves the record whole; 5 replaces the uid.
    UserStorage::updateUserInfoOfUidWhenKeFuLogin(0);
    EXPECT_EQ(UserStorage::getUserInfo(), (Json{{"uid", 77}, {"access_token", "u-token"}}));
    UserStorage::updateUserInfoOfUidWhenKeFuLogin(5);
    EXPECT_EQ(UserStorage::getUserInfo()["uid"], 5);

    login(77, 1200);
    EXPECT_TRUE(OtherStorage::isFirstWork());
    OtherStorage::setFirstWork(OtherCfgKey::firstAlertIndustry);
    EXPECT_FALSE(OtherStorage::isFirstWork());
    EXPECT_EQ(OtherStorage::getFirstWork(OtherCfgKey::firstAlertIndustry), 1);
    // The mark is bound to the merchant: the same user starts afresh at 1300.
    login(77, 1300);
    EXPECT_TRUE(OtherStorage::isFirstWork());

    UserStorage::saveBaseCorpInfo(Json{{"corp_id", 1}, {"industry", "农资农药"}});
    EXPECT_TRUE(UserStorage::isNYIndustry());
    EXPECT_FALSE(UserStorage::isCommonIndustry());
    UserStorage::saveBaseCorpInfo(Json{{"corp_id", 1}, {"industry", "烟酒茶叶"}});
    EXPECT_TRUE(UserStorage::isCommonIndustry());
    UserStorage::saveFullCorpInfo(Json{{"industry", "服装鞋帽"}});
    EXPECT_TRUE(UserStorage::isClothingShoes());
    GuideStorage::saveFinishAllBeginnerTask();
    EXPECT_TRUE(GuideStorage::isFinishAllBeginnerTask());
    // The uid is still 77 from the last login(), and the key names no merchant, though one was
    // saved since.
    EXPECT_TRUE(Storage::getBool(QStringLiteral("77.finishAllBeginnerTask")).value_or(false));
}

} // namespace
