// The charts plug-in: the sales trend and the category ring drawn on Qt Charts, loaded when a
// report first shows one (src/ui/component/trend/charts_api.h). Links Qt only.
#include "chart_shapes.h"
#include "ui/component/trend/charts_api.h"

#include <QEasingCurve>
#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QLabel>
#include <QMouseEvent>
#include <QtCharts/QAreaSeries>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtCharts/QPieSeries>
#include <QtCharts/QPieSlice>
#include <QtCharts/QValueAxis>
#include <QVariantAnimation>
#include <QtMath>

namespace {

using namespace chartshapes;

// The view made a chart of its own; setChart hands it back instead of deleting it.
void replaceChart(QChartView *view, QChart *chart)
{
    QChart *madeByView = view->chart();
    view->setChart(chart);
    delete madeByView;
}

// The trend's own titles: the value each stands at, and which it is (left title, its tick, bottom title).
constexpr int kTitleValue = 0;
constexpr int kTitleRole = 1;


class TrendChart final : public QChartView, public TrendChartSurface {
public:
    TrendChart(QWidget *parent, std::function<void(QPointF)> onHover) : QChartView(parent), _onHover(std::move(onHover))
    {
        setRenderHint(QPainter::Antialiasing);
        setFrameShape(QFrame::NoFrame); // the chart fills the view, so the reserved room is the view's
        setMouseTracking(true);
        setStyleSheet(QStringLiteral("background: transparent"));
        auto *chart = new QChart;
        chart->setBackgroundVisible(false);
        chart->setPlotAreaBackgroundVisible(false);
        chart->legend()->hide();
        chart->setMargins(QMargins(0, 8, 8, 0));
        // The chart's own series animation only grows new series; the move from the old line to
        // the new one is run here.
        chart->setAnimationOptions(QChart::NoAnimation);
        replaceChart(this, chart);
        _move = new QVariantAnimation(this);
        _move->setDuration(kMoveMs);
        _move->setEasingCurve(QEasingCurve::InOutQuad);
        _move->setStartValue(0.0);
        _move->setEndValue(1.0);
        connect(_move, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) { moveLine(v.toDouble()); });
        connect(chart, &QChart::plotAreaChanged, this, [this] {
            placePlot();
            placeEdgesAndTitles();
        });
        _tip = new QLabel(this);
        _tip->setTextFormat(Qt::RichText); // the point's lines are escaped into it
        _tip->setStyleSheet(QStringLiteral("background: rgba(0,0,0,204); color: white; border-radius: 5px;"
                                           "padding: 8px 15px 8px 10px; font-size: 12px"));
        _tip->setMaximumWidth(120);
        _tip->hide();
    }

    QWidget *widget() override { return this; }

