#pragma once
#include "common/i18n/i18n_text.h"
// Endpoint tests: the sandbox cloud, the net layer pointed at it, a private store and the
// endpoint hooks recorded (toasts, what a call changed, usage events, login marks).
#include "../net/net_fixture.h"
#include "api_center/api/api_call.h"
#include "api_center/api/api_hooks.h"
#include "storage/storage.h"

#include <QTemporaryDir>

namespace apitest {

inline QString changeName(CloudChange c)
{
    switch (c) {
    case CloudChange::sales: return QStringLiteral("sales");
    case CloudChange::purchases: return QStringLiteral("purchases");
    case CloudChange::stocktakes: return QStringLiteral("stocktakes");
    case CloudChange::newGoods: return QStringLiteral("newGoods");
    case CloudChange::goods: return QStringLiteral("goods");
    case CloudChange::storedValueRecharge: return QStringLiteral("storedValueRecharge");
    case CloudChange::storedValueRefund: return QStringLiteral("storedValueRefund");
    }
    return QString::number(int(c));
}

// What one endpoint call gave its callbacks.
struct Outcome {
    std::vector<std::pair<BackCode, QString>> errors;
    std::vector<Json> successes;
    std::vector<QString> messages; // the success messages
    int calls() const { return int(errors.size() + successes.size()); }
    ApiErrorCallBack onError()
    {
        return [this](BackCode c, const QString &m) { errors.emplace_back(c, m); };
    }
    ApiSuccessCallBack onSuccess()
    {
        return [this](BackCode, const QString &m, const Json &r) {
            messages.push_back(m);
            successes.push_back(r);
        };
    }
};

class ApiFixture : public nettest::NetFixture {
protected:
    QTemporaryDir storeDir;
    QStringList toasts;
    QStringList marks; // what the calls said they changed, by name
    std::vector<std::pair<QString, Json>> buryPoints;
    QStringList events; // "setUserLogin", "freshUserLogin", "freshCorpLogin"
    QMap<QString, QString> sandboxFiles;
    int priceDigits = 2;
    int qtyDigits = 2;

    void SetUp() override
    {
        nettest::NetFixture::SetUp();
        Storage::setFolderForTest(storeDir.path());
        Storage::resetForTest();
        Storage::init();
        ApiHooks &h = ApiHooks::instance();
        h.showToast = [this](const QString &m) { toasts << m; };
        h.cloudChanged = [this](CloudChange c) { marks << changeName(c); };
        h.sendBuryPoint = [this](const QString &e, const Json &a) { buryPoints.emplace_back(e, a); };
        h.setUserLogin = [this] { events << QStringLiteral("setUserLogin"); };
        h.freshUserLogin = [this] { events << QStringLiteral("freshUserLogin"); };
        h.freshCorpLogin = [this] { events << QStringLiteral("freshCorpLogin"); };
        h.readSandboxFile = [this](const QString &n) { return sandboxFiles.value(n); };
        h.writeSandboxFile = [this](const QString &t, const QString &n) {
            sandboxFiles[n] = t;
            return true;
        };
        h.priceDigit = [this] { return priceDigits; };
        h.qtyDigit = [this] { return qtyDigits; };
    }

    void TearDown() override
    {
        Storage::resetForTest();
        nettest::NetFixture::TearDown();
    }

    // Waits until the call answered (or gave up after waitMs), then lets follow-ups run.
    void wait(const Outcome &o, int waitMs = 5000)
    {
        testkit::waitUntil([&] { return o.calls() > 0; }, waitMs);
        testkit::spin(10);
    }

    // The body of the last request to path (null when none was sent).
    Json lastBody(const std::string &path)
    {
        const auto r = cloud.lastRequest(path);
        return r ? r->json() : Json();
    }
};

} // namespace apitest
