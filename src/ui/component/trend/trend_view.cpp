/*
 * Turns trend data into a drawing spec and hands it to a chart surface made by a plug-in. The
 * constructor and setData() keep a copy of the data, then rebuild() passes the result of spec() to
 * the chart, with the computing left to TrendViewHelper. Pointer moves come back through a
 * callback that runs pointAt() and then showTouch(). When the plug-in cannot be opened _chart
 * stays null and the queries answer with empty values or -1.
 */
#include "ui/component/trend/trend_view.h"

#include "common/style/i_colors.h"
#include "common/style/i_set.h"
#include "common/style/i_size.h"
#include "common/utils/mine_log_util.h"
#include "platform/devices/device_plugin.h"
#include "ui/component/trend/charts_api.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

// Halved by smoothCurve() and applied to the distance between both neighbours; for evenly spaced
// points the control points sit 0.35 of a span away.
constexpr double kSmoothness = 0.35;
constexpr double kOvershootThreshold = 5; // pixels
// Used twice, as the room handed to the chart and in the plot height of spec(), so the two agree.
constexpr int kBottomReserved = 30;
constexpr int kTopMargin = 8; // the plug-in's room above the plot

} // namespace

// The label belongs to parent, which deletes it; the caller only places it.
QLabel *chartsMissingLabel(QWidget *parent)
{
    auto *missing = new QLabel(QString::fromUtf8(kChartsMissingText), parent);
    missing->setObjectName(QStringLiteral("chartsMissing"));
    missing->setAlignment(Qt::AlignCenter);
    missing->setWordWrap(true);
    return missing;
}

TrendView::TrendView(const TrendData &data, TimeType timeType, QWidget *parent)
    : QWidget(parent), _data(data), _timeType(timeType)
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // static_cast checks nothing at run time, so the type rests on the entry name and version
    // asked for.
    if (auto *charts = static_cast<ChartsApi *>(DevicePlugin::open(QStringLiteral("charts"), kChartsEntryName, kChartsApiVersion))) {
        _chart = charts->createTrend(this, [this](QPointF viewPos) { showTouch(pointAt(viewPos)); });
        layout->addWidget(_chart->widget());
    } else {
        layout->addWidget(chartsMissingLabel(this));
    }
    // Has to follow the creation of _chart, or the first data would not be drawn until a
    // setData().
    rebuild();
}

QSize TrendView::sizeHint() const
{
    const QSizeF screen = ISize::tabletSize();
    return QSize(int(screen.width() * 0.6), int(screen.height() * 0.28));
}

int TrendView::heightForWidth(int w) const
{
    // The chart keeps the proportions of 60 % of the screen's width to 28 % of its height.
    const QSizeF screen = ISize::tabletSize();
    // On a 1000 x 800 screen the ratio is 224 to 600, so a width of 300 gives a height of 112.
    return qRound(w * (screen.height() * 0.28) / (screen.width() * 0.6));
}

void TrendView::setData(const TrendData &data)
{
    setData(data, _timeType);
}

void TrendView::setData(const TrendData &data, TimeType timeType)
{
    _data = data;
    _timeType = timeType;
    rebuild();
}

void TrendView::rebuild()
{
    MineLogUtil::log(QStringLiteral("trend trend trend=%1").arg(_data.spots.size()));
    // The old index means nothing among the new points. It is reset before the null test, so
    // touchedIndex() is right without a chart too.
    _touched = -1;
    if (!_chart)
        return;
    _chart->setSpec(spec());
}

// Without points only the count and the value range are filled in; colours, curve and labels keep
// their defaults.
TrendChartSpec TrendView::spec() const
{
    TrendChartSpec spec;
    spec.spots = _data.spots;
    spec.count = _data.count;
    spec.minValue = _data.minValue;
    spec.maxValue = _data.maxValue;
    if (!_data.spots.isEmpty()) {
        spec.line = IColors::c_main_default();
        spec.leftReserved = TrendViewHelper::leftTitleReservedSize(_data.maxValue);
        spec.bottomReserved = kBottomReserved;
        // The overshoot threshold is in drawn pixels, the curve is made in values: the chart keeps
        // its proportions, so its own height gives the scale.
        const double plotHeight = qMax(1, sizeHint().height() - kTopMargin - kBottomReserved);
        // With a plot 186 pixels high and a range of 1000, a pixel is about 5.4 values and the
        // threshold about 27. The qMax calls keep both sides at 1 or more.
        const double valuesPerPixel = double(qMax(1, _data.maxValue - _data.minValue)) / plotHeight;
        spec.curve = TrendViewHelper::smoothCurve(_data.spots, kSmoothness, kOvershootThreshold * valuesPerPixel);
        spec.areaTop = IColors::c_main_default(Opa::p20);
        for (int x : TrendViewHelper::xSpots(_data.count))
            spec.xLabels.append({TrendViewHelper::bottomTitle(_data, _timeType, x), double(x)});
        const bool chinese = ISet::isChineseFamily();
        // The step is at least 1, so the loop also ends for a stepY of 0, which then yields no
        // labels. A range of 0 to 100 with step 20 gives 0, 20, 40, 60, 80 and 100.
        for (int v = _data.minValue; v <= _data.maxValue; v += qMax(1, _data.stepY))
            if (_data.stepY && v % _data.stepY == 0)
                spec.yLabels.append({TrendViewHelper::leftTitle(v, chinese), double(v)});
    }
    return spec;
}

int TrendView::pointAt(QPointF viewPos) const
{
    return _chart ? _chart->pointAt(viewPos) : -1;
}

void TrendView::showTouch(int index)
{
    _touched = index;
    if (!_chart)
        return;
    if (index < 0 || index >= _data.spots.size()) {
        _chart->showMark(-1, QString());
        return;
    }
    // The second line starts with a bullet: mid(1) drops it and a coloured one takes its place.
    // Both texts are escaped because the mark is HTML.
    const QStringList lines = TrendViewHelper::tooltipLines(_data, index);
    const QString main = IColors::c_main_default().name();
    _chart->showMark(index, lines.value(0).toHtmlEscaped() + QStringLiteral("<br><span style=\"color:%1;font-size:15px;"
                                                                             "font-weight:500\">•</span>").arg(main) +
                                lines.value(1).mid(1).toHtmlEscaped());
}

QLabel *TrendView::tooltip() const { return _chart ? _chart->tooltip() : nullptr; }
int TrendView::pointCount() const { return _chart ? _chart->pointCount() : 0; }
QStringList TrendView::axisLabels(Qt::Orientation axis) const { return _chart ? _chart->axisLabels(axis) : QStringList(); }
QPointF TrendView::pointPosition(int index) const { return _chart ? _chart->pointPosition(index) : QPointF(); }
QList<QPointF> TrendView::linePoints() const { return _chart ? _chart->linePoints() : QList<QPointF>(); }

void TrendView::setAnimated(bool on)
{
    if (_chart)
        _chart->setAnimated(on);
}
