/*
 * Turns category shares into ring sections, hands them to the chart surface and maps pointer
 * positions back to a section index. A pointer event goes through sectionAt into _touched, and
 * rebuild then sends all sections again with the new highlight and centre text. Without a surface
 * a label is shown and rebuild does nothing.
 */
#include "ui/component/trend/chart_view.h"

#include "platform/devices/device_plugin.h"
#include "ui/component/trend/trend_view.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QtMath>

namespace {
constexpr quint32 kColors[] = {0xFFF95C51, 0xFFF3C125, 0xFF498EF4, 0xFFFD8755, 0xFF32DFEB,
                               0xFF77DA63, 0xFF9463E0, 0xFFD969E5, 0xFFFB6591, 0xFFAFAFAF};
}

QColor ChartView::sectionColor(int position)
{
    // From the eleventh category on, all share one light grey.
    const quint32 argb = (position >= 0 && position < 10) ? kColors[position] : 0xFFD3D3D3;
    return QColor::fromRgba(argb);
}

double ChartView::sectionValue(const QString &percentage)
{
    bool ok = false;
    // "12.5%" gives 0.125, while "1%" gives 0.01 and is raised to 0.025 below.
    const double v = percentage.section(QLatin1Char('%'), 0, 0).trimmed().toDouble(&ok) / 100.0;
    if (!ok)
        return 0.0; // a share that does not read as a number counts as 0 %
    return v < 0.025 ? 0.025 : v; // every other category keeps a visible slice
}

ChartView::ChartView(const QList<ChartDetail> &list, QWidget *parent) : QWidget(parent), _list(list)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (auto *charts = static_cast<ChartsApi *>(DevicePlugin::open(QStringLiteral("charts"), kChartsEntryName, kChartsApiVersion))) {
        _chart = charts->createPie(this, kHoleRadius, [this](QPointF viewPos, bool pressed) {
            // A hover selects too; rebuilding on every pixel would only repeat it.
            if (pressed || sectionAt(viewPos) != _touched)
                touch(viewPos);
        });
        layout->addWidget(_chart->widget());
    } else {
        layout->addWidget(chartsMissingLabel(this));
    }
    rebuild();
}

void ChartView::setList(const QList<ChartDetail> &list)
{
    // _touched is kept; if it lies past the end of the new list, no section is selected and the
    // centre text is empty.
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
        // sectionAt uses this thickness too, so the selected section reacts up to radius 58, the
        // others up to 55.
        s.thickness = s.selected ? 18 : 15;
        s.titleSize = s.selected ? 9 : 8;
        s.title = _list[i].product_type_name;
        out.append(s);
    }
    return out;
}

QPointF ChartView::centre() const
{
    return _chart ? _chart->centre() : QPointF(width() / 2.0, height() / 2.0);
}

QLabel *ChartView::centreLabel() const { return _chart ? _chart->centreLabel() : nullptr; }

void ChartView::rebuild()
{
    if (_chart)
        _chart->setSections(showingSections(), centreText());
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
    // Raised minimum slices can push the sum away from 1, so angles are taken relative to the
    // total. Values 0.5 and 0.25 span 240 and 120 degrees; an angle of 250 hits index 1.
    double total = 0;
    for (const PieSection &s : sections)
        total += s.value;
    double acc = 0;
    for (int i = 0; i < sections.size(); ++i) {
        acc += sections[i].value / total * 360;
        if (angle <= acc)
            return r <= kHoleRadius + sections[i].thickness ? i : -1;
    }
    // Reached when all values are 0: the division yields NaN and no comparison holds.
    return -1;
}

void ChartView::touch(QPointF viewPos)
{
    // A point outside the ring gives -1, which clears the highlight and the centre text.
    _touched = sectionAt(viewPos);
    rebuild();
}