    void setSpec(const TrendChartSpec &spec) override
    {
        // Where the line stands now, as a share of the plot's width and height, to move from.
        QList<QPointF> from;
        if (_line && _axisX && _axisY) {
            const double w = qMax(1e-9, _axisX->max() - _axisX->min()), h = qMax(1e-9, _axisY->max() - _axisY->min());
            for (const QPointF &p : _line->points())
                from << QPointF((p.x() - _axisX->min()) / w, (p.y() - _axisY->min()) / h);
        }
        _move->stop();
        _spots = spec.spots;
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
        delete _rightEdge;
        _rightEdge = nullptr;
        delete _leftEdge;
        _leftEdge = nullptr;
        qDeleteAll(_leftTitles);
        qDeleteAll(_leftTicks);
        qDeleteAll(_bottomTitles);
        qDeleteAll(_xGrid);
        _leftTitles.clear();
        _leftTicks.clear();
        _bottomTitles.clear();
        _xGrid.clear();
        _target.clear();
        _start.clear();
        _tip->hide();
        if (spec.spots.isEmpty())
            return; // an empty box; the owner shows its own empty view

        // The curve comes made (bounded between its points); the series only join its samples.
        const QList<QPointF> &drawn = spec.curve.isEmpty() ? spec.spots : spec.curve;
        _reserved = QMargins(spec.leftReserved, 0, 0, spec.bottomReserved);
        _upper = new QLineSeries(c);
        _zero = new QLineSeries(c);
        _upper->replace(drawn);
        _zero->append(1, 0);
        _zero->append(qMax(1, spec.count), 0);
        _area = new QAreaSeries(_upper, _zero);
        QLinearGradient g(QPointF(0, 0), QPointF(0, 1));
        g.setCoordinateMode(QGradient::ObjectBoundingMode);
        g.setColorAt(0, spec.areaTop);
        g.setColorAt(1, QColor(spec.line.red(), spec.line.green(), spec.line.blue(), 0));
        _area->setBrush(g);
        _area->setPen(Qt::NoPen);
        c->addSeries(_area);

        _line = new QLineSeries;
        _line->replace(drawn);
        QPen pen(spec.line, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        _line->setPen(pen);
        _line->setPointsVisible(false);
        c->addSeries(_line);

        const QColor grid(0, 0, 0, 26);
        const QColor labelColor(0, 0, 0, 102);
        QFont labelFont = font();
        labelFont.setPixelSize(12);

        // The y axis draws the horizontal grid at the labelled values. The labels, their gaps,
        // the ticks beside the left ones and the vertical grid are drawn here: Qt Charts has no
        // setting for the first, and a category axis keeps one line per distinct label text (a
        // week's repeated "周" would lose its lines).
        _axisX = new QValueAxis;
        _axisX->setRange(1, qMax(1.0001, double(spec.count)));
        _axisX->setLabelsVisible(false);
        _axisX->setGridLineVisible(false);
        _axisX->setLineVisible(false);
        for (const TrendChartLabel &l : spec.xLabels) {
            auto *line = new QGraphicsLineItem(c);
            line->setPen(QPen(grid, 0)); // a hairline
            line->setData(kTitleValue, l.value);
            line->setData(kTitleRole, QStringLiteral("xGrid"));
            _xGrid << line;
        }

        _axisY = new QCategoryAxis;
        _axisY->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        _axisY->setRange(spec.minValue, spec.maxValue);
        _axisY->setStartValue(spec.minValue);
        for (const TrendChartLabel &l : spec.yLabels)
            _axisY->append(l.text, l.value);
        _axisY->setLabelsVisible(false);
        _axisY->setGridLinePen(QPen(grid, 0.5));
        _axisY->setLineVisible(false);

        const auto makeTitle = [&](const TrendChartLabel &l, const QString &role) {
            auto *title = new QGraphicsSimpleTextItem(l.text, c);
            title->setFont(labelFont);
            title->setBrush(labelColor);
            title->setData(kTitleValue, l.value);
            title->setData(kTitleRole, role);
            return title;
        };
        for (const TrendChartLabel &l : spec.yLabels) {
            _leftTitles << makeTitle(l, QStringLiteral("leftTitle"));
            auto *tick = new QGraphicsRectItem(0, 0, kTickWidth, kTickHeight, c);
            tick->setPen(Qt::NoPen);
            tick->setBrush(grid);
            tick->setData(kTitleValue, l.value);
            tick->setData(kTitleRole, QStringLiteral("leftTick"));
            _leftTicks << tick;
        }
        for (const TrendChartLabel &l : spec.xLabels)
            _bottomTitles << makeTitle(l, QStringLiteral("bottomTitle"));
        _minValue = spec.minValue;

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
        _markDot->setBrush(spec.line);
        _markDot->setPen(Qt::NoPen);
        _markDot->setZValue(11);
        _markDot->hide();
        // The left and right edges of the plot.
        _leftEdge = new QGraphicsLineItem(c);
        _leftEdge->setPen(QPen(grid, 0.2));
        _rightEdge = new QGraphicsLineItem(c);
        _rightEdge->setPen(QPen(grid, 0.2));
        placePlot();
        placeEdgesAndTitles();

        // The new line starts where the old one stood, at the same share of the width, and moves
        // to its own points.
        if (_animated && !from.isEmpty()) {
            const double w = qMax(1e-9, _axisX->max() - _axisX->min()), h = qMax(1e-9, _axisY->max() - _axisY->min());
            _target = drawn;
            for (const QPointF &p : drawn)
                _start << QPointF(p.x(), _axisY->min() + h * heightAt(from, (p.x() - _axisX->min()) / w));
            moveLine(0);
            _move->start();
        }
    }

    int pointAt(QPointF viewPos) const override
    {
        if (_spots.isEmpty() || !_line)
            return -1;
        const QPointF scenePos = mapToScene(viewPos.toPoint());
        const QPointF chartPos = chart()->mapFromScene(scenePos);
        int best = -1;
        double bestDx = 10.0001;
        for (int i = 0; i < _spots.size(); ++i) {
            const double dx = qAbs(chart()->mapToPosition(_spots[i], _line).x() - chartPos.x());
            if (dx <= bestDx) {
                bestDx = dx;
                best = i;
            }
        }
        return best;
    }

    void showMark(int index, const QString &tipHtml) override
    {
        if (index < 0 || !_line || index >= _spots.size()) {
            _tip->hide();
            if (_markLine)
                _markLine->hide(), _markDot->hide();
            return;
        }
        const QPointF p = chart()->mapToPosition(_spots[index], _line);
        const QPointF base = chart()->mapToPosition(QPointF(_spots[index].x(), 0), _line);
        _markLine->setLine(QLineF(base, p));
        _markLine->show();
        _markDot->setPos(p);
        _markDot->show();
        _tip->setText(tipHtml);
        _tip->adjustSize();
        const QPoint at = mapFromScene(chart()->mapToScene(p));
        const int x = qBound(0, at.x() - _tip->width() / 2, qMax(0, width() - _tip->width()));
        _tip->move(x, at.y() - 16 - _tip->height());
        _tip->show();
        _tip->raise();
    }

    QLabel *tooltip() const override { return _tip; }
    int pointCount() const override { return _line ? int(_spots.size()) : 0; }

    QStringList axisLabels(Qt::Orientation axis) const override
    {
        QStringList out;
        for (const QGraphicsSimpleTextItem *t : axis == Qt::Horizontal ? _bottomTitles : _leftTitles)
            out << t->text();
        return out;
    }

    QPointF pointPosition(int index) const override
    {
        if (!_line || index < 0 || index >= _spots.size())
            return {};
        return mapFromScene(chart()->mapToScene(chart()->mapToPosition(_spots[index], _line)));
    }

    QList<QPointF> linePoints() const override
    {
        QList<QPointF> out;
        if (_line)
            for (const QPointF &p : _line->points())
                out << viewportTransform().map(chart()->mapToScene(chart()->mapToPosition(p, _line)));
        return out;
    }

    void setAnimated(bool on) override
    {
        _animated = on;
        if (!on && _move->state() != QAbstractAnimation::Stopped) {
            _move->stop();
            moveLine(1);
        }
    }

protected:
    void mouseMoveEvent(QMouseEvent *e) override
    {
        if (_onHover)
            _onHover(e->position());
        QChartView::mouseMoveEvent(e);
    }
    // A tap on a touch till comes without any movement.
    void mousePressEvent(QMouseEvent *e) override
    {
        if (_onHover)
            _onHover(e->position());
        QChartView::mousePressEvent(e);
    }
    void resizeEvent(QResizeEvent *e) override
    {
        QChartView::resizeEvent(e);
        placePlot();
    }

private:
    // The plot leaves the labels the room the program reserved for them: the chart lays the labels
    // out beside the plot, so its margins take up what the labels leave of that room (none below
    // when the day labels need more than their reserved height).
    void placePlot()
    {
        if (!_line || _placing)
            return;
        const QRectF plot = chart()->plotArea();
        if (plot.isEmpty())
            return;
        QMargins m = chart()->margins();
        const double wantBottom = chart()->size().height() - _reserved.bottom();
        const int left = qMax(0, m.left() + qRound(_reserved.left() - plot.left()));
        const int bottom = qMax(0, m.bottom() + qRound(plot.bottom() - wantBottom));
        if (left == m.left() && bottom == m.bottom())
            return;
        m.setLeft(left);
        m.setBottom(bottom);
        _placing = true;
        chart()->setMargins(m);
        _placing = false;
    }

    void placeEdgesAndTitles()
    {
        if (!_rightEdge || !_line)
            return;
        const QRectF plot = chart()->plotArea();
        _rightEdge->setLine(QLineF(plot.topRight(), plot.bottomRight()));
        _leftEdge->setLine(QLineF(plot.topLeft(), plot.bottomLeft()));
        // Left: the text right-aligned, then its tick, 3 from the axis; bottom: the text centred
        // on its value, 2 below the axis.
        for (int i = 0; i < _leftTitles.size(); ++i) {
            QGraphicsSimpleTextItem *title = _leftTitles[i];
            const double y = chart()->mapToPosition(QPointF(1, title->data(kTitleValue).toDouble()), _line).y();
            const double tickLeft = plot.left() - kLeftGap - kTickWidth;
            const QRectF box = title->boundingRect();
            title->setPos(tickLeft - box.width(), y - box.height() / 2);
            _leftTicks[i]->setPos(tickLeft, y - kTickHeight / 2);
        }
        for (QGraphicsSimpleTextItem *title : std::as_const(_bottomTitles)) {
            const double x = chart()->mapToPosition(QPointF(title->data(kTitleValue).toDouble(), _minValue), _line).x();
            title->setPos(x - title->boundingRect().width() / 2, plot.bottom() + kBottomGap);
        }
        for (QGraphicsLineItem *line : std::as_const(_xGrid)) {
            const double x = chart()->mapToPosition(QPointF(line->data(kTitleValue).toDouble(), _minValue), _line).x();
            line->setLine(QLineF(x, plot.top(), x, plot.bottom()));
        }
    }

    // The line and its shade at share t of the way from where the old line stood to the new points.
    void moveLine(double t)
    {
        if (!_line || _target.size() != _start.size() || _target.isEmpty())
            return;
        QList<QPointF> now;
        now.reserve(_target.size());
        for (int i = 0; i < _target.size(); ++i)
            now << QPointF(_target[i].x(), _start[i].y() + (_target[i].y() - _start[i].y()) * t);
        _upper->replace(now);
        _line->replace(now);
    }

    std::function<void(QPointF)> _onHover;
    QList<QPointF> _spots;
    QMargins _reserved;
    bool _placing = false;
    QLineSeries *_line = nullptr;
    QLineSeries *_zero = nullptr;
    QLineSeries *_upper = nullptr;
    QAreaSeries *_area = nullptr;
    QValueAxis *_axisX = nullptr;
    QCategoryAxis *_axisY = nullptr;
    QList<QGraphicsLineItem *> _xGrid;
    QVariantAnimation *_move = nullptr;
    bool _animated = true;
    QList<QPointF> _start, _target; // the moving line's first and last points
    QLabel *_tip = nullptr;
    QGraphicsLineItem *_markLine = nullptr;
    QGraphicsEllipseItem *_markDot = nullptr;
    QGraphicsLineItem *_rightEdge = nullptr;
    QGraphicsLineItem *_leftEdge = nullptr;
    QList<QGraphicsSimpleTextItem *> _leftTitles;
    QList<QGraphicsRectItem *> _leftTicks;
    QList<QGraphicsSimpleTextItem *> _bottomTitles;
    int _minValue = 0;
};

class PieChart final : public QChartView, public PieChartSurface {
public:
    PieChart(QWidget *parent, double holeRadius, std::function<void(QPointF, bool)> onPointer)
        : QChartView(parent), _holeRadius(holeRadius), _onPointer(std::move(onPointer))
    {
        setRenderHint(QPainter::Antialiasing);
        setMouseTracking(true);
        auto *chart = new QChart;
        chart->setBackgroundVisible(false);
        chart->legend()->hide();
        chart->setMargins(QMargins(0, 0, 0, 0));
        chart->setAnimationOptions(QChart::SeriesAnimations);
        chart->setAnimationDuration(150);
        chart->setAnimationEasingCurve(QEasingCurve::Linear);
        replaceChart(this, chart);
        _centre = new QLabel(this);
        _centre->setAlignment(Qt::AlignCenter);
        _centre->setAttribute(Qt::WA_TransparentForMouseEvents);
        QFont f = font();
        f.setPixelSize(14);
        f.setWeight(QFont::Medium);
        _centre->setFont(f);
        // The plot area settles after the chart's own layout pass, later than the view's resize.
        connect(chart, &QChart::plotAreaChanged, this, [this] { layoutRing(); });
    }

