// The charts plug-in drawn with QPainter alone, for a build without Qt Charts (the Windows
// client): the same sales trend and category ring as charts_plugin.cpp, laid out as Qt Charts
// lays them (the plot inside the room the program reserves, the axes' titles, grid and edges as
// hairlines), behind the same interface (src/ui/component/trend/charts_api.h). Links Qt only.
#include "chart_shapes.h"
#include "ui/component/trend/charts_api.h"

#include <QEasingCurve>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <QtMath>

#include <cmath>

namespace {

using namespace chartshapes;

// The room above and right of the plot: the Qt Charts plug-in's margins (8) and the chart's own
// layout padding around its plot (10 above, 9 right).
constexpr double kTopMargin = 18;
constexpr double kRightMargin = 17;

const QColor kGrid(0, 0, 0, 26);
const QColor kLabelColor(0, 0, 0, 102);
const QColor kMarkLine(0x21, 0x96, 0xF3);


class TrendChart final : public QWidget, public TrendChartSurface {
public:
    TrendChart(QWidget *parent, std::function<void(QPointF)> onHover) : QWidget(parent), _onHover(std::move(onHover))
    {
        setMouseTracking(true);
        setAttribute(Qt::WA_TranslucentBackground);
        _move = new QVariantAnimation(this);
        _move->setDuration(kMoveMs);
        _move->setEasingCurve(QEasingCurve::InOutQuad);
        _move->setStartValue(0.0);
        _move->setEndValue(1.0);
        connect(_move, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) { moveLine(v.toDouble()); });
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
        if (!_spots.isEmpty()) {
            const double w = qMax(1e-9, _xMax - 1), h = qMax(1e-9, double(_spec.maxValue - _spec.minValue));
            for (const QPointF &p : std::as_const(_now))
                from << QPointF((p.x() - 1) / w, (p.y() - _spec.minValue) / h);
        }
        _move->stop();
        _tip->hide();
        _mark = -1;
        _spec = spec;
        _spots = spec.spots;
        _target = spec.curve.isEmpty() ? spec.spots : spec.curve;
        _now = _target;
        _start.clear();
        _xMax = qMax(1.0001, double(spec.count));
        if (_animated && !from.isEmpty() && !_target.isEmpty()) {
            const double w = _xMax - 1, h = qMax(1e-9, double(spec.maxValue - spec.minValue));
            for (const QPointF &p : std::as_const(_target))
                _start << QPointF(p.x(), spec.minValue + h * heightAt(from, (p.x() - 1) / w));
            moveLine(0);
            _move->start();
        }
        update();
    }

    int pointAt(QPointF viewPos) const override
    {
        if (_spots.isEmpty())
            return -1;
        int best = -1;
        double bestDx = 10.0001;
        for (int i = 0; i < _spots.size(); ++i) {
            const double dx = qAbs(toView(_spots[i]).x() - viewPos.x());
            if (dx <= bestDx) {
                bestDx = dx;
                best = i;
            }
        }
        return best;
    }

    void showMark(int index, const QString &tipHtml) override
    {
        if (index < 0 || index >= _spots.size()) {
            _tip->hide();
            _mark = -1;
            update();
            return;
        }
        _mark = index;
        const QPointF p = toView(_spots[index]);
        _tip->setText(tipHtml);
        _tip->adjustSize();
        const QPoint at = p.toPoint();
        const int x = qBound(0, at.x() - _tip->width() / 2, qMax(0, width() - _tip->width()));
        _tip->move(x, at.y() - 16 - _tip->height());
        _tip->show();
        _tip->raise();
        update();
    }

    QLabel *tooltip() const override { return _tip; }
    int pointCount() const override { return int(_spots.size()); }

    QStringList axisLabels(Qt::Orientation axis) const override
    {
        QStringList out;
        if (_spots.isEmpty())
            return out;
        for (const TrendChartLabel &l : axis == Qt::Horizontal ? _spec.xLabels : _spec.yLabels)
            out << l.text;
        return out;
    }

    QPointF pointPosition(int index) const override
    {
        if (index < 0 || index >= _spots.size())
            return {};
        return toView(_spots[index]);
    }

    QList<QPointF> linePoints() const override
    {
        QList<QPointF> out;
        for (const QPointF &p : std::as_const(_now))
            out << toView(p);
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
    }
    // A tap on a touch till comes without any movement.
    void mousePressEvent(QMouseEvent *e) override
    {
        if (_onHover)
            _onHover(e->position());
    }

