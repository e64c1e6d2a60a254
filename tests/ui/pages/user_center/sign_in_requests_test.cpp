// What one sign-in asks the cloud, from the tap on "登录" to the frame's opening loads: each post
// once (the merchant login twice, before and after the device check), and the loads that do not
// depend on each other asked together.
#include "sign_in_fixture.h"

#include "api_center/net/open_calls.h"
#include "ui/pages/user_center/user/user_info/common/user_info_logic.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <set>

using namespace signintest;

namespace {

// Paths whose answers wait on the cloud's side until every one of them has arrived: a load that
// is only asked after another's answer never comes while that one waits, and the round says so.
class RequestRound {
public:
    explicit RequestRound(std::set<std::string> paths) : _expected(std::move(paths)) {}

    void arrive(const std::string &path)
    {
        std::unique_lock<std::mutex> lock(_mutex);
        _arrived.insert(path);
        _changed.notify_all();
        // Long enough for any loaded machine; a chain of requests never completes the round.
        if (!_changed.wait_for(lock, std::chrono::seconds(10), [this] { return _arrived == _expected; }))
            _incomplete = true;
    }
    bool completed() const
    {
        std::lock_guard<std::mutex> lock(_mutex);
        return !_incomplete && _arrived == _expected;
    }
    const std::set<std::string> &expected() const { return _expected; }

private:
    const std::set<std::string> _expected;
    mutable std::mutex _mutex;
    std::condition_variable _changed;
    std::set<std::string> _arrived;
    bool _incomplete = false;
};

class SignInRequests : public SignInFixture {
protected:
    void signInWithPassword()
    {
        LoginCenter &c = LoginCenter::instance();
        c.vCodeLoginSend.userAcct.phone = kDemoPhone;
        c.vCodeLoginSend.userAcct.password = kDemoPassword;
        auto *logic = DI::find<LoginRegisterLogic>();
        ASSERT_NE(logic, nullptr);
        logic->updateAgreeVCodeLogin(true);
        logic->toLogin();
        ASSERT_TRUE(waitRoute(QStringLiteral("/common_tab")));
        // The frame's opening loads are out; the case ends when every one has answered. Only this
        // cloud's calls count: a call of an earlier case may still be ending.
        const QString base = QString::fromStdString(cloud.baseUrl());
        ASSERT_TRUE(testkit::waitUntil([&base] { return HttpCalls::open(base) == 0; }, 8000));
    }

    // The round's answers: the demo shop's where it has them, else a plain success.
    void holdTogether(RequestRound &round, const std::map<std::string, sandbox::Json> &plainAnswers = {})
    {
        for (const std::string &path : round.expected())
            cloud.setHandler(path, [this, &round, path, plainAnswers](const sandbox::RecordedRequest &r) {
                round.arrive(path);
                const auto plain = plainAnswers.find(path);
                return plain != plainAnswers.end() ? sandbox::SandboxCloud::ok(plain->second) : demo.answer(path, r.json());
            });
    }
};

TEST_F(SignInRequests, EachPostOnceAndTheMerchantLoginBeforeAndAfterTheDeviceCheck)
{
    signInWithPassword();
    std::map<std::pair<std::string, std::string>, int> posts;
    for (const sandbox::RecordedRequest &r : cloud.requests())
        ++posts[{r.path, r.body}];
    for (const auto &[post, times] : posts) {
        // The merchant login goes before and after the device check; the frame and the account
        // controller each ask for the operator as the frame opens.
        const int expected = post.first == "/v1/corporation/login" || post.first == "/v1/corporation/operator/get" ? 2 : 1;
        EXPECT_EQ(times, expected) << post.first << " " << post.second;
    }
    // The road's own steps and the frame's opening loads all reached the cloud.
    for (const char *path : {"/v1/user/auth/login", "/v1/corporation/list", "/v1/user/auth/verify/login/status",
                             "/v1/system/setting/batch/query", "/v1/beginnertask/query/quick/start",
                             "/v1/system/config/global/query/bykey", "/v1/corporation/operator/get", "/v1/corporation/get",
                             "/v1/corporation/shop/list"})
        EXPECT_GE(cloud.requestCount(path), 1u) << path;
    const auto operatorLoads = cloud.requestsTo("/v1/corporation/operator/get");
    ASSERT_EQ(operatorLoads.size(), 2u);
    const int64_t asked = operatorLoads[0].json()["operator_id"].get<int64_t>();
    EXPECT_EQ(operatorLoads[1].json()["operator_id"].get<int64_t>(), asked);
    UserInfoLogic *user = UserInfoLogic::obtain();
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->curOperator().operator_id, asked);
    EXPECT_EQ(UserStorage::getOperator<Operator>().operator_id, asked);
}

TEST_F(SignInRequests, LoadsThatNeedOnlyTheMerchantLoginAreAskedTogether)
{
    // After the second merchant login: the login data (the beginner tasks and the AI channel are
    // plain answers of the fixtures); then, once the frame is up, its own opening loads.
    RequestRound loginData({"/v1/system/setting/batch/query", "/v1/beginnertask/query/quick/start",
                            "/v1/system/config/global/query/bykey"});
    holdTogether(loginData, {{"/v1/beginnertask/query/quick/start", sandbox::Json{{"quick_start_list", sandbox::Json::array()}}},
                             {"/v1/system/config/global/query/bykey", sandbox::Json{{"value", ""}}}});
    RequestRound frame({"/v1/corporation/operator/get", "/v1/corporation/get", "/v1/corporation/shop/list",
                        "/v1/corporation/login/refresh"});
    holdTogether(frame);
    signInWithPassword();
    EXPECT_TRUE(loginData.completed());
    EXPECT_TRUE(frame.completed());
    EXPECT_EQ(UserStorage::getBaseCorp<BaseCorporation>().corp_id, 2001);
}

} // namespace
