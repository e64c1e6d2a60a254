/*
 * Posts two calls and compares path and body with literals, then makes the server refuse one of
 * them and follows the refusal to the error callback.
 */
#include "api_center/api/ai_other_api.h"
#include "endpoint_rows.h"

using namespace apitest;

class AIOtherApiTest : public EndpointTest {};

TEST_F(AIOtherApiTest, PathsAndBodies)
{
    expectRows({
        {"queryPosterImageType", [](Outcome &o) { AIOtherApi::queryPosterImageType(ApiContext::none(), o.onError(), o.onSuccess()); },
         "/v1/chuangkit/aidesign/query/poster/type", "{}"},
        {"checkActivityData", [](Outcome &o) { AIOtherApi::checkActivityData(ApiContext::none(), o.onError(), o.onSuccess()); },
         "/v1/report/ai_analysis/product/data/check", R"({"check_bill_count":true,"check_product_count":true})"},
    });
    refuse("/v1/chuangkit/aidesign/query/poster/type", "海报服务暂不可用");
    // A fresh Outcome counts this call alone: one error carrying the server's text unchanged, and
    // no success beside it.
    Outcome bad;
    AIOtherApi::queryPosterImageType(ApiContext::none(), bad.onError(), bad.onSuccess());
    wait(bad);
    ASSERT_EQ(bad.errors.size(), 1u);
    EXPECT_EQ(bad.errors[0].second, QStringLiteral("海报服务暂不可用"));
    EXPECT_TRUE(bad.successes.empty());
}
