#include "ui/component/trend/chart_view.h"
#include "ui/component/trend/trend_view.h"
#include "platform/devices/device_plugin.h"
#include "ui/component/trend/charts_api.h"

#include "animations.h"
#include "test_support.h"

#include <QDir>
#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QLabel>
#include <QTest>
#include <QtMath>
#include <cmath>
#include <gtest/gtest.h>
#include "pictures.h"

namespace {

TEST(TrendAxis, CeilNumberTable)
{
    struct Row { double x; int bound; };
    const Row rows[] = {{0, 5},     {-3, 5},     {3, 5},       {5.1, 10},      {7, 10},     {10, 10},
                        {10.5, 20}, {37, 40},    {50, 50},     {50.5, 100},    {99, 100},   {100, 100},
                        {101, 150}, {1234, 1250}, {2600, 5000}, {12345, 12500}, {99999, 100000}, {250001, 375000},
                        // a cent over a bound is over it
                        {625000000.01, 937500000}, {10.000001, 20}};
    for (const Row &r : rows)
        EXPECT_EQ(TrendViewHelper::ceilNumber(r.x), r.bound) << r.x;
}

TEST(TrendAxis, MaxMinAndStepTable)
{
    struct Row { double largest, smallest; AxisBounds b; };
    const Row rows[] = {
        {0, 0, {5, 0, 1}},         {0.5, 0, {5, 0, 1}},       {87.5, 12, {100, 0, 20}},
        {1234, 56, {1250, 0, 250}}, {-12, -300, {0, -300, 60}}, {0, -37, {10, -50, 10}},
        {8, -3, {12, -8, 4}},      {100, -50, {120, -60, 30}}, {120, -45, {160, -80, 40}},
        {3000, -2999, {6000, -6000, 2000}},
    };
    for (const Row &r : rows) {
        const AxisBounds got = TrendViewHelper::calculateMaxMinValue(r.largest, r.smallest);
        EXPECT_EQ(got, r.b) << r.largest << " " << r.smallest << " -> " << got.maxValue << " " << got.minValue << " "
                            << got.stepY;
    }
}

TEST(TrendAxis, LabelledXPositions)
{
    EXPECT_EQ(TrendViewHelper::xSpots(0), QList<int>());
    EXPECT_EQ(TrendViewHelper::xSpots(32), QList<int>());
    EXPECT_EQ(TrendViewHelper::xSpots(7), QList<int>({1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(TrendViewHelper::xSpots(8), QList<int>({1, 3, 5, 8}));
    EXPECT_EQ(TrendViewHelper::xSpots(19), QList<int>({1, 4, 7, 10, 13, 16, 19}));
    EXPECT_EQ(TrendViewHelper::xSpots(25), QList<int>({1, 7, 13, 19, 25}));
    EXPECT_EQ(TrendViewHelper::xSpots(30), QList<int>({1, 5, 10, 15, 20, 25, 30}));
    EXPECT_EQ(TrendViewHelper::xSpots(31), QList<int>({1, 5, 10, 15, 20, 25, 31}));
    for (int n = 1; n <= 31; ++n) { // the first and the last point always carry a label
        EXPECT_EQ(TrendViewHelper::xSpots(n).first(), 1);
        EXPECT_EQ(TrendViewHelper::xSpots(n).last(), n);
    }
}

QList<TrendOriginData> trendDays(int n, int firstDay = 1)
{
    QList<TrendOriginData> out;
    const QDate start(2024, 3, firstDay);
    for (int i = 0; i < n; ++i)
        out << TrendOriginData{start.addDays(i).toString("yyyy-MM-dd"), 800 + 600 * std::sin(i / 3.0) + i * 20};
    return out;
}

TEST(TrendAxis, DaysBecomePointsAndLabels)
{
    EXPECT_TRUE(TrendViewHelper::installDayTrend({}, 10, 0).spots.isEmpty());
    const TrendOriginData parsed = TrendOriginData::fromJson(Json{{"date", "2024-03-09"}, {"sales_amt", "12.5"}});
    EXPECT_EQ(parsed.value, 12.5);
    EXPECT_EQ(parsed.toJson(), Json({{"date", "2024-03-09"}, {"value", 12.5}}));
    const TrendData week = TrendViewHelper::installDayTrend(trendDays(7, 9), 0, 0);
    EXPECT_EQ(week.count, 7);
    EXPECT_EQ(week.spots[2], QPointF(3, trendDays(7, 9)[2].value));
    EXPECT_EQ(week.maxValue, 5); // the bounds come from the two amounts, not from the points
    EXPECT_EQ(TrendViewHelper::bottomTitle(week, TimeType::day, 1), "9");
    EXPECT_EQ(TrendViewHelper::bottomTitle(week, TimeType::day, 7), "15日");
    const TrendData month = TrendViewHelper::installDayTrend(trendDays(30), 2000, 0);
    EXPECT_EQ(TrendViewHelper::bottomTitle(month, TimeType::week, 1), "周日");
    EXPECT_EQ(TrendViewHelper::bottomTitle(month, TimeType::week, 5), "周四");
    EXPECT_EQ(TrendViewHelper::bottomTitle(month, TimeType::week, 10), "周");
    EXPECT_EQ(TrendViewHelper::bottomTitle(month, TimeType::week, 11), ""); // not labelled
    EXPECT_EQ(TrendViewHelper::bottomTitle(month, TimeType::month, 5), "2024-03-05");
}

TEST(TrendAxis, LeftLabelsAndTooltip)
{
    EXPECT_EQ(TrendViewHelper::leftTitle(500, false), "500");
    EXPECT_EQ(TrendViewHelper::leftTitle(2500, false), "2.5K");
    EXPECT_EQ(TrendViewHelper::leftTitle(1500, true), "1.5千");
    EXPECT_EQ(TrendViewHelper::leftTitle(10000, false), "10K");
    EXPECT_EQ(TrendViewHelper::leftTitle(-60, false), "-60");
    EXPECT_EQ(TrendViewHelper::leftTitle(0, false), "0");
    EXPECT_EQ(TrendViewHelper::leftTitle(3e9, true), "3十亿");
    EXPECT_EQ(TrendViewHelper::leftTitleReservedSize(99), 30);
    EXPECT_EQ(TrendViewHelper::leftTitleReservedSize(100000), 60);
    TrendData d;
    d.spots = {QPointF(1, -0.001)};
    d.xLabels = {"2024-03-01"};
    d.count = 1;
    EXPECT_EQ(TrendViewHelper::tooltipLines(d, 5), QStringList({"2024-03-01", "•￥ 0.00"}));
}

// The drawn curve passes through every point and never leaves the height range of the two points
// of its span (no overshoot), while a steady rise still bends instead of joining straight.
TEST(TrendAxis, SmoothCurveStaysBetweenItsPoints)
{
    struct Case {
        const char *name;
        QList<double> ys;
        double threshold;
        bool bends; // a steady rise somewhere: the curve leaves the straight join
    };
    const Case cases[] = {
        {"peak", {0, 10, 0}, 0, false},
        {"step", {0, 0, 100, 100}, 0, false},
        {"steady rise", {0, 10, 30, 70}, 0, true},
        {"jagged", {5, 7, 6, 80, 79, 2}, 5, false},
        {"negative", {-20, -5, 10, -40}, 0, true},
    };
    constexpr int kSamples = 16;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QList<QPointF> points;
        for (int i = 0; i < c.ys.size(); ++i)
            points << QPointF(i + 1, c.ys[i]);
        const QList<QPointF> curve = TrendViewHelper::smoothCurve(points, 0.35, c.threshold, kSamples);
        ASSERT_EQ(curve.size(), (points.size() - 1) * kSamples + 1);
        bool bent = false;
        for (int span = 0; span + 1 < points.size(); ++span) {
            const QPointF a = points[span], b = points[span + 1];
            EXPECT_NEAR(curve[span * kSamples].y(), a.y(), 1e-9);
            EXPECT_NEAR(curve[(span + 1) * kSamples].y(), b.y(), 1e-9);
            for (int k = 1; k < kSamples; ++k) {
                const QPointF p = curve[span * kSamples + k];
                EXPECT_GE(p.y(), std::min(a.y(), b.y()) - 1e-9);
                EXPECT_LE(p.y(), std::max(a.y(), b.y()) + 1e-9);
                EXPECT_GT(p.x(), curve[span * kSamples + k - 1].x());
                const double straight = a.y() + (b.y() - a.y()) * (p.x() - a.x()) / (b.x() - a.x());
                bent = bent || std::abs(p.y() - straight) > 0.1;
            }
        }
        if (c.bends) {
            EXPECT_TRUE(bent);
        }
    }
}

// The plot starts where the value labels' reserved width ends and leaves the day labels at least
// their reserved room below it (the chart needs a few pixels more for labels of size 12).
TEST(TrendChart, PlotLeavesTheReservedRoomForTheLabels)
{
    const struct {
        double largest;
        int left;
    } cases[] = {{50, 30}, {700, 36}, {2100, 46}, {60000, 56}, {200000, 60}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.largest);
        TrendView view(TrendViewHelper::installDayTrend(trendDays(7), c.largest, 0), TimeType::day);
        view.setAnimated(false);
        view.resize(820, 215);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        ASSERT_EQ(view.pointCount(), 7);
        TrendData d = view.data();
        d.spots[0].setY(0);
        view.setData(d);
        // The chart lays itself out on the event loop, the margins following the labels.
        const auto placed = [&] {
            const QPointF p = view.pointPosition(0);
            return std::abs(p.x() - c.left) <= 1.0 && p.y() <= 215 - 30 && p.y() > 215 - 60;
        };
        EXPECT_TRUE(testkit::waitUntil(placed, 3000)) << view.pointPosition(0).x() << "," << view.pointPosition(0).y();
    }
}

// Left titles end 3 from the axis with a tick 3 wide and 0.2 high (black at 10 %) between the text
// and that gap, centred on their value; bottom titles stand 2 below the axis, centred on their day.
TEST(TrendChart, TitlesKeepTheirGapsFromTheAxesAndTheLeftOnesTheirTicks)
{
    const struct {
        int days;
        double largest, smallest;
    } cases[] = {{7, 87.5, 0}, {30, 2100, 0}, {7, 8, -3}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.days);
        TrendData data = TrendViewHelper::installDayTrend(trendDays(c.days), c.largest, c.smallest);
        data.spots[0].setY(data.minValue); // the first point stands on both axes
        TrendView view(data, TimeType::day);
        view.setAnimated(false);
        view.resize(820, 215);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        auto *chart = view.findChild<QGraphicsView *>();
        ASSERT_NE(chart, nullptr);
        const auto settled = [&] { return std::abs(view.pointPosition(0).x() - TrendViewHelper::leftTitleReservedSize(data.maxValue)) <= 1.0; };
        ASSERT_TRUE(testkit::waitUntil(settled, 3000));
        testkit::spin(50);
        const QPointF corner = view.pointPosition(0); // the plot's bottom-left corner
        QMap<double, QRectF> titles, ticks;
        QList<QPair<double, QRectF>> days;
        for (QGraphicsItem *item : chart->scene()->items()) {
            const QString role = item->data(1).toString();
            // The chart view draws the scene at its own scale: no scaling, only a shift.
            const QRectF exact(chart->mapFromScene(QPointF()) + item->mapToScene(item->boundingRect().topLeft()),
                               item->boundingRect().size());
            if (role == "leftTitle")
                titles.insert(item->data(0).toDouble(), exact);
            else if (role == "leftTick") {
                ticks.insert(item->data(0).toDouble(), exact);
                auto *rect = static_cast<QGraphicsRectItem *>(item);
                EXPECT_EQ(rect->brush().color(), QColor(0, 0, 0, 26));
                EXPECT_EQ(rect->pen().style(), Qt::NoPen);
            } else if (role == "bottomTitle")
                days << qMakePair(item->data(0).toDouble(), exact);
        }
        ASSERT_EQ(titles.size(), 6);
        ASSERT_EQ(ticks.keys(), titles.keys());
        for (auto it = titles.cbegin(); it != titles.cend(); ++it) {
            SCOPED_TRACE(it.key());
            const QRectF tick = ticks.value(it.key());
            EXPECT_NEAR(tick.width(), 3, 1e-6);
            EXPECT_NEAR(tick.height(), 0.2, 1e-6);
            EXPECT_NEAR(tick.right(), corner.x() - 3, 0.01);
            EXPECT_NEAR(it.value().right(), tick.left(), 0.01);
            EXPECT_NEAR(it.value().center().y(), tick.center().y(), 0.01);
        }
        // Centred on their values: the lowest on the bottom axis, the others a step apart.
        EXPECT_NEAR(ticks.first().center().y(), corner.y(), 0.01);
        const double pitch = (ticks.first().center().y() - ticks.last().center().y()) / 5;
        EXPECT_GT(pitch, 10);
        int k = 0;
        for (const QRectF &tick : ticks)
            EXPECT_NEAR(ticks.first().center().y() - tick.center().y(), pitch * k++, 0.01);
        ASSERT_EQ(days.size(), TrendViewHelper::xSpots(c.days).size());
        for (const auto &[x, r] : days) {
            EXPECT_NEAR(r.top(), corner.y() + 2, 0.01) << x;
            if (x == 1) {
                EXPECT_NEAR(r.center().x(), corner.x(), 0.01);
            }
        }
    }
}

TEST(TrendChart, BuildsTheSeriesAxesAndTouch)
{
    const QList<TrendOriginData> days = trendDays(30);
    TrendView view(TrendViewHelper::installDayTrend(days, 2100, 0), TimeType::day);
    view.resize(820, 215);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    ASSERT_EQ(view.pointCount(), 30);
    EXPECT_EQ(view.axisLabels(Qt::Horizontal), QStringList({"1", "5", "10", "15", "20", "25", "30日"}));
    EXPECT_EQ(view.axisLabels(Qt::Vertical).first(), "0");
    EXPECT_EQ(view.axisLabels(Qt::Vertical).last(), "2.1千"); // 2100 is already a bound
    testkit::spin(200);
    const QPointF viewPos = view.pointPosition(9);
    EXPECT_EQ(view.pointAt(viewPos + QPointF(4, 30)), 9);
    view.showTouch(9);
    EXPECT_TRUE(view.tooltip()->isVisible());
    EXPECT_TRUE(view.tooltip()->text().contains("2024-03-10"));
    // A tap without movement (a touch till) marks the point too.
    view.showTouch(-1);
    ASSERT_FALSE(view.tooltip()->isVisible());
    auto *chart = view.findChild<QGraphicsView *>();
    ASSERT_NE(chart, nullptr);
    const QPointF at = view.pointPosition(20);
    QMouseEvent press(QEvent::MouseButtonPress, at, chart->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(chart->viewport(), &press);
    QMouseEvent lift(QEvent::MouseButtonRelease, at, chart->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, {});
    QCoreApplication::sendEvent(chart->viewport(), &lift);
    EXPECT_TRUE(view.tooltip()->isVisible());
    EXPECT_TRUE(view.tooltip()->text().contains("2024-03-21"));
    EXPECT_TRUE(view.tooltip()->text().contains("</span>￥ "));
    TrendView empty(TrendData{}, TimeType::day);
    EXPECT_EQ(empty.pointCount(), 0);
    EXPECT_TRUE(empty.axisLabels(Qt::Horizontal).isEmpty());
}

// A week's labels repeat "周", and still every labelled day has its vertical hairline (black at
// 10 %), drawn on screen between the horizontal lines.
TEST(TrendChart, WeekTrendDrawsAGridLineAtEveryLabelledDay)
{
    QWidget box;
    box.resize(820, 215);
    box.setAutoFillBackground(true);
    QPalette pal = box.palette();
    pal.setColor(QPalette::Window, Qt::white);
    box.setPalette(pal);
    // The line stays low: the upper part of the plot holds only the grid.
    auto *view = new TrendView(TrendViewHelper::installDayTrend(trendDays(30), 20000, 0), TimeType::week, &box);
    view->setAnimated(false);
    view->setGeometry(box.rect());
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    ASSERT_TRUE(testkit::waitUntil([&] { return std::abs(view->pointPosition(0).x() - TrendViewHelper::leftTitleReservedSize(20000)) <= 1.0; }, 3000));
    testkit::spin(50);
    EXPECT_EQ(view->axisLabels(Qt::Horizontal), QStringList({"周日", "周四", "周", "周", "周", "周", "周"}));
    auto *chart = view->findChild<QGraphicsView *>();
    ASSERT_NE(chart, nullptr);
    QMap<double, QLineF> lines;
    double bottom = -1; // the bottom axis: where the tick of 0 stands
    for (QGraphicsItem *item : chart->scene()->items()) {
        if (item->data(1).toString() == "leftTick" && item->data(0).toDouble() == 0)
            bottom = chart->mapFromScene(QPointF()).y() + item->mapToScene(item->boundingRect().center()).y();
        if (item->data(1).toString() != "xGrid")
            continue;
        auto *line = static_cast<QGraphicsLineItem *>(item);
        EXPECT_EQ(line->pen().color(), QColor(0, 0, 0, 26));
        EXPECT_EQ(line->pen().widthF(), 0.0); // a hairline
        const QPointF shift = chart->mapFromScene(QPointF()) + line->mapToScene(QPointF());
        lines.insert(item->data(0).toDouble(), line->line().translated(shift));
    }
    const QList<int> spots = TrendViewHelper::xSpots(30);
    ASSERT_EQ(lines.size(), spots.size());
    const QImage shot = box.grab().toImage();
    for (int x : spots) {
        SCOPED_TRACE(x);
        ASSERT_TRUE(lines.contains(x));
        const QLineF l = lines.value(x);
        EXPECT_NEAR(l.x1(), view->pointPosition(x - 1).x(), 1.0);
        EXPECT_NEAR(l.x2(), l.x1(), 1e-9);
        EXPECT_NEAR(l.y2(), bottom, 0.5); // down to the bottom axis
        if (x == spots.first() || x == spots.last())
            continue; // the plot's edges stand there too
        // At 90 % of the plot's height, between the top two horizontal lines: darker on the
        // line's column than half a day beside it.
        const int y = qRound(l.y2() - 0.9 * (l.y2() - l.y1()));
        const int column = qRound(l.x1());
        const double beside = (view->pointPosition(x).x() + view->pointPosition(x - 1).x()) / 2;
        int darkest = 255;
        for (int c = column - 1; c <= column + 1; ++c)
            darkest = std::min(darkest, shot.pixelColor(c, y).red());
        EXPECT_EQ(shot.pixelColor(qRound(beside), y), QColor(Qt::white));
        EXPECT_LT(darkest, 248);
    }
}

// A data change moves the drawn line over 150 ms from where the old line stood (at the same share
// of the width) to the new points, every point the same share of its way at a time.
TEST(TrendChart, NewDataMovesTheLineFromTheOldPointsToTheNew)
{
    const struct {
        const char *name;
        int fromDays, toDays;
        double fromLargest, toLargest;
    } cases[] = {{"same days", 7, 7, 87.5, 500}, {"7 to 30 days", 7, 30, 300, 900}, {"30 to 7 days", 30, 7, 900, 150}};
    // The height of a line drawn in the view, at x.
    const auto heightAt = [](const QList<QPointF> &line, double x) {
        for (int i = 1; i < line.size(); ++i)
            if (x <= line[i].x())
                return line[i - 1].y() + (line[i].y() - line[i - 1].y()) * (x - line[i - 1].x()) / (line[i].x() - line[i - 1].x());
        return line.last().y();
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        testkit::AnimationClock clock;
        QList<TrendOriginData> first = trendDays(c.fromDays), next = trendDays(c.toDays);
        for (TrendOriginData &d : first)
            d.value = d.value * c.fromLargest / 2000; // inside the axis
        for (int i = 0; i < next.size(); ++i)
            next[i].value = c.toLargest * (i % 2 ? 0.9 : 0.3); // another shape
        TrendView view(TrendViewHelper::installDayTrend(first, c.fromLargest, 0), TimeType::day);
        view.resize(820, 215);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        // Both axes keep their labels' width (below 1,000), so the plot stays where it is.
        ASSERT_TRUE(testkit::waitUntil([&] { return std::abs(view.pointPosition(0).x() - 36) <= 1.0; }, 3000));
        testkit::spin(50);
        const QList<QPointF> old = view.linePoints();
        ASSERT_FALSE(old.isEmpty());
        view.setData(TrendViewHelper::installDayTrend(next, c.toLargest, 0));
        const QList<QPointF> start = view.linePoints(); // before any frame
        ASSERT_FALSE(start.isEmpty());
        for (const QPointF &p : start)
            EXPECT_NEAR(p.y(), heightAt(old, p.x()), 0.5) << p.x();
        clock.step(75);
        const QList<QPointF> mid = view.linePoints();
        clock.step(91); // a frame after 150 ms
        const QList<QPointF> end = view.linePoints();
        ASSERT_EQ(mid.size(), start.size());
        ASSERT_EQ(end.size(), start.size());
        for (int k = 0; k < c.toDays; ++k) { // the new line through its points
            const QPointF spot = view.pointPosition(k);
            EXPECT_NEAR(heightAt(end, spot.x()), spot.y(), 2.0) << k; // the spot's place is in whole pixels
        }
        // Half time: every point the same share of its way.
        int widest = 0;
        for (int i = 0; i < start.size(); ++i)
            if (std::abs(end[i].y() - start[i].y()) > std::abs(end[widest].y() - start[widest].y()))
                widest = i;
        ASSERT_GT(std::abs(end[widest].y() - start[widest].y()), 20);
        const double share = (mid[widest].y() - start[widest].y()) / (end[widest].y() - start[widest].y());
        EXPECT_GT(share, 0.05); // on its way, not there yet
        EXPECT_LT(share, 0.95);
        for (int i = 0; i < start.size(); ++i) {
            EXPECT_NEAR(mid[i].x(), end[i].x(), 1e-6);
            EXPECT_NEAR(mid[i].y(), start[i].y() + (end[i].y() - start[i].y()) * share, 0.5) << i;
        }
        clock.step(16);
        EXPECT_EQ(view.linePoints(), end); // over
    }
}

TEST(TrendChart, PictureOfAThirtyDayTrend)
{
    QWidget box;
    box.resize(860, 260);
    box.setAutoFillBackground(true);
    auto *view = new TrendView(TrendViewHelper::installDayTrend(trendDays(30), 2100, 0), TimeType::day, &box);
    view->setGeometry(20, 20, 820, 220);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    testkit::spin(300);
    view->showTouch(12);
    const QString dir = QCoreApplication::applicationDirPath() + "/../pictures";
    QDir().mkpath(dir);
    EXPECT_TRUE(testkit::savePicture(box.grab().toImage(), dir + "/trend_30_days.png"));
}

QList<ChartDetail> pieList(const QStringList &shares)
{
    QList<ChartDetail> out;
    const QStringList names = {"饮料", "零食", "粮油", "日用品", "生鲜", "烟酒", "冷冻", "母婴", "文具", "玩具", "其他", "杂项"};
    for (int i = 0; i < shares.size(); ++i)
        out << ChartDetail{names.value(i), shares[i]};
    return out;
}

TEST(PieChart, SectionsValuesColoursAndTouch)
{
    ChartView three(pieList({"60%", "39.5%", "0.5%"}));
    const QList<PieSection> s = three.showingSections();
    ASSERT_EQ(s.size(), 3);
    EXPECT_DOUBLE_EQ(s[0].value, 0.6);
    EXPECT_DOUBLE_EQ(s[1].value, 0.395);
    EXPECT_DOUBLE_EQ(s[2].value, 0.025);
    EXPECT_EQ(s[0].color.rgba(), 0xFFF95C51u);
    EXPECT_EQ(s[1].color.rgba(), 0xFFF3C125u);
    EXPECT_EQ(s[2].color.rgba(), 0xFF498EF4u);
    EXPECT_TRUE(s[0].selected);
    EXPECT_EQ(s[0].thickness, 18);
    EXPECT_EQ(three.centreText(), "60%");
    EXPECT_EQ(ChartView::sectionColor(10).rgba(), 0xFFD3D3D3u);
    EXPECT_EQ(ChartView::sectionColor(11).rgba(), 0xFFD3D3D3u);

    three.resize(400, 300);
    three.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&three));
    testkit::spin(50);
    const QPointF c = three.centre();
    three.touch(c); // the hole
    EXPECT_EQ(three.touchedIndex(), -1);
    EXPECT_EQ(three.centreText(), "");
    three.touch(c + QPointF(0, -48)); // twelve o'clock: the last share before three o'clock
    EXPECT_EQ(three.touchedIndex(), 1);
    EXPECT_EQ(three.centreText(), "39.5%");
    three.touch(c + QPointF(48, 3)); // just past three o'clock: the first
    EXPECT_EQ(three.touchedIndex(), 0);
}

