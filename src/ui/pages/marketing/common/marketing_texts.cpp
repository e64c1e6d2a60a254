/*
 * Turns the fields of activities and goods into the texts their pages show, without keeping any
 * state. The list and the detail word the same status differently, and the desktop and phone date
 * lines differ in what stands before the week days; both lines start from shortDatesText. Week day
 * names come from TabMarketingLogic::convertWeekDays.
 */
#include "ui/pages/marketing/common/marketing_texts.h"

#include "common/i18n/i18n_text.h"
#include "common/utils/i_date_time.h"
#include "common/utils/i_number.h"
#include "ui/pages/marketing/common/tab_marketing_logic.h"

#include <QLocale>
#include <cmath>

QString MarketingTexts::plainNumber(double v)
{
    // Infinity and NaN are returned before ".0" could be added to them.
    if (!std::isfinite(v))
        return QString::number(v);
    // 85 gives "85" and then "85.0", while 0.1 stays "0.1"; the 'f' format keeps large values out
    // of exponent notation.
    QString text = QString::number(v, 'f', QLocale::FloatingPointShortest);
    if (!text.contains(QLatin1Char('.')))
        text += QStringLiteral(".0");
    return text;
}

QString MarketingTexts::typeText(int64_t type) { return iTr(type == 1 ? QStringLiteral("限时折扣") : QStringLiteral("满减")); }

QString MarketingTexts::listStatusText(int64_t status)
{
    if (status == 1)
        return iTr(QStringLiteral("未开始"));
    if (status == 2)
        return iTr(QStringLiteral("进行中"));
    return iTr(QStringLiteral("已结束"));
}

QString MarketingTexts::detailStatusText(int64_t status)
{
    switch (status) {
    case 1: return iTr(QStringLiteral("未开始"));
    case 2: return iTr(QStringLiteral("已开始"));
    case 3: return iTr(QStringLiteral("已结束"));
    default: return iTr(QStringLiteral("未知状态"));
    }
}

QString MarketingTexts::listTimeText(const ActivityBase &b)
{
    return IDateTime::commonFormatDateTime(b.start_date, IDateFormat::ex_dot_y_mo_d) + QStringLiteral("~") +
           IDateTime::commonFormatDateTime(b.end_date, IDateFormat::ex_dot_y_mo_d);
}

QString MarketingTexts::shortDatesText(const ActivityBase &b) { return b.start_date + QStringLiteral(" 至 ") + b.end_date; }

QString MarketingTexts::scopeText(int64_t customerScopeType)
{
    return iTr(customerScopeType == 1 ? QStringLiteral("全部顾客") : QStringLiteral("店铺会员"));
}

QString MarketingTexts::desktopDatesText(const ActivityBase &b)
{
    QString text = shortDatesText(b);
    // Repeat type 1 adds no week days; for other types they follow the end date directly.
    if (b.repeat_type != 1)
        text += TabMarketingLogic::convertWeekDays(b.repeat_week_days);
    return text;
}

QString MarketingTexts::phoneDatesText(const ActivityBase &b)
{
    QString text = shortDatesText(b);
    if (b.repeat_type != 1)
        text += QStringLiteral("; ") + TabMarketingLogic::convertWeekDays(b.repeat_week_days);
    return text;
}

QString MarketingTexts::timesText(const ActivityBase &b) { return b.start_time + QStringLiteral(" 至 ") + b.end_time; }

QStringList MarketingTexts::pills(const Marketing &m)
{
    // A discount never typed reads as 0 here.
    if (m.activity_base.type == 1)
        return {iTr(QStringLiteral("折扣 ")) + INumber::formatDoubleInvalidDigits(2, m.activity_base.disc.value_or(0.0)) + QStringLiteral("%")};
    QStringList out;
    // Keeps the order of the rules: 100 and 10 give a pill "满…减…" with those two amounts, and no
    // rules give no pills.
    for (const ActivityFullDiscRules &r : m.activity_full_disc_rules)
        out << QStringLiteral("满") + INumber::formatDoubleInvalidDigits(2, r.full_amt) + QStringLiteral("减") +
                   INumber::formatDoubleInvalidDigits(2, r.reduce_amt);
    return out;
}

QString MarketingTexts::retailPriceText(const ProductTransItem &p, int priceDigit)
{
    // Ten fixed decimals go in before the rounding to priceDigit; the default format of
    // QString::number keeps six digits and would turn 1234567.89 into "1.23457e+06".
    const QString low = INumber::formatStringNumber(QString::number(p.min_custom_prc1, 'f', 10), priceDigit);
    // Doubles are compared with a tolerance: bounds 9.9 and 9.9 show one price, 9.9 and 12.5 show
    // two joined by "~".
    if (std::abs(p.min_custom_prc1 - p.max_custom_prc1) <= 1e-7)
        return low;
    return low + QStringLiteral("~") + INumber::formatStringNumber(QString::number(p.max_custom_prc1, 'f', 10), priceDigit);
}

QString MarketingTexts::memberPriceText(const ProductTransItem &p, int priceDigit)
{
    double v = 0;
    // The lower bound wins unless it is zero, then the upper one: 0 and 8 show 8. With both zero
    // the text is empty, not a price of 0.
    if (std::abs(p.min_custom_prc2) > 1e-7)
        v = p.min_custom_prc2;
    else if (std::abs(p.max_custom_prc2) > 1e-7)
        v = p.max_custom_prc2;
    else
        return QString();
    return INumber::formatStringNumber(QString::number(v, 'f', 10), priceDigit);
}
