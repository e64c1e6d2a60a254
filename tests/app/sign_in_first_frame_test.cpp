// The sign-in page asks the cloud for nothing before its first frame is on screen: the industry
// list (and the network probe of its request) waits for that paint.
#include "../ui/pages/user_center/sign_in_fixture.h"

namespace {

class SignInFirstFrame : public signintest::SignInFixture {
protected:
    SignInFirstFrame() { showWindowAtStart = false; }
};

TEST_F(SignInFirstFrame, TheIndustryListWaitsForThePagesFirstPaint)
{
    const std::string industries = "/v1/corporation/industry/list";
    ASSERT_EQ(topRoute(), QStringLiteral("/login_register"));
    testkit::spin(300); // the page and its controller are ready, nothing painted
    EXPECT_EQ(cloud.requestCount(industries), 0u);
    window->show();
    ASSERT_TRUE(testkit::waitUntil([&] { return cloud.requestCount(industries) == 1; }, 5000));
    ASSERT_TRUE(testkit::waitUntil([] { return !LoginLoads::industries().isEmpty(); }, 5000));
    testkit::spin(100);
    EXPECT_EQ(cloud.requestCount(industries), 1u);
}

} // namespace