// What the ring paints, read from its pixels: each section in its own colour, the touched one
// 18 thick and the others 15, the hole 40 across the radius.
TEST(PieChart, PaintsEachSectionInItsColourAndThickness)
{
    ChartView view(pieList({"40%", "30%", "20%", "10%"}));
    view.resize(400, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    testkit::spin(400); // past the 150 ms animation
    const QImage shot = view.grab().toImage();
    const QPointF c = view.centre();
    const auto pixel = [&](double degreesFromThree, double r) {
        const double a = qDegreesToRadians(degreesFromThree);
        return shot.pixelColor(QPointF(c.x() + std::cos(a) * r, c.y() + std::sin(a) * r).toPoint());
    };
    const auto near = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 24;
    };
    const QList<PieSection> sections = view.showingSections();
    double start = 0;
    for (int i = 0; i < sections.size(); ++i) {
        const double middle = start + sections[i].value * 180; // the shares add up to 1
        start += sections[i].value * 360;
        SCOPED_TRACE(i);
        EXPECT_TRUE(near(pixel(middle, ChartView::kHoleRadius + 7), sections[i].color)) << pixel(middle, 47).name().toStdString();
        EXPECT_FALSE(near(pixel(middle, ChartView::kHoleRadius - 3), sections[i].color));
        EXPECT_EQ(near(pixel(middle, ChartView::kHoleRadius + 16.5), sections[i].color), i == 0);
        EXPECT_FALSE(near(pixel(middle, ChartView::kHoleRadius + 20), sections[i].color));
    }
}

