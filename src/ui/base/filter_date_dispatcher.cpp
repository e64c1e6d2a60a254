/*
 * Builds date-range items whose begin and end are "yyyyMMdd" strings counted from the program
 * clock's current day, and turns such items into display text. The install methods work out their
 * two days and pass them through one shared helper, which fills in the remaining fields and logs
 * the result. No state is kept between calls, so an item goes stale when the day changes until
 * reloadTimeItem builds it again.
 */
#include "ui/base/filter_date_dispatcher.h"

#include "common/i18n/i18n_text.h"
#include "common/utils/i_date_time.h"
#include "common/utils/mine_log_util.h"

namespace {

// Both days are inclusive. The title is translated here and stored in the item, so a later
// language change shows only once the item is rebuilt.
TimeItem make(const QString &begin, const QString &end, TimeSubType sub)
{
    TimeItem t;
    t.begin = begin;
    t.end = end;
    t.enable = true;
    t.index = 0;
    t.remark = FilterDateDispatcher::fetchTitleName(sub);
    t.timeSubType = sub;
    t.timeType = TimeType::day;
    MineLogUtil::log(QStringLiteral("FilterDateDispatcher ") + QString::fromStdString(t.toJson().dump()));
    return t;
}

// "20240501" -> "2024.05.01"; withDay false -> "2024.05".
QString dotted(const QString &day, bool withDay = true)
{
    // Text too short to hold a full day, an empty one included, is shown as it came.
    if (day.size() < 8)
        return day;
    QString s = day.left(4) + QLatin1Char('.') + day.mid(4, 2);
    if (withDay)
        s += QLatin1Char('.') + day.mid(6, 2);
    return s;
}

} // namespace

QDate FilterDateDispatcher::today() { return IDateTime::currentDateTime().date(); }

QString FilterDateDispatcher::dayText(const QDate &date) { return date.toString(QStringLiteral("yyyyMMdd")); }

TimeItem FilterDateDispatcher::installTodayItem() const
{
    // The clock is read once for both ends, so midnight passing between two reads cannot split the
    // day.
    const QString d = dayText(today());
    return make(d, d, TimeSubType::today);
}

TimeItem FilterDateDispatcher::installYesterdayItem() const
{
    const QString d = dayText(today().addDays(-1));
    return make(d, d, TimeSubType::yesterday);
}

TimeItem FilterDateDispatcher::installThisMonthItem() const
{
    const QDate now = today();
    const QDate first(now.year(), now.month(), 1);
    // The period runs a week past today but stays inside the month: on 2024-05-10 it is 20240501
    // to 20240517, while on 2024-05-28 the seventh day ahead is 4 June, so it ends at 20240531.
    QDate end = now.addDays(7);
    if (end.year() != now.year() || end.month() != now.month())
        end = QDate(now.year(), now.month(), now.daysInMonth());
    return make(dayText(first), dayText(end), TimeSubType::thisMonth);
}

TimeItem FilterDateDispatcher::installLastMonthItem() const
{
    const QDate now = today();
    // Stepping back from the first of the month works for months of any length and across a year:
    // on 2024-01-15 it gives 2023-12-01, and the period ends at 20231231.
    const QDate first = QDate(now.year(), now.month(), 1).addMonths(-1);
    const QDate last(first.year(), first.month(), first.daysInMonth());
    return make(dayText(first), dayText(last), TimeSubType::lastMonth);
}

TimeItem FilterDateDispatcher::installCustomBeforeAfterTimeItem() const
{
    const QDate now = today();
    // On 2024-05-31 this gives 20240501 to 20240607.
    return installCustomItem(dayText(now.addDays(-30)), dayText(now.addDays(7)));
}

TimeItem FilterDateDispatcher::installCustomBillTimeItem() const { return installCustomBeforeAfterTimeItem(); }

TimeItem FilterDateDispatcher::installCustomItem(const QString &begin, const QString &end) const
{
    return make(begin, end, TimeSubType::custom);
}

// Recomputes the item for the current day from its subtype alone. A custom item therefore loses
// the dates it held and gets the default range; subtypes without a builder come back unchanged.
TimeItem FilterDateDispatcher::reloadTimeItem(const TimeItem &item) const
{
    switch (item.timeSubType) {
    case TimeSubType::today: return installTodayItem();
    case TimeSubType::yesterday: return installYesterdayItem();
    case TimeSubType::thisMonth: return installThisMonthItem();
    case TimeSubType::lastMonth: return installLastMonthItem();
    case TimeSubType::custom: return installCustomBeforeAfterTimeItem();
    default: return item;
    }
}

QList<TimeItem> FilterDateDispatcher::fetchFixedTimeItems(bool withLastMonth) const
{
    if (withLastMonth)
        return {installTodayItem(), installYesterdayItem(), installLastMonthItem(), installThisMonthItem()};
    return {installTodayItem(), installYesterdayItem(), installThisMonthItem()};
}

QString FilterDateDispatcher::fetchTitleName(TimeSubType subType)
{
    switch (subType) {
    case TimeSubType::yesterday: return iTr(QStringLiteral("昨日"));
    case TimeSubType::today: return iTr(QStringLiteral("今日"));
    case TimeSubType::tomorrow: return iTr(QStringLiteral("明日"));
    case TimeSubType::lastWeek: return iTr(QStringLiteral("上周"));
    case TimeSubType::thisWeek: return iTr(QStringLiteral("本周"));
    case TimeSubType::nextWeek: return iTr(QStringLiteral("下周"));
    case TimeSubType::lastMonth: return iTr(QStringLiteral("上月"));
    case TimeSubType::thisMonth: return iTr(QStringLiteral("本月"));
    case TimeSubType::nextMonth: return iTr(QStringLiteral("下月"));
    case TimeSubType::lastYear: return iTr(QStringLiteral("上年"));
    case TimeSubType::thisYear: return iTr(QStringLiteral("本年"));
    case TimeSubType::nextYear: return iTr(QStringLiteral("明年"));
    case TimeSubType::custom: return QStringLiteral("自定义"); // kept as it is in every language
    }
    return QString();
}

bool FilterDateDispatcher::isTodyItem(const TimeItem &item) const
{
    // The dates decide, not the subtype: a custom range that begins and ends today counts, and an
    // item built as today stops counting after midnight.
    const QString d = dayText(today());
    return item.begin == d && item.end == d;
}

QString FilterDateDispatcher::formatShowDateTime(const TimeItem &item)
{
    if (item.timeSubType == TimeSubType::custom)
        return dotted(item.begin) + QLatin1Char(' ') + iTr(QStringLiteral("至")) + QLatin1Char(' ') + dotted(item.end);
    // A month shows no day, as in "本月 2024.05"; a single day shows in full, as in "昨日 2024.04.30".
    // Only the begin date is used here.
    const bool monthOnly = item.timeSubType == TimeSubType::thisMonth || item.timeSubType == TimeSubType::lastMonth;
    return item.remark + QLatin1Char(' ') + dotted(item.begin, !monthOnly);
}

QStringList FilterDateDispatcher::formatShowDateTimeMay2Lines(const TimeItem &item)
{
    // A custom range gives its two dates as separate strings without the joining word; other items
    // give a single string.
    if (item.timeSubType == TimeSubType::custom)
        return {dotted(item.begin), dotted(item.end)};
    return {formatShowDateTime(item)};
}
