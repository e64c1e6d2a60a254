#pragma once
// The sales trend: a smooth line with a shaded area down to zero, value labels on the left,
// day or weekday labels at the bottom and a tooltip over the point under the pointer. Drawn by
// the charts plug-in (charts_api.h); without it the box stays empty.
#include "ui/component/trend/trend_view_helper.h"

#include <QWidget>

class QLabel;
class TrendChartSurface;
struct TrendChartSpec;

// What a chart's box shows in place of the chart where the charts plug-in is not there.
QLabel *chartsMissingLabel(QWidget *parent);

class TrendView : public QWidget {
    Q_OBJECT
public:
    TrendView(const TrendData &data, TimeType timeType, QWidget *parent = nullptr);

    // New data (and the time type of the labels): the line moves from the old points to the new.
    void setData(const TrendData &data);
    void setData(const TrendData &data, TimeType timeType);
    TimeType timeType() const { return _timeType; }
    const TrendData &data() const { return _data; }
    // The point index within 10 px along x of a position in the view, or -1.
    int pointAt(QPointF viewPos) const;
    // Shows the mark and tooltip of a point (what a hover does); -1 hides them.
    void showTouch(int index);
    int touchedIndex() const { return _touched; }
    QLabel *tooltip() const;
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override;
    // What the chart draws: its points, the labels of an axis, a point's place in the view.
    int pointCount() const;
    QStringList axisLabels(Qt::Orientation axis) const;
    QPointF pointPosition(int index) const;
    QList<QPointF> linePoints() const;
    void setAnimated(bool on);
    // What the view hands the charts plug-in to draw.
    TrendChartSpec spec() const;

private:
    void rebuild();

    TrendData _data;
    TimeType _timeType;
    TrendChartSurface *_chart = nullptr;
    int _touched = -1;
};
