/*
 * Checks path and body of the two privacy calls; the agree call takes neither context nor
 * callbacks, so its row leaves the Outcome unused.
 */
#include "account_fixture.h"
#include "api_center/api/privacy_api.h"

using namespace apitest;

class PrivacyApiTest : public AccountFixture {};

TEST_F(PrivacyApiTest, PathsAndBodies)
{
    runRows({
        {"fetchPrivacyUpdateNotice",
         [](Outcome &o) { PrivacyApi::fetchPrivacyUpdateNotice(ApiContext::none(), o.onError(), o.onSuccess()); },
         "/v1/user/privacy/notice", "{}"},
        {"agreePrivacyNotice", [](Outcome &) { PrivacyApi::agreePrivacyNotice(); }, "/v1/user/privacy/agree", "{}",
         Token::merchant, false},
    });
}
