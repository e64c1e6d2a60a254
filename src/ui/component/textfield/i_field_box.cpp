/*
 * Paints the rounded box around a text editor and supplies what sits beside it: a clear button,
 * side areas of fixed width and a filter that ends the editing on a press outside. IFieldBox
 * reserves a band for its outline and lays its row out inside it. IFieldSideArea swaps controls by
 * hiding and showing them, and IOutsideTapUnfocus listens to the whole application, but only
 * between gaining and losing the focus.
 */
#include "ui/component/textfield/i_field_box.h"

#include "common/style/i_colors.h"
#include "ui/component/file_image/i_image.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

IFieldBox::IFieldBox(Style style, QWidget *parent) : QWidget(parent), _style(style)
{
    _row = new QHBoxLayout(this);
    _row->setContentsMargins(0, 0, 0, 0);
    _row->setSpacing(0);
    applyBand();
}

void IFieldBox::setBoxStyle(const Style &style)
{
    _style = style;
    applyBand();
    update();
}

// What the box holds stays off the outline: a text reaching the edge would paint over it.
void IFieldBox::applyBand()
{
    // Rounded up, as margins are whole numbers: a width of 1.5 keeps 2 free.
    const int band = _style.borderWidth > 0 ? qCeil(_style.borderWidth) : 0;
    setContentsMargins(band, band, band, band);
}

void IFieldBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double bw = qMax(0.0, _style.borderWidth);
    if (_style.outlineOutside) {
        // The edge is the rectangle inside the band; the outline fills the band around it.
        const QRectF edge = QRectF(contentsRect());
        QPainterPath inner;
        inner.addRoundedRect(edge, _style.radius, _style.radius);
        p.fillPath(inner, _style.fill);
        if (bw > 0) {
            QPainterPath outer;
            outer.addRoundedRect(edge.adjusted(-bw, -bw, bw, bw), _style.radius + bw, _style.radius + bw);
            // Subtracting the inner path keeps the outline off the fill, so a translucent border
            // colour does not mix with it.
            p.fillPath(outer.subtracted(inner), _style.border);
        }
        return;
    }
    // A pen is centred on its path, so moving the path in by half the width keeps the stroke
    // inside the widget: a width of 1 covers 0 to 1.
    const double half = bw / 2;
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), _style.radius, _style.radius);
    p.fillPath(path, _style.fill);
    if (bw > 0) {
        p.setPen(QPen(_style.border, bw));
        p.drawPath(path);
    }
}

IClearButton::IClearButton(std::function<void()> onTap, QWidget *parent) : QWidget(parent), _onTap(std::move(onTap))
{
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(24, 24);
    setCursor(Qt::PointingHandCursor);
}

void IClearButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QPixmap pm = IImage::renderedSvg(QStringLiteral("icon_text_clear"), size() * devicePixelRatioF(),
                                           IColors::c_text_gray());
    p.drawPixmap(QRectF(rect()), pm, QRectF(pm.rect()));
}

void IClearButton::mousePressEvent(QMouseEvent *e) { e->accept(); }

void IClearButton::mouseReleaseEvent(QMouseEvent *e)
{
    e->accept();
    if (rect().contains(e->position().toPoint()) && _onTap)
        _onTap();
}

IFieldSideArea::IFieldSideArea(double width, Qt::Alignment align, QWidget *parent) : QWidget(parent)
{
    _box = new QHBoxLayout(this);
    _box->setContentsMargins(0, 0, 0, 0);
    _box->setSpacing(0);
    _box->setAlignment(align | Qt::AlignVCenter);
    setMinimumHeight(48);
    setAreaWidth(width);
    setFocusPolicy(Qt::NoFocus);
}

// A negative width becomes 0, as when a caller takes the outline off a width of 0.
void IFieldSideArea::setAreaWidth(double width)
{
    // Exactly as wide as asked, whatever it shows.
    setFixedWidth(qMax(0, qRound(width)));
}

void IFieldSideArea::setContent(QWidget *w)
{
    if (_content == w)
        return;
    // Controls shown before stay with the area (hidden), so a suffix comes back after the clear button.
    if (_content)
        _content->hide();
    _content = w;
    if (w) {
        // A control that comes back is already a child and in the layout; it only needs showing
        // and must not be added twice.
        if (w->parentWidget() != this) {
            w->setParent(this);
            _box->addWidget(w);
        }
        w->show();
    }
}

#include "ui/component/textfield/number_keyborad/i_no_keyboard_focus_node.h"

#include <QApplication>

IOutsideTapUnfocus::IOutsideTapUnfocus(IFocusNode *node, QWidget *area) : QObject(area), _node(node), _area(area)
{
    connect(node, &IFocusNode::focusChanged, this, [this](bool has) {
        if (has)
            qApp->installEventFilter(this);
        else
            qApp->removeEventFilter(this);
    });
}

bool IOutsideTapUnfocus::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sees events of objects that are no widgets too, so the type is tested before the
    // cast. _area reads as null once the widget is gone.
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType() && _area) {
        auto *w = static_cast<QWidget *>(watched);
        // Presses in another window, such as a popup, leave the focus alone. The press is not
        // swallowed, so the control that was hit still gets it.
        if (w != _area && !_area->isAncestorOf(w) && w->window() == _area->window())
            _node->unfocus();
    }
    return QObject::eventFilter(watched, event);
}
