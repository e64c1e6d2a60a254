#include "ui/component/trend/trend_view.h"

#include "common/style/i_colors.h"
#include "common/style/i_set.h"
#include "common/utils/mine_log_util.h"

#include <QEasingCurve>
#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QLabel>
#include <QMouseEvent>
#include <QtCharts/QAreaSeries>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QLineSeries>
#include <QtCharts/QSplineSeries>

TrendView::TrendView(const TrendData &data, TimeType timeType, QWidget *parent)
    : QChartView(parent), _data(data), _timeType(timeType)
{
    setRenderHint(QPainter::Antialiasing);
    setMouseTracking(true);
    setStyleSheet(QStringLiteral("background: transparent"));
    auto *chart = new QChart;
    chart->setBackgroundVisible(false);
    chart->setPlotAreaBackgroundVisible(false);
    chart->legend()->hide();
    chart->setMargins(QMargins(0, 8, 8, 0));
    chart->setAnimationOptions(QChart::SeriesAnimations);
    chart->setAnimationDuration(150);
    chart->setAnimationEasingCurve(QEasingCurve::InOutQuad);
    // The view made a chart of its own; setChart hands it back instead of deleting it.
    QChart *madeByView = this->chart();
    setChart(chart);
    delete madeByView;
    _tip = new QLabel(this);
    _tip->setTextFormat(Qt::RichText); // the point's lines are escaped into it
    _tip->setStyleSheet(QStringLiteral("background: rgba(0,0,0,204); color: white; border-radius: 5px;"
                                       "padding: 8px 15px 8px 10px; font-size: 12px"));
    _tip->setMaximumWidth(120);
    _tip->hide();
    rebuild();
}

QSize TrendView::sizeHint() const
{
    return QSize(int(1366 * 0.6), int(768 * 0.28));
}

void TrendView::setData(const TrendData &data)
{
    _data = data;
    rebuild();
}

