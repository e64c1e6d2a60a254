/*
 * Formats quantities, prices, unit names and picture lists for the goods detail screens. The
 * number of decimals is read from FuncSettingCenter on each call, so a text keeps the precision it
 * was built with until it is built again.
 */
#include "ui/pages/product/detail/common/product_detail_texts.h"

#include "common/utils/i_number.h"
#include "ui/pages/shared/func_setting_center.h"
#include "ui/pages/shared/unit_helper.h"

#include <QLocale>

QString ProductDetailTexts::stock(double x)
{
    const int d = FuncSettingCenter::qtyDigit();
    QString s = INumber::formatDoubleInvalidDigits(d, INumber::toDoubleFromDoubleNumber(d, x, RoundingMode::roundDown), RoundingMode::roundDown);
    if (!s.contains(QLatin1Char('.')))
        s += QStringLiteral(".0");
    return s;
}

QString ProductDetailTexts::phoneStock(double x)
{
    return INumber::formatDoubleInvalidDigits(FuncSettingCenter::qtyDigit(), x, RoundingMode::roundDown);
}

QString ProductDetailTexts::phoneStockEdit(double x) { return INumber::formatDoubleInvalidDigits(FuncSettingCenter::qtyDigit(), x); }

QString ProductDetailTexts::price(double x)
{
    // The shortest form is the fewest digits that read back as the same double, so 0.1 reaches the
    // decimal rounding as "0.1" and not as its long binary expansion.
    return INumber::formatStringNumber(QString::number(x, 'f', QLocale::FloatingPointShortest), FuncSettingCenter::priceDigit());
}

QString ProductDetailTexts::unitText(const QList<Unit> &units, int i)
{
    if (i < 0 || i >= units.size())
        return QString();
    const Unit &u = units[i];
    QString text = u.name;
    if (units.size() <= 1 || u.unit_index == 0)
        return text;
    for (const Unit &smaller : units)
        if (smaller.unit_index == u.unit_index - 1) {
            // For a "box" of index 1 that holds 12 of the "pcs" of index 0, the text becomes
            // "box（12pcs）". Without a unit one index lower, the bare name is returned.
            const double ratio = UnitHelper::calculateTransformUnitRatio(u.unit_index, smaller.unit_index, units);
            text += QStringLiteral("（") + INumber::formatDoubleInvalidDigits(FuncSettingCenter::qtyDigit(), ratio) + smaller.name +
                    QStringLiteral("）");
            break;
        }
    return text;
}

QStringList ProductDetailTexts::pictures(const Base &base)
{
    QStringList out;
    for (const QString &p : {base.picture1, base.picture2, base.picture3, base.picture4, base.picture5})
        if (!p.isEmpty())
            out << p;
    return out;
}
