/*
 * Shows a bubble beside a wrapped control after a tap and keeps it attached while the control
 * moves. showBubble puts a clear layer over the nearest navigator (or the window), builds the
 * bubble inside that layer, places it and then watches the control and its parents for moves and
 * resizes. The layer belongs to the overlay, not to this view, so hideBubble has to remove it, and
 * it runs on a press on the layer, before a new bubble and on destruction.
 */
#include "ui/component/popup_menu/i_pop_up_follower_view.h"

#include "ui/view/router/navigator_view.h"
#include "ui/component/text/i_common_text_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// The clear layer over the overlay: a tap on it closes the bubble.
// It also paints the bubble box's shadows, which fall outside the box.
class FollowerLayer : public QWidget {
public:
    explicit FollowerLayer(QWidget *parent) : QWidget(parent) {}
    std::function<void()> onTap;
    QPointer<QWidget> box;
    QList<IBoxShadow> shadows;

protected:
    void mousePressEvent(QMouseEvent *e) override
    {
        // Accepting keeps the press from going on to the layer's parent. The bubble closes on the
        // press itself, not on the release.
        e->accept();
        if (onTap)
            onTap();
    }
    void paintEvent(QPaintEvent *) override
    {
        if (!box || shadows.isEmpty())
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath outline;
        // The box sits inside the bubble, so its origin is mapped to the layer first. The corner
        // radius 4 must match the one BubbleBox draws with.
        outline.addRoundedRect(QRectF(QRect(box->mapTo(this, QPoint(0, 0)), box->size())), 4, 4);
        IBoxDecoration::paintBoxShadows(p, outline, shadows);
    }
};

// A light shade over the child while a finger or the mouse holds it.
class PressShade : public QWidget {
public:
    explicit PressShade(QWidget *parent) : QWidget(parent)
    {
        // Lets the release reach the view below, which decides whether it was a tap.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(0, 0, 0, 20));
    }
};

class BubbleBox : public QWidget {
public:
    BubbleBox(QColor color, QWidget *parent) : QWidget(parent), _color(color) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(_color);
        p.drawRoundedRect(QRectF(rect()), 4, 4);
    }

private:
    QColor _color;
};

} // namespace

FollowerArrow::FollowerArrow(QColor color, bool pointsDown, QWidget *parent)
    : QWidget(parent), _color(color), _down(pointsDown)
{
    setFixedSize(10, 10);
}

void FollowerArrow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (_down) {
        // Maps (x, y) to (10 - x, 10 - y): the tip stays at (5, 5) and the base moves from y 10 to
        // y 0, where it touches the box above.
        p.translate(10, 10);
        p.rotate(180);
    }
    QPainterPath tri;
    tri.moveTo(0, 10);
    tri.lineTo(5, 5);
    tri.lineTo(10, 10);
    tri.closeSubpath();
    p.setClipPath(tri);
    p.fillRect(QRect(0, 0, 10, 10), _color);
}

IPopUpFollowerView::IPopUpFollowerView(QWidget *child, IPopUpFollowerViewArgs args, QWidget *parent)
    : QWidget(parent), _child(child), _args(std::move(args))
{
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    if (child)
        lay->addWidget(child);
    // Made after the child and kept out of the layout, so it lies on top; resizeEvent and each
    // press give it the view's size.
    _pressShade = new PressShade(this);
}

// Without this the layer would stay in the overlay after its control is gone.
IPopUpFollowerView::~IPopUpFollowerView() { hideBubble(); }

bool IPopUpFollowerView::isShowingTapFeedback() const { return _pressShade->isVisible(); }

void IPopUpFollowerView::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    _pressShade->setGeometry(rect());
}

QWidget *IPopUpFollowerView::overlay() const
{
    for (QWidget *p = parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<Navigator *>(p))
            return p;
    return window();
}

void IPopUpFollowerView::mousePressEvent(QMouseEvent *e)
{
    _pressed = e->button() == Qt::LeftButton;
    e->accept();
    if (_pressed) {
        _pressShade->setGeometry(rect());
        _pressShade->raise();
        _pressShade->show();
    }
}

void IPopUpFollowerView::mouseReleaseEvent(QMouseEvent *e)
{
    const bool tap = _pressed && rect().contains(e->position().toPoint());
    _pressed = false;
    // Hidden whether or not the release counts as a tap, so a drag off the control leaves no shade
    // behind.
    _pressShade->hide();
    if (tap)
        showBubble();
}

