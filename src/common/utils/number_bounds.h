#pragma once
#include <QString>

// The largest quantity, price and amount an entry takes: what a bill line and the cloud's
// records hold. Every number field of a bill or a goods item takes its bound from here.
enum class NumberKind { qty, price, amount };

class NumberBounds {
public:
    // Digits before the point: 8 for quantities and prices, 12 for amounts (the cloud keeps a bill
    // of at most 999,999,999,999.99).
    static int integerDigits(NumberKind kind);
    // The field's name in the message: "数量", "价格", "金额".
    static QString name(NumberKind kind);
    // The largest value with the given decimals (99999999.99 for a quantity with 2).
    static double maxValue(NumberKind kind, int decimals);
    // "数量不能超过99999999": the message of a value above the bound.
    static QString tooLargeText(NumberKind kind, int decimals);
    static bool exceeds(NumberKind kind, int decimals, double value);
};
