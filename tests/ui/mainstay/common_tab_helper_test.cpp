// The post-login loads and their throttles on the test clock, against the sandbox.
#include "frame_fixture.h"

#include "storage/bill_storage.h"
#include "ui/pages/other/ad/i_ad_center.h"
#include "storage/print_storage.h"

namespace {

using frametest::FrameFixture;
using frametest::kPermissionPath;

// Runs the common tab helper's loads against the sandbox and counts requests per path, so each
// case can tell an answer fetched from the cloud from one given from the store or a cache. A case
// signs in, sets what the sandbox will answer, calls the helper, waits for a callback or a request
// count, and then checks counts and stored values. Intervals are crossed by moving the test clock
// on, so the steps inside a case build on each other and cannot be reordered. Where nothing should
// be sent, the case spins the event loop for a short while before it counts.
const std::string kSettingsPath = "/v1/system/setting/batch/query";
const std::string kPrintPath = "/v1/system/config/corp/query/detail";

class TabLoads : public FrameFixture {
protected:
    CommonTabHelper *helper() { return ICommonTabHelper(); }
    // Returns how often the success callback ran, or 0 if it did not come within the wait. The
    // extra spin after the first call gives a second one time to arrive, so a result of 1 also
    // rules out a double callback.
    int permissionLoad(bool once)
    {
        int calls = 0;
        helper()->loadOneUserPermission(ApiContext::none(), once, [&calls] { ++calls; });
        testkit::waitUntil([&] { return calls > 0; }, 3000);
        testkit::spin(20);
        return calls;
    }
};

TEST_F(TabLoads, PermissionsOncePerIntervalPerMerchantAndUser)
{
    signIn(false);
    servePermissions({3, 4});
    EXPECT_EQ(permissionLoad(false), 1);
    EXPECT_EQ(count(kPermissionPath), 1u);
    advanceMinutes(2); // within 4 minutes: answered from the store, still called back
    EXPECT_EQ(permissionLoad(false), 1);
    EXPECT_EQ(count(kPermissionPath), 1u);
    EXPECT_EQ(permissionLoad(true), 1); // forced: at once
    EXPECT_EQ(count(kPermissionPath), 2u);
    // The clock now stands at 2 + 2 = 4 minutes. Had the forced load at minute 2 renewed the time,
    // this load would be 2 minutes old at most and the count would stay at 2.
    advanceMinutes(2); // the forced load did not renew the time: 4 minutes since the first
    EXPECT_EQ(permissionLoad(false), 1);
    EXPECT_EQ(count(kPermissionPath), 3u);

    // The clock is not moved before this sign-in or the next, so a new request can come only from
    // the time being kept per merchant and user.
    signIn(false, 2002); // another merchant starts afresh
    EXPECT_EQ(permissionLoad(false), 1);
    EXPECT_EQ(count(kPermissionPath), 4u);
    signIn(false, 2002, 10002); // and another user
    EXPECT_EQ(permissionLoad(false), 1);
    EXPECT_EQ(count(kPermissionPath), 5u);
}

TEST_F(TabLoads, OwnerNeverAsksForPermissionsButIsCalledBack)
{
    signIn(true);
    EXPECT_EQ(permissionLoad(true), 1);
    EXPECT_EQ(permissionLoad(false), 1);
    // Covers both the forced and the unforced call: an owner gets the callback without a request,
    // so code waiting on it still goes on.
    EXPECT_EQ(count(kPermissionPath), 0u);
}

TEST_F(TabLoads, AFailedPermissionLoadKeepsTheStoredRights)
{
    signIn(false);
    // Stores right 412 first, so that there is something a failed load could wipe.
    servePermissions({412});
    EXPECT_EQ(permissionLoad(true), 1);
    EXPECT_TRUE(AuthStorage::common(412));
    cloud.setEnvelope(kPermissionPath, Json{{"code", "B0001"}, {"msg", "系统繁忙"}, {"data", nullptr}});
    QString error;
    int calls = 0;
    helper()->loadOneUserPermission(ApiContext::none(), true, [&calls] { ++calls; },
                                    [&error](BackCode, const QString &m) { error = m; });
    // Waits on the error text because the success counter is expected to stay at 0 and so cannot
    // signal the end.
    ASSERT_TRUE(testkit::waitUntil([&] { return !error.isEmpty(); }));
    EXPECT_EQ(calls, 0); // no call back on failure
    EXPECT_TRUE(AuthStorage::common(412));
}

TEST_F(TabLoads, SettingsThrottleAndForcedLoads)
{
    signIn(true);
    int done = 0;
    // Compares with the count before the call, so it returns as soon as this load calls back,
    // whether it sent a request or was throttled.
    auto load = [&](bool once) {
        const int before = done;
        helper()->loadAllSettings(ApiContext::none(), once, nullptr, [&done] { ++done; });
        testkit::waitUntil([&] { return done > before; });
    };
    load(false);
    EXPECT_EQ(count(kSettingsPath), 1u);
    advanceMinutes(1);
    load(false);
    EXPECT_EQ(count(kSettingsPath), 1u);
    advanceMinutes(3);
    load(true); // forced, and it leaves the time of the last unforced load
    advanceMinutes(1);
    // Minute 5 since the first load, but 1 minute since the forced one. A gap of 1 minute was
    // throttled above, so the third request shows that the forced load did not renew the time.
    load(false);
    EXPECT_EQ(count(kSettingsPath), 3u);
}

TEST_F(TabLoads, PrintContentsShareThePermissionsFourMinuteEntry)
{
    signIn(false);
    servePermissions({3});
    int calls = 0;
    // Both print records are asked for on one path and told apart by the key in the request body.
    // The label record arrives as JSON text inside a string value, so it has to be parsed a second
    // time.
    cloud.setHandler(kPrintPath, [&calls](const sandbox::RecordedRequest &r) {
        ++calls;
        if (r.json().value("key", "") == "retail_label_print_setting")
            return sandbox::SandboxCloud::ok(Json{{"value", R"({"labelGoodsName":true,"labelCode":1})"}});
        return sandbox::SandboxCloud::ok(Json{{"value", ""}});
    });
    // Switched on beforehand, so that the later check can tell an untouched setting from one reset
    // by the load.
    PrintStorage::savePrintSetting(PrintContentKey::unit, true);
    // The permission load renews the entry the print contents share: an unforced load then asks nothing.
    EXPECT_EQ(permissionLoad(false), 1);
    helper()->loadPrintSettingInfo(ApiContext::none(), false);
    // A request that should not happen cannot be waited for, so the loop runs for a fixed time
    // before counting.
    testkit::spin(200);
    EXPECT_EQ(count(kPrintPath), 0u);
    // The forced load (the frame's opening) asks for both records.
    helper()->loadPrintSettingInfo(ApiContext::none(), true);
    ASSERT_TRUE(waitCount(kPrintPath, 2));
    EXPECT_TRUE(PrintStorage::getPrintSetting(PrintContentKey::labelGoodsName));
    // The record gives this one as the number 1 and the goods name as true: both forms count as
    // on.
    EXPECT_TRUE(PrintStorage::getPrintSetting(PrintContentKey::labelCode));
    EXPECT_FALSE(PrintStorage::getPrintSetting(PrintContentKey::labelSize)); // absent in the record: off
    // An empty receipt record changes nothing.
    EXPECT_TRUE(PrintStorage::getPrintSetting(PrintContentKey::unit));
    EXPECT_EQ(PrintStorage::getPrintSettingValue(), PrintStorage::kDefaultBottomText);
    advanceMinutes(3);
    helper()->loadPrintSettingInfo(ApiContext::none(), false);
    testkit::spin(200);
    EXPECT_EQ(count(kPrintPath), 2u);
    advanceMinutes(1); // four minutes since the permission load: due again
    helper()->loadPrintSettingInfo(ApiContext::none(), false);
    // Two records for each load that goes out: 2 from the forced load and 2 from this one make 4.
    EXPECT_TRUE(waitCount(kPrintPath, 4));
}

// JSON nested far too deep inside a text value of a configuration (read after every sign-in and
// on a timer): read as no configuration, never a crash.
TEST_F(TabLoads, DeepJsonInsideConfigurationTextsReadsAsNothing)
{
    signIn(false);
    // The brackets balance, so the text is well formed and its depth is the sole obstacle. The
    // goods name stands before the deep part, so a reader that kept what it had parsed so far
    // would switch it on.
    const std::string deep = "{\"labelGoodsName\":true,\"x\":" + std::string(400000, '[') + std::string(400000, ']') + "}";
    cloud.setHandler(kPrintPath, [&deep](const sandbox::RecordedRequest &) {
        return sandbox::SandboxCloud::ok(Json{{"value", deep}});
    });
    PrintStorage::savePrintSetting(PrintContentKey::labelGoodsName, false); // the text would turn it on
    helper()->loadPrintSettingInfo(ApiContext::none(), true);
    ASSERT_TRUE(waitCount(kPrintPath, 2));
    // The count shows that the requests arrived, not that their answers were handled; the spin
    // leaves time for that.
    testkit::spin(100);
    EXPECT_FALSE(PrintStorage::getPrintSetting(PrintContentKey::labelGoodsName));

    cloud.setData("/v1/system/config/global/query/bykey", Json{{"config_value", "[" + deep + "]"}});
    int done = 0;
    IAdCenter::instance().loadCustomerServiceInfo(ApiContext::none(), [&done] { ++done; });
    // The callback is still due when the text cannot be read, so a caller waiting for it is not
    // left hanging.
    ASSERT_TRUE(testkit::waitUntil([&] { return done == 1; }));
    EXPECT_EQ(IAdCenter::instance().getHelpCenterInfo().title, QString());
}

TEST_F(TabLoads, OperatorFullInfoAiAndToken)
{
    signIn(true);
    std::vector<Operator> got;
    helper()->loadOperatorDetailInfo(ApiContext::none(), false, [&](const Operator &o) { got.push_back(o); });
    ASSERT_TRUE(testkit::waitUntil([&] { return got.size() == 1; }));
    EXPECT_EQ(count("/v1/corporation/operator/get"), 1u);
    advanceMinutes(5); // 6 minutes: the stored operator at once
    helper()->loadOperatorDetailInfo(ApiContext::none(), false, [&](const Operator &o) { got.push_back(o); });
    // Checked without waiting: the stored operator must be handed over before the call returns.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].operator_name, got[0].operator_name);
    EXPECT_EQ(count("/v1/corporation/operator/get"), 1u);

    int full = 0;
    helper()->loadCorpFullDetailInfo(ApiContext::none(), false, nullptr, [&] { ++full; });
    ASSERT_TRUE(waitCount("/v1/corporation/get", 1));
    helper()->loadCorpFullDetailInfo(ApiContext::none(), false, nullptr, [&] { ++full; });
    // Both callbacks must have run by the time the second call returns, with a single request
    // between them.
    EXPECT_EQ(full, 2);
    EXPECT_EQ(count("/v1/corporation/get"), 1u);

    int ai = 0;
    helper()->loadAiPackOrigin(ApiContext::none(), nullptr, [&] { ++ai; });
    ASSERT_TRUE(testkit::waitUntil([&] { return ai == 1; }));
    helper()->loadAiPackOrigin(ApiContext::none(), nullptr, [&] { ++ai; });
    EXPECT_EQ(ai, 2);
    EXPECT_EQ(count("/v1/system/config/global/query/bykey"), 1u);

    // Sets the start of the token's interval to the current test time. At 60 minutes no refresh
    // goes out; at 60 + 130 = 190 minutes one does.
    UserStorage::saveLastRefreshTokenDate();
    advanceMinutes(60);
    helper()->refreshCorporationToken(ApiContext::none());
    testkit::spin(100);
    EXPECT_EQ(count("/v1/corporation/login/refresh"), 0u);
    advanceMinutes(130);
    helper()->refreshCorporationToken(ApiContext::none());
    EXPECT_TRUE(waitCount("/v1/corporation/login/refresh", 1));
}

TEST_F(TabLoads, IndustriesPutOtherLastAndDropItAtIdZero)
{
    signIn(true);
    // The entry named 其他 stands in the middle with a nonzero id, so finding it last proves that it
    // was moved and not merely left in place.
    cloud.setData("/v1/corporation/industry/list",
                  Json{{"list", Json::array({{{"id", 1}, {"name", "便利店"}}, {{"id", 9}, {"name", "其他"}},
                                             {{"id", 2}, {"name", "水果生鲜"}}})}});
    QList<Industry> got;
    helper()->loadIndustryInfo(ApiContext::none(), [&](BackCode, const QList<Industry> &l) { got = l; });
    ASSERT_TRUE(testkit::waitUntil([&] { return !got.isEmpty(); }));
    ASSERT_EQ(got.size(), 3);
    EXPECT_EQ(got.last().name, QStringLiteral("其他"));
    // Emptied so that the earlier result cannot pass for the cached answer.
    got.clear();
    helper()->loadIndustryInfo(ApiContext::none(), [&](BackCode, const QList<Industry> &l) { got = l; });
    EXPECT_EQ(got.size(), 3); // from the cache, at once
    EXPECT_EQ(count("/v1/corporation/industry/list"), 1u);

    cloud.setData("/v1/corporation/industry/list",
                  Json{{"list", Json::array({{{"id", 0}, {"name", "其他"}}, {{"id", 2}, {"name", "水果生鲜"}}})}});
    // A new helper starts with its own empty cache; the shared one would answer with the three
    // industries it already holds. Of the two entries served now, the one named 其他 with id 0 is
    // dropped, which leaves one.
    CommonTabHelper fresh;
    fresh.loadIndustryInfo(ApiContext::none(), [&](BackCode, const QList<Industry> &l) { got = l; });
    ASSERT_TRUE(testkit::waitUntil([&] { return got.size() == 1; }));
    EXPECT_EQ(got.first().name, QStringLiteral("水果生鲜"));
}

// Every entry of the list is an industry, one that is no object an empty one; the log line holds
// the cache itself.
TEST_F(TabLoads, IndustriesReadEveryEntryAndLogTheCache)
{
    signIn(true);
    QStringList logs;
    MineLogUtil::setConsoleEnabled(true);
    MineLogUtil::setConsoleSink([&logs](const QString &l) { logs << l.trimmed(); });
    // The bare 5 in the middle is the entry that is no object. It must keep its place as an
    // industry with id 0 and an empty name; id 0 alone does not drop an entry.
    cloud.setData("/v1/corporation/industry/list",
                  Json{{"list", Json::array({{{"id", 1}, {"name", "便利店"}, {"industry_pic_path", "a.png"}}, 5, {{"id", 3}, {"name", "母婴"}}})}});
    QList<Industry> got;
    helper()->loadIndustryInfo(ApiContext::none(), [&](BackCode, const QList<Industry> &l) { got = l; });
    ASSERT_TRUE(testkit::waitUntil([&] { return !got.isEmpty(); }));
    // The sink refers to the local list of logs, so it must be taken away before that list goes
    // out of scope.
    MineLogUtil::setConsoleSink({});
    MineLogUtil::setConsoleEnabled(false);
    ASSERT_EQ(got.size(), 3);
    EXPECT_EQ(got[0].industry_pic_path, QStringLiteral("a.png"));
    EXPECT_EQ(got[1].id, 0);
    EXPECT_TRUE(got[1].name.isEmpty());
    EXPECT_EQ(got[2].name, QStringLiteral("母婴"));
    QString line;
    for (const QString &l : logs)
        if (l.contains(QStringLiteral("industry list: ")))
            line = l;
    // Looks for the picture path as well as the names, so a line that listed just the names would
    // not pass.
    EXPECT_TRUE(line.contains(QStringLiteral("便利店")) && line.contains(QStringLiteral("母婴")) && line.contains(QStringLiteral("a.png")))
        << line.toStdString();
}

// With the loading box a failure is told as the cloud's message; the caller gets the empty cache.
TEST_F(TabLoads, AFailedIndustryLoadWithTheLoadingBoxToastsAndHandsTheEmptyCache)
{
    signIn(true);
    QStringList toasts;
    const auto watch = QObject::connect(LoadingManager::instance(), &LoadingManager::toastShown,
                                        [&toasts](const QString &text) { toasts << text; });
    cloud.setEnvelope("/v1/corporation/industry/list", Json{{"code", "B0001"}, {"msg", "行业加载失败"}, {"data", nullptr}});
    std::optional<BackCode> code;
    // Starts with one entry, so an empty list at the end proves that the callback assigned it.
    QList<Industry> got{Industry{}};
    helper()->loadIndustryInfo(ApiContext::none(), [&](BackCode c, const QList<Industry> &l) { code = c; got = l; }, true);
    ASSERT_TRUE(testkit::waitUntil([&] { return code.has_value(); }));
    QObject::disconnect(watch);
    EXPECT_EQ(*code, BackCode::fail);
    EXPECT_TRUE(got.isEmpty());
    EXPECT_TRUE(toasts.contains(QStringLiteral("行业加载失败"))) << toasts.join(QLatin1Char('|')).toStdString();
}

// The shops come through the chooser centre: a cached list stays unless the load is forced.
TEST_F(TabLoads, ShopListLoadsUnlessCachedOrForced)
{
    signIn(true);
    const struct {
        bool once;
        // The first row finds no list and asks, the second is answered from the cache and leaves
        // the count at 1, and the forced third raises it to 2.
        size_t requests; // after this row
    } rows[] = {{false, 1}, {false, 1}, {true, 2}};
    for (const auto &row : rows) {
        helper()->loadShopList(ApiContext::none(), row.once);
        ASSERT_TRUE(testkit::waitUntil([&] { return count("/v1/corporation/shop/list") == row.requests; }));
        ASSERT_TRUE(testkit::waitUntil([] { return !Global::instance().getBasicJson(WhatJson::shop).empty(); }));
        // For the cached row both waits above can pass at once. The spin gives a surplus request
        // time to show up before the count is checked again.
        testkit::spin(30);
        EXPECT_EQ(count("/v1/corporation/shop/list"), row.requests) << "once " << row.once;
    }
    EXPECT_EQ(Check::checkStringValue(Global::instance().getBasicJson(WhatJson::shop).at(0)["name"]), QStringLiteral("VelmoraAI演示店"));
}

} // namespace
