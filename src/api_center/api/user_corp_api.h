#pragma once
// The merchants of the user: list, create, enter, refresh, full information, industries and the
// other-device check. Entering a merchant stores its login, whose token the later calls carry.
#include "api_center/api/account_support.h"

struct Corporation;

class UserCorpApi {
public:
    static void fetchCorporationList(ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack);
    // Under a customer-service login: the merchants of the account typed in.
    static void fetchKeFuCorporationList(const UserAcct &acct, ApiErrorCallBack errorCallBack,
                                         ApiSuccessCallBack successCallBack);
    static void getIndustryList(ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack);
    static void createCorporation(const Corporation &corporation, ApiErrorCallBack errorCallBack,
                                  ApiSuccessCallBack successCallBack);
    // Stores the answer as the merchant login with "corp_id" the id asked for.
    static void loginCorporation(int64_t corpId, int64_t uid, ApiErrorCallBack errorCallBack,
                                 ApiSuccessCallBack successCallBack);
    // Whether the account is in use on another device; kickOut pushes that device off.
    static void verifyLoginStatus(int64_t corpId, bool kickOut, ApiErrorCallBack errorCallBack,
                                  ApiSuccessCallBack successCallBack);
    // The error callback may be left out.
    static void fetchCorporationFullInfo(ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack);
    // Renews the merchant token; called back only when a new token came. Failures are dropped.
    static void refreshCorporationLoginInfo(ApiSuccessCallBack successCallBack);
    static void updateCorporationInfo(const Corporation &corporation, ApiErrorCallBack errorCallBack,
                                      ApiSuccessCallBack successCallBack);
};
