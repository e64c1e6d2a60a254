// The sign-in controller preloads the industry list when its page appears: the list is asked for
// once, whether or not the window has painted a frame yet.
#include "../ui/pages/user_center/sign_in_fixture.h"
#include "answers.h"

namespace {

class SignInIndustryPreload : public signintest::SignInFixture {
protected:
    SignInIndustryPreload() { showWindowAtStart = false; }
};

TEST_F(SignInIndustryPreload, TheIndustryListIsAskedForWhenThePageAppears)
{
    const std::string industries = "/v1/corporation/industry/list";
    ASSERT_EQ(topRoute(), QStringLiteral("/login_register"));
    // Nothing painted yet: the page appearing is what asks.
    ASSERT_TRUE(testkit::waitUntil([&] { return cloud.requestCount(industries) == 1; }, 5000));
    ASSERT_TRUE(testkit::waitUntil([] { return !LoginLoads::industries().isEmpty(); }, 5000));
    window->show();
    ASSERT_TRUE(testkit::waitAnswered(5000, industries));
    EXPECT_EQ(cloud.requestCount(industries), 1u);
}

} // namespace
