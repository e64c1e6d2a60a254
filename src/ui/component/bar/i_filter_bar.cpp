/*
 * Draws a row of filter cells, finds the cell under a tap and animates the icons that turn. What a
 * cell shows comes from the filter records, held by pointer; the bar's own cells keep just the
 * current turn and its animation, matched to the records by index. Replacing the list or tapping a
 * cell changes the states first, then driveTurns starts each icon from where it stands towards its
 * new position. Painting and hit testing share the same rectangles, measured anew from the text
 * each time.
 */
#include "ui/component/bar/i_filter_bar.h"

#include "common/style/i_colors.h"
#include "common/utils/mine_log_util.h"
#include "ui/base/size_adapt.h"
#include "ui/component/bar/bar_paint.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QVariantAnimation>
#include <cmath>

namespace {

// Icons of this group stand after the text and turn with the state; those of the next stand before
// it and stay still. Measuring, painting and tapping all rely on this division.
bool turnsIcon(IconStyle s) { return s == IconStyle::arrow || s == IconStyle::triangle; }
bool leadsIcon(IconStyle s) { return s == IconStyle::filter || s == IconStyle::batch; }
constexpr double kFilterGap = 2;
constexpr double kMiddlePad = 18;

} // namespace

IFilterBar::IFilterBar(IFilterBarArgs args, QWidget *parent) : QWidget(parent), _args(std::move(args))
{
    // A null list is replaced by an empty one, here and in setFilters, so the other methods can
    // dereference the pointer without a check.
    if (!_args.filters)
        _args.filters = filterRecords({});
    rebuildCells();
    const QMargins m = _args.margin + _args.padding;
    // The height comes from one sample character, so it does not depend on the records. A line of
    // 20.4 is rounded up to 21 and gives 49 with the default padding of 14 above and below.
    // sizeHint returns this minimum, which the fixed vertical policy then holds the bar to.
    setMinimumHeight(int(std::ceil(barpaint::line(TextSet::normal(QStringLiteral("国"), {.fontSize = IFontSize::mainSub}))
                                       .lineHeight())) + m.top() + m.bottom());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

// The animations are children of the bar and get deleted by the base destructor, after _cells is
// gone. Their handler writes to _cells, so none may still be running by then.
IFilterBar::~IFilterBar()
{
    for (Cell &c : _cells)
        if (c.anim)
            c.anim->stop();
}

void IFilterBar::setFilters(FilterRecords filters)
{
    _args.filters = filters ? std::move(filters) : filterRecords({});
    rebuildCells();
    update();
}

void IFilterBar::rebuildCells()
{
    // Cells keep their turn across rebuilds so an arrow turns back from where it stands.
    const int n = int(_args.filters->size());
    while (_cells.size() > n) {
        if (_cells.last().anim)
            _cells.last().anim->deleteLater();
        _cells.removeLast();
    }
    while (_cells.size() < n)
        _cells.append(Cell{});
    for (int i = 0; i < n; ++i) {
        Cell &c = _cells[i];
        // Created when a cell first needs it and kept from then on, so later rebuilds do not
        // connect a second handler.
        if (turnsIcon(_args.filters->at(i).iconStyle) && !c.anim) {
            c.anim = new QVariantAnimation(this);
            c.anim->setEasingCurve(QEasingCurve::InCubic);
            // The index is captured rather than the cell, since a reference would dangle once the
            // list grows and moves its elements. The check covers an animation that is waiting for
            // deleteLater while its cell has already been removed.
            connect(c.anim, &QVariantAnimation::valueChanged, this, [this, i](const QVariant &v) {
                if (i < _cells.size())
                    _cells[i].turn = v.toDouble();
                update();
            });
        }
    }
    driveTurns();
}

void IFilterBar::driveTurns()
{
    for (int i = 0; i < _cells.size(); ++i) {
        Cell &c = _cells[i];
        if (!c.anim)
            continue;
        const double target = _args.filters->at(i).state == FilterState::selecting ? 0.5 : 0.0;
        // A cell passing exactly through its target while still running is not skipped, because it
        // may be heading the other way.
        if (std::abs(c.turn - target) < 1e-9 && c.anim->state() != QAbstractAnimation::Running)
            continue;
        c.anim->stop();
        c.anim->setStartValue(c.turn);
        // From a turn of 0.2 up to 0.5 this gives 250 * 0.3 / 0.5 = 150 ms. The minimum of 1
        // applies when a running cell already stands at its target.
        c.anim->setEndValue(target);
        // The rest of the half turn takes its share of the 250 ms.
        c.anim->setDuration(std::max(1, int(std::lround(kTurnMs * std::abs(target - c.turn) / 0.5))));
        c.anim->start();
    }
}

double IFilterBar::iconTurn(int index) const { return index >= 0 && index < _cells.size() ? _cells.at(index).turn : 0; }

// The index must be valid, unlike in iconTurn, which answers 0 for a bad one. The result holds at
// least one run, even if it is empty.
QList<TextSet> IFilterBar::cellRuns(int index) const
{
    const Filter &f = _args.filters->at(index);
    const QColor color = f.state == FilterState::selecting ? IColors::c_main_default() : IColors::c_text_black(Opa::p80);
    auto piece = [&](const QString &t, WhatFontWeight w, std::optional<QColor> c = std::nullopt) {
        return TextSet::normal(t, {.color = c.value_or(color), .fontSize = IFontSize::mainSub, .fontWeight = w});
    };
    if (!f.mark.isEmpty()) {
        const QStringList parts = f.name.split(f.mark);
        // Two parts mean that the mark occurs exactly once: "A-B" with the mark "-" gives "A", a
        // medium "-" and "B". If it is missing or repeated, the name is not split and the cases
        // below decide, with fixedName ahead of name.
        if (parts.size() == 2)
            return {piece(parts.at(0), WhatFontWeight::normal), piece(f.mark, WhatFontWeight::medium),
                    piece(parts.at(1), WhatFontWeight::normal)};
    }
    if (!f.fixedName.isEmpty())
        return {piece(f.fixedName, WhatFontWeight::normal)};
    if (!f.name.isEmpty())
        return {piece(f.name, WhatFontWeight::normal)};
    return {piece(QString(), WhatFontWeight::normal, IColors::c_text_hint())};
}

// The limit depends on the screen and not on the bar's width. If iw(100) came to 100, a screen of
// 400 with three cells would allow 100 per text. The lower bounds prevent a division by zero and a
// negative width.
double IFilterBar::textLimit() const
{
    const int n = std::max<int>(1, int(_args.filters->size()));
    const QScreen *shown = screen();
    const double screenWidth = shown ? shown->geometry().width() : window()->width();
    return std::max(0.0, (screenWidth - SizeAdapt::iw(100)) / n);
}

QSizeF IFilterBar::contentSize(int index) const
{
    const Filter &f = _args.filters->at(index);
    const TextBlock text = barpaint::line(cellRuns(index));
    const QSizeF t = text.naturalSize();
    // The limit applies to the text alone; the icon's width is added afterwards. A text of 40
    // comes to 60 with the filter icon (18 and a gap of 2) and to 58 with the other icons.
    double w = std::min(t.width(), textLimit());
    double h = std::max(t.height(), text.lineHeight());
    if (leadsIcon(f.iconStyle))
        w += kIconSize + (f.iconStyle == IconStyle::filter ? kFilterGap : 0);
    if (turnsIcon(f.iconStyle))
        w += kIconSize;
    return QSizeF(w, std::max(h, kIconSize));
}

QRectF IFilterBar::innerRect() const { return QRectF(rect().marginsRemoved(_args.margin + _args.padding)); }

// A single cell is only as wide as its content, so a tap on the empty strip beside it does
// nothing. Several cells share the width evenly. Must not be asked with an empty list, as record 0
// is read for n <= 1.
QRectF IFilterBar::cellRect(int index) const
{
    const QRectF inner = innerRect();
    const int n = int(_args.filters->size());
    if (n <= 1)
        return QRectF(inner.left(), inner.top(), std::min(inner.width(), contentSize(0).width()), inner.height());
    const double w = inner.width() / n;
    return QRectF(inner.left() + index * w, inner.top(), w, inner.height());
}

// The first cell's content sits at the left, the last one's at the right, and those between are
// centred. The padding counts when centring but is cut off the result: in a middle cell from 100
// to 200, content 50 wide with a padding of 18 gives w = 68, x = 116 and a rectangle from 134 to
// 184.
QRectF IFilterBar::contentRect(int index) const
{
    const QRectF cell = cellRect(index);
    const int n = int(_args.filters->size());
    QSizeF c = contentSize(index);
    const bool middle = n > 1 && index > 0 && index < n - 1;
    const double pad = middle && turnsIcon(_args.filters->at(index).iconStyle) ? kMiddlePad : 0;
    const double w = std::min(cell.width(), c.width() + pad);
    double x = cell.left();
    if (n > 1 && index == n - 1)
        x = cell.right() - w;
    else if (middle)
        x = cell.center().x() - w / 2;
    return QRectF(x + pad, cell.center().y() - c.height() / 2, w - pad, c.height());
}

QSize IFilterBar::sizeHint() const
{
    const QMargins m = _args.margin + _args.padding;
    return QSize(400, minimumHeight() > 0 ? minimumHeight() : 48 + m.top() + m.bottom());
}

void IFilterBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (_args.backgroundColor)
        p.fillPath(IBoxDecoration::roundedPath(QRectF(rect().marginsRemoved(_args.margin)),
                                               IBoxDecoration::borderRadius(_args.corner, 0)),
                   *_args.backgroundColor);
    for (int i = 0; i < _args.filters->size(); ++i) {
        const Filter &f = _args.filters->at(i);
        QRectF r = contentRect(i);
        const bool selecting = f.state == FilterState::selecting;
        if (leadsIcon(f.iconStyle)) {
            const QString name = f.iconStyle == IconStyle::filter ? QStringLiteral("icon_filter") : QStringLiteral("icon_batch_opt");
            barpaint::icon(p, name, QRectF(r.left(), r.center().y() - kIconSize / 2, kIconSize, kIconSize));
            // The offset must equal what contentSize adds for the icon, otherwise the text loses
            // room or leaves a gap. The same goes for the width taken off at the right for turning
            // icons.
            r.setLeft(r.left() + kIconSize + (f.iconStyle == IconStyle::filter ? kFilterGap : 0));
        }
        QRectF textRect = r;
        if (turnsIcon(f.iconStyle)) {
            textRect.setRight(r.right() - kIconSize);
            const QRectF iconRect(r.right() - kIconSize, r.center().y() - kIconSize / 2, kIconSize, kIconSize);
            // An arrow that is not selecting is passed no colour, while a triangle is given a pale
            // text colour.
            if (f.iconStyle == IconStyle::arrow)
                barpaint::icon(p, QStringLiteral("icon_arrow_down"), iconRect,
                               selecting ? std::optional<QColor>(IColors::c_main_default()) : std::nullopt, iconTurn(i));
            else
                barpaint::icon(p, QStringLiteral("icon_triangle_down"), iconRect,
                               selecting ? IColors::c_main_default() : IColors::c_text_black(Opa::p40), iconTurn(i));
        }
        barpaint::line(cellRuns(i)).paint(p, textRect, true);
    }
}

