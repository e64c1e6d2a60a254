#pragma once
// The loads that refresh, after login and while the user works, what many screens read from the
// stores: each throttled load runs at most once per interval for the current merchant and user
// (the time is recorded before the request goes), unless forced (once).
// One instance per process, made by Global; callers reach it through ICommonTabHelper().
#include "api_center/api/api_call.h"
#include "api_center/model/corporation/corporation.h"
#include "api_center/model/user/user.h"
#include "common/utils/i_date_time.h"

#include <QList>
#include <functional>
#include <memory>
#include <vector>

class CommonTabHelper {
public:
    using Done = std::function<void()>;
    using IndustriesDone = std::function<void(BackCode code, const QList<Industry> &list)>;

    // Registers the factory with Global (the program's start and the tests).
    static void install();

    // Not due: the stored operator at once. A failure calls nothing; the stored one stays.
    void loadOperatorDetailInfo(const ApiContext &context, bool once, std::function<void(const Operator &)> callback);
    void loadAllOperators(const ApiContext &context, bool once = false);
    void loadCorpFullDetailInfo(const ApiContext &context, bool once, ApiErrorCallBack errorCallBack = nullptr,
                                Done successCallBack = nullptr);
    void refreshCorporationToken(const ApiContext &context);
    void loadAllSettings(const ApiContext &context, bool once, ApiErrorCallBack errorCallBack = nullptr,
                         Done successCallBack = nullptr);
    // The owner: no request, callback at once. A failed request does not call back.
    void loadOneUserPermission(const ApiContext &context, bool once, Done callback, ApiErrorCallBack errorCallBack = nullptr);
    void loadPrintSettingInfo(const ApiContext &context, bool once);
    void loadShopList(const ApiContext &context, bool once);
    void loadAiPackOrigin(const ApiContext &context, ApiErrorCallBack errorCallBack = nullptr, Done successCallBack = nullptr);
    // "其他" goes last, and is left out when the cloud gives it the id 0; filled once per process.
    void loadIndustryInfo(const ApiContext &context, IndustriesDone completion = nullptr, bool showLoading = false);
    const QList<Industry> &industries() const { return _industries; }

private:
    QList<Industry> _industries;
};
