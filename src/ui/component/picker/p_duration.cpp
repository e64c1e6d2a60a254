/*
 * Holds the arithmetic under the date and time wheels and the text forms by which picker values
 * are compared. A value is six plain integers that the setters store unchecked; the limits come
 * from the list builders, which clamp a requested span to what a month, day, hour or minute can be
 * and then count it out. Columns are looked up by enum position in local arrays, so the order of
 * DatePickerType and DateMode is part of the logic.
 */
#include "ui/component/picker/p_duration.h"

#include "common/utils/i_date_time.h"

PDuration PDuration::now()
{
    // One reading of the clock feeds all six fields; separate readings could straddle a minute or
    // midnight and mix two moments.
    const QDateTime t = IDateTime::currentDateTime();
    return PDuration(t.date().year(), t.date().month(), t.date().day(), t.time().hour(), t.time().minute(),
                     t.time().second());
}

PDuration PDuration::maxDate()
{
    const QDate d = IDateTime::currentDateTime().addSecs(7 * 24 * 3600).date();
    return PDuration(d.year(), d.month(), d.day());
}

PDuration PDuration::minDate()
{
    const QDate d = IDateTime::currentDateTime().addSecs(-364 * 24 * 3600).date();
    return PDuration(d.year(), d.month(), d.day());
}

void PDuration::setSingle(DatePickerType type, int value)
{
    switch (type) {
    case DatePickerType::Year: year = value; break;
    case DatePickerType::Month: month = value; break;
    case DatePickerType::Day: day = value; break;
    case DatePickerType::Hour: hour = value; break;
    case DatePickerType::Minute: minute = value; break;
    case DatePickerType::Second: second = value; break;
    }
}

int PDuration::getSingle(DatePickerType type) const
{
    switch (type) {
    case DatePickerType::Year: return year;
    case DatePickerType::Month: return month;
    case DatePickerType::Day: return day;
    case DatePickerType::Hour: return hour;
    case DatePickerType::Minute: return minute;
    case DatePickerType::Second: return second;
    }
    return 0;
}

QString PDuration::getDateTimeString(DateMode mode) const
{
    const auto z = IDateTime::dateFillZero;
    if (mode == DateMode::HM)
        return z(hour) + QLatin1Char(':') + z(minute);
    if (mode == DateMode::HMS)
        return z(hour) + QLatin1Char(':') + z(minute) + QLatin1Char(':') + z(second);
    return z(year) + QLatin1Char('-') + z(month) + QLatin1Char('-') + z(day);
}

int PDuration::compareTo(const PDuration &other, DateMode mode) const
{
    // Text order equals time order only because the parts are zero-filled and run from largest to
    // smallest: "2024-03-09" sorts before "2024-03-10", while an unpadded "9" would sort after
    // "10". Parts the mode leaves out do not count, so 08:30:10 and 08:30:50 are equal under HM.
    const int c = getDateTimeString(mode).compare(other.getDateTimeString(mode));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool PDuration::isEmpty() const
{
    // Midnight with no date set also counts as empty, since 0 is both a real hour and "not set".
    return !year && !month && !day && !hour && !minute && !second;
}

QString PDuration::toString() const
{
    return QStringLiteral("PDuration{year: %1, month: %2, day: %3, hour: %4, minute: %5, second: %6}")
        .arg(year).arg(month).arg(day).arg(hour).arg(minute).arg(second);
}

DateItemModel DateItemModel::parse(DateMode mode)
{
    // Indexed by the enum's value, so the rows must stay in DateMode order. M at index 14 is the
    // month, whereas the M in HM and MS is the minute.
    static const char *const suffixes[] = {"年月日时分秒", "年月日时分", "年月日时", "年月日", "年月", "年",
                                           "月日时分秒",   "月日时分",   "月日时",   "月日",   "时分秒", "时分",
                                           "分秒",         "秒",         "月",       "时"};
    const QString s = QString::fromUtf8(suffixes[int(mode)]);
    DateItemModel m;
    m.year = s.contains(QStringLiteral("年"));
    m.month = s.contains(QStringLiteral("月"));
    m.day = s.contains(QStringLiteral("日"));
    m.hour = s.contains(QStringLiteral("时"));
    m.minute = s.contains(QStringLiteral("分"));
    m.second = s.contains(QStringLiteral("秒"));
    return m;
}

int DateItemModel::length() const
{
    return int(year) + int(month) + int(day) + int(hour) + int(minute) + int(second);
}

bool DateItemModel::shows(DatePickerType type) const
{
    const bool flags[] = {year, month, day, hour, minute, second};
    return flags[int(type)];
}

QString Suffix::getSingle(DatePickerType type) const
{
    const QString texts[] = {years, month, days, hours, minutes, seconds};
    return texts[int(type)];
}

QList<int> &DateTimeData::getListByName(DatePickerType type)
{
    QList<int> *lists[] = {&year, &month, &day, &hour, &minute, &second};
    return *lists[int(type)];
}

const QList<int> &DateTimeData::getListByName(DatePickerType type) const
{
    // The cast only lets both overloads share one table; the list goes back out as const, so
    // nothing is written through it.
    return const_cast<DateTimeData *>(this)->getListByName(type);
}

QList<int> TimeUtils::_calcCount(int min, int max)
{
    QList<int> out;
    // Both ends are included; a max below min gives an empty list.
    for (int i = min; i <= max; ++i)
        out.append(i);
    return out;
}

QList<int> TimeUtils::calcMonth(int min, int max)
{
    // An unset minimum of 0 becomes month 1, but a maximum of 0 is not widened and leaves the list
    // empty, so callers replace it first.
    return _calcCount(min <= 0 ? 1 : min, max > 12 ? 12 : max);
}

QList<int> TimeUtils::calcDay(int year, int month, int min, int max)
{
    // The month's real length wins over the requested maximum: February 2023 asked for 1 to 31
    // yields 1 to 28.
    return _calcCount(min <= 0 ? 1 : min, std::min(max, _calcDateCount(year, month)));
}

QList<int> TimeUtils::calcHour(int min, int max)
{
    return _calcCount(min < 0 ? 0 : min, max > 23 ? 23 : max);
}

QList<int> TimeUtils::calcMinAndSecond(int min, int max)
{
    return _calcCount(min < 0 ? 0 : min, max > 59 ? 59 : max);
}

int TimeUtils::_calcDateCount(int year, int month)
{
    switch (month) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12:
        return 31;
    case 2:
        // Gregorian rule: 1900 has 28 days, 2000 has 29. An unset year 0 divides by 400 and so
        // counts as a leap year.
        return ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0) ? 29 : 28;
    default:
        return 30;
    }
}
