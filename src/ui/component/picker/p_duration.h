#pragma once
// The value of every date and time picker, its column sets and the value lists of the wheels.
#include "common/enum/enum_names.h"

#include <QList>
#include <QString>

enum class DatePickerType { Year, Month, Day, Hour, Minute, Second };
ORVANE_ENUM_NAMES(DatePickerType, "Year", "Month", "Day", "Hour", "Minute", "Second");

enum class DateMode { YMDHMS, YMDHM, YMDH, YMD, YM, Y, MDHMS, MDHM, MDH, MD, HMS, HM, MS, S, M, H };
ORVANE_ENUM_NAMES(DateMode, "YMDHMS", "YMDHM", "YMDH", "YMD", "YM", "Y", "MDHMS", "MDHM", "MDH", "MD", "HMS", "HM",
                  "MS", "S", "M", "H");

// Six whole-number components; 0 is "not set".
class PDuration {
public:
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;

    PDuration() = default;
    PDuration(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
        : year(y), month(mo), day(d), hour(h), minute(mi), second(s) {}

    static PDuration now();
    static PDuration maxDate(); // the calendar date 7 days from now, 00:00:00
    static PDuration minDate(); // the calendar date 364 days before now, 00:00:00
    static PDuration copyNew(const PDuration &value) { return value; }

    void setSingle(DatePickerType type, int value);
    int getSingle(DatePickerType type) const;
    // "HH:mm" for HM, "HH:mm:ss" for HMS, "yyyy-MM-dd" for every other mode.
    QString getDateTimeString(DateMode mode) const;
    // The texts of getDateTimeString compared: -1, 0 or 1.
    int compareTo(const PDuration &other, DateMode mode) const;
    bool isEmpty() const;
    QString toString() const;

    bool operator==(const PDuration &) const = default;
};

// Which columns a mode shows.
class DateItemModel {
public:
    bool year = false, month = false, day = false, hour = false, minute = false, second = false;
    static DateItemModel parse(DateMode mode);
    int length() const;
    bool shows(DatePickerType type) const;
};

class Suffix {
public:
    QString years = QStringLiteral("年"), month = QStringLiteral("月"), days = QStringLiteral("日"),
            hours = QStringLiteral("时"), minutes = QStringLiteral("分"), seconds = QStringLiteral("秒");
    QString getSingle(DatePickerType type) const;
};

class DateTimeData {
public:
    QList<int> year, month, day, hour, minute, second;
    QList<int> &getListByName(DatePickerType type);
    const QList<int> &getListByName(DatePickerType type) const;
};

class TimeUtils {
public:
    static QList<int> _calcCount(int min, int max);
    static QList<int> calcMonth(int min, int max);
    static QList<int> calcDay(int year, int month, int min, int max);
    static QList<int> calcHour(int min, int max);
    static QList<int> calcMinAndSecond(int min, int max);
    static int _calcDateCount(int year, int month);
};
