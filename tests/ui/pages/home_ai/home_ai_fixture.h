#pragma once
// The AI home controllers against the sandbox's demo shop: the cashier's set-up (signed-in owner,
// the net layer on the sandbox, a settable clock) with toasts and overlays recorded.
#include "../cashier/common/model/cashier_fixture.h"
#include "ui/pages/setting/role_auth/auth_number.h"

namespace homeaitest {

inline const std::string kVoiceToken = "/v1/dify/voice/analysis/query/token";

class HomeAiFixture : public cashiertest::CashierFixture {
protected:
    QStringList toasts;
    int loadingShown = 0;
    int loadingDismissed = 0;

    void SetUp() override
    {
        CashierFixture::SetUp();
        if (HasFatalFailure())
            return;
        FrameworkHooks &fw = FrameworkHooks::instance();
        fw.showToast = [this](const QString &m) { toasts.append(m); };
        fw.showLoading = [this] { ++loadingShown; };
        fw.dismissLoading = [this] { ++loadingDismissed; };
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
