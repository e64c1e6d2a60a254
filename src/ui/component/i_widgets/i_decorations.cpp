/*
 * Builds three containers around widgets handed in: a rounded box, a bottom area and a folding
 * section. Each puts its child into a layout, which makes the child its own, and paints around it
 * from arguments copied at construction. In the rounded box, painting and clipping derive the same
 * outline from the same margin, corner and radius, so they must change together. The folding
 * section runs from a tap through toggle() to the arrow's animation, whose value the arrow's
 * painting reads.
 */
#include "ui/component/i_widgets/i_decorations.h"

#include "common/style/i_colors.h"
#include "common/style/i_size.h"
#include "ui/component/file_image/i_image.h"

#include <QBoxLayout>
#include <QGraphicsDropShadowEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

IRoundedBox::IRoundedBox(QWidget *child, const ConstrainedBoxArgs &args, QWidget *parent)
    : QWidget(parent), _args(args), _child(child)
{
    auto *box = new QVBoxLayout(this);
    // Both go into the layout, while painting takes off only the margin: with a left margin of 8
    // and a padding of 4, the colour starts at x = 8 and the child at x = 12.
    box->setContentsMargins(_args.margin + _args.padding);
    if (child) {
        if (_args.alignment)
            box->addWidget(child, 0, *_args.alignment);
        else
            box->addWidget(child);
    }
    setMinimumSize(_args.minWidth, _args.minHeight);
    if (_args.maxWidth)
        setMaximumWidth(*_args.maxWidth);
    if (_args.maxHeight)
        setMaximumHeight(*_args.maxHeight);
}

void IRoundedBox::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    if (!_child)
        return;
    const auto radii = IBoxDecoration::borderRadius(_args.corner, _args.radius);
    if (!radii)
        return;
    // The child is clipped to the box's corners.
    const QRectF box = QRectF(rect()).marginsRemoved(QMarginsF(_args.margin));
    // A mask is in the child's own coordinates, so the path is shifted back by the child's
    // position: for a child at (12, 4), a box corner at (8, 0) becomes (-4, -4).
    const QPainterPath path = IBoxDecoration::roundedPath(box, radii).translated(-QPointF(_child->pos()));
    _child->setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void IRoundedBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).marginsRemoved(QMarginsF(_args.margin));
    const QPainterPath path = IBoxDecoration::roundedPath(box, IBoxDecoration::borderRadius(_args.corner, _args.radius));
    // The shadows show in the margin around the box.
    IBoxDecoration::paintBoxShadows(p, path, _args.boxShadow);
    p.fillPath(path, _args.backgroundColor);
    if (_args.border) {
        // The painter has no brush, so only the line is drawn. It is centred on the outline: a
        // width of 2 puts 1 pixel inside the box and 1 in the margin.
        p.setPen(QPen(_args.border->color, _args.border->width));
        p.drawPath(path);
    }
}

IRoundedBox *ILayout::constrainedBoxBorderRadius(QWidget *child, const ConstrainedBoxArgs &args, QWidget *parent)
{
    // Without a parent the caller owns the box until a layout or parent takes it.
    return new IRoundedBox(child, args, parent);
}

ISafeArea::ISafeArea(QWidget *child, const ISafeAreaArgs &args, QWidget *parent) : QWidget(parent), _args(args)
{
    auto *box = new QVBoxLayout(this);
    // Read once, here; a later change of the inset does not reach this layout.
    const int bottom = int(ISize::bottomSafeAreaHeight(this));
    box->setContentsMargins(_args.padding + QMargins(0, 0, 0, bottom));
    if (child)
        box->addWidget(child);
    if (_args.hasShadow) {
        // Cast upwards over what lies above the box.
        auto *shadow = new QGraphicsDropShadowEffect(this);
        shadow->setColor(QColor(0, 0, 0, IColors::alphaOf(0.12)));
        shadow->setOffset(0, -0.5);
        shadow->setBlurRadius(7);
        setGraphicsEffect(shadow);
    }
}

void ISafeArea::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (_args.backgroundColor)
        p.fillRect(rect(), *_args.backgroundColor);
}

IShrinkWidget::IShrinkWidget(QWidget *header, QWidget *content, bool expanded, QWidget *parent)
    : QWidget(parent), _content(content), _expanded(expanded), _anim(new QVariantAnimation(this))
{
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    // The row is a box of its own: the hand cursor shows where a tap folds, not over the content.
    _row = new QWidget(this);
    _row->setCursor(Qt::PointingHandCursor);
    auto *row = new QHBoxLayout(_row);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    _arrow = new QWidget(_row);
    _arrow->setFixedSize(24, 24);
    // The arrow is a plain QWidget without a class of its own, so its painting is done in
    // eventFilter().
    _arrow->installEventFilter(this);
    // Clicks pass through the arrow, and through the header below, to the row, which leaves them
    // to this widget's mouseReleaseEvent().
    _arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(_arrow);
    if (header) {
        row->addWidget(header, 1);
        header->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    col->addWidget(_row);
    if (content) {
        col->addWidget(content);
        // Shown only after addWidget() has given it a parent: a parentless widget made visible
        // would open as a window.
        content->setVisible(_expanded);
    }
    _anim->setDuration(200);
    connect(_anim, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        _turn = v.toDouble();
        _arrow->update();
    });
    // _turn starts at 0.5, so an expanded section stands still here, while a folded one turns its
    // arrow from 0.5 to 0 as it is built.
    driveArrow();
}

void IShrinkWidget::driveArrow()
{
    _anim->stop();
    // Starts from the angle reached so far, so a toggle in mid-turn does not jump: folding again
    // at 0.3 runs from 0.3 to 0.
    _anim->setStartValue(_turn);
    _anim->setEndValue(_expanded ? 0.5 : 0.0);
    _anim->start();
}

void IShrinkWidget::toggle()
{
    _expanded = !_expanded;
    if (_content)
        _content->setVisible(_expanded); // at once; only the arrow turns
    driveArrow();
}

void IShrinkWidget::mouseReleaseEvent(QMouseEvent *e)
{
    // Only the row of arrow and header folds; a tap on the content is the content's own.
    if (e->button() == Qt::LeftButton && _row->geometry().contains(e->position().toPoint()))
        toggle();
}

bool IShrinkWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _arrow && event->type() == QEvent::Paint) {
        QPainter p(_arrow);
        p.setRenderHint(QPainter::Antialiasing);
        // The origin moves to the middle of the 24 by 24 arrow, so the icon, drawn from -8 to 8,
        // turns about its own centre. A _turn of 0.5 gives 180 degrees.
        p.translate(12, 12);
        p.rotate(_turn * 360);
        const qreal dpr = devicePixelRatioF();
        // Rendered in device pixels to stay sharp: at a ratio of 1.5 the picture is 24 pixels wide
        // and is drawn into 16 logical ones.
        const QPixmap pm = IImage::renderedSvg(QStringLiteral("icon_drop_down_shap"),
                                               QSize(int(16 * dpr), int(16 * dpr)), IColors::c_black());
        p.drawPixmap(QRectF(-8, -8, 16, 16), pm, QRectF(pm.rect()));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
