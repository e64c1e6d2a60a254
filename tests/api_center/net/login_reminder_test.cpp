/*
 * Answers posts with special error codes and checks who gets the text. While loggedIn holds, the
 * fixture's reminder shows it and the caller's msg stays empty; during sign-in the caller gets the
 * text and no reminder appears. The reminder keeps what it showed in a list that the tests read
 * back.
 */
#include "net_fixture.h"

using namespace nettest;

class Reminders : public NetFixture {};

TEST_F(Reminders, LoginEndingCodesWhileLoggedIn)
{
    struct Row {
        const char *code;
        const char *msg;
        BackCode backCode;
        // An empty msg for A0220 is replaced by a default text, while A02301 drops the server's
        // text altogether.
        QString shown;
    };
    const std::vector<Row> rows = {
        {"A0220", "", BackCode::a0220, "logout||账号信息已过期，请重新登录"},
        {"A0230", "请重新登录吧", BackCode::a0230, "logout||请重新登录吧"},
        {"A02301", "异地", BackCode::a02301, "remote||"},
        {"60111", "请升级", BackCode::t60111, "business|0|请升级"},
        {"60112", "必须升级", BackCode::t60112, "business|1|必须升级"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.code);
        reminder.shown.clear();
        // A reminder left open could hold back the next row's, so clearing the list alone is not
        // enough.
        reminder.close();
        const std::string path = std::string("/v1/test/reminder/") + row.code;
        cloud.setEnvelope(path, Json{{"code", row.code}, {"msg", row.msg}});
        const auto got = post(base + QString::fromStdString(path));
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].code, row.backCode);
        EXPECT_EQ(got[0].msg, "") << "the page shows nothing beside the reminder";
        ASSERT_EQ(reminder.shown.size(), 1u);
        EXPECT_EQ(reminder.shown[0], row.shown);
    }
}

TEST_F(Reminders, ExpiredLoginDuringSignInHandsTheTextOn)
{
    loggedIn = false;
    cloud.setEnvelope("/v1/user/auth/login", Json{{"code", "A0220"}, {"msg", ""}});
    const auto got = post(base + "/v1/user/auth/login");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].code, BackCode::a0220);
    EXPECT_EQ(got[0].msg, "账号信息已过期，请重新登录");
    EXPECT_TRUE(reminder.shown.empty());
}

TEST_F(Reminders, TwoInARowShowOne)
{
    cloud.setEnvelope("/v1/test/remote", Json{{"code", "A02301"}, {"msg", ""}});
    // The delay keeps both requests under way together, so the second answer meets an open
    // reminder.
    cloud.setDelay("/v1/test/remote", 50);
    int answers = 0;
    for (int i = 0; i < 2; ++i)
        Http().request(base + "/v1/test/remote", [&](const ResponseData &r) {
            EXPECT_EQ(r.code, BackCode::a02301);
            ++answers;
        });
    testkit::waitUntil([&] { return answers == 2; });
    EXPECT_EQ(answers, 2);
    EXPECT_EQ(reminder.shown.size(), 1u);
}
