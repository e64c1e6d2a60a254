#pragma once
// The payment paths both cashier fixtures use, defined once so that test files of the two
// fixtures can share a unity batch.
#include <string>

namespace paypaths {
inline const std::string kBarcodePay = "/v1/pay/barcodepay";
inline const std::string kTradeQuery = "/v1/pay/tradequery";
inline const std::string kSaleDetail = "/v1/bill/sale/query/detail";
inline const std::string kMerchant = "/v1/pay/merchant/get";
} // namespace paypaths