// Marks the cell, starts the turns and calls the page last. Cells with a leading icon skip the
// marking, yet the page is still told about them.
void IFilterBar::tapCell(int index)
{
    if (index < 0 || index >= _args.filters->size())
        return;
    // A copy, because the loop below writes to the records it compares with this one.
    const Filter tapped = _args.filters->at(index);
    MineLogUtil::log(QStringLiteral("当前点击的filter：") + QString::fromStdString(tapped.toJson().dump()));
    if (leadsIcon(tapped.iconStyle)) {
        MineLogUtil::log(QStringLiteral("这里的是固定的，不需要改变颜色"));
    } else {
        // Sets every record, so selecting one cell clears the others. There is no switching off by
        // a second tap; that takes new records or a tap elsewhere.
        for (Filter &f : *_args.filters)
            f.state = f.sameCell(tapped) ? FilterState::selecting : FilterState::normal;
        driveTurns();
        update();
    }
    // The page may replace the list (or the bar) from its callback: hand it copies.
    const auto onTap = _args.onTap;
    // Read again after the marking, so the page receives the new state, whereas the log line above
    // holds the old one.
    const Filter current = _args.filters->at(index);
    if (onTap)
        onTap(current);
}

void IFilterBar::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(e);
    for (int i = 0; i < _args.filters->size(); ++i)
        if (cellRect(i).contains(e->position())) {
            tapCell(i);
            // Must leave at once: the callback may have replaced the list this loop runs over, or
            // removed the bar.
            return;
        }
}
