/*
 * Checks the account calls of UserApi: the path, body and token of each plain request, and the
 * avatar upload, which is sent as a multipart form. The upload runs twice with the same temporary
 * file, first accepted and then refused with a code of its own.
 */
#include "account_fixture.h"
#include "api_center/api/user_api.h"

#include <QFile>
#include <QTemporaryDir>

using namespace apitest;

class UserApiTest : public AccountFixture {};

TEST_F(UserApiTest, PathsAndBodies)
{
    UserStorage::saveCCode("86"); // the retrieval sends the stored code; the other calls the form's
    // The account check and the password retrieval are expected to go without a token, while the
    // other three rows keep the default. kPassword is pasted into the expected JSON unescaped, so
    // it must not contain quotes or backslashes.
    runRows({
        {"modifyUserPhone",
         [](Outcome &o) { UserApi::modifyUserPhone(ApiContext::none(), "852", "13812345678", kSmsCode, o.onError(), o.onSuccess()); },
         "/v1/user/account/phone/change", R"({"ccode":"852","phone":"13812345678","vcode":"802614"})"},
        {"checkAccountExist", [&](Outcome &o) { UserApi::checkAccountExist(ApiContext::none(), o.onError(), o.onSuccess(), acct); },
         "/v1/user/account/phone/exist", R"({"ccode":"852","phone":"13812345678"})", Token::none},
        {"verificationCodeRetrievePassword",
         [&](Outcome &o) { UserApi::verificationCodeRetrievePassword(ApiContext::none(), o.onError(), o.onSuccess(), acct, kSmsCode); },
         "/v1/user/account/password/retrieve",
         R"({"ccode":"86","phone":"13812345678","password":"$PW","vcode":"802614"})", Token::none},
        {"modifyUserPassword",
         [](Outcome &o) { UserApi::modifyUserPassword(ApiContext::none(), o.onError(), kPassword, "new-pw", o.onSuccess()); },
         "/v1/user/account/password/change", R"({"old_password":")" + kPassword.toStdString() + R"(","password":"new-pw"})"},
        {"cancelUserAccount", [](Outcome &o) { UserApi::cancelUserAccount(ApiContext::none(), o.onError(), o.onSuccess(), kSmsCode); },
         "/v1/user/account/deactivation", R"({"account_type":"phone","vcode":"802614"})"},
    });
}

TEST_F(UserApiTest, AvatarGoesAsFormFieldAvatar)
{
    // The directory is deleted with this object, so it has to live until both uploads are done.
    QTemporaryDir dir;
    const QString file = dir.filePath("me.png");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The content is not a real image: the test looks at the name and the size of 2048 bytes.
    f.write(QByteArray(2048, 'a'));
    // Closing flushes the bytes to disk, so the upload finds the full file.
    f.close();
    Outcome o;
    UserApi::modifyUserAvatar(ApiContext::none(), file, o.onError(), o.onSuccess());
    wait(o);
    ASSERT_EQ(o.successes.size(), 1u);
    EXPECT_EQ(o.successes[0], (Json{{"value", "https://retail.example/avatar/10001.png"}}));
    const auto req = cloud.lastRequest("/v1/user/info/avatar/update");
    ASSERT_TRUE(req);
    ASSERT_EQ(req->parts.size(), 1u);
    EXPECT_EQ(req->parts[0].name, "avatar");
    // Just the file name is sent, without the temporary directory's path.
    EXPECT_EQ(req->parts[0].filename, "me.png");
    EXPECT_EQ(req->parts[0].content.size(), 2048u);
    // The form upload has to carry the token as well, even though it is not a JSON request.
    EXPECT_EQ(req->header("Authorization"), "Bearer " + kMerchantToken.toStdString());

    cloud.setEnvelope("/v1/user/info/avatar/update", Json{{"code", "A5600"}, {"msg", "图片不合规"}});
    Outcome bad;
    UserApi::modifyUserAvatar(ApiContext::none(), file, bad.onError(), bad.onSuccess());
    wait(bad);
    ASSERT_EQ(bad.errors.size(), 1u);
    // This code reaches the caller as a BackCode value of its own, along with the server's text,
    // so a rejected picture can be told from a general failure.
    EXPECT_EQ(bad.errors[0], std::make_pair(BackCode::a5600, QStringLiteral("图片不合规")));
}
