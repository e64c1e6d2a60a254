#pragma once
// The ready-made periods (today, yesterday, this month, last month, the default custom range) and
// their display texts. Every call reads the current date afresh.
#include "ui/base/time_item.h"

#include <QDate>

class FilterDateDispatcher {
public:
    TimeItem installTodayItem() const;
    TimeItem installYesterdayItem() const;
    TimeItem installThisMonthItem() const;
    TimeItem installLastMonthItem() const;
    TimeItem installCustomBeforeAfterTimeItem() const;
    TimeItem installCustomBillTimeItem() const;
    TimeItem installCustomItem(const QString &begin, const QString &end) const;
    TimeItem reloadTimeItem(const TimeItem &item) const;
    QList<TimeItem> fetchFixedTimeItems(bool withLastMonth = false) const;
    static QString fetchTitleName(TimeSubType subType);
    bool isTodyItem(const TimeItem &item) const;
    static QString formatShowDateTime(const TimeItem &item);
    static QStringList formatShowDateTimeMay2Lines(const TimeItem &item);

    static QString dayText(const QDate &date); // "yyyyMMdd"

    // The local date of the program's clock (IDateTime, which tests can set).
    static QDate today();
};