    void paintEvent(QPaintEvent *) override
    {
        if (_spots.isEmpty())
            return; // an empty box; the owner shows its own empty view
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF plot = plotArea();
        // The horizontal grid at the labelled values.
        p.setPen(QPen(kGrid, 0.5));
        for (const TrendChartLabel &l : std::as_const(_spec.yLabels)) {
            const double y = toView(QPointF(1, l.value)).y();
            p.drawLine(QLineF(plot.left(), y, plot.right(), y));
        }
        // The shade under the line, fading from its top to the zero line, then the line.
        if (!_now.isEmpty()) {
            QPainterPath area;
            const QPointF zeroFrom = toView(QPointF(1, 0)), zeroTo = toView(QPointF(qMax(1, _spec.count), 0));
            area.moveTo(toView(_now.first()));
            for (int i = 1; i < _now.size(); ++i)
                area.lineTo(toView(_now[i]));
            area.lineTo(zeroTo);
            area.lineTo(zeroFrom);
            area.closeSubpath();
            const QRectF box = area.boundingRect();
            QLinearGradient g(box.topLeft(), box.bottomLeft());
            g.setColorAt(0, _spec.areaTop);
            g.setColorAt(1, QColor(_spec.line.red(), _spec.line.green(), _spec.line.blue(), 0));
            p.save();
            p.setClipRect(plot.adjusted(-1, -1, 1, 1));
            p.fillPath(area, g);
            QPainterPath line;
            line.moveTo(toView(_now.first()));
            for (int i = 1; i < _now.size(); ++i)
                line.lineTo(toView(_now[i]));
            p.strokePath(line, QPen(_spec.line, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.restore();
        }
        // The vertical grid at the day labels (hairlines), the plot's edges, the ticks and titles.
        p.setPen(QPen(kGrid, 0));
        for (const TrendChartLabel &l : std::as_const(_spec.xLabels)) {
            const double x = toView(QPointF(l.value, _spec.minValue)).x();
            p.drawLine(QLineF(x, plot.top(), x, plot.bottom()));
        }
        p.setPen(QPen(kGrid, 0.2));
        p.drawLine(QLineF(plot.topLeft(), plot.bottomLeft()));
        p.drawLine(QLineF(plot.topRight(), plot.bottomRight()));
        QFont f = font();
        f.setPixelSize(12);
        p.setFont(f);
        const QFontMetricsF fm(f);
        const double tickLeft = plot.left() - kLeftGap - kTickWidth;
        for (const TrendChartLabel &l : std::as_const(_spec.yLabels)) {
            const double y = toView(QPointF(1, l.value)).y();
            p.fillRect(QRectF(tickLeft, y - kTickHeight / 2, kTickWidth, kTickHeight), kGrid);
            const double w = fm.horizontalAdvance(l.text);
            p.setPen(kLabelColor);
            p.drawText(QPointF(tickLeft - w, y - fm.height() / 2 + fm.ascent()), l.text);
        }
        for (const TrendChartLabel &l : std::as_const(_spec.xLabels)) {
            const double x = toView(QPointF(l.value, _spec.minValue)).x();
            const double w = fm.horizontalAdvance(l.text);
            p.setPen(kLabelColor);
            p.drawText(QPointF(x - w / 2, plot.bottom() + kBottomGap + fm.ascent()), l.text);
        }
        // The touched point: a line from the axis and a dot.
        if (_mark >= 0 && _mark < _spots.size()) {
            const QPointF at = toView(_spots[_mark]), base = toView(QPointF(_spots[_mark].x(), 0));
            p.setPen(QPen(kMarkLine, 0.4));
            p.drawLine(QLineF(base, at));
            p.setPen(Qt::NoPen);
            p.setBrush(_spec.line);
            p.drawEllipse(at, 4, 4);
        }
    }

private:
    // The plot: right of the room reserved for the value labels and above that of the day labels.
    QRectF plotArea() const
    {
        return QRectF(QPointF(_spec.leftReserved, kTopMargin),
                      QPointF(qMax(double(_spec.leftReserved + 1), width() - kRightMargin),
                              qMax(kTopMargin + 1, double(height() - _spec.bottomReserved))));
    }

    QPointF toView(QPointF value) const
    {
        const QRectF plot = plotArea();
        const double h = qMax(1e-9, double(_spec.maxValue - _spec.minValue));
        return QPointF(plot.left() + (value.x() - 1) / (_xMax - 1) * plot.width(),
                       plot.bottom() - (value.y() - _spec.minValue) / h * plot.height());
    }

    // The line at share t of the way from where the old line stood to the new points.
    void moveLine(double t)
    {
        if (_target.size() != _start.size() || _target.isEmpty())
            return;
        _now.clear();
        for (int i = 0; i < _target.size(); ++i)
            _now << QPointF(_target[i].x(), _start[i].y() + (_target[i].y() - _start[i].y()) * t);
        update();
    }

    std::function<void(QPointF)> _onHover;
    TrendChartSpec _spec;
    QList<QPointF> _spots;
    QList<QPointF> _target, _start, _now; // the line's last, first and present points
    double _xMax = 1.0001;
    QVariantAnimation *_move = nullptr;
    bool _animated = true;
    QLabel *_tip = nullptr;
    int _mark = -1;
};

class PieChart final : public QFrame, public PieChartSurface {
public:
    PieChart(QWidget *parent, double holeRadius, std::function<void(QPointF, bool)> onPointer)
        : QFrame(parent), _holeRadius(holeRadius), _onPointer(std::move(onPointer))
    {
        // As the chart view shows it: the base colour, no frame.
        setFrameStyle(QFrame::NoFrame);
        setBackgroundRole(QPalette::Base);
        setAutoFillBackground(true);
        setMouseTracking(true);
        _centre = new QLabel(this);
        _centre->setAlignment(Qt::AlignCenter);
        _centre->setAttribute(Qt::WA_TransparentForMouseEvents);
        QFont f = font();
        f.setPixelSize(14);
        f.setWeight(QFont::Medium);
        _centre->setFont(f);
    }

    QWidget *widget() override { return this; }
    QLabel *centreLabel() const override { return _centre; }
    QPointF centre() const override { return QRectF(contentsRect()).center(); }

    void setSections(const QList<PieSection> &sections, const QString &centreText) override
    {
        _sections = sections;
        _centre->setText(centreText);
        placeCentre();
        update();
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
        QFrame::resizeEvent(e);
        placeCentre();
    }

    // Each section from where the one before ends, three o'clock first, clockwise, with a 1 px
    // gap at the ring's outer edge; the titles outside on each section's middle line.
    void paintEvent(QPaintEvent *e) override
    {
        QFrame::paintEvent(e);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPointF c = centre();
        double total = 0;
        for (const PieSection &s : std::as_const(_sections))
            total += s.value;
        const double gap = _sections.size() > 1 ? qRadiansToDegrees(1.0 / (_holeRadius + 18)) : 0;
        double angle = 90; // clockwise from twelve o'clock: three o'clock
        for (const PieSection &s : std::as_const(_sections)) {
            const double span = total > 0 ? s.value / total * 360 : 0;
            const double from = angle + gap / 2, to = angle + qMax(gap / 2, span - gap / 2);
            const double outer = _holeRadius + s.thickness;
            QPainterPath ring;
            // The painter counts counter-clockwise from three o'clock.
            ring.arcMoveTo(QRectF(c.x() - outer, c.y() - outer, 2 * outer, 2 * outer), 90 - from);
            ring.arcTo(QRectF(c.x() - outer, c.y() - outer, 2 * outer, 2 * outer), 90 - from, -(to - from));
            ring.arcTo(QRectF(c.x() - _holeRadius, c.y() - _holeRadius, 2 * _holeRadius, 2 * _holeRadius), 90 - to, to - from);
            ring.closeSubpath();
            if (to > from)
                p.fillPath(ring, s.color);
            const double middle = qDegreesToRadians(angle + span / 2);
            angle += span;
            const QPointF at = sectionTitleCentre(c, _holeRadius, s, middle);
            QFont f = font();
            f.setPixelSize(int(s.titleSize));
            f.setBold(s.selected);
            p.setFont(f);
            const QFontMetricsF fm(f);
            const double w = fm.horizontalAdvance(s.title);
            p.setPen(QColor(0, 0, 0, s.selected ? 178 : 128));
            p.drawText(QPointF(at.x() - w / 2, at.y() - fm.height() / 2 + fm.ascent()), s.title);
        }
    }

private:
    void placeCentre()
    {
        const QPointF c = centre();
        _centre->setGeometry(centreTextBox(c, _holeRadius));
    }

    double _holeRadius;
    std::function<void(QPointF, bool)> _onPointer;
    QList<PieSection> _sections;
    QLabel *_centre = nullptr;
};

class PaintedCharts final : public ChartsApi {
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
    static PaintedCharts charts;
    return version == kChartsApiVersion ? static_cast<ChartsApi *>(&charts) : nullptr;
}
