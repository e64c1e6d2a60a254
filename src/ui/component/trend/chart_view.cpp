#include "ui/component/trend/chart_view.h"

#include <QEasingCurve>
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
    return (!ok || v < 0.025) ? 0.025 : v; // every category keeps a visible slice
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
    setChart(chart);
    _centre = new QLabel(this);
    _centre->setAlignment(Qt::AlignCenter);
    _centre->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont f = font();
    f.setPixelSize(14);
    f.setWeight(QFont::Medium);
    _centre->setFont(f);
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

double ChartView::outerRadius() const
{
    return kHoleRadius + 18;
}

QPointF ChartView::centre() const
{
    const QRectF plot = chart()->plotArea();
    return QPointF(mapFromScene(chart()->mapToScene(plot.center())));
}

void ChartView::rebuild()
{
    QChart *c = chart();
    c->removeAllSeries();
    _ring = new QPieSeries;
    _selected = new QPieSeries;
    // Added first: the chart's theme colours a series when it is added, so ours go on after.
    for (QPieSeries *s : {_ring, _selected}) {
        s->setPieStartAngle(90); // three o'clock, then clockwise
        s->setPieEndAngle(450);
        c->addSeries(s);
    }
    const QList<PieSection> sections = showingSections();
    for (int i = 0; i < sections.size(); ++i) {
        const PieSection &s = sections[i];
        auto *slice = _ring->append(s.title, s.value);
        slice->setColor(s.color);
        slice->setBorderColor(Qt::white); // the 1 px gap between sections
        slice->setBorderWidth(1);
        slice->setLabelVisible(true);
        slice->setLabelPosition(QPieSlice::LabelOutside);
        slice->setLabelArmLengthFactor(0.12);
        QFont f = font();
        f.setPixelSize(int(s.titleSize));
        f.setBold(s.selected);
        slice->setLabelFont(f);
        slice->setLabelColor(QColor(0, 0, 0, s.selected ? 178 : 128));
        auto *over = _selected->append(QString(), s.value);
        over->setColor(s.selected ? s.color : QColor(Qt::transparent));
        over->setBorderColor(s.selected ? QColor(Qt::white) : QColor(Qt::transparent));
        over->setBorderWidth(s.selected ? 1 : 0);
    }
    // Once more after the slices are in: the theme decorates slices as they are added.
    for (int i = 0; i < sections.size(); ++i) {
        _ring->slices()[i]->setColor(sections[i].color);
        _ring->slices()[i]->setBorderColor(Qt::white);
        QPieSlice *over = _selected->slices()[i];
        over->setColor(sections[i].selected ? sections[i].color : QColor(Qt::transparent));
        over->setBorderColor(sections[i].selected ? QColor(Qt::white) : QColor(Qt::transparent));
        over->setLabelVisible(false);
    }
    _centre->setText(centreText());
    resizeEvent(nullptr);
}

void ChartView::resizeEvent(QResizeEvent *e)
{
    if (e)
        QChartView::resizeEvent(e);
    const QRectF plot = chart()->plotArea();
    const double d = qMax(1.0, qMin(plot.width(), plot.height()));
    if (_ring) {
        _ring->setHoleSize(qMin(0.99, 2 * kHoleRadius / d));
        _ring->setPieSize(qMin(1.0, 2 * (kHoleRadius + 15) / d));
        _selected->setHoleSize(qMin(0.99, 2 * kHoleRadius / d));
        _selected->setPieSize(qMin(1.0, 2 * (kHoleRadius + 18) / d));
    }
    const QPointF c = centre();
    _centre->setGeometry(int(c.x() - kHoleRadius), int(c.y() - 10), int(2 * kHoleRadius), 20);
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
