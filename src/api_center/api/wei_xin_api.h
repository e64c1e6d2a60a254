#pragma once
// WeChat QR login and binding: the QR key, its polling, the union-id check, unbinding.
#include "api_center/api/account_support.h"

#include <optional>

class WeiXinApi {
public:
    // Polled by the QR pages; a02500 is an expired key, a02501 a WeChat account not registered yet.
    static void userAuthWeiXinCheck(const ApiContext &context, const QString &key, ApiErrorCallBack errorCallBack,
                                    ApiSuccessCallBack successCallBack);
    // Without a record the key is for a login; the success callback gets the key's text.
    static void createWeiXinLoginQrCode(const ApiContext &context, ApiErrorCallBack errorCallBack, const std::optional<WxQrCodeCreate> &create,
                                        ApiTextCallBack successCallBack);
    static void checkWeiXinUnionId(const ApiContext &context, ApiErrorCallBack errorCallBack, const QString &key,
                                   ApiSuccessCallBack successCallBack, const QString &unionId);
    // The answer is not looked at.
    static void updateWeiXinKey(const QString &bizProcess, const QString &key, int64_t uid, const QString &unionId);
    static void wechatUnBind(const ApiContext &context, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack);
};
