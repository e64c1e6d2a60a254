#pragma once
// What the account, merchant and staff endpoints share: the values several bodies carry, the
// captcha pass, the guard that refuses a call, and edits of the stored login records.
#include "api_center/api/api_call.h"
#include "api_center/model/user/user.h"
#include "api_center/model/user/user_acct.h"

#include <QString>
#include <functional>

// A success callback that gets a text (a key, a code) in place of the result map.
using ApiTextCallBack = std::function<void(BackCode code, const QString &msg, const QString &text)>;

namespace accountapi {

inline constexpr const char *kOrigin = "501";
inline constexpr int kServiceType = 2;

bool isKeFuLogin();
// The code the request headers carry too, so body and header never disagree.
QString deviceCode();
std::string packOrigin();

// With a captcha id the pass's bind key becomes "<ccode>-<phone>" of the account and the pair
// joins the body; without one neither the body nor the pass changes.
void addCaptcha(Json &body, NCLogin &nc, const UserAcct &acct);

// A refused call: the toast (when given), then the error callback (when given) with the text.
void refuse(const ApiErrorCallBack &errorCallBack, const QString &text, bool toast = true);

// Sets one key of a stored record and stores it again; a record that is not stored (the user
// logged out meanwhile) stays absent rather than coming back as a fragment.
void updateStoredUser(const char *key, const Json &value);
void updateStoredBaseCorp(const char *key, const Json &value);

// The stored records as the endpoints read them.
int64_t storedUid();
int64_t storedCorpId();

} // namespace accountapi
