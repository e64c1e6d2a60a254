#pragma once
// The AI home controllers against the sandbox's demo shop: the cashier's set-up (signed-in owner,
// the net layer on the sandbox, a settable clock) with toasts and overlays recorded.
#include "../cashier/common/model/cashier_fixture.h"
#include "ui/pages/home_ai/home_ai_pages.h"
#include "ui/pages/other/app_popup/app_popup_center.h"
#include "ui/pages/other/growing_io/growing_io_center.h"
#include "ui/pages/shared/auth_number.h"

#include <deque>

namespace homeaitest {

inline const std::string kVoiceToken = "/v1/dify/voice/analysis/query/token";

struct HomeOpened {
    WebEntrance entrance;
    JumpToWebViewOptions options;
};

class HomeAiFixture : public cashiertest::CashierFixture {
protected:
    QStringList toasts;
    int loadingShown = 0;
    int loadingDismissed = 0;
    // What the AI home asked of the web entries, the router, the AI alert and the analytics.
    QList<HomeOpened> opened;
    QStringList pushed;
    QList<SendArguments> pushedArgs;
    QStringList alerts;
    std::function<void()> alertRight;
    QList<QPair<GrowingIOEvent, std::optional<Json>>> events;
    // The pages' delays, run by the test: (seconds, step).
    std::deque<std::pair<double, std::function<void()>>> delays;
    AiHomePorts ports;

    void SetUp() override
    {
        CashierFixture::SetUp();
        if (HasFatalFailure())
            return;
        FrameworkHooks &fw = FrameworkHooks::instance();
        fw.showToast = [this](const QString &m) { toasts.append(m); };
        fw.showLoading = [this] { ++loadingShown; };
        fw.dismissLoading = [this] { ++loadingDismissed; };
        IGuideHelper().clearTasks();
        AiHomePorts &h = ports;
        h.openWebView = [this](WebEntrance e, const JumpToWebViewOptions &o) { opened.push_back({e, o}); };
        h.pushNamed = [this](const SendArguments &a) {
            pushed << a.routerKey;
            pushedArgs << a;
        };
        h.showAiAlert = [this](const QString &m, const QString &, std::function<void()> right) {
            alerts << m;
            alertRight = std::move(right);
        };
        h.delay = [this](QObject *, double seconds, std::function<void()> step) { delays.emplace_back(seconds, std::move(step)); };
        registerHomeAiPages(ports); // the AI controller its routes make gets the recorders
        GrowingIOCenter::setListener([this](GrowingIOEvent e, const std::optional<Json> &v) { events.push_back({e, v}); });
    }
    void TearDown() override
    {
        GrowingIOCenter::setListener({});
        IGuideHelper().clearTasks();
        LoadingManager::dismiss();
        CashierFixture::TearDown();
    }
    QList<GrowingIOEvent> eventKinds() const
    {
        QList<GrowingIOEvent> out;
        for (const auto &e : events)
            out << e.first;
        return out;
    }

    // What the toast or overlay shows now.
    static QString boxText()
    {
        const auto &box = LoadingManager::currentBox();
        return box ? box->text : QString();
    }

    // A clerk holding only the given rights.
    static void asClerk(std::initializer_list<AuthNumber> rights)
    {
        QList<int64_t> ids;
        for (AuthNumber r : rights)
            ids << authNumberValue(r);
        asClerkIds(ids);
    }
    static void asClerkIds(const QList<int64_t> &rights)
    {
        UserStorage::saveBaseCorpInfo(Json{{"access_token", "demo-corp-token"}, {"operator_name", "店员小王"}, {"is_owner", 0},
                                           {"corp_id", 2001}});
        Json map = Json::object();
        for (int64_t id : rights)
            map[std::to_string(id)] = id;
        AuthStorage::savePermissionInfo(map);
    }
};

} // namespace homeaitest
