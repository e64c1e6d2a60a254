#pragma once
// What the charts plug-in (charts.so / charts.dll beside the executable, loaded through
// DevicePlugin when a report first draws a chart) offers: the drawing of the sales trend and of
// the category ring on Qt Charts, so a start maps neither Qt Charts nor the OpenGL libraries
// under it. What is drawn (labels, colours, the touched section) is worked out by the program;
// the plug-in draws it and says where the pointer is. Only Qt and standard types cross, both
// sides use the same Qt. Header-only: the plug-in includes it too.
#include <QColor>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <functional>

class QLabel;
class QWidget;

inline constexpr int kChartsApiVersion = 3;
inline constexpr const char *kChartsEntryName = "orvaneCharts";
// What a chart's box says where the plug-in is not there (a build without Qt Charts).
inline constexpr const char *kChartsMissingText = "图表组件未能加载，此处无法显示图表";

struct TrendChartLabel {
    QString text;
    double value = 0;
};

// One trend: the points (x from 1), the axes' ranges and labels and the line's colour.
struct TrendChartSpec {
    QList<QPointF> spots;
    int count = 1;
    int minValue = 0;
    int maxValue = 1;
    QList<TrendChartLabel> xLabels;
    QList<TrendChartLabel> yLabels;
    QColor line;
    QColor areaTop; // the shade under the line at its top; it fades out to the bottom
    QList<QPointF> curve; // the line as drawn, through the spots (empty: straight joins)
    int leftReserved = 30;   // width kept for the value labels left of the plot
    int bottomReserved = 30; // height kept for the day labels under the plot
};

class TrendChartSurface {
public:
    virtual QWidget *widget() = 0;
    // Draws the trend anew; no points leaves an empty box.
    virtual void setSpec(const TrendChartSpec &spec) = 0;
    // The point index within 10 px along x of a position in the view, or -1.
    virtual int pointAt(QPointF viewPos) const = 0;
    // The mark on the point and the tooltip (rich text) above it; -1 hides both.
    virtual void showMark(int index, const QString &tipHtml) = 0;
    virtual QLabel *tooltip() const = 0;
    // What the chart holds, as it draws it: the number of points, the axes' labels, a point's
    // position in the view.
    virtual int pointCount() const = 0;
    virtual QStringList axisLabels(Qt::Orientation axis) const = 0;
    virtual QPointF pointPosition(int index) const = 0;
    // The line as it is drawn now (mid-move too), in the view.
    virtual QList<QPointF> linePoints() const = 0;
    // The line's 150 ms move to new points (on by default).
    virtual void setAnimated(bool on) = 0;

protected:
    virtual ~TrendChartSurface() = default;
};

// One section of the category ring.
struct PieSection {
    double value = 0;
    QColor color;
    bool selected = false;
    double thickness = 15;
    double titleSize = 8;
    QString title;
};

class PieChartSurface {
public:
    virtual QWidget *widget() = 0;
    // Draws the sections (each from where the one before ends, three o'clock first) around a hole
    // of holeRadius, the titles outside and the centre text in the hole.
    virtual void setSections(const QList<PieSection> &sections, const QString &centreText) = 0;
    // The ring's centre in the view.
    virtual QPointF centre() const = 0;
    virtual QLabel *centreLabel() const = 0;

protected:
    virtual ~PieChartSurface() = default;
};

class ChartsApi {
public:
    // The widgets belong to parent and take their surfaces with them. onHover gets every pointer
    // move over the trend; onPointer every press (pressed true) and move over the ring.
    virtual TrendChartSurface *createTrend(QWidget *parent, std::function<void(QPointF viewPos)> onHover) = 0;
    virtual PieChartSurface *createPie(QWidget *parent, double holeRadius,
                                       std::function<void(QPointF viewPos, bool pressed)> onPointer) = 0;

protected:
    virtual ~ChartsApi() = default;
};
