#pragma once
// The merchants of the user: list, create, enter, refresh, full information, industries and the
// other-device check. Entering a merchant stores its login, whose token the later calls carry.
#include "api_center/api/account_support.h"

struct Corporation;

class UserCorpApi {
public:
    static void fetchCorporationList(const ApiContext &context, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack);
    // Under a customer-service login: the merchants of the account typed in.
    static void fetchKeFuCorporationList(const ApiContext &context, const UserAcct &acct, ApiErrorCallBack errorCallBack,
                                         ApiSuccessCallBack successCallBack);
    static void getIndustryList(const ApiContext &context, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack);
    static void createCorporation(const ApiContext &context, const Corporation &corporation, ApiErrorCallBack errorCallBack,
                                  ApiSuccessCallBack successCallBack);
    // Stores the answer as the merchant login with "corp_id" the id asked for.
    static void loginCorporation(const ApiContext &context, int64_t corpId, int64_t uid, ApiErrorCallBack errorCallBack,
                                 ApiSuccessCallBack successCallBack);
    // Whether the account is in use on another device; kickOut pushes that device off.
    static void verifyLoginStatus(const ApiContext &context, int64_t corpId, bool kickOut, ApiErrorCallBack errorCallBack,
                                  ApiSuccessCallBack successCallBack);
    // The error callback may be left out.
    static void fetchCorporationFullInfo(const ApiContext &context, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack);
    // Renews the merchant token; called back only when a new token came. Failures are dropped.
    static void refreshCorporationLoginInfo(const ApiContext &context, ApiSuccessCallBack successCallBack);
    static void updateCorporationInfo(const ApiContext &context, const Corporation &corporation, ApiErrorCallBack errorCallBack,
                                      ApiSuccessCallBack successCallBack);
};
