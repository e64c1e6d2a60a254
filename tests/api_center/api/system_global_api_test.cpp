/*
 * Checks the configuration, help and upgrade queries, and the one configuration value that is also
 * written to local storage. The first test generates its rows from a table of keys and their
 * texts. The other two follow the disabled AI channel list: it must be stored before the caller is
 * told, survive answers to other keys and failures, and be stored even when the asking page is
 * gone.
 */
#include "api_center/api/help_api.h"
#include "api_center/api/system_global_api.h"
#include "api_center/api/upgrade_api.h"
#include "answers.h"
#include "endpoint_rows.h"

#include "common/utils/i_app_info.h"
#include "storage/storage.h"
#include "storage/store_keys.h"

using namespace apitest;

namespace {

const std::string kByKey = "/v1/system/config/global/query/bykey";

// Reads the stored value directly, so the tests see what was written and not what a callback
// reported. The optional keeps "never stored" apart from an empty value.
std::optional<QString> storedPackOrigin() { return Storage::getString(storeKey(AICfgKey::aiDisablePackOrigin).bound()); }

} // namespace

class SystemGlobalApiTest : public EndpointTest {};

TEST_F(SystemGlobalApiTest, PathsAndBodies)
{
    // The text sent for a key cannot always be worked out from its enumerator: appHelpCenterInfo,
    // for one, is sent as retail_salesperson_contact. Each of the seven pairs yields a global row
    // and a corporation row.
    const std::vector<std::pair<SysGlobalCropCfgKey, std::string>> keys = {
        {SysGlobalCropCfgKey::memberRechargeGift, "member_recharge_gift"},
        {SysGlobalCropCfgKey::bonus, "bonus"},
        {SysGlobalCropCfgKey::appHelpCenterInfo, "retail_salesperson_contact"},
        {SysGlobalCropCfgKey::viceScreenImage, "vice_screen_image"},
        {SysGlobalCropCfgKey::receiptPrintSetting, "retail_receipt_print_setting"},
        {SysGlobalCropCfgKey::labelPrintSetting, "retail_label_print_setting"},
        {SysGlobalCropCfgKey::disabledAiPackOrigin, "retail_disabled_ai_pack_origin"},
    };
    std::vector<EndpointRow> rows;
    for (const auto &[key, text] : keys) {
        // The key is captured by value because the rows run after the loop has ended. The body's
        // field name differs too: the global query sends config_key and the corporation query
        // sends key.
        rows.push_back({"global " + text,
                        [key](Outcome &o) { SystemGlobalApi::queryGlobalConfigByKey(ApiContext::none(), key, o.onError(), o.onSuccess()); },
                        kByKey, R"({"config_key":")" + text + R"("})"});
        rows.push_back({"corp " + text,
                        [key](Outcome &o) { SystemGlobalApi::queryCorpCfgByKey(ApiContext::none(), key, o.onError(), o.onSuccess()); },
                        "/v1/system/config/corp/query/detail", R"({"key":")" + text + R"("})"});
    }
    rows.push_back({"setCropCfgByKey",
                    [](Outcome &o) {
                        // The value travels as a string, so the JSON text given here must arrive
                        // with its quotes escaped and not as a nested object.
                        SystemGlobalApi::setCropCfgByKey(ApiContext::none(), SysGlobalCropCfgKey::labelPrintSetting, o.onError(),
                                                         o.onSuccess(), QStringLiteral(R"({"width":40})"));
                    },
                    "/v1/system/config/corp/insert",
                    R"({"key":"retail_label_print_setting","value":"{\"width\":40}"})"});
    // The help page has no path of its own: it is the global query with the contact key.
    rows.push_back({"HelpApi::fetchHelpInfo", [](Outcome &o) { HelpApi::fetchHelpInfo(ApiContext::none(), o.onError(), o.onSuccess()); },
                    kByKey, R"({"config_key":"retail_salesperson_contact"})"});
    // The channel name is read from the running build, so the row holds whichever channel the
    // tests are built for.
    rows.push_back({"UpgradeApi::fetchUpgradeInfo",
                    [](Outcome &o) { UpgradeApi::fetchUpgradeInfo(ApiContext::none(), o.onError(), o.onSuccess()); },
                    "/v1/system/version/upgrade",
                    R"({"channel_name":")" + IAppInfo::packageChannel().toStdString()
                        + R"(","client_type":1,"has_test_flight":false})"});
    expectRows(rows);
}

