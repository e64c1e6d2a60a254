/*
 * Paints a two-state switch and puts it in a cell beside a title or a widget from the owner. The
 * switch never flips itself: a tap calls its onTap, which the cell routes to tapped(), and there
 * the cell either flips at once or only reports the wanted value. The position is held both in the
 * cell and in the switch, so the two are written together, and rebuild() resets both to the
 * owner's value.
 */
#include "ui/component/cell/i_switcher_cell.h"
#include "ui/component/accessible/component_accessible.h"

#include "common/style/i_colors.h"
#include "common/style/i_size.h"
#include "ui/component/text/i_common_text_view.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

ISwitch::ISwitch(QWidget *parent) : QWidget(parent)
{
    componentAccessible::install();
    setObjectName(QStringLiteral("ISwitch"));
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
}

void ISwitch::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    const QColor fill = value ? IColors::c_main_default() : IColors::c_background();
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    const double d = track.height() - 4;
    // The knob keeps 2 px from the track's edge. In a 50 x 30 widget the track spans x 1 to 49 and
    // d is 24, so the knob's left is 23 when on and 3 when off.
    const QRectF knob(value ? track.right() - 2 - d : track.left() + 2, track.top() + 2, d, d);
    p.setBrush(QColor(0, 0, 0, 30));
    p.drawEllipse(knob.translated(0, 1));
    p.setBrush(Qt::white);
    p.drawEllipse(knob);
}

// Accepting the press keeps it from the parent and makes the matching release arrive here.
void ISwitch::mousePressEvent(QMouseEvent *e) { e->accept(); }

// Only a release inside the switch counts, so dragging off it cancels the tap.
void ISwitch::mouseReleaseEvent(QMouseEvent *e)
{
    e->accept();
    if (enable && rect().contains(e->position().toPoint()) && onTap)
        onTap();
}

ISwitcherCell::ISwitcherCell(ISwitcherCellArgs args, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ISwitcherCell"));
    auto *col = new QVBoxLayout(this);
    col->setSpacing(0);
    auto *box = new ICellBox(IColors::c_white(), args.radius, this);
    box->setClipToShape(true);
    auto *row = new QHBoxLayout(box);
    const double pad = ISize::padding_lr;
    row->setContentsMargins(args.padding.value_or(QMargins(int(pad), 12, int(pad) - 4, 12)));
    row->setSpacing(0);
    if (args.leading) {
        args.leading->setParent(box);
        row->addWidget(args.leading, 1, Qt::AlignVCenter);
        // The box now owns the widget; clearing the pointer keeps it out of the rebuild() call
        // below.
        args.leading = nullptr;
    } else {
        _title = new ICommonText(ICellText::withStyle(TextSet::normal(args.title), args.titleStyle), {}, box);
        _title->setObjectName(QStringLiteral("cellTitle"));
        row->addWidget(_title, 1, Qt::AlignVCenter);
    }
    row->addSpacing(4);
    _switch = new ISwitch(box);
    _switch->onTap = [this] { tapped(); };
    row->addWidget(_switch, 0, Qt::AlignVCenter);
    col->addWidget(box);
    // Comes last because rebuild() needs the layout and _switch to exist.
    rebuild(args);
}

void ISwitcherCell::rebuild(const ISwitcherCellArgs &args)
{
    _args = args;
    _args.leading = nullptr;
    layout()->setContentsMargins(args.margin);
    // The height is meant without margins: 50 with margins of 10 and 6 fixes the cell at 66.
    if (args.height)
        setFixedHeight(int(*args.height) + args.margin.top() + args.margin.bottom());
    _position = args.value;
    _switch->value = args.value;
    _switch->enable = args.enable;
    _switch->update();
}

void ISwitcherCell::tapped()
{
    if (!_args.enable)
        return;
    if (_args.changeValueNow) {
        // Flipped before the callback, so a handler reading the switch finds the new value.
        _position = !_position;
        _switch->value = _position;
        _switch->update();
        if (_args.onChanged)
            _args.onChanged(_position);
        return;
    }
    // The switch stays put until the owner rebuilds. With a value of false, two taps without a
    // rebuild both report true.
    if (_args.onChanged)
        _args.onChanged(!_args.value);
}
