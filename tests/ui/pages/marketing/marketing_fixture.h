#pragma once
// The marketing controllers against the sandbox's demo shop (activities 801/802 running, 803 not
// started, 804 ended): the cashier's signed-in owner plus recording marketing hooks.
#include "../cashier/common/model/cashier_fixture.h"
#include "router/i_router.h"
#include "storage/bill_storage.h"
#include "ui/pages/marketing/common/marketing_edit_logic.h"
#include "ui/pages/marketing/common/marketing_ports.h"
#include "ui/pages/marketing/common/tab_marketing_logic.h"
#include "ui/pages/shared/auth_number.h"
#include "ui/pages/shared/marketing_edit_send.h"

namespace marketingtest {

inline const std::string kActList = "/v1/baseinfo/activity/query/list";
inline const std::string kActDetail = "/v1/baseinfo/activity/query/detail";
inline const std::string kActCreate = "/v1/baseinfo/activity/create";
inline const std::string kActUpdate = "/v1/baseinfo/activity/update";
inline const std::string kActFinish = "/v1/baseinfo/activity/finish";
inline const std::string kActGoods = "/v1/baseinfo/product/query/detail/by/ids";
inline const QString kMarketingNoRight = QStringLiteral("管理员暂未分配权限");

class MarketingFixture : public cashiertest::CashierFixture {
protected:
    TabMarketingLogic *tab = nullptr;
    QList<SendArguments> jumps;
    QList<std::optional<PopArguments>> pops;
    QStringList confirms;
    MarketingPorts ports;
    bool realJumps = false; // recorded jumps also go to the route table
    bool answerConfirm = true;
    QString typeAnswer = QStringLiteral("left");

    void SetUp() override
    {
        CashierFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The alert, the type dialog and the navigator are recorded (answered as the case says).
        MarketingPorts &h = ports;
        h.confirm = [this](const QString &, const QString &message, std::function<void()> ok) {
            confirms.append(message);
            if (answerConfirm)
                ok();
        };
        h.chooseType = [this](std::function<void(const QString &)> answer) { answer(typeAnswer); };
        h.jump = [this](const SendArguments &a) {
            jumps.append(a);
            if (realJumps)
                IRouter::jumpToNextPage(a);
        };
        h.pop = [this](const std::optional<PopArguments> &a) { pops.append(a); };
        swapPorts(h);
        registerMarketing();
    }

    // What a case's screen answers differently (a recorded sheet); called before the registration.
    virtual void swapPorts(MarketingPorts &) {}
    // The controllers are made with the fixture's ports, as the registration makes them; the
    // pages' fixture registers the pages with them.
    virtual void registerMarketing() {}

    void TearDown() override
    {
        tab = nullptr;
        CashierFixture::TearDown();
    }

    // The shared list controller, its first page of running activities loaded.
    TabMarketingLogic *makeTab()
    {
        tab = TabMarketingLogic::obtain(ports);
        tab->splitScrollController.attach(1000);
        const size_t before = cloud.requestCount(kActList);
        tab->resetAndRefresh();
        EXPECT_TRUE(waitCount(kActList, before + 1));
        EXPECT_TRUE(testkit::waitUntil([this] { return !tab->items().isEmpty(); }));
        return tab;
    }

    Json lastBody(const std::string &path) const
    {
        const auto r = cloud.lastRequest(path);
        return r ? r->json() : Json();
    }

    // A staff member holding only the given marketing rights.
    static void onlyRights(const std::vector<AuthNumber> &rights)
    {
        UserStorage::saveBaseCorpInfo(Json{{"access_token", "demo-corp-token"}, {"is_owner", 0}, {"corp_id", 2001}});
        Json map = Json::object();
        for (AuthNumber r : rights)
            map[std::to_string(authNumberValue(r))] = authNumberValue(r);
        AuthStorage::savePermissionInfo(map);
    }

    static const MarketingEditSend *sendOf(const SendArguments &a) { return a.paramsAs<MarketingEditSend>(); }
};

} // namespace marketingtest