QWidget *IPopUpFollowerView::buildBubble(QWidget *parent) const
{
    auto *bubble = new QWidget(parent);
    auto *col = new QVBoxLayout(bubble);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    if (_args.isShowArrow && !_args.isShowTop)
        col->addWidget(new FollowerArrow(_args.bgColor, false, bubble), 0, Qt::AlignHCenter);

    auto *box = new BubbleBox(_args.bgColor, bubble);
    const int pad = int(_args.padding.value_or(12));
    auto *inner = new QVBoxLayout(box);
    inner->setContentsMargins(pad, pad, pad, pad);
    const QScreen *shown = screen();
    // Four fifths of the screen's width: 1920 gives 1536. Without a screen the window's width is
    // used.
    const int maxWidth = int((shown ? shown->geometry().width() : window()->width()) * 0.8);
    box->setMaximumWidth(maxWidth);
    if (_args.follower) {
        // The layout makes the box the parent of the built content, so it is deleted along with
        // the bubble.
        inner->addWidget(_args.follower());
    } else {
        auto *text = new ICommonText(TextSet::normal(_args.followerText.value_or(QString()),
                                                     {.color = Qt::white, .fontSize = IFontSize::s14}),
                                     {}, box);
        inner->addWidget(text);
    }
    // showBubble looks the box up by this name to paint its shadows.
    box->setObjectName(QStringLiteral("followerBox"));
    col->addWidget(box, 0, Qt::AlignHCenter);
    if (_args.isShowArrow && _args.isShowTop)
        col->addWidget(new FollowerArrow(_args.bgColor, true, bubble), 0, Qt::AlignHCenter);

    // Text wraps at the box's maximum width.
    const int boxW = std::min(maxWidth, box->sizeHint().width());
    // Wrapped text gets taller as it gets narrower, so the height is asked for the width really
    // used; the plain size hint could cut off lines.
    const int boxH = box->hasHeightForWidth() ? box->heightForWidth(boxW) : box->sizeHint().height();
    box->setFixedSize(boxW, boxH);
    // placeBubble reads the bubble's width and height, so they must be final here.
    bubble->adjustSize();
    return bubble;
}

void IPopUpFollowerView::showBubble()
{
    // With nothing to show the call ends before hideBubble, and a bubble already open stays as it
    // is.
    const bool noText = !_args.followerText || _args.followerText->isEmpty();
    if (noText && !_args.follower)
        return;
    // Keeps at most one live layer per view.
    hideBubble();
    QWidget *host = overlay();
    if (!host)
        return;
    auto *layer = new FollowerLayer(host);
    layer->setGeometry(host->rect());
    QPointer<IPopUpFollowerView> self(this);
    layer->onTap = [self] {
        if (self)
            self->hideBubble();
    };
    QWidget *bubble = buildBubble(layer);
    if (_args.boxShadow) {
        layer->box = bubble->findChild<QWidget *>(QStringLiteral("followerBox"));
        layer->shadows = *_args.boxShadow;
    }
    // Set before placeBubble and followMoves, which both do nothing without it.
    _bubble = bubble;
    _entries.push_back(layer);
    placeBubble();
    layer->show();
    layer->raise();
    followMoves(true);
}

void IPopUpFollowerView::placeBubble()
{
    if (!_bubble || !_bubble->parentWidget())
        return;
    QWidget *layer = _bubble->parentWidget();
    QWidget *host = layer->parentWidget();
    // The child's bottom centre meets the bubble's top centre (or top meets bottom above it).
    const QPoint childTopLeft = mapTo(host, QPoint(0, 0));
    // A child at x 100 and 60 wide has its centre at 130, so a bubble 200 wide starts at 30. With
    // the child's top at 50 and height 20, the bubble's y is 70 below it, or 10 above it for a
    // bubble 40 high, before the offset.
    const double cx = childTopLeft.x() + width() / 2.0;
    const double y = _args.isShowTop ? childTopLeft.y() - _bubble->height() : childTopLeft.y() + height();
    _bubble->move(QPointF(cx - _bubble->width() / 2.0 + _args.offset.x(), y + _args.offset.y()).toPoint());
    // The shadows are painted by the layer outside the bubble, so moving the bubble alone would
    // leave them at the old place.
    layer->update();
}

// The bubble stays attached to the child: a move of the child or of any parent up to the
// overlay (a scroll, a pane that resizes) moves it along.
void IPopUpFollowerView::followMoves(bool on)
{
    // Old filters go first, so repeated calls do not pile up. The guarded pointers skip parents
    // deleted in the meantime.
    for (const QPointer<QWidget> &w : _watched)
        if (w)
            w->removeEventFilter(this);
    _watched.clear();
    if (!on || !_bubble)
        return;
    QWidget *host = _bubble->parentWidget()->parentWidget();
    // The overlay itself is not watched: the layer is its child and moves with it.
    for (QWidget *w = this; w && w != host; w = w->parentWidget()) {
        w->installEventFilter(this);
        _watched.append(w);
    }
}

bool IPopUpFollowerView::eventFilter(QObject *watched, QEvent *event)
{
    if (_bubble && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        placeBubble();
    return QWidget::eventFilter(watched, event);
}

void IPopUpFollowerView::hideBubble()
{
    for (const QPointer<QWidget> &e : _entries) {
        if (e) {
            e->hide();
            // Deletion is deferred because this can run from inside the layer's own mouse press
            // handler.
            e->deleteLater();
        }
    }
    _entries.clear();
    followMoves(false);
    _bubble = nullptr;
}
