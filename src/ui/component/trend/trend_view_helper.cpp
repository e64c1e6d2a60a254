/*
 * Computes what the trend chart shows, without keeping state between calls. installDayTrend()
 * turns day records into points and gets the axis range from calculateMaxMinValue(), which rounds
 * with ceilNumber(). The label, tooltip and curve functions then work on that result. Positions
 * along x count from 1 while the lists count from 0, so a label at x is read from index x - 1.
 */
#include "ui/component/trend/trend_view_helper.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/utils/check.h"
#include "common/utils/i_date_time.h"
#include "common/utils/i_number.h"
#include "common/utils/mine_log_util.h"
#include "common/i18n/i18n_text.h"

#include <cmath>

// Anything but an object gives the default record, with an empty date and 0. The test comes first
// because value() works only on objects; a missing key reaches the Check functions as a null Json.
TrendOriginData TrendOriginData::fromJson(const Json &json)
{
    TrendOriginData d;
    if (!json.is_object())
        return d;
    d.date = Check::checkStringValue(json.value("date", Json()));
    d.value = Check::checkDoubleValue(json.value("sales_amt", Json()));
    return d;
}

// The amount is written as "value" while fromJson() reads "sales_amt", so the two are not
// inverses.
Json TrendOriginData::toJson() const
{
    return Json{{"date", toStd(date)}, {"value", value}};
}

// An empty list returns the defaults: count 1, range 0 to 1, step 1 and no points. The caller
// supplies largest and smallest, and they are not compared with the days, so they must cover the
// values for the points to fit the axis.
TrendData TrendViewHelper::installDayTrend(const QList<TrendOriginData> &days, double largest, double smallest)
{
    TrendData data;
    if (days.isEmpty())
        return data;
    for (int i = 0; i < days.size(); ++i) {
        data.spots.append(QPointF(i + 1, days[i].value));
        data.xLabels.append(days[i].date);
    }
    data.count = int(data.spots.size());
    const AxisBounds b = calculateMaxMinValue(largest, smallest);
    data.maxValue = b.maxValue;
    data.minValue = b.minValue;
    data.stepY = b.stepY;
    MineLogUtil::log(QStringLiteral("=== chart day maxValue: %1").arg(data.maxValue));
    MineLogUtil::log(QStringLiteral("=== chart day minValue: %1").arg(data.minValue));
    MineLogUtil::log(QStringLiteral("=== chart day stepY: %1").arg(data.stepY));
    MineLogUtil::log(QStringLiteral("=== chart day length: %1").arg(data.count));
    MineLogUtil::log(QStringLiteral("=== chart day preLength: 0"));
    return data;
}

// Rounds up to a coarse number, with 5 as the least result, also for zero and negative input.
// Within the int range the results are multiples of 5, so dividing by kSteps leaves no remainder
// and a step is at least 1.
int TrendViewHelper::ceilNumber(double x)
{
    if (x <= 5 + 1e-7)
        return 5;
    if (x <= 10 + 1e-7)
        return 10;
    const double base = x <= 50 + 1e-7 ? 10 : 50;
    MineLogUtil::log(QStringLiteral("ret ret ret baseNum: %1").arg(base));
    // Counts the divisions, then scales the rounded rest back up. 37 has base 10 and becomes 4 x
    // 10 = 40; 120 has base 50 and becomes 3 x 50 = 150; 3000 is divided twice to 1.2 and becomes
    // 2 x 2500 = 5000.
    int c = 0;
    while (x >= base) {
        x /= base;
        ++c;
    }
    return int(std::llround(std::ceil(x) * std::pow(base, c)));
}