TEST(PieChart, PictureOfTheRing)
{
    ChartView view(pieList({"32.5%", "21%", "15%", "11%", "8%", "5.5%", "4%", "2%", "0.6%", "0.4%"}));
    view.resize(420, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    testkit::spin(300);
    const QString dir = QCoreApplication::applicationDirPath() + "/../pictures";
    QDir().mkpath(dir);
    EXPECT_TRUE(testkit::savePicture(view.grab().toImage(), dir + "/pie_chart.png"));
}

// The painted charts plug-in (the Windows client's, where Qt Charts cannot be had) draws what the
// Qt Charts one draws: the same points, axes' labels, colours and hairlines, pixel for pixel
// within the antialiasing of their edges. Both pictures go beside each other for a person to look at.
ChartsApi *paintedCharts()
{
    return static_cast<ChartsApi *>(DevicePlugin::open(QStringLiteral("compare/charts_painted"), kChartsEntryName, kChartsApiVersion));
}

QImage onWhite(QWidget *w)
{
    QImage img(w->size(), QImage::Format_RGB32);
    img.fill(Qt::white);
    w->render(&img);
    return img;
}

struct PictureDifference {
    double share = 1; // of the pixels whose grey differs by more than 48
    double mean = 255; // grey difference over the picture
};

PictureDifference differenceOf(const QImage &a, const QImage &b)
{
    if (a.size() != b.size() || a.isNull())
        return {};
    qint64 far = 0, sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const int d = std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
            sum += d;
            far += d > 48;
        }
    const double n = double(a.width()) * a.height();
    return {far / n, sum / n};
}

