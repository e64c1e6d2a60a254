/*
 * Tests doubles against zero with a small tolerance and rounds them through fixed-decimal text.
 */
#pragma once
// Stand-in for the number helper until it lands; only what the records use.
#include <QString>
#include <cmath>

class INumber {
public:
    static bool isLessThanOrEqualZero(double x) { return x <= 1e-7; }
    static QString formatDoubleNumber(int digits, double x)
    {
        // Nudges away from zero so halves stored slightly low round up: 1.005 at 2 digits gives
        // 1.01.
        const double y = (x >= -1e-7 || std::isnan(x)) ? x + 1e-12 : x - 1e-12;
        QString s = QString::number(y, 'f', digits);
        bool onlyZero = true;
        for (QChar c : s)
            if (c != QLatin1Char('-') && c != QLatin1Char('0') && c != QLatin1Char('.'))
                onlyZero = false;
        // A result like "-0.00" loses its sign.
        if (onlyZero)
            s.remove(QLatin1Char('-'));
        return s;
    }
    static double toDoubleFromDoubleNumber(int digits, double x) { return formatDoubleNumber(digits, x).toDouble(); }
};