AxisBounds TrendViewHelper::calculateMaxMinValue(double largest, double smallest)
{
    const bool largestZero = std::fabs(largest) <= 1e-7;
    const bool smallestZero = std::fabs(smallest) <= 1e-7;
    ValueStatus status;
    // A largest value of zero above a negative smallest one gives a product of zero, so it needs
    // its own test; otherwise it would count as only positive and lose the part below zero.
    if ((largestZero && !smallestZero) || INumber::toDoubleFromCalcDoubles(QStringLiteral("*"), largest, smallest) < -1e-7)
        status = ValueStatus::all;
    else if (largest >= -1e-7 || smallest >= -1e-7)
        status = ValueStatus::onlyPositive;
    else
        status = ValueStatus::onlyNegative;
    MineLogUtil::log(QStringLiteral("=== chart valueStatus Value: ") + enumText(status));
    AxisBounds b;
    switch (status) {
    case ValueStatus::onlyPositive:
        // The axis starts at 0 however high the smallest value is: a largest of 120 gives 0 to 150
        // with step 30.
        b.maxValue = ceilNumber(largest);
        b.minValue = 0;
        b.stepY = b.maxValue / kSteps;
        break;
    case ValueStatus::onlyNegative: {
        // Mirrors the positive case using only the smallest value: -37 gives -40 to 0 with step 8.
        const int n = ceilNumber(std::fabs(smallest));
        b.maxValue = 0;
        b.minValue = -n;
        b.stepY = n / kSteps;
        break;
    }
    case ValueStatus::all: {
        // For 120 and -37, a is 150, c is 40 and t is ceilNumber(190) = 200, so the step is 40.
        // The bounds move outward to 160 and -80, as one already on a step gains a whole step.
        // Both are multiples of the step, so zero gets a label.
        const int a = ceilNumber(largest);
        const int c = ceilNumber(std::fabs(smallest));
        const int t = ceilNumber(a + c);
        MineLogUtil::log(QStringLiteral("=== chart calMaxInt Value: %1").arg(a));
        MineLogUtil::log(QStringLiteral("=== chart calMinInt Value: %1").arg(c));
        MineLogUtil::log(QStringLiteral("=== chart totalInt Value: %1").arg(t));
        b.stepY = t / kSteps;
        b.maxValue = a + b.stepY - (a % b.stepY);
        b.minValue = -(c + b.stepY - (c % b.stepY));
        break;
    }
    }
    MineLogUtil::log(QStringLiteral("=== chart maxInt Value: %1").arg(b.maxValue));
    MineLogUtil::log(QStringLiteral("=== chart minInt Value: %1").arg(b.minValue));
    MineLogUtil::log(QStringLiteral("=== chart step Value: %1").arg(b.stepY));
    MineLogUtil::log(QStringLiteral("\n\n"));
    return b;
}

QList<int> TrendViewHelper::xSpots(int count)
{
    // The first row is for 8 points, so the lookup is count - 8 and the row order matters. Each
    // row begins with 1 and ends with its own count, which labels both the first and the last
    // point.
    static const QList<QList<int>> table = {
        {1, 3, 5, 8},                    // 8
        {1, 3, 5, 7, 9},                 // 9
        {1, 3, 5, 7, 10},                // 10
        {1, 3, 5, 7, 9, 11},             // 11
        {1, 3, 5, 7, 9, 12},             // 12
        {1, 3, 5, 7, 9, 11, 13},         // 13
        {1, 4, 7, 10, 14},               // 14
        {1, 4, 7, 10, 15},               // 15
        {1, 4, 7, 10, 13, 16},           // 16
        {1, 5, 9, 13, 17},               // 17
        {1, 5, 9, 13, 18},               // 18
        {1, 4, 7, 10, 13, 16, 19},       // 19
        {1, 4, 7, 10, 13, 16, 20},       // 20
        {1, 5, 9, 13, 17, 21},           // 21
        {1, 5, 9, 13, 17, 22},           // 22
        {1, 5, 9, 13, 17, 23},           // 23
        {1, 5, 9, 13, 17, 24},           // 24
        {1, 7, 13, 19, 25},              // 25
        {1, 7, 13, 19, 26},              // 26
        {1, 6, 11, 16, 21, 27},          // 27
        {1, 6, 11, 16, 21, 28},          // 28
        {1, 6, 11, 16, 21, 29},          // 29
        {1, 5, 10, 15, 20, 25, 30},      // 30
        {1, 5, 10, 15, 20, 25, 31},      // 31
    };
    if (count < 1 || count > 31)
        return {};
    if (count <= 7) {
        QList<int> all;
        for (int x = 1; x <= count; ++x)
            all.append(x);
        return all;
    }
    return table.at(count - 8);
}

QString TrendViewHelper::bottomTitle(const TrendData &data, TimeType type, int x)
{
    if (!xSpots(data.count).contains(x))
        return QString();
    switch (type) {
    case TimeType::day: {
        // Takes the third part of the date; value() gives empty text where the label or the part
        // is missing. Only the last day carries the day sign.
        QString day = IDateTime::partsFromSegmentDate(data.xLabels.value(x - 1)).value(2);
        if (x == data.count)
            day += iTr(QStringLiteral("日"));
        MineLogUtil::log(QStringLiteral("dayString =") + day);
        return day;
    }
    case TimeType::week: {
        // The weekday comes from the position, not the date: x = 1 is Sunday, so the points must
        // start there. The full word is put together before iTr() looks it up.
        static const QStringList letters = {QStringLiteral("日"), QStringLiteral("一"), QStringLiteral("二"),
                                            QStringLiteral("三"), QStringLiteral("四"), QStringLiteral("五"),
                                            QStringLiteral("六")};
        return iTr(QStringLiteral("周") + (x >= 1 && x <= 7 ? letters[x - 1] : QString()));
    }
    case TimeType::month:
        return data.xLabels.value(x - 1);
    }
    return QString();
}

