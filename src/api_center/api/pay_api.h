#pragma once
// The merchant's online-payment account and payment by the customer's payment code.
#include "api_center/api/api_call.h"

class PayApi {
public:
    // Business types of a scan payment.
    static inline const QString kSaleBusiness = QString();
    static inline const QString kMemberTopUpBusiness = QStringLiteral("0003");

    // The result's "has_merchant" is 1 or more when the merchant has an online-payment account.
    static void queryHasMerchant(const ApiContext &context, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack);
    // The result's "mer_entry_url" is the page where the merchant applies for one.
    static void queryMerchantUrl(const ApiContext &context, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack);
    // amount is sent as a text with exactly two decimals. Success means paid; BackCode::a0625
    // means the payer has not confirmed yet and the caller polls queryPayResult.
    static void requestBarcodePay(const ApiContext &context, const QString &amount, const QString &authorizeCode, const QString &billCode,
                                  const QString &businessType, ApiErrorCallBack errorCallBack,
                                  ApiSuccessCallBack successCallBack);
    static void queryPayResult(const ApiContext &context, const QString &billCode, const QString &businessType, ApiErrorCallBack errorCallBack,
                               ApiSuccessCallBack successCallBack);
};
