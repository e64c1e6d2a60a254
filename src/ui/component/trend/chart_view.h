#pragma once
// The category share ring: one section per category (at least 2.5 % of the circle), names
// around it and the touched section's percentage in the hole.
#include "api_center/model/report/chart_detail.h"

#include <QList>
#include <QtCharts/QChartView>

class QPieSeries;
class QLabel;
class QGraphicsSimpleTextItem;

struct PieSection {
    double value = 0;
    QColor color;
    bool selected = false;
    double thickness = 15;
    double titleSize = 8;
    QString title;
};

class ChartView : public QChartView {
    Q_OBJECT
public:
    static constexpr double kHoleRadius = 40;

    explicit ChartView(const QList<ChartDetail> &list, QWidget *parent = nullptr);

    void setList(const QList<ChartDetail> &list);
    int touchedIndex() const { return _touched; }
    QString centreText() const;
    QLabel *centreLabel() const { return _centre; }
    // One series per section, in list order.
    const QList<QPieSeries *> &sectionSeries() const { return _series; }
    // The sections of the current list with the current touched index.
    QList<PieSection> showingSections() const;
    static QColor sectionColor(int position);
    static double sectionValue(const QString &percentage);
    // The section under a point of the view, -1 outside every section (the hole included).
    int sectionAt(QPointF viewPos) const;
    // A touch or hover at a point (what the pointer does).
    void touch(QPointF viewPos);

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void rebuild();
    QPointF centre() const;
    // Ring sizes, title positions and the centre text's box for the current plot area.
    void layoutRing();

    QList<ChartDetail> _list;
    int _touched = 0;
    QList<QPieSeries *> _series;
    QList<QGraphicsSimpleTextItem *> _titles;
    QLabel *_centre = nullptr;
};
