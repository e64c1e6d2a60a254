/*
 * Converts quantities between up to three units, indexed 0 (main) to 2, each defined by its ratio
 * to the unit one index lower. The name text takes its factors from the same conversion.
 */
#include "ui/pages/shared/unit_helper.h"

#include "common/utils/i_number.h"

namespace {

// The last match wins, unlike in getUnitByUnitIndex, which takes the first. Without a match the
// default Unit has ratio 1 and leaves quantities unchanged.
Unit unitHelperLastWithIndex(const QList<Unit> &units, int64_t index)
{
    Unit found;
    for (const Unit &u : units)
        if (u.unit_index == index)
            found = u;
    return found;
}

bool unitHelperForward(const Unit &u) { return u.ratio_direction == u"FORWARD"; }

// A missing or zero ratio would divide by zero; such a unit counts as one of the lower unit.
double unitHelperRatio(const Unit &u) { return u.ratio_forward > INumber::kTolerance ? u.ratio_forward : 1.0; }

} // namespace

// The up factors lead to the lower unit, the down factors back. With FORWARD ratios 12 for unit 1
// and 10 for unit 2, 2 to 0 gives 12 × 10 = 120 and 0 to 2 gives 1/120. Any other direction
// inverts the ratio: 4 gives up 1/4 and down 4. Pairs not handled below give 1.
double UnitHelper::calculateTransformUnitRatio(int64_t from, int64_t to, const QList<Unit> &units)
{
    if (from == to || units.size() < 2)
        return 1.0;
    const Unit u1 = unitHelperLastWithIndex(units, 1);
    const Unit u2 = unitHelperLastWithIndex(units, 2);
    const double r1 = unitHelperRatio(u1);
    const double down1 = unitHelperForward(u1) ? 1.0 / r1 : r1;
    const double up1 = unitHelperForward(u1) ? r1 : 1.0 / r1;
    // Unit 2 takes part only in a list of exactly three units.
    const bool three = units.size() == 3;
    double down2 = 1.0, up2 = 1.0;
    if (three) {
        const double r2 = unitHelperRatio(u2);
        down2 = unitHelperForward(u2) ? 1.0 / r2 : r2;
        up2 = unitHelperForward(u2) ? r2 : 1.0 / r2;
    }
    if (from == 0 && to == 1)
        return down1;
    if (from == 1 && to == 0)
        return up1;
    if (!three)
        return 1.0;
    if (from == 1 && to == 2)
        return down2;
    if (from == 2 && to == 1)
        return up2;
    if (from == 2 && to == 0)
        return up1 * up2;
    if (from == 0 && to == 2)
        return down1 * down2;
    return 1.0;
}

Unit UnitHelper::getUnitByUnitIndex(int64_t unitIndex, const QList<Unit> &units)
{
    for (const Unit &u : units)
        if (u.unit_index == unitIndex)
            return u;
    return Unit{};
}

QString UnitHelper::getPreUnitName(int64_t unitIndex, const QList<Unit> &units)
{
    if (unitIndex <= 0)
        return QString();
    for (const Unit &u : units)
        if (u.unit_index == unitIndex - 1)
            return u.name;
    return QString();
}

QString UnitHelper::getMultipleUnitNameString(const QList<Unit> &units)
{
    QString text = getUnitByUnitIndex(0, units).name;
    if (units.size() < 2)
        return text;
    for (const Unit &u : units) {
        if (u.unit_index == 0)
            continue;
        const double factor = calculateTransformUnitRatio(u.unit_index, u.unit_index - 1, units);
        text += QStringLiteral(", ") + u.name + QLatin1Char('(') + INumber::formatDoubleInvalidDigits(0, factor)
                + getPreUnitName(u.unit_index, units) + QLatin1Char(')');
    }
    return text;
}
