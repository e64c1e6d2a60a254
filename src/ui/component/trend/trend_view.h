#pragma once
// The sales trend: a smooth line with a shaded area down to zero, value labels on the left,
// day or weekday labels at the bottom and a tooltip over the point under the pointer.
#include "ui/component/trend/trend_view_helper.h"

#include <QtCharts/QChartView>

class QSplineSeries;
class QLineSeries;
class QAreaSeries;
class QCategoryAxis;
class QLabel;
class QGraphicsLineItem;
class QGraphicsEllipseItem;

class TrendView : public QChartView {
    Q_OBJECT
public:
    TrendView(const TrendData &data, TimeType timeType, QWidget *parent = nullptr);

    void setData(const TrendData &data);
    const TrendData &data() const { return _data; }
    QSplineSeries *line() const { return _line; }
    QAreaSeries *area() const { return _area; }
    QCategoryAxis *axisX() const { return _axisX; }
    QCategoryAxis *axisY() const { return _axisY; }
    // The point index within 10 px along x of a position in the view, or -1.
    int pointAt(QPointF viewPos) const;
    // Shows the mark and tooltip of a point (what a hover does); -1 hides them.
    void showTouch(int index);
    int touchedIndex() const { return _touched; }
    QLabel *tooltip() const { return _tip; }
    QSize sizeHint() const override;

protected:
    void mouseMoveEvent(QMouseEvent *e) override;
    void leaveEvent(QEvent *e) override;

private:
    void rebuild();

    TrendData _data;
    TimeType _timeType;
    QSplineSeries *_line = nullptr;
    QLineSeries *_zero = nullptr;
    QSplineSeries *_upper = nullptr;
    QAreaSeries *_area = nullptr;
    QCategoryAxis *_axisX = nullptr;
    QCategoryAxis *_axisY = nullptr;
    QLabel *_tip = nullptr;
    QGraphicsLineItem *_markLine = nullptr;
    QGraphicsEllipseItem *_markDot = nullptr;
    int _touched = -1;
};
