#pragma once
// The discount breakdown of a sale, as the cashier, the receipt and the sale detail list it.
#include "api_center/model/bill/sale.h"

#include <QList>

struct Preferential {
    QString title{};
    double amount = 0.0;
    bool operator==(const Preferential &) const = default;
};

class PreferentialHelper {
public:
    // "整单立减" or "整单折扣", "商品优惠", "满减", "抹零" without the zero ones; when any is left,
    // "优惠合计" (their sum) comes first.
    static QList<Preferential> getPreferentials(const Sale &sale);
    // What the lines' own prices took off: retail price times quantity less the line amount.
    static double getProductDiscAmt(const Sale &sale);
};
