#pragma once
// Bringing an edited bill line back into agreement, and the bill amount ceiling.
#include "api_center/model/bill/sale_item.h"

class ChooseProductMixin {
public:
    // Derives the other values from the one named by trust_column ("AMT", "PRC", "DISC").
    // keepDisc: the line discount survives an amount or discount entry (sale bills).
    SaleItem &calculationItem(bool keepDisc, SaleItem &item) const;
};

class BillCommonDispatcher : public ChooseProductMixin {
public:
    static constexpr double kMaxBillAmt = 999999999999.99;
    // False, with a toast, when |amt| is above the ceiling.
    bool checkMaxAmt(double amt) const;
};
