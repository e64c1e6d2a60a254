/*
 * Asks about the merchant's payment account, starts a payment by the customer's code and asks how
 * that payment ended. A payment is followed by its bill code and business type, so the caller has
 * to keep both between requestBarcodePay and queryPayResult. No waiting or repeating happens here.
 */
#include "api_center/api/pay_api.h"

#include "common/utils/decimal.h"
#include "common/utils/i_number.h"
#include "common/utils/mine_log_util.h"

void PayApi::queryHasMerchant(const ApiContext &context, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack)
{
    ApiCall::post(context, QStringLiteral("/v1/pay/merchant/get"), Json::object(), std::move(errorCallBack),
                  std::move(successCallBack));
}

void PayApi::queryMerchantUrl(const ApiContext &context, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack)
{
    ApiCall::post(context, QStringLiteral("/v1/pay/merchant/apply"), Json::object(), std::move(errorCallBack),
                  std::move(successCallBack));
}

namespace {

// Two decimals, as the payment side expects. A text that is no number goes out as it came, so
// the cloud refuses it instead of being asked to collect 0.00.
QString amountText(const QString &amount)
{
    // Special characters are removed only for parsing. When that fails, the caller's original text
    // is returned and not the cleaned one. "12.5" becomes "12.50", while "abc" stays "abc".
    const std::optional<Decimal> d = Decimal::parse(INumber::removeSpecialCharacter(amount));
    return d ? INumber::formatDecimalNumber(*d, 2) : amount;
}

} // namespace

void PayApi::requestBarcodePay(const ApiContext &context, const QString &amount, const QString &authorizeCode, const QString &billCode,
                               const QString &businessType, ApiErrorCallBack errorCallBack,
                               ApiSuccessCallBack successCallBack)
{
    const Json body = {
        {"amount", toStd(amountText(amount))},
        {"authorize_code", toStd(authorizeCode)},
        {"bill_code", toStd(billCode)},
        {"business_type", toStd(businessType)},
    };
    ApiCall::post(context, QStringLiteral("/v1/pay/barcodepay"), body, std::move(errorCallBack), std::move(successCallBack));
}

void PayApi::queryPayResult(const ApiContext &context, const QString &billCode, const QString &businessType, ApiErrorCallBack errorCallBack,
                            ApiSuccessCallBack successCallBack)
{
    // Use the same bill code and business type as in the payment request, or the cloud is asked
    // about another payment.
    const Json body = {{"bill_code", toStd(billCode)}, {"trans_type", 1}, {"business_type", toStd(businessType)}};
    // Logged on every call, so a polling caller leaves one line per attempt.
    MineLogUtil::log(QStringLiteral("queryPayResult------: ") + jsonText(body));
    ApiCall::post(context, QStringLiteral("/v1/pay/tradequery"), body, std::move(errorCallBack), std::move(successCallBack));
}
