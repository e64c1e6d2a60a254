#pragma once
// Quantities between the units of a multi-unit goods item, and the text of a unit set.
#include "api_center/model/product/unit.h"

class UnitHelper {
public:
    // The factor turning a quantity in unit `from` into one in unit `to`.
    static double calculateTransformUnitRatio(int64_t from, int64_t to, const QList<Unit> &units);
    // The first unit with the index, else an empty unit (ratio 1, "FORWARD").
    static Unit getUnitByUnitIndex(int64_t unitIndex, const QList<Unit> &units);
    // The unit one step lower; "" for the main unit or a missing one.
    static QString getPreUnitName(int64_t unitIndex, const QList<Unit> &units);
    // "个, 箱(12个), 件(10箱)".
    static QString getMultipleUnitNameString(const QList<Unit> &units);
};
