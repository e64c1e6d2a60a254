#pragma once
// The account, merchant and staff endpoint tests: a logged-in user and merchant in the private
// store, and a table runner that checks each call's path, exact body and token.
#include "api_fixture.h"
#include "api_center/model/corporation/corporation.h"
#include "api_center/model/user/user.h"
#include "api_center/model/user/user_acct.h"
#include "common/helper_center/global.h"
#include "common/utils/i_encrypt.h"
#include "storage/user_storage.h"

#include <QRegularExpression>

namespace apitest {

using namespace nettest; // the secrets the tests send

inline const QString kDeviceCode = QStringLiteral("0f9e8d7c6b5a49382716a5b4c3d2e1f0");
inline const QString kChannel = QStringLiteral("retail.app.win.site.download");

enum class Token { none, user, merchant };

// One endpoint call: what it sends. Bodies may hold $DC (device code), $PO (package channel) and
// $PW (the password encrypted with the phone 13812345678).
struct CallRow {
    const char *name;
    std::function<void(Outcome &)> call;
    std::string path;
    std::string body;
    Token token = Token::merchant;
    bool answers = true; // false: the method reports nothing
};

class AccountFixture : public ApiFixture {
protected:
    UserAcct acct{QStringLiteral("13812345678"), QString(), kPassword, QStringLiteral("852")};

    void SetUp() override
    {
        ApiFixture::SetUp();
        Global::instance().packageChannel = kChannel;
        Global::instance().basicJsonCache = Json::object();
        storeLogin(10001, 2001, 0);
    }

    void TearDown() override
    {
        Global::instance().basicJsonCache = Json::object();
        Global::instance().packageChannel.clear();
        ApiFixture::TearDown();
    }

    void storeLogin(int64_t uid, int64_t corpId, int64_t isOwner)
    {
        UserStorage::saveUserInfo(Json{{"access_token", toStd(userToken)}, {"uid", uid}, {"phone", "13800000000"},
                                       {"need_bind_phone", 1}});
        UserStorage::saveBaseCorpInfo(Json{{"access_token", toStd(merchantToken)}, {"operator_name", "店长"},
                                           {"is_owner", isOwner}, {"corp_id", corpId}, {"industry", "商超便利"}});
    }

    std::string expand(std::string body) const
    {
        QString text = QString::fromStdString(body);
        text.replace(QStringLiteral("$DC"), kDeviceCode)
            .replace(QStringLiteral("$PO"), kChannel)
            .replace(QStringLiteral("$PW"), IEncrypt::encryptAesEncode(kPassword, QStringLiteral("13812345678")));
        return text.toStdString();
    }

    // Each call sends exactly one request: to its path, with its body and token; answered calls
    // reach the success callback with the fixture's answer.
    void runRows(const std::vector<CallRow> &rows)
    {
        for (const CallRow &row : rows) {
            SCOPED_TRACE(row.name);
            cloud.clearRequests();
            Outcome o;
            row.call(o);
            if (row.answers) {
                wait(o);
                EXPECT_EQ(o.errors.size(), 0u);
                EXPECT_EQ(o.successes.size(), 1u);
            } else {
                testkit::waitUntil([&] { return cloud.requestCount(row.path) > 0; });
                testkit::spin(20);
                EXPECT_EQ(o.calls(), 0);
            }
            ASSERT_EQ(cloud.requestCount(), 1u);
            const auto req = cloud.lastRequest(row.path);
            ASSERT_TRUE(req) << "no request to " << row.path;
            EXPECT_EQ(req->body, expand(row.body));
            const std::string auth = req->header("Authorization");
            switch (row.token) {
            case Token::none: EXPECT_EQ(auth, ""); break;
            case Token::user: EXPECT_EQ(auth, "Bearer " + userToken.toStdString()); break;
            case Token::merchant: EXPECT_EQ(auth, "Bearer " + merchantToken.toStdString()); break;
            }
        }
    }

    // A guarded call: nothing sent, the error callback with the text, the toast when asked.
    void expectRefused(const std::function<void(Outcome &)> &call, const QString &text, bool toast = true)
    {
        cloud.clearRequests();
        toasts.clear();
        Outcome o;
        call(o);
        testkit::spin(30);
        EXPECT_EQ(cloud.requestCount(), 0u);
        ASSERT_EQ(o.errors.size(), 1u);
        EXPECT_EQ(o.errors[0], std::make_pair(BackCode::fail, text));
        EXPECT_TRUE(o.successes.empty());
        EXPECT_EQ(toasts, toast ? QStringList{text} : QStringList{});
    }

    // A guard that ends the call: nothing is sent and neither callback runs; toastText, when
    // given, is the one toast shown.
    void expectDropped(const std::function<void(Outcome &)> &call, const QString &toastText)
    {
        cloud.clearRequests();
        toasts.clear();
        Outcome o;
        call(o);
        testkit::spin(30);
        EXPECT_EQ(cloud.requestCount(), 0u);
        EXPECT_EQ(o.calls(), 0);
        EXPECT_EQ(toasts, toastText.isEmpty() ? QStringList{} : QStringList{toastText});
    }
};

} // namespace apitest
