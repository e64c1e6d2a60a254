#include "ui/pages/shared/preferential_helper.h"

#include "common/utils/i_number.h"

#include <cmath>

namespace {

double preferentialRound2(double x) { return INumber::toDoubleFromDoubleNumber(2, x); }
bool preferentialIsZero(double x) { return std::abs(x) <= INumber::kTolerance; }

} // namespace

// Selling below the retail price (prc_detail's first price level), a member or price-level price
// as well as a line discount: r2(qty × (retail − prc)) over the lines where it is above zero.
double PreferentialHelper::getProductDiscAmt(const Sale &sale)
{
    double sum = 0.0;
    for (const SaleItem &l : sale.items) {
        const double retail = l.prc_detail ? l.prc_detail->custom_prc1 : 0.0;
        const double took = preferentialRound2(l.qty * (retail - l.prc));
        if (took > INumber::kTolerance)
            sum += took;
    }
    return sum;
}

QList<Preferential> PreferentialHelper::getPreferentials(const Sale &sale)
{
    const SaleBase &b = sale.base;
    QList<Preferential> rows;
    if (b.preferential_amt > INumber::kTolerance)
        rows.append({QStringLiteral("整单立减"), b.preferential_amt});
    else
        rows.append({QStringLiteral("整单折扣"), preferentialRound2(b.bill_amt - b.activity_amt - b.disc_amt)});
    rows.append({QStringLiteral("商品优惠"), getProductDiscAmt(sale)});
    rows.append({QStringLiteral("满减"), b.activity_amt});
    rows.append({QStringLiteral("抹零"), b.small_change_amt});
    QList<Preferential> kept;
    for (const Preferential &p : rows)
        if (!preferentialIsZero(p.amount))
            kept.append(p);
    if (!kept.isEmpty()) {
        // The rows are rounded already; their sum is not rounded again.
        double sum = 0.0;
        for (const Preferential &p : kept)
            sum += p.amount;
        kept.prepend({QStringLiteral("优惠合计"), sum});
    }
    return kept;
}