void saveSideBySide(const QImage &a, const QImage &b, const QString &name)
{
    QImage both(a.width() + b.width() + 10, std::max(a.height(), b.height()), QImage::Format_RGB32);
    both.fill(QColor(0x80, 0x80, 0x80));
    QPainter p(&both);
    p.drawImage(0, 0, a);
    p.drawImage(a.width() + 10, 0, b);
    p.end();
    const QString dir = QCoreApplication::applicationDirPath() + "/../pictures";
    QDir().mkpath(dir);
    EXPECT_TRUE(testkit::savePicture(both, dir + "/" + name));
}

bool nearColour(QColor a, QColor b, int tolerance)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < tolerance;
}

TEST(ChartsPlugins, PaintedTrendDrawsWhatQtChartsDraws)
{
    ChartsApi *painted = paintedCharts();
    ASSERT_NE(painted, nullptr);
    const struct {
        const char *name;
        int days;
        double largest, smallest;
        TimeType type;
    } cases[] = {{"week", 7, 87.5, 0, TimeType::day},
                 {"month", 30, 2100, 0, TimeType::day},
                 {"below_zero", 7, 8, -3, TimeType::day},
                 {"weeks", 30, 20000, 0, TimeType::week},
                 {"one_day", 1, 50, 0, TimeType::day}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Days between the bounds, the first on the lowest and the last on the highest.
        QList<TrendOriginData> days = trendDays(c.days);
        for (int i = 0; i < days.size(); ++i)
            days[i].value = c.smallest + (c.largest - c.smallest) * (0.5 + 0.45 * std::sin(i / 2.0));
        days.first().value = TrendViewHelper::calculateMaxMinValue(c.largest, c.smallest).minValue;
        if (days.size() > 1)
            days.last().value = TrendViewHelper::calculateMaxMinValue(c.largest, c.smallest).maxValue;
        TrendView view(TrendViewHelper::installDayTrend(days, c.largest, c.smallest), c.type);
        view.setAnimated(false);
        view.resize(820, 215);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        const TrendChartSpec spec = view.spec();
        ASSERT_TRUE(testkit::waitUntil([&] { return std::abs(view.pointPosition(0).x() - spec.leftReserved) <= 1.0; }, 3000));
        testkit::spin(50);

        QWidget host;
        TrendChartSurface *surface = painted->createTrend(&host, {});
        surface->setAnimated(false);
        surface->widget()->setGeometry(0, 0, 820, 215);
        host.resize(820, 215);
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
        surface->setSpec(spec);

        ASSERT_EQ(surface->pointCount(), view.pointCount());
        EXPECT_EQ(surface->axisLabels(Qt::Horizontal), view.axisLabels(Qt::Horizontal));
        EXPECT_EQ(surface->axisLabels(Qt::Vertical), view.axisLabels(Qt::Vertical));
        for (int i = 0; i < view.pointCount(); ++i) {
            EXPECT_NEAR(surface->pointPosition(i).x(), view.pointPosition(i).x(), 1.0) << i;
            EXPECT_NEAR(surface->pointPosition(i).y(), view.pointPosition(i).y(), 1.0) << i;
            EXPECT_EQ(surface->pointAt(view.pointPosition(i) + QPointF(4, 30)), view.pointAt(view.pointPosition(i) + QPointF(4, 30)));
        }
        const QImage qt = onWhite(&view), own = onWhite(surface->widget());
        saveSideBySide(qt, own, QStringLiteral("charts_trend_%1_qt_painted.png").arg(c.name));
        // The line in its colour at every point, in both.
        for (int i = 0; i < view.pointCount(); ++i) {
            const QPoint at = view.pointPosition(i).toPoint();
            bool inQt = false, inOwn = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    inQt |= nearColour(qt.pixelColor(at + QPoint(dx, dy)), spec.line, 60);
                    inOwn |= nearColour(own.pixelColor(at + QPoint(dx, dy)), spec.line, 60);
                }
            EXPECT_EQ(inOwn, inQt) << i;
            if (view.pointCount() > 1) { // a lone point draws no line on either
                EXPECT_TRUE(inOwn) << i;
            }
        }
        const PictureDifference d = differenceOf(qt, own);
        EXPECT_LT(d.share, 0.004) << d.share;
        EXPECT_LT(d.mean, 1.5) << d.mean;
        // With a point marked: the same mark and tooltip.
        view.showTouch(0);
        surface->showMark(0, view.tooltip()->text());
        EXPECT_EQ(surface->tooltip()->geometry(), view.tooltip()->geometry());
    }
}

