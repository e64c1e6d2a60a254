/*
 * Reads, formats and compares date texts. Input mostly goes through baseOf(), which takes an empty
 * text as now and hands anything else to parseMoment(); the resulting Moment is turned back into
 * text by formatMoment() or measured by dateDifference(). now() is the one source of the current
 * time, so a clock set for tests moves whatever depends on it here. isOverLimitTime() builds on
 * these and keeps its last run times in CommonStore. Methods for which an empty text must not mean
 * now test for it before they call baseOf().
 */
#include "common/utils/i_date_time.h"
#include "common/config_center/common_store.h"
#include "common/helper_center/process_state.h"

#include "common/utils/check.h"
#include "common/utils/mine_log_util.h"

#include <QRegularExpression>
#include <chrono>

namespace {

// A point of time as the program reads it: Qt keeps milliseconds, the rest rides beside it.
struct Moment {
    QDateTime dt;
    int micro = 0; // 0..999 below the millisecond

    // Counts from the epoch, so two moments read with different zones still compare correctly.
    qint64 totalMicros() const { return dt.toMSecsSinceEpoch() * 1000 + micro; }
};

IDateTime::Clock &testClock()
{
    static IDateTime::Clock c;
    // The static makes the reset register once, at first use; running it empties the clock, and
    // now() reads the system time again.
    static const bool registered = (ProcessState::addReset("IDateTime clock", [] { c = {}; }), true);
    Q_UNUSED(registered)
    return c;
}

Moment now()
{
    // A test clock has no microseconds, so its texts end after three fraction digits.
    if (testClock())
        return Moment{testClock()(), 0};
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(
                        std::chrono::system_clock::now().time_since_epoch()).count();
    // 1700000000123456 µs splits into 1700000000123 ms and 456 µs.
    return Moment{QDateTime::fromMSecsSinceEpoch(us / 1000), int(us % 1000)};
}

// width is a minimum: 7 in width 2 gives "07", while a longer number is written whole.
QString pad(int n, int width) { return QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0')); }

// Pattern letters: yyyy MM dd HH mm ss; every other character stands for itself.
QString formatWith(const QDateTime &dt, const QString &pattern)
{
    const QDate d = dt.date();
    const QTime t = dt.time();
    QString out;
    out.reserve(pattern.size() + 4);
    for (qsizetype i = 0; i < pattern.size();) {
        // Tokens are matched at the current position and are case-sensitive: "MM" is the month,
        // "mm" the minute. A lone "M" matches nothing and is copied as it stands.
        const QStringView rest = QStringView(pattern).mid(i);
        if (rest.startsWith(u"yyyy")) {
            out += pad(d.year(), 4);
            i += 4;
            continue;
        }
        struct Two {
            const char16_t *token;
            int value;
        };
        const Two twos[] = {{u"MM", d.month()}, {u"dd", d.day()}, {u"HH", t.hour()}, {u"mm", t.minute()}, {u"ss", t.second()}};
        bool matched = false;
        for (const Two &two : twos) {
            if (rest.startsWith(QStringView(two.token))) {
                out += pad(two.value, 2);
                i += 2;
                matched = true;
                break;
            }
        }
        if (!matched)
            out += pattern[i++];
    }
    return out;
}

QString dateTimeText(const Moment &m)
{
    QString text = formatWith(m.dt, QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QLatin1Char('.') + pad(m.dt.time().msec(), 3);
    // The padding keeps the place value: 5 µs after 120 ms gives ".120005", not ".1205".
    if (m.micro != 0)
        text += pad(m.micro, 3);
    return text;
}

std::optional<Moment> parseMoment(const QString &text)
{
    // \2 repeats whatever the first separator was, so "2024-01-05" and "20240105" pass and
    // "2024-0105" does not. \z, unlike $, also refuses a line feed at the end. Groups: 1 year, 3
    // month, 4 day, 5 to 7 time, 8 fraction, 9 zone.
    static const QRegularExpression re(QStringLiteral(
        "^(\\d{4})(-?)(\\d{2})\\2(\\d{2})"                       // date, both dashes or none
        "(?:[ T](\\d{2})(?::?(\\d{2})(?::?(\\d{2}))?)?"           // HH, HH:mm or HH:mm:ss
        "(?:[.,](\\d+))?"                                        // fraction of a second
        "(Z|[+-]\\d{2}:\\d{2})?)?\\z"));                            // zone, after a time only
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    // Parts left out count as 0: "2024-01-05 08" is 08:00:00.
    const auto num = [&](int i) { return m.captured(i).isEmpty() ? 0 : m.captured(i).toInt(); };
    const QDate date(num(1), num(3), num(4));
    QString frac = m.captured(8);
    // Filled or cut to six digits, never rounded: "5" becomes 500000 µs, so 500 ms; "1234567"
    // becomes 123456, so 123 ms and 456 µs.
    frac = (frac + QStringLiteral("000000")).left(6);
    const int micros = frac.toInt();
    const QTime time(num(5), num(6), num(7), micros / 1000);
    // The pattern checks digits only; 2023-02-29 or hour 25 is refused here.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    // The zone stays with the value and nothing is converted to local time: "2024-01-05T23:00:00Z"
    // is formatted with 23:00 everywhere, though dateDifference() does take the offset into
    // account.
    const QString zone = m.captured(9);
    QDateTime dt;
    if (zone.isEmpty()) {
        dt = QDateTime(date, time);
    } else if (zone == QLatin1String("Z")) {
        dt = QDateTime(date, time, Qt::UTC);
    } else {
        const QString digits = QString(zone).remove(QLatin1Char(':'));
        const int sign = digits.startsWith(QLatin1Char('-')) ? -1 : 1;
        // "+08:00" gives 8 * 3600 = 28800 seconds, "-05:30" gives -(18000 + 1800) = -19800; the
        // sign covers the minutes too.
        const int offset = sign * (digits.mid(1, 2).toInt() * 3600 + digits.mid(3, 2).toInt() * 60);
        dt = QDateTime(date, time, Qt::OffsetFromUTC, offset);
    }
    if (!dt.isValid())
        return std::nullopt;
    return Moment{dt, micros % 1000};
}

// Empty means now; an unreadable text (a date field of a cloud answer among them, which is outside
// input) is logged and gives nullopt.
std::optional<Moment> baseOf(const QString &anyStrDate, const char *what)
{
    if (anyStrDate.isEmpty())
        return now();
    std::optional<Moment> m = parseMoment(anyStrDate);
    if (!m)
        MineLogUtil::log(QStringLiteral("%1: not a date: %2").arg(QLatin1String(what), anyStrDate), QString(), true);
    return m;
}

// The dashed pattern an "ex_" value is written with before its separator goes in.
QString exDashedPattern(IDateFormat f)
{
    switch (f) {
    case IDateFormat::ex_dot_full: return QStringLiteral("yyyy-MM-dd HH:mm:ss");
    case IDateFormat::ex_dot_y_mo_d_h_m: return QStringLiteral("yyyy-MM-dd HH:mm");
    case IDateFormat::ex_dot_mo_d_h_m: return QStringLiteral("MM-dd HH:mm");
    case IDateFormat::ex_dot_y_mo: return QStringLiteral("yyyy-MM");
    case IDateFormat::ex_dot_mo_d: return QStringLiteral("MM-dd");
    // Serves the three year-month-day forms, which differ only in their separator.
    default: return QStringLiteral("yyyy-MM-dd");
    }
}

QString exSeparator(IDateFormat f)
{
    if (f == IDateFormat::ex_none_y_mo_d)
        return QString();
    if (f == IDateFormat::ex_slash_y_mo_d)
        return QStringLiteral("/");
    return QStringLiteral(".");
}

QString formatMoment(const Moment &m, IDateFormat format)
{
    // The "ex_" values must not reach transferEnumDateFormat(), which answers them with their own
    // name instead of a pattern. The test rests on the names, so a new value built this way needs
    // that prefix.
    if (!enumName(format).startsWith(QLatin1String("ex_")))
        return formatWith(m.dt, IFormatHelper::transferEnumDateFormat(format));
    // Has its own pattern because swapping the dashes alone would leave the blank and the colons
    // in.
    if (format == IDateFormat::ex_none_full)
        return formatWith(m.dt, QStringLiteral("yyyyMMddHHmmss"));
    // Only dashes are swapped: ex_dot_y_mo_d_h_m gives "2024.01.05 08:09".
    return formatWith(m.dt, exDashedPattern(format)).replace(QLatin1Char('-'), exSeparator(format));
}

// (year, month, day) with a day out of range rolling into the neighbouring months.
QDate rolledDate(int year, int month, qint64 day) { return QDate(year, month, 1).addDays(day - 1); }

} // namespace

QString IFormatHelper::transferEnumDateFormat(IDateFormat format)
{
    switch (format) {
    case IDateFormat::y_mo_d_h_m: return QStringLiteral("yyyy-MM-dd HH:mm");
    case IDateFormat::y_mo_d: return QStringLiteral("yyyy-MM-dd");
    case IDateFormat::y_mo: return QStringLiteral("yyyy-MM");
    case IDateFormat::mo_d: return QStringLiteral("MM-dd");
    case IDateFormat::mo_d_h_m: return QStringLiteral("MM-dd HH:mm");
    case IDateFormat::h_m_s: return QStringLiteral("HH:mm:ss");
    case IDateFormat::zh_full: return QStringLiteral("yyyy年MM月dd日 HH时mm分ss秒");
    case IDateFormat::zh_y_mo_d_h_m: return QStringLiteral("yyyy年MM月dd日 HH时mm分");
    case IDateFormat::zh_y_mo_d: return QStringLiteral("yyyy年MM月dd日");
    case IDateFormat::zh_y_mo: return QStringLiteral("yyyy年MM月");
    case IDateFormat::zh_mo_d: return QStringLiteral("MM月dd日");
    case IDateFormat::zh_mo_d_h_m: return QStringLiteral("MM月dd日 HH时mm分");
    case IDateFormat::zh_h_m_s: return QStringLiteral("HH时mm分ss秒");
    case IDateFormat::zh_h_m: return QStringLiteral("HH时mm分");
    default:
        if (enumName(format).startsWith(QLatin1String("ex_")))
            return enumName(format);
        // IDateFormat::full has no case of its own and ends up here.
        return QStringLiteral("yyyy-MM-dd HH:mm:ss");
    }
}

Json TimeIntervalCfg::toJson() const
{
    return Json{{"where", where.toStdString()}, {"limit", limit}, {"differ", enumText(differ).toStdString()},
                {"isBindUid", isBindUid}, {"isBindCid", isBindCid}};
}

QDateTime IDateTime::currentDateTime(bool) { return now().dt; }

// Midnight of that day in local time, which is the epoch itself only where the local offset is
// zero.
QDateTime IDateTime::defaultDateTime() { return QDateTime(QDate(1970, 1, 1), QTime(0, 0)); }

QString IDateTime::currentStrDateTime(bool) { return dateTimeText(now()); }

QString IDateTime::formatToDateTimeNow() { return formatMoment(now(), IDateFormat::full); }

QString IDateTime::commonFormatDateTime(const QString &anyStrDate, IDateFormat format, bool)
{
    const std::optional<Moment> m = baseOf(anyStrDate, "commonFormatDateTime");
    return m ? formatMoment(*m, format) : QString();
}

QString IDateTime::commonExtendFormatDateTime(const QString &date)
{
    // Without this an empty date would come out as today.
    if (date.isEmpty())
        return QString();
    return commonFormatDateTime(date, IDateFormat::ex_dot_y_mo_d);
}

QString IDateTime::beforeDaysStrDate(const QString &anyStrDate, int days, IDateFormat format)
{
    const std::optional<Moment> base = baseOf(anyStrDate, "beforeDaysStrDate");
    if (!base)
        return QString();
    const QDate d = base->dt.date();
    // A day of 0 or less rolls back: one day before 2024-03-01 asks for day 0 of March and gets
    // 2024-02-29. Negative days go forward. The time is set to 00:00, whatever the base had.
    return formatMoment(Moment{QDateTime(rolledDate(d.year(), d.month(), qint64(d.day()) - days), QTime(0, 0))}, format);
}

QString IDateTime::afterDaysStrDate(int days, IDateFormat format)
{
    const Moment base = now();
    const QDate d = base.dt.date();
    // Keeps the current hour but drops the minutes, so 14:35 becomes 14:00 in formats that show a
    // time.
    const QDateTime dt(rolledDate(d.year(), d.month(), qint64(d.day()) + days), QTime(base.dt.time().hour(), 0));
    return formatMoment(Moment{dt}, format);
}

QDateTime IDateTime::afterDaysDate() { return now().dt.addDays(7); }

QStringList IDateTime::fetchFirstAndLastDate(const QString &anyStrDate)
{
    const std::optional<Moment> base = baseOf(anyStrDate, "fetchFirstAndLastDate");
    // Two entries even on failure, so callers may take first() and last() unchecked.
    if (!base)
        return {QString(), QString()};
    const QDate d = base->dt.date();
    const QString ym = QString::number(d.year()) + dateFillZero(d.month());
    // 2024-02-10 gives "20240201" and "20240229".
    const QStringList dates{ym + QStringLiteral("01"), ym + dateFillZero(daysInMonth(d.year(), d.month()))};
    MineLogUtil::log(QStringLiteral("month =====> any: ") + dateTimeText(*base) + QStringLiteral(", dates: [")
                     + dates.join(QStringLiteral(", ")) + QLatin1Char(']'));
    return dates;
}

QString IDateTime::firstDayOfMonth()
{
    // The undashed date is read back by parseMoment() and written as "yyyy-MM-dd".
    const QString first = commonFormatDateTime(fetchFirstAndLastDate().first(), IDateFormat::y_mo_d);
    MineLogUtil::log(QStringLiteral("本月开始日期: ") + first);
    return first;
}

int IDateTime::daysInMonth(int year, int month)
{
    if (month == 2) {
        // 2024 and 2000 are leap years, 1900 is not.
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        return leap ? 29 : 28;
    }
    if (month == 4 || month == 6 || month == 9 || month == 11)
        return 30;
    // A month outside 1 to 12 also gets 31, so the caller has to pass a real one.
    return 31;
}

QString IDateTime::dateFillZero(int n)
{
    // Widened before negating, as the smallest int has no positive int counterpart. -5 gives
    // "-05".
    const qint64 abs = n < 0 ? -qint64(n) : qint64(n);
    return (n < 0 ? QStringLiteral("-") : QString()) + (abs < 10 ? QStringLiteral("0") : QString()) + QString::number(abs);
}

QStringList IDateTime::partsFromSegmentDate(const QString &date)
{
    // An empty date gives four empty texts here rather than the parts of today.
    if (date.isEmpty())
        return {QString(), QString(), QString(), QString()};
    const std::optional<Moment> m = baseOf(date, "partsFromSegmentDate");
    if (!m)
        return {QString(), QString(), QString(), QString()};
    const QDate d = m->dt.date();
    return {QString::number(d.year()), QString::number(d.month()), QString::number(d.day()), QString::number(d.dayOfWeek())};
}

QStringList IDateTime::chineseWeekNames()
{
    // Starts on Monday, so the weekday from partsFromSegmentDate() minus 1 is the index.
    return {QStringLiteral("周一"), QStringLiteral("周二"), QStringLiteral("周三"), QStringLiteral("周四"),
            QStringLiteral("周五"), QStringLiteral("周六"), QStringLiteral("周日")};
}

qint64 IDateTime::dateDifference(const QString &a, TimeDiffer unit, const QString &b)
{
    const auto read = [](const QString &text) -> std::optional<Moment> {
        // Formatting to the day and reading it back strips the time, leaving today at 00:00.
        if (text.isEmpty())
            return parseMoment(commonFormatDateTime(QString(), IDateFormat::y_mo_d));
        return baseOf(text, "dateDifference");
    };
    const std::optional<Moment> ma = read(a);
    const std::optional<Moment> mb = read(b);
    // The same 0 as for equal times, so a caller cannot tell an unreadable date from no
    // difference.
    if (!ma || !mb)
        return 0;
    // Positive when b is later. Units are elapsed time, not calendar steps: from the 1st at 12:00
    // to the 3rd at 11:00 is 47 hours, hence 1 day.
    const qint64 d = mb->totalMicros() - ma->totalMicros();
    qint64 per = 1000;
    QString label;
    switch (unit) {
    case TimeDiffer::day: per = 86'400'000'000LL; label = QStringLiteral("天"); break;
    case TimeDiffer::hour: per = 3'600'000'000LL; label = QStringLiteral("时"); break;
    case TimeDiffer::minute: per = 60'000'000LL; label = QStringLiteral("分"); break;
    case TimeDiffer::second: per = 1'000'000LL; label = QStringLiteral("秒"); break;
    case TimeDiffer::millisecond: per = 1000; label = QStringLiteral("毫秒"); break;
    }
    const qint64 n = d / per; // C++ division cuts towards zero
    if (unit == TimeDiffer::day || unit == TimeDiffer::hour)
        MineLogUtil::log(a + QLatin1Char(' ') + b + QStringLiteral(" 两个时间差为: ") + QString::number(n) + label);
    else
        MineLogUtil::log(QStringLiteral("两个时间差为: ") + QString::number(n) + label);
    return n;
}

bool IDateTime::isOverLimitTime(const TimeIntervalCfg &cfg)
{
    // True means the load may run now, and its time is recorded at once, before the caller starts
    // it; a load that then fails still counts as the last run.
    const QString key = CommonStore::keyBind(QStringLiteral("last_load_time"), true, true);
    Json map = CommonStore::readMap(key);
    const std::string where = cfg.where.toStdString();
    QString last = Check::checkStringValue(map.contains(where) ? std::as_const(map)[where] : Json());
    // An unreadable record must not hold the load back for ever.
    if (last.isEmpty() || !baseOf(last, "isOverLimitTime"))
        last = QStringLiteral("1970-01-01 00:00:00");
    // Taken once, so the time compared is the time recorded.
    const QString current = currentStrDateTime();
    // Whole units are compared: with a limit of 5 minutes, 4:59 counts as 4 and is held back, 5:00
    // passes.
    if (dateDifference(last, cfg.differ, current) < cfg.limit) {
        MineLogUtil::log(QStringLiteral("limit time【") + cfg.where + QStringLiteral("】不要频繁的去调接口"));
        return false;
    }
    MineLogUtil::log(QStringLiteral("limit time【") + cfg.where + QStringLiteral("】记录前的时间：") + jsonText(map));
    // Replaces this entry only; the whole map is written back, so the times of other loads stay.
    map[where] = current.toStdString();
    MineLogUtil::log(QStringLiteral("limit time【") + cfg.where + QStringLiteral("】记录后的时间：") + jsonText(map));
    CommonStore::writeMap(key, map);
    return true;
}

std::optional<QDateTime> IDateTime::parseDate(const QString &text)
{
    // Unlike baseOf(), an empty text gives nullopt and nothing is logged; microseconds are
    // dropped.
    if (std::optional<Moment> m = parseMoment(text))
        return m->dt;
    return std::nullopt;
}

void IDateTime::setClockForTest(Clock clock) { testClock() = std::move(clock); }
