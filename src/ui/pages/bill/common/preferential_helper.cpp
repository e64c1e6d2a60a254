/*
 * Turns the discounts of a sale into labelled rows: whole order, goods lines, activity and
 * rounding off, in that order. Rows that come to zero are dropped, and a total goes on top when at
 * least two remain.
 */
#include "ui/pages/bill/common/preferential_helper.h"

#include "common/utils/i_number.h"

#include <cmath>

namespace {

double preferentialRound2(double x) { return INumber::toDoubleFromDoubleNumber(2, x); }
bool preferentialIsZero(double x) { return std::abs(x) <= INumber::kTolerance; }

} // namespace

double PreferentialHelper::linesDiscount(const Sale &sale)
{
    double sum = 0.0;
    for (const SaleItem &l : sale.items) {
        // Lines flagged "f" count against the sum: 3 off such a line lowers it by 3.
        const double sign = l.flag == u"f" ? -1.0 : 1.0;
        // At oprc 10, qty 3 and amt 27 the line gives 30 - 27 = 3; a line charged above its full
        // price adds nothing.
        const double full = preferentialRound2(l.oprc * l.qty);
        const double took = preferentialRound2(full - l.amt);
        if (took > INumber::kTolerance)
            sum += sign * took;
    }
    return preferentialRound2(sum);
}

QList<Preferential> PreferentialHelper::getPreferentials(const Sale &sale)
{
    const SaleBase &b = sale.base;
    QList<Preferential> rows;
    if (b.preferential_amt > INumber::kTolerance)
        rows.append({QStringLiteral("整单立减"), b.preferential_amt});
    else
        rows.append({QStringLiteral("整单折扣"), preferentialRound2(b.bill_amt - b.activity_amt - b.disc_amt)});
    rows.append({QStringLiteral("商品优惠"), linesDiscount(sale)});
    rows.append({QStringLiteral("满减"), b.activity_amt});
    rows.append({QStringLiteral("抹零"), b.small_change_amt});
    QList<Preferential> kept;
    for (const Preferential &p : rows)
        if (!preferentialIsZero(p.amount))
            kept.append(p);
    if (kept.size() > 1) {
        double sum = 0.0;
        for (const Preferential &p : kept)
            sum += p.amount;
        kept.prepend({QStringLiteral("优惠合计"), preferentialRound2(sum)});
    }
    return kept;
}
