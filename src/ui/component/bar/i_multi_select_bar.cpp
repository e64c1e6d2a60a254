/*
 * Shows options as tiles of fixed size that wrap to the available width, where any number can be
 * chosen. The choice is a list of tags in the order they were picked, seeded from the factors
 * given at creation. Each tap that hits a tile changes that list, then reports the whole choice to
 * the callback, both as joined text and as factors in the same order.
 */
#include "ui/component/bar/i_multi_select_bar.h"

#include "common/helper_center/helper.h"
#include "common/style/i_colors.h"
#include "common/utils/mine_log_util.h"
#include "ui/component/bar/bar_paint.h"
#include "ui/component/i_widgets/i_box_decoration.h"

#include <QMouseEvent>
#include <QPainter>

Json MultiSelectFactor::toJson() const
{
    return Json{{"title", title.toStdString()}, {"tag", tag.toStdString()}, {"remark", remark.toStdString()}};
}

IMultiSelectBar::IMultiSelectBar(IMultiSelectBarArgs args, QWidget *parent) : QWidget(parent), _args(std::move(args))
{
    for (const MultiSelectFactor &f : _args.selectedFactors)
        _tags.append(f.tag);
    QSizePolicy sp(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Without this flag a layout would not ask heightForWidth, and wrapped rows would get no extra
    // height.
    sp.setHeightForWidth(true);
    setSizePolicy(sp);
    setCursor(Qt::PointingHandCursor);
}

// Compared by tag, so tiles sharing a tag light up together.
bool IMultiSelectBar::isOn(int index) const
{
    return index >= 0 && index < _args.factors.size() && _tags.contains(_args.factors.at(index).tag);
}

QRect IMultiSelectBar::tileRectFor(int index, int width) const
{
    // A row of n tiles has one gap fewer than tiles, so one spacing is added before dividing. With
    // tiles of 100 and gaps of 10, a width of 320 gives 330 / 110 = 3, and 319 gives 2. At least
    // one column remains, which also keeps the divisions below from dividing by zero.
    const int perRow = std::max(1, (width + kSpacing) / (kTileWidth + kSpacing));
    const int row = index / perRow, col = index % perRow;
    return QRect(col * (kTileWidth + kSpacing), row * (kTileHeight + kSpacing), kTileWidth, kTileHeight);
}

QRect IMultiSelectBar::tileRect(int index) const { return tileRectFor(index, width()); }

int IMultiSelectBar::heightForWidth(int w) const
{
    if (_args.factors.isEmpty())
        return 0;
    // The last tile lies in the lowest row, so its lower edge is the height needed; bottom() is
    // the last pixel inside, hence the + 1.
    return tileRectFor(int(_args.factors.size()) - 1, w).bottom() + 1;
}

// Asks for all tiles in one row; heightForWidth takes over when the width is smaller.
QSize IMultiSelectBar::sizeHint() const
{
    const int n = int(_args.factors.size());
    const int w = n * kTileWidth + std::max(0, n - 1) * kSpacing;
    return QSize(w, n ? kTileHeight : 0);
}

MultiSelectFactor IMultiSelectBar::factorFor(const QString &tag) const
{
    for (const MultiSelectFactor &f : _args.factors)
        if (f.tag == tag)
            return f;
    // A tag handed on at creation without a tile of its own: it stays in the list, as in the
    // joined text, in the form it was handed in, and the log says so.
    MineLogUtil::log(QStringLiteral("IMultiSelectBar: no option for tag ") + tag);
    for (const MultiSelectFactor &f : _args.selectedFactors)
        if (f.tag == tag)
            return f;
    return MultiSelectFactor{QString(), tag, QString()};
}

void IMultiSelectBar::toggle(int index)
{
    if (index < 0 || index >= _args.factors.size())
        return;
    const QString tag = _args.factors.at(index).tag;
    // Removing takes out repeated tags too, and a tag chosen again goes to the end: with a, b, c
    // chosen, two taps on a leave b, c, a.
    if (_tags.contains(tag))
        _tags.removeAll(tag);
    else
        _tags.append(tag);
    update();
    QList<MultiSelectFactor> chosen;
    Json tagList = Json::array();
    for (const QString &t : _tags) {
        tagList.push_back(t.toStdString());
        chosen.append(factorFor(t));
    }
    const QString joined = Helper::joinFromList(tagList);
    MineLogUtil::log(QStringLiteral("curTags curTags curTags: ") + _tags.join(QStringLiteral(", ")) +
                     QStringLiteral(", joins: ") + joined);
    // Called last, when the list and the repaint request are already in place.
    if (_args.onChanged)
        _args.onChanged(joined, chosen);
}

void IMultiSelectBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const auto radii = IBoxDecoration::borderRadius(ICorner::all, 4);
    for (int i = 0; i < _args.factors.size(); ++i) {
        const bool on = isOn(i);
        const QRectF r = QRectF(tileRect(i));
        // Moved in by half a pixel so that the outline, one pixel wide, stays inside the tile.
        const QPainterPath path = IBoxDecoration::roundedPath(r.adjusted(0.5, 0.5, -0.5, -0.5), radii);
        if (on)
            p.fillPath(path, IColors::c_main_default(Opa::p10));
        p.setPen(QPen(on ? IColors::fromHexARGB(0xFF00C9DD) : IColors::c_border_color(), 1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
        // The clip keeps the corner icon within the rounded edge. It must be undone before the
        // next tile, whose fill and outline are drawn before it sets a clip of its own.
        p.save();
        p.setClipPath(IBoxDecoration::roundedPath(r, radii));
        barpaint::icon(p, QStringLiteral("icon_multi_choice"), QRectF(r.right() - 30, r.top(), 30, 30),
                       on ? IColors::c_main_default() : IColors::c_text_gray());
        p.restore();
        TextSet title = TextSet::normalSecondary(_args.factors.at(i).title, {.fontSize = IFontSize::s16});
        title.color = on ? IColors::c_main_default() : IColors::c_text_gray();
        barpaint::line(title, Qt::AlignHCenter).paint(p, r.adjusted(4, 0, -4, 0), true);
    }
}

void IMultiSelectBar::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(e);
    // A tap in the spacing between tiles matches none and changes nothing.
    for (int i = 0; i < _args.factors.size(); ++i)
        if (tileRect(i).contains(e->position().toPoint())) {
            toggle(i);
            return;
        }
}
