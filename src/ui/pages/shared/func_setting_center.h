#pragma once
// Typed answers from the stored copies of the server's setting groups. Every getter decodes the
// group afresh, so a save or refresh is seen by the next read; none touches the network.
#include "common/enum/enum_names.h"
#include "common/enum/shared_enums.h"

#include <QString>

// A setting key as the settings pages save it; only the key text is sent and stored.
enum class FuncSettingCfgKey {
    priceFloatNum, qtyFloatNum, enableOperatorShift, enableProductStock, hideNoStockProduct, enableZeroSale,
    smallChangeType, enableSmallChange, createProductWithBill, receiptVoice, paymentWay
};
ORVANE_ENUM_NAMES(FuncSettingCfgKey, "priceFloatNum", "qtyFloatNum", "enableOperatorShift", "enableProductStock",
                  "hideNoStockProduct", "enableZeroSale", "smallChangeType", "enableSmallChange",
                  "createProductWithBill", "receiptVoice", "paymentWay");
QString funcSettingKeyText(FuncSettingCfgKey key);

class FuncSettingCenter {
public:
    // common group
    static int priceDigit(); // 0 or absent: 2
    static int qtyDigit();   // 0 or absent: 2
    static bool isEnableOperatorShift();
    static bool isCashierHideSidebar();
    static bool isOpenHouses();
    static bool isOpenShops();
    // bill group
    static int whichPaymentWay(); // 1 scan code, 2 cash, 3 recorded; 0 or absent: 1
    static bool isOpenSmallChange();
    static SmallChange smallChangeType(); // never none: 0, absent or unknown read as wipeFen
    static bool isOpenReceiptVoice();
    static bool isOpenZeroSale();
    static bool isCreateProductWithBill();
    // product group
    static bool isHideNoStockProduct();
    static bool isEnableProductStock();
    static bool isEnableIntelligentSearch();
};