TEST(ChartsPlugins, PaintedRingDrawsWhatQtChartsDraws)
{
    ChartsApi *painted = paintedCharts();
    ASSERT_NE(painted, nullptr);
    const QStringList cases[] = {{"40%", "30%", "20%", "10%"},
                                 {"32.5%", "21%", "15%", "11%", "8%", "5.5%", "4%", "2%", "0.6%", "0.4%"},
                                 {"100%"}};
    int n = 0;
    for (const QStringList &shares : cases) {
        SCOPED_TRACE(shares.join(' ').toStdString());
        ChartView view(pieList(shares));
        view.resize(400, 300);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        testkit::spin(400); // past the 150 ms animation
        auto *chart = view.findChild<QGraphicsView *>();
        ASSERT_NE(chart, nullptr);

        QWidget host;
        PieChartSurface *surface = painted->createPie(&host, ChartView::kHoleRadius, {});
        surface->widget()->setGeometry(chart->geometry());
        host.resize(view.size());
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
        surface->setSections(view.showingSections(), view.centreText());
        testkit::spin(50);

        EXPECT_NEAR(surface->centre().x(), view.centre().x(), 1.0);
        EXPECT_NEAR(surface->centre().y(), view.centre().y(), 1.0);
        EXPECT_EQ(surface->centreLabel()->geometry(), view.findChild<QLabel *>()->geometry());
        const QImage qt = onWhite(chart), own = onWhite(surface->widget());
        saveSideBySide(qt, own, QStringLiteral("charts_ring_%1_qt_painted.png").arg(++n));
        // Each section in its colour and its own thickness (the touched one thicker), in both.
        const QList<PieSection> sections = view.showingSections();
        const QPointF ownCentre = surface->centre();
        const QPointF qtCentre = QPointF(chart->mapFrom(&view, view.centre().toPoint())) + (view.centre() - view.centre().toPoint());
        double start = 0, total = 0;
        for (const PieSection &s : sections)
            total += s.value;
        for (int i = 0; i < sections.size(); ++i) {
            const double middle = qDegreesToRadians(start + sections[i].value / total * 180);
            start += sections[i].value / total * 360;
            if (sections[i].value / total * 360 < 10)
                continue; // too thin to sample at its middle without touching the gaps
            const double outer = ChartView::kHoleRadius + sections[i].thickness;
            for (const auto &[r, inside] : {std::pair{ChartView::kHoleRadius + 7, true}, std::pair{ChartView::kHoleRadius - 3, false},
                                            std::pair{outer - 1.5, true}, std::pair{outer + 2, false}}) {
                const QPointF along(std::cos(middle) * r, std::sin(middle) * r);
                const bool inQt = nearColour(qt.pixelColor((qtCentre + along).toPoint()), sections[i].color, 24);
                const bool inOwn = nearColour(own.pixelColor((ownCentre + along).toPoint()), sections[i].color, 24);
                EXPECT_EQ(inOwn, inQt) << i << " " << r;
                if (r < outer - 2 || r > outer) { // the ring's outer edge is antialiased on both
                    EXPECT_EQ(inOwn, inside) << i << " " << r;
                }
            }
        }
        const PictureDifference d = differenceOf(qt, own);
        EXPECT_LT(d.share, 0.004) << d.share;
        EXPECT_LT(d.mean, 1.5) << d.mean;
    }
}

} // namespace