    QWidget *widget() override { return this; }
    QLabel *centreLabel() const override { return _centre; }

    QPointF centre() const override
    {
        const QRectF plot = chart()->plotArea();
        return QPointF(mapFromScene(chart()->mapToScene(plot.center())));
    }

    // One series per section, each spanning its own angle: a series has one thickness for all its
    // slices, and the touched section is drawn thicker. (An overlay series with see-through slices
    // does not work: the chart's animation drops the alpha of slice colours and paints them black.)
    void setSections(const QList<PieSection> &sections, const QString &centreText) override
    {
        _sections = sections;
        QChart *c = chart();
        if (_series.size() != sections.size()) {
            c->removeAllSeries();
            _series.clear();
            for (int i = 0; i < sections.size(); ++i) {
                auto *series = new QPieSeries;
                c->addSeries(series);
                QPieSlice *slice = series->append(sections[i].title, sections[i].value);
                slice->setLabelVisible(false);
                _series.append(series);
            }
        }
        double total = 0;
        for (const PieSection &s : sections)
            total += s.value;
        // The 1 px gap between sections, as an angle at the outer edge of the ring.
        const double gap = sections.size() > 1 ? qRadiansToDegrees(1.0 / (_holeRadius + 18)) : 0;
        double angle = 90; // the chart counts from twelve o'clock clockwise: three o'clock
        for (int i = 0; i < sections.size(); ++i) {
            const PieSection &s = sections[i];
            const double span = total > 0 ? s.value / total * 360 : 0;
            QPieSeries *series = _series[i];
            series->setPieStartAngle(angle + gap / 2);
            series->setPieEndAngle(angle + qMax(gap / 2, span - gap / 2));
            angle += span;
            QPieSlice *slice = series->slices().constFirst();
            slice->setLabel(s.title);
            slice->setValue(s.value);
            // Set after the series is in the chart: the theme colours slices as they are added.
            slice->setBrush(s.color);
            slice->setPen(Qt::NoPen);
        }
        // Titles outside the ring, drawn by the view itself (the chart's own labels hang on arms).
        for (QGraphicsSimpleTextItem *t : std::as_const(_titles))
            delete t;
        _titles.clear();
        for (const PieSection &s : sections) {
            auto *t = new QGraphicsSimpleTextItem(s.title);
            QFont f = font();
            f.setPixelSize(int(s.titleSize));
            f.setBold(s.selected);
            t->setFont(f);
            t->setBrush(QColor(0, 0, 0, s.selected ? 178 : 128));
            t->setZValue(10);
            scene()->addItem(t);
            _titles.append(t);
        }
        _centre->setText(centreText);
        layoutRing();
    }

protected:
    void mousePressEvent(QMouseEvent *e) override
    {
        if (_onPointer)
            _onPointer(e->position(), true);
    }

