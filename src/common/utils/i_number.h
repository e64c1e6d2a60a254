#pragma once
#include "common/enum/shared_enums.h"

#include <QString>

#include <cstdint>
#include <optional>

class Decimal;

// Numbers to texts and back: amounts, prices, quantities and weights with a merchant-chosen
// number of decimals. Digits run from 0 to 15; -1 means "no rounding" where a method says so.
class INumber {
public:
    // Two numbers closer than this are equal; a number within it of 0 counts as 0.
    static constexpr double kTolerance = 1e-7;
    // Moves a number away from zero before rounding, so 1.005 (held as 1.00499999...) gives "1.01".
    static constexpr double kBias = 1e-12;

    static QString formatDoubleNumber(int digits, double x, RoundingMode mode = RoundingMode::roundPlain,
                                      bool thousandth = false);
    static double toDoubleFromDoubleNumber(int digits, double x, RoundingMode mode = RoundingMode::roundPlain);
    // Rounded like formatDoubleNumber, then trailing zeros and a bare point dropped ("2.50" -> "2.5").
    static QString formatDoubleInvalidDigits(int digits, double x, RoundingMode mode = RoundingMode::roundPlain);
    // None when the text (without "," and " ") is not a decimal number.
    static std::optional<QString> formatStringInvalidDigits(const QString &text, int digits);
    // Never fails: an empty text or one that is no number counts as 0.
    static QString formatStringNumber(const QString &text, int digits);
    static QString formatDecimalNumber(const Decimal &value, int digits);
    static QString formatIntNumber(int64_t n, bool thousandth = false);
    // currencyName is accepted for the callers' sake; no currency text is written.
    static QString formatCurrency(double x, int digits = 2, bool thousandth = true, const QString &currencyName = {});
    static double toDoubleFromCalcDoubles(const QString &operation, double a, double b, int digits = -1,
                                          RoundingMode mode = RoundingMode::roundPlain);
    static QString toStringFromCalcDoubles(const QString &operation, int digits, double a, double b);
    // The exact sum; "0" when either text is empty; none when a text is not a decimal number.
    static std::optional<QString> toStringFromCalcStrings(const QString &a, const QString &b);

    struct SeparatedNumber {
        QString sign;
        QString integer;
        QString decimals;
        bool operator==(const SeparatedNumber &) const = default;
    };
    static SeparatedNumber separateOutDoubleNumber(double x);

    static QString removeSpecialCharacter(const QString &text);
    static Compare compare(double a, double b);
    static bool isLessThanOrEqualZero(double x);
    static bool isMoreThanOrEqualZero(double x);
};
