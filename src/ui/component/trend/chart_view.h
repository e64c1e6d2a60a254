#pragma once
// The category share ring: one section per category (at least 2.5 % of the circle), names
// around it and the touched section's percentage in the hole. Drawn by the charts plug-in
// (charts_api.h); without it the box stays empty.
#include "api_center/model/report/chart_detail.h"
#include "ui/component/trend/charts_api.h"

#include <QList>
#include <QWidget>

class QLabel;

class ChartView : public QWidget {
    Q_OBJECT
public:
    static constexpr double kHoleRadius = 40;

    explicit ChartView(const QList<ChartDetail> &list, QWidget *parent = nullptr);

    void setList(const QList<ChartDetail> &list);
    int touchedIndex() const { return _touched; }
    QString centreText() const;
    QLabel *centreLabel() const;
    // The sections of the current list with the current touched index.
    QList<PieSection> showingSections() const;
    static QColor sectionColor(int position);
    static double sectionValue(const QString &percentage);
    // The ring's centre in the view.
    QPointF centre() const;
    // The section under a point of the view, -1 outside every section (the hole included).
    int sectionAt(QPointF viewPos) const;
    // A touch or hover at a point (what the pointer does).
    void touch(QPointF viewPos);

private:
    void rebuild();

    QList<ChartDetail> _list;
    int _touched = 0;
    PieChartSurface *_chart = nullptr;
};
