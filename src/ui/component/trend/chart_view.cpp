#include "ui/component/trend/chart_view.h"

#include <QEasingCurve>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QLabel>
#include <QMouseEvent>
#include <QtCharts/QPieSeries>
#include <QtCharts/QPieSlice>
#include <QtMath>

namespace {
constexpr quint32 kColors[] = {0xFFF95C51, 0xFFF3C125, 0xFF498EF4, 0xFFFD8755, 0xFF32DFEB,
                               0xFF77DA63, 0xFF9463E0, 0xFFD969E5, 0xFFFB6591, 0xFFAFAFAF};
}

QColor ChartView::sectionColor(int position)
{
    const quint32 argb = (position >= 0 && position < 10) ? kColors[position] : 0xFFD3D3D3;
    return QColor::fromRgba(argb);
}

double ChartView::sectionValue(const QString &percentage)
{
    bool ok = false;
    const double v = percentage.section(QLatin1Char('%'), 0, 0).trimmed().toDouble(&ok) / 100.0;
    if (!ok)
        return 0.0; // a share that does not read as a number counts as 0 %
    return v < 0.025 ? 0.025 : v; // every other category keeps a visible slice
}

ChartView::ChartView(const QList<ChartDetail> &list, QWidget *parent) : QChartView(parent), _list(list)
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
    // The view made a chart of its own; setChart hands it back instead of deleting it.
    QChart *madeByView = this->chart();
    setChart(chart);
    delete madeByView;
    _centre = new QLabel(this);
    _centre->setAlignment(Qt::AlignCenter);
    _centre->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont f = font();
    f.setPixelSize(14);
    f.setWeight(QFont::Medium);
    _centre->setFont(f);
    // The plot area settles after the chart's own layout pass, later than the view's resize.
    connect(chart, &QChart::plotAreaChanged, this, [this] { layoutRing(); });
    rebuild();
}

void ChartView::setList(const QList<ChartDetail> &list)
{
    _list = list;
    rebuild();
}

QString ChartView::centreText() const
{
    return (_touched >= 0 && _touched < _list.size()) ? _list[_touched].percentage : QString();
}

QList<PieSection> ChartView::showingSections() const
{
    QList<PieSection> out;
    for (int i = 0; i < _list.size(); ++i) {
        PieSection s;
        s.value = sectionValue(_list[i].percentage);
        s.color = sectionColor(i);
        s.selected = i == _touched;
        s.thickness = s.selected ? 18 : 15;
        s.titleSize = s.selected ? 9 : 8;
        s.title = _list[i].product_type_name;
        out.append(s);
    }
    return out;
}

QPointF ChartView::centre() const
{
    const QRectF plot = chart()->plotArea();
    return QPointF(mapFromScene(chart()->mapToScene(plot.center())));
}

// One series per section, each spanning its own angle: a series has one thickness for all its
// slices, and the touched section is drawn thicker. (An overlay series with see-through slices
// does not work: the chart's animation drops the alpha of slice colours and paints them black.)
void ChartView::rebuild()
{
    QChart *c = chart();
    const QList<PieSection> sections = showingSections();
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
    const double gap = sections.size() > 1 ? qRadiansToDegrees(1.0 / (kHoleRadius + 18)) : 0;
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
    _centre->setText(centreText());
    layoutRing();
}

void ChartView::layoutRing()
{
    const QRectF plot = chart()->plotArea();
    const double d = qMax(1.0, qMin(plot.width(), plot.height()));
    const QList<PieSection> sections = showingSections();
    double total = 0;
    for (const PieSection &s : sections)
        total += s.value;
    const QPointF sceneCentre = chart()->mapToScene(plot.center());
    double angle = 90;
    for (int i = 0; i < sections.size() && i < _series.size(); ++i) {
        const PieSection &s = sections[i];
        _series[i]->setHoleSize(qMin(0.99, 2 * kHoleRadius / d));
        _series[i]->setPieSize(qMin(1.0, 2 * (kHoleRadius + s.thickness) / d));
        const double span = total > 0 ? s.value / total * 360 : 0;
        const double middle = qDegreesToRadians(angle + span / 2);
        angle += span;
        if (i < _titles.size()) {
            // The title's centre on the section's middle line, the hole's radius plus twice
            // the thickness from the centre.
            const double r = kHoleRadius + 2 * s.thickness;
            const QPointF at = sceneCentre + QPointF(std::sin(middle) * r, -std::cos(middle) * r);
            const QRectF box = _titles[i]->boundingRect();
            _titles[i]->setPos(at - box.center());
        }
    }
    const QPointF c = centre();
    _centre->setGeometry(int(c.x() - kHoleRadius), int(c.y() - 10), int(2 * kHoleRadius), 20);
}

void ChartView::resizeEvent(QResizeEvent *e)
{
    QChartView::resizeEvent(e);
    layoutRing();
}

int ChartView::sectionAt(QPointF viewPos) const
{
    const QList<PieSection> sections = showingSections();
    if (sections.isEmpty())
        return -1;
    const QPointF d = viewPos - centre();
    const double r = std::hypot(d.x(), d.y());
    if (r < kHoleRadius)
        return -1;
    double angle = qRadiansToDegrees(std::atan2(d.y(), d.x())); // 0 at three o'clock, clockwise on screen
    if (angle < 0)
        angle += 360;
    double total = 0;
    for (const PieSection &s : sections)
        total += s.value;
    double acc = 0;
    for (int i = 0; i < sections.size(); ++i) {
        acc += sections[i].value / total * 360;
        if (angle <= acc)
            return r <= kHoleRadius + sections[i].thickness ? i : -1;
    }
    return -1;
}

void ChartView::touch(QPointF viewPos)
{
    _touched = sectionAt(viewPos);
    rebuild();
}

void ChartView::mousePressEvent(QMouseEvent *e)
{
    touch(e->position());
}

void ChartView::mouseMoveEvent(QMouseEvent *e)
{
    const int at = sectionAt(e->position());
    if (at != _touched) // a hover selects too; rebuilding on every pixel would only repeat it
        touch(e->position());
}
