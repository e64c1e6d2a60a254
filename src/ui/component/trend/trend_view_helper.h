#pragma once
// What the trend chart computes: the points and labels of a day list and a y axis with simple
// bounds and a simple step.
#include "common/enum/shared_enums.h"
#include "common/utils/json_types.h"

#include <QList>
#include <QPointF>
#include <QStringList>

struct TrendOriginData {
    QString date;
    double value = 0;
    static TrendOriginData fromJson(const Json &json); // "date", "sales_amt"
    Json toJson() const;                               // {"date", "value"}
};

struct TrendData {
    int count = 1;
    int minValue = 0;
    int maxValue = 1;
    int stepY = 1;
    QList<QPointF> spots;
    QStringList xLabels;
};


struct AxisBounds {
    int maxValue = 0;
    int minValue = 0;
    int stepY = 1;
    bool operator==(const AxisBounds &) const = default;
};

class TrendViewHelper {
public:
    static constexpr int kSteps = 5;

    static TrendData installDayTrend(const QList<TrendOriginData> &days, double largest, double smallest);
    static AxisBounds calculateMaxMinValue(double largest, double smallest);
    static int ceilNumber(double x);

    // The x positions that carry a bottom label, by the number of points (none above 31).
    static QList<int> xSpots(int count);
    // The bottom label at x for the time type; "" where x carries none.
    static QString bottomTitle(const TrendData &data, TimeType type, int x);
    // The left label of a value: 500, 2.5K, 10K, -60; the letters as words in Chinese.
    static QString leftTitle(double value, bool chineseFamily);
    static int leftTitleReservedSize(int maxValue);
    // The line through the points as a smooth curve, sampled: each span is a cubic whose control
    // points sit smoothness x (next - previous) / 2 from its ends, with their height kept between the
    // span's two points, so the curve never rises above or dips below its points. A point that is a
    // peak or a trough, or whose rise to a neighbour is within threshold, is passed level.
    static QList<QPointF> smoothCurve(const QList<QPointF> &points, double smoothness, double threshold,
                                      int samplesPerSpan = 16);
    // The tooltip of the point at index: the date, then "• ￥ " and the amount with two decimals.
    static QStringList tooltipLines(const TrendData &data, int index);
};
