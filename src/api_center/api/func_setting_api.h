#pragma once
// The server's setting groups and their local copies in the setting store.
#include "api_center/api/api_call.h"

class FuncSettingApi {
public:
    // Stores the five groups of the answer, then calls successCallBack; a failure stores nothing.
    static void queryAllSettings(const ApiContext &context, ApiErrorCallBack errorCallBack = nullptr, ApiSuccessCallBack successCallBack = nullptr);

    // Each posts the whole stored group with the key set to the value and stores the group as
    // sent once the cloud took it; a failure leaves the stored group as it was.
    // afterSuccess runs on a success also when the page that asked has gone (the cloud took the
    // change): refresh marks of the pages showing the group.
    static void modifyProductSettings(const ApiContext &context, ApiErrorCallBack errorCallBack, const QString &key,
                                      ApiSuccessCallBack successCallBack, int64_t value,
                                      std::function<void()> afterSuccess = nullptr);
    static void modifyBillSettings(const ApiContext &context, ApiErrorCallBack errorCallBack, const QString &key,
                                   ApiSuccessCallBack successCallBack, int64_t value,
                                      std::function<void()> afterSuccess = nullptr);
    static void modifyCommonSettings(const ApiContext &context, ApiErrorCallBack errorCallBack, const QString &key,
                                     ApiSuccessCallBack successCallBack, int64_t value,
                                      std::function<void()> afterSuccess = nullptr);

    // The two preset lists; on success they replace the same two entries of the stored bill group.
    static void modifyPreferentialSettings(const ApiContext &context, const Json &discountValues, const Json &preferentialValues,
                                           ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack);
};
