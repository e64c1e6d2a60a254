#include "ui/component/textfield/i_field_box.h"

#include "common/style/i_colors.h"
#include "ui/component/file_image/i_image.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

IFieldBox::IFieldBox(Style style, QWidget *parent) : QWidget(parent), _style(style)
{
    _row = new QHBoxLayout(this);
    _row->setContentsMargins(0, 0, 0, 0);
    _row->setSpacing(0);
}

void IFieldBox::setBoxStyle(const Style &style)
{
    _style = style;
    update();
}

void IFieldBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double half = _style.borderWidth / 2;
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), _style.radius, _style.radius);
    p.fillPath(path, _style.fill);
    if (_style.borderWidth > 0) {
        p.setPen(QPen(_style.border, _style.borderWidth));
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

void IFieldSideArea::setAreaWidth(double width)
{
    _width = qMax(0, qRound(width));
    fitWidth();
}

// The area is as wide as asked, and never narrower than what it shows (a "%" is not cut in half).
void IFieldSideArea::fitWidth()
{
    const int need = _content && !_content->isHidden() ? _content->sizeHint().width() : 0;
    setFixedWidth(qMax(_width, need));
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
        if (w->parentWidget() != this) {
            w->setParent(this);
            _box->addWidget(w);
        }
        w->show();
    }
    fitWidth();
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
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType() && _area) {
        auto *w = static_cast<QWidget *>(watched);
        if (w != _area && !_area->isAncestorOf(w) && w->window() == _area->window())
            _node->unfocus();
    }
    return QObject::eventFilter(watched, event);
}