QString TrendViewHelper::leftTitle(double value, bool chineseFamily)
{
    const bool negative = value < 0;
    double v = std::fabs(value);
    QString letter;
    // The unit is chosen before rounding to one decimal, so 999960 becomes 1000K rather than 1M.
    if (v >= 1e9) {
        v /= 1e9;
        letter = QStringLiteral("B");
    } else if (v >= 1e6) {
        v /= 1e6;
        letter = QStringLiteral("M");
    } else if (v >= 1e3) {
        v /= 1e3;
        letter = QStringLiteral("K");
    }
    QString text = QString::number(v, 'f', 1);
    if (text.endsWith(QLatin1String(".0")))
        text.chop(2);
    if (negative)
        text.prepend(QLatin1Char('-'));
    // A small negative such as -0.04 rounds to 0 and would otherwise keep its sign.
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    text += letter;
    if (chineseFamily && !text.isEmpty()) {
        text.replace(QLatin1Char('B'), iTr(QStringLiteral("十亿")));
        text.replace(QLatin1Char('M'), iTr(QStringLiteral("百万")));
        text.replace(QLatin1Char('K'), iTr(QStringLiteral("千")));
    }
    return text;
}

int TrendViewHelper::leftTitleReservedSize(int maxValue)
{
    if (maxValue < 100)
        return 30;
    if (maxValue < 1000)
        return 36;
    if (maxValue < 10000)
        return 46;
    if (maxValue < 100000)
        return 56;
    return 60;
}

QList<QPointF> TrendViewHelper::smoothCurve(const QList<QPointF> &points, double smoothness, double threshold, int samplesPerSpan)
{
    const qsizetype n = points.size();
    // Fewer than three points have no bend to smooth and come back as they are.
    if (n < 3 || samplesPerSpan < 1)
        return points;
    // The tangent offset at each point.
    QList<QPointF> d(n);
    for (qsizetype i = 0; i < n; ++i) {
        // An end point stands in for its missing neighbour, which halves the reach of its tangent.
        const QPointF prev = points[qMax<qsizetype>(0, i - 1)];
        const QPointF next = points[qMin(n - 1, i + 1)];
        QPointF t = (next - prev) * (smoothness / 2); // a third of a span, near enough, at 0.35
        const double riseIn = i > 0 ? points[i].y() - prev.y() : 0;
        const double riseOut = i + 1 < n ? next.y() - points[i].y() : 0;
        const bool level = (i > 0 && std::abs(riseIn) <= threshold) || (i + 1 < n && std::abs(riseOut) <= threshold)
                           || (i > 0 && i + 1 < n && riseIn * riseOut < 0);
        if (level) {
            t.setY(0);
        } else {
            // No higher than the lower of the two rises beside the point: the controls stay inside both spans.
            double limit = std::numeric_limits<double>::max();
            if (i > 0)
                limit = std::min(limit, std::abs(riseIn));
            if (i + 1 < n)
                limit = std::min(limit, std::abs(riseOut));
            // With heights 0, 1 and 101 and smoothness 0.35 the middle offset would be about 17.7;
            // it is cut to 1, the smaller rise. With at least three points each has a neighbour,
            // so limit has been set by now.
            t.setY(std::clamp(t.y(), -limit, limit));
        }
        d[i] = t;
    }
    QList<QPointF> out;
    out.reserve((n - 1) * samplesPerSpan + 1);
    out.append(points.first());
    for (qsizetype i = 0; i + 1 < n; ++i) {
        const QPointF p0 = points[i], p3 = points[i + 1];
        const QPointF p1 = p0 + d[i], p2 = p3 - d[i + 1];
        // Starts at 1 because the span's first point is already in the list as the end of the one
        // before. At the last k, t is 1 and the sample is p3 itself, so the curve passes through
        // the given points.
        for (int k = 1; k <= samplesPerSpan; ++k) {
            const double t = double(k) / samplesPerSpan, u = 1 - t;
            out.append(p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t));
        }
    }
    return out;
}

QStringList TrendViewHelper::tooltipLines(const TrendData &data, int index)
{
    if (data.spots.isEmpty())
        return {};
    // An index out of range is moved to the nearest point. TrendView::showTouch() cuts the first
    // character off the second line, so the bullet has to stay in front.
    const int i = qBound(0, index, int(data.spots.size()) - 1);
    return {data.xLabels.value(i),
            QStringLiteral("•￥ ") + INumber::formatDoubleNumber(2, data.spots[i].y())};
}