    void mouseMoveEvent(QMouseEvent *e) override
    {
        if (_onPointer)
            _onPointer(e->position(), false);
    }

    void resizeEvent(QResizeEvent *e) override
    {
        QChartView::resizeEvent(e);
        layoutRing();
    }

private:
    // Ring sizes, title positions and the centre text's box for the current plot area.
    void layoutRing()
    {
        const QRectF plot = chart()->plotArea();
        const double d = qMax(1.0, qMin(plot.width(), plot.height()));
        double total = 0;
        for (const PieSection &s : std::as_const(_sections))
            total += s.value;
        const QPointF sceneCentre = chart()->mapToScene(plot.center());
        double angle = 90;
        for (int i = 0; i < _sections.size() && i < _series.size(); ++i) {
            const PieSection &s = _sections[i];
            _series[i]->setHoleSize(qMin(0.99, 2 * _holeRadius / d));
            _series[i]->setPieSize(qMin(1.0, 2 * (_holeRadius + s.thickness) / d));
            const double span = total > 0 ? s.value / total * 360 : 0;
            const double middle = qDegreesToRadians(angle + span / 2);
            angle += span;
            if (i < _titles.size()) {
                const QPointF at = sectionTitleCentre(sceneCentre, _holeRadius, s, middle);
                const QRectF box = _titles[i]->boundingRect();
                _titles[i]->setPos(at - box.center());
            }
        }
        const QPointF c = centre();
        _centre->setGeometry(centreTextBox(c, _holeRadius));
    }

    double _holeRadius;
    std::function<void(QPointF, bool)> _onPointer;
    QList<PieSection> _sections;
    QList<QPieSeries *> _series;
    QList<QGraphicsSimpleTextItem *> _titles;
    QLabel *_centre = nullptr;
};

class QtCharts final : public ChartsApi {
public:
    TrendChartSurface *createTrend(QWidget *parent, std::function<void(QPointF)> onHover) override
    {
        return new TrendChart(parent, std::move(onHover));
    }

    PieChartSurface *createPie(QWidget *parent, double holeRadius, std::function<void(QPointF, bool)> onPointer) override
    {
        return new PieChart(parent, holeRadius, std::move(onPointer));
    }
};

} // namespace

extern "C" Q_DECL_EXPORT void *orvaneCharts(int version)
{
    static QtCharts charts;
    return version == kChartsApiVersion ? static_cast<ChartsApi *>(&charts) : nullptr;
}
