#pragma once
#include "common/enum/shared_enums.h"
#include "common/utils/json_types.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

// The date and time forms the program writes. Names leave the program as patterns (see IFormatHelper).
enum class IDateFormat {
    full, y_mo_d_h_m, y_mo_d, y_mo, mo_d, mo_d_h_m, h_m_s,
    zh_full, zh_y_mo_d_h_m, zh_y_mo_d, zh_y_mo, zh_mo_d, zh_mo_d_h_m, zh_h_m_s, zh_h_m,
    ex_none_full, ex_none_y_mo_d, ex_dot_full, ex_dot_y_mo_d_h_m, ex_dot_mo_d_h_m, ex_dot_y_mo_d, ex_dot_y_mo,
    ex_dot_mo_d, ex_slash_y_mo_d
};
ORVANE_ENUM_NAMES(IDateFormat, "full", "y_mo_d_h_m", "y_mo_d", "y_mo", "mo_d", "mo_d_h_m", "h_m_s", "zh_full",
                  "zh_y_mo_d_h_m", "zh_y_mo_d", "zh_y_mo", "zh_mo_d", "zh_mo_d_h_m", "zh_h_m_s", "zh_h_m",
                  "ex_none_full", "ex_none_y_mo_d", "ex_dot_full", "ex_dot_y_mo_d_h_m", "ex_dot_mo_d_h_m",
                  "ex_dot_y_mo_d", "ex_dot_y_mo", "ex_dot_mo_d", "ex_slash_y_mo_d");

class IFormatHelper {
public:
    // The pattern of a value; the "ex_" values give their own name (commonFormatDateTime builds those).
    static QString transferEnumDateFormat(IDateFormat format);
};

// Throttle of a repeated server load: it may run again once `limit` units of `differ` have passed
// since the run recorded under `where` (recorded per merchant and user).
struct TimeIntervalCfg {
    QString where;
    int limit = 0;
    TimeDiffer differ = TimeDiffer::minute;
    bool isBindUid = true;
    bool isBindCid = true;
    Json toJson() const;
};

// Dates travel as local wall-clock texts; no zone is stored or converted (tzConvert is ignored).
// A text that is not a readable date gives "" (or 0, or empty texts) and a log line.
class IDateTime {
public:
    static QDateTime currentDateTime(bool tzConvert = false);
    static QDateTime defaultDateTime();
    // "yyyy-MM-dd HH:mm:ss.zzz", then three more digits of microseconds when they are not 0.
    static QString currentStrDateTime(bool tzConvert = false);
    static QString formatToDateTimeNow();
    static QString commonFormatDateTime(const QString &anyStrDate = QString(), IDateFormat format = IDateFormat::y_mo_d,
                                        bool tzConvert = true);
    static QString commonExtendFormatDateTime(const QString &date);
    static QString beforeDaysStrDate(const QString &anyStrDate = QString(), int days = 0,
                                     IDateFormat format = IDateFormat::y_mo_d);
    static QString afterDaysStrDate(int days, IDateFormat format = IDateFormat::y_mo_d);
    static QDateTime afterDaysDate();
    // "yyyyMM01" and "yyyyMMdd" of the first and the last day of the date's month.
    static QStringList fetchFirstAndLastDate(const QString &anyStrDate = QString());
    static QString firstDayOfMonth();
    static int daysInMonth(int year, int month);
    static QString dateFillZero(int n);
    // Year, month, day (unpadded) and weekday 1 (Monday) to 7.
    static QStringList partsFromSegmentDate(const QString &date);
    static QStringList chineseWeekNames();
    // Whole units from a to b, cut towards zero; an empty text is today at 00:00.
    static qint64 dateDifference(const QString &a, TimeDiffer unit, const QString &b);
    static bool isOverLimitTime(const TimeIntervalCfg &cfg);

    // Reads a date text of the accepted forms; nullopt when it is none of them.
    static std::optional<QDateTime> parseDate(const QString &text);

    // Tests set the clock the program reads; an empty function restores the system clock.
    using Clock = std::function<QDateTime()>;
    static void setClockForTest(Clock clock);
};
