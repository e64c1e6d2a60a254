#pragma once
// A sandbox cloud on loopback and the net layer's sources pointed at it.
#include "api_center/net/http.h"
#include "common/helper_center/global.h"

#include <QNetworkAccessManager>
#include "sandbox_cloud.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace nettest {

// Every log line of the test program (filled by the capture in log_secrets_test.cpp).
inline QStringList &capturedLogs()
{
    static QStringList lines;
    return lines;
}

// Secrets the tests send; none of them may ever appear in a log.
inline const QString kMerchantToken = QStringLiteral("mtok-7F3A9C-merchant");
inline const QString kUserToken = QStringLiteral("utok-51B2D8-user");
inline const QString kPassword = QStringLiteral("Pw!4471-secret");
inline const QString kSmsCode = QStringLiteral("802614");
inline const QString kPayCode = QStringLiteral("134629871105732846");

// The login centre's reminders as the tests see them: one at a time, only while logged in.
class RecordingReminder : public ILoginReminder {
public:
    std::function<bool()> isLogin;
    bool open = false;
    std::vector<QString> shown; // "kind|flag|message"

    void logoutReminder(const QString &message) override { show(QStringLiteral("logout||") + message); }
    void remoteLoginReminder() override { show(QStringLiteral("remote||")); }
    void businessServiceReminder(bool mustLogout, const QString &message) override
    {
        show(QStringLiteral("business|") + (mustLogout ? "1" : "0") + QLatin1Char('|') + message);
    }
    void close() { open = false; }

private:
    void show(const QString &what)
    {
        if (!isLogin() || open)
            return;
        open = true;
        shown.push_back(what);
    }
};

// Connectivity as the test sets it, through the program's own probe road.
class SwitchProbe : public NetworkProbe {
public:
    explicit SwitchProbe(const bool &online) : _online(online) {}
    void checkConnectivity(const Answer &answer) override
    {
        answer(QList<ConnectivityResult>{_online ? ConnectivityResult::ethernet : ConnectivityResult::none}, QString());
    }

private:
    const bool &_online;
};

class NetFixture : public ::testing::Test {
protected:
    sandbox::SandboxCloud cloud;
    QString base;
    QString domain;
    bool online = true;
    bool loggedIn = true;
    bool kefu = false;
    bool international = false;
    QString merchantToken = kMerchantToken;
    QString userToken = kUserToken;
    RecordingReminder reminder;

    void SetUp() override
    {
        ASSERT_TRUE(cloud.start());
        base = QString::fromStdString(cloud.baseUrl());
        domain = base;
        HttpContext &c = HttpContext::current();
        Global::instance().setNetworkProbe(std::make_shared<SwitchProbe>(online));
        c.domain = [this] { return domain; };
        c.merchantToken = [this] { return merchantToken; };
        c.userToken = [this] { return userToken; };
        c.isLogin = [this] { return loggedIn; };
        c.isKeFuLogin = [this] { return kefu; };
        c.isInternational = [this] { return international; };
        c.languageCode = [this] { return international ? QStringLiteral("en_US") : QStringLiteral("zh_CN"); };
        c.deviceCode = [] { return QStringLiteral("0f9e8d7c6b5a49382716a5b4c3d2e1f0"); };
        c.userAgent = [] { return QStringLiteral("TestAgent/1.0 Product/retail Device/tablet"); };
        c.developmentBase = [this] { return domain; };
        c.cloudDomains = [] { return QStringList{QStringLiteral("retail.example")}; };
        c.logServiceBases = [] { return QStringList{QStringLiteral("https://service.retail.example")}; };
        reminder.isLogin = [this] { return loggedIn; };
        c.loginReminder = [this] { return static_cast<ILoginReminder *>(&reminder); };
        Http().httpConfigure().reloadTokenUrlsWhenNeed();
        Http().baseOptions() = HttpClientOptions{};
    }

    void TearDown() override
    {
        testkit::spin(20); // let aborted replies wind down before the server goes
        Http().manager()->clearConnectionCache(); // else the server waits out the keep-alive
        Global::instance().setNetworkProbe(nullptr);
        Global::instance().connectivityResult = ConnectivityResult::mobile;
        Http().baseOptions() = HttpClientOptions{};
        cloud.stop();
    }

    // One request, waited for; the callbacks it got.
    std::vector<ResponseData> post(const QString &url, Json body = Json::object(), int waitMs = 5000)
    {
        auto got = std::make_shared<std::vector<ResponseData>>();
        Http().request(url, [got](const ResponseData &r) { got->push_back(r); }, {.data = std::move(body)});
        testkit::waitUntil([&] { return !got->empty(); }, waitMs);
        return *got;
    }
};

} // namespace nettest
