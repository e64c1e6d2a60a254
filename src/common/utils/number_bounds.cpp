/*
 * Derives the largest value a number field takes from its kind and its count of decimals. The test
 * and the message both go through maxValue, so the text names the bound that was applied.
 */
#include "common/utils/number_bounds.h"

#include <cmath>

int NumberBounds::integerDigits(NumberKind kind) { return kind == NumberKind::amount ? 12 : 8; }

QString NumberBounds::name(NumberKind kind)
{
    switch (kind) {
    case NumberKind::qty: return QStringLiteral("数量");
    case NumberKind::price: return QStringLiteral("价格");
    case NumberKind::amount: return QStringLiteral("金额");
    }
    return {};
}

double NumberBounds::maxValue(NumberKind kind, int decimals)
{
    const double whole = std::pow(10.0, integerDigits(kind)) - 1;
    // For 8 digits and 2 decimals: 99999999 + (1 - 0.01) = 99999999.99.
    return decimals > 0 ? whole + (1 - std::pow(10.0, -decimals)) : whole;
}

QString NumberBounds::tooLargeText(NumberKind kind, int decimals)
{
    return name(kind) + QStringLiteral("不能超过") + QString::number(maxValue(kind, decimals), 'f', qMax(0, decimals));
}

bool NumberBounds::exceeds(NumberKind kind, int decimals, double value)
{
    // The sign is dropped first, so -100000000 exceeds too.
    return std::abs(value) > maxValue(kind, decimals) + 1e-9;
}