TEST_F(SystemGlobalApiTest, DisabledAiPackOriginStoredBeforeTheCaller)
{
    cloud.setData(kByKey, Json{{"config_key", "retail_disabled_ai_pack_origin"}, {"config_value", "huawei,xiaomi"}});
    Outcome o;
    // Takes a snapshot of the store inside the callback. Reading the store after the wait would
    // show the value even if it had been written after the caller was told.
    std::optional<QString> whenCalled;
    SystemGlobalApi::queryGlobalConfigByKey(ApiContext::none(), SysGlobalCropCfgKey::disabledAiPackOrigin, nullptr,
                                            [&](BackCode c, const QString &m, const Json &r) {
                                                whenCalled = storedPackOrigin();
                                                o.onSuccess()(c, m, r);
                                            });
    wait(o);
    ASSERT_EQ(o.successes.size(), 1u);
    EXPECT_EQ(whenCalled, QStringLiteral("huawei,xiaomi"));

    // Another key's value is not the AI channel list.
    cloud.setData(kByKey, Json{{"config_value", "[]"}});
    // This query uses the same path as the one before. If the store step ran for each global key,
    // "[]" would replace the channel list here.
    Outcome help;
    HelpApi::fetchHelpInfo(ApiContext::none(), nullptr, help.onSuccess());
    wait(help);
    ASSERT_EQ(help.successes.size(), 1u);
    EXPECT_EQ(storedPackOrigin(), QStringLiteral("huawei,xiaomi"));

    // A failure stores nothing and reaches the error callback when there is one.
    refuse(kByKey, "配置不存在");
    Outcome bad;
    SystemGlobalApi::queryGlobalConfigByKey(ApiContext::none(), SysGlobalCropCfgKey::disabledAiPackOrigin, bad.onError(), bad.onSuccess());
    wait(bad);
    ASSERT_EQ(bad.errors.size(), 1u);
    EXPECT_EQ(bad.errors[0].second, QStringLiteral("配置不存在"));
    EXPECT_EQ(storedPackOrigin(), QStringLiteral("huawei,xiaomi"));
}

// The AI channel list lands when the page that asked has gone before the answer.
TEST_F(SystemGlobalApiTest, DisabledAiPackOriginStoredAfterTheAskerHasGone)
{
    cloud.setData(kByKey, Json{{"config_key", "retail_disabled_ai_pack_origin"}, {"config_value", "oppo"}});
    // Holds the answer back so that the page can be destroyed while the request is still open.
    cloud.setDelay(kByKey, 200);
    auto page = std::make_unique<QObject>();
    Outcome o;
    SystemGlobalApi::queryGlobalConfigByKey(ApiContext(page.get()), SysGlobalCropCfgKey::disabledAiPackOrigin, o.onError(), o.onSuccess());
    // The request must have reached the server before the page goes, or the test might destroy the
    // page before anything was sent.
    ASSERT_TRUE(testkit::waitUntil([&] { return cloud.requestCount(kByKey) == 1u; }));
    page.reset();
    ASSERT_TRUE(testkit::waitAnswered(5000, kByKey));
    // Storing may finish a little after the answer was sent, so the value is polled for. Neither
    // callback may run, as the page they belonged to no longer exists.
    EXPECT_TRUE(testkit::waitUntil([] { return storedPackOrigin() == QStringLiteral("oppo"); }));
    EXPECT_EQ(o.calls(), 0);
}