void TrendView::rebuild()
{
    MineLogUtil::log(QStringLiteral("trend trend trend=%1").arg(_data.spots.size()));
    QChart *c = chart();
    c->removeAllSeries();
    // The area does not own its bounding lines: they go with it here, and with the chart at the end.
    delete _upper;
    delete _zero;
    _upper = nullptr;
    _zero = nullptr;
    for (QAbstractAxis *a : c->axes())
        c->removeAxis(a), delete a;
    _line = nullptr;
    _area = nullptr;
    _axisX = _axisY = nullptr;
    _markLine = nullptr;
    _markDot = nullptr;
    _touched = -1;
    _tip->hide();
    if (_data.spots.isEmpty())
        return; // an empty box; the owner shows its own empty view

    const QColor main = IColors::c_main_default();
    _upper = new QSplineSeries(c);
    _zero = new QLineSeries(c);
    _upper->replace(_data.spots);
    _zero->append(1, 0);
    _zero->append(qMax(1, _data.count), 0);
    _area = new QAreaSeries(_upper, _zero);
    QLinearGradient g(QPointF(0, 0), QPointF(0, 1));
    g.setCoordinateMode(QGradient::ObjectBoundingMode);
    g.setColorAt(0, IColors::c_main_default(Opa::p20));
    g.setColorAt(1, QColor(main.red(), main.green(), main.blue(), 0));
    _area->setBrush(g);
    _area->setPen(Qt::NoPen);
    c->addSeries(_area);

    _line = new QSplineSeries;
    _line->replace(_data.spots);
    QPen pen(main, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    _line->setPen(pen);
    _line->setPointsVisible(false);
    c->addSeries(_line);

    const QColor grid(0, 0, 0, 26);
    const QColor labelColor(0, 0, 0, 102);
    QFont labelFont = font();
    labelFont.setPixelSize(12);

    _axisX = new QCategoryAxis;
    _axisX->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    _axisX->setRange(1, qMax(1.0001, double(_data.count)));
    for (int x : TrendViewHelper::xSpots(_data.count))
        _axisX->append(TrendViewHelper::bottomTitle(_data, _timeType, x), x);
    _axisX->setStartValue(1);
    _axisX->setLabelsFont(labelFont);
    _axisX->setLabelsColor(labelColor);
    _axisX->setGridLineColor(grid);
    _axisX->setGridLinePen(QPen(grid, 0));
    _axisX->setLinePen(QPen(Qt::transparent));

    _axisY = new QCategoryAxis;
    _axisY->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    _axisY->setRange(_data.minValue, _data.maxValue);
    _axisY->setStartValue(_data.minValue);
    const bool chinese = ISet::isChineseFamily();
    for (int v = _data.minValue; v <= _data.maxValue; v += qMax(1, _data.stepY))
        if (_data.stepY && v % _data.stepY == 0)
            _axisY->append(TrendViewHelper::leftTitle(v, chinese), v);
    _axisY->setLabelsFont(labelFont);
    _axisY->setLabelsColor(labelColor);
    _axisY->setGridLinePen(QPen(grid, 0.5));
    _axisY->setLinePen(QPen(grid, 0.2));
    _axisY->setTruncateLabels(false);

    c->addAxis(_axisX, Qt::AlignBottom);
    c->addAxis(_axisY, Qt::AlignLeft);
    for (QAbstractSeries *s : {static_cast<QAbstractSeries *>(_area), static_cast<QAbstractSeries *>(_line)}) {
        s->attachAxis(_axisX);
        s->attachAxis(_axisY);
    }
    _markLine = new QGraphicsLineItem(c);
    _markLine->setPen(QPen(QColor(0x21, 0x96, 0xF3), 0.4));
    _markLine->setZValue(10);
    _markLine->hide();
    _markDot = new QGraphicsEllipseItem(-4, -4, 8, 8, c);
    _markDot->setBrush(main);
    _markDot->setPen(Qt::NoPen);
    _markDot->setZValue(11);
    _markDot->hide();
}

int TrendView::pointAt(QPointF viewPos) const
{
    if (_data.spots.isEmpty() || !_line)
        return -1;
    const QPointF scenePos = mapToScene(viewPos.toPoint());
    const QPointF chartPos = chart()->mapFromScene(scenePos);
    int best = -1;
    double bestDx = 10.0001;
    for (int i = 0; i < _data.spots.size(); ++i) {
        const double dx = qAbs(chart()->mapToPosition(_data.spots[i], _line).x() - chartPos.x());
        if (dx <= bestDx) {
            bestDx = dx;
            best = i;
        }
    }
    return best;
}

void TrendView::showTouch(int index)
{
    _touched = index;
    if (index < 0 || !_line || index >= _data.spots.size()) {
        _tip->hide();
        if (_markLine)
            _markLine->hide(), _markDot->hide();
        return;
    }
    const QPointF p = chart()->mapToPosition(_data.spots[index], _line);
    const QPointF base = chart()->mapToPosition(QPointF(_data.spots[index].x(), 0), _line);
    _markLine->setLine(QLineF(base, p));
    _markLine->show();
    _markDot->setPos(p);
    _markDot->show();
    const QStringList lines = TrendViewHelper::tooltipLines(_data, index);
    const QString main = IColors::c_main_default().name();
    _tip->setText(lines.value(0).toHtmlEscaped() + QStringLiteral("<br><span style=\"color:%1;font-size:15px;"
                                                                  "font-weight:500\">•</span> ").arg(main) +
                  lines.value(1).mid(2).toHtmlEscaped());
    _tip->adjustSize();
    const QPoint at = mapFromScene(chart()->mapToScene(p));
    const int x = qBound(0, at.x() - _tip->width() / 2, qMax(0, width() - _tip->width()));
    _tip->move(x, at.y() - 16 - _tip->height());
    _tip->show();
    _tip->raise();
}

void TrendView::mouseMoveEvent(QMouseEvent *e)
{
    showTouch(pointAt(e->position()));
    QChartView::mouseMoveEvent(e);
}

void TrendView::leaveEvent(QEvent *e)
{
    QChartView::leaveEvent(e);
}
