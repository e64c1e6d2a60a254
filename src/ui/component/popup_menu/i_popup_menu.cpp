#include "ui/component/popup_menu/i_popup_menu.h"

#include "common/utils/mine_log_util.h"
#include "ui/view/router/navigator_view.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

QRectF IPopupMenu::_menuRect;

void IPopupMenuController::bindState(IPopupMenu *state)
{
    MineLogUtil::log(QStringLiteral("state state: ") +
                     (state ? QStringLiteral("IPopupMenu(0x%1)").arg(quintptr(state), 0, 16) : QStringLiteral("null")));
    _state = state;
}

void IPopupMenuController::showMenu()
{
    if (!_state)
        return;
    if (_state->isShowing()) {
        hideMenu();
        return;
    }
    _state->_showMenu();
    if (_state && _state->canShow() && stateCallback)
        stateCallback(true);
}

void IPopupMenuController::hideMenu()
{
    if (!_state)
        return;
    _state->_hideMenu();
    if (stateCallback)
        stateCallback(false);
}

bool IPopupMenuController::isShowing() const { return _state && _state->isShowing(); }

MenuLayoutDelegate::Placed MenuLayoutDelegate::layout(const QSizeF &box, const QSizeF &content) const
{
    const double W = box.width(), H = box.height();
    const double cw = std::min(content.width(), W), ch = std::min(content.height(), H);
    const double centreX = anchorOffset.x() + anchorSize.width() / 2;
    const double left = centreX - cw / 2;
    const bool top = position == PreferredPosition::top;

    MenuPosition where;
    double x;
    if (left < 0) {
        where = top ? MenuPosition::topLeft : MenuPosition::bottomLeft;
        x = 0;
    } else if (centreX + cw / 2 > W) {
        where = top ? MenuPosition::topRight : MenuPosition::bottomRight;
        x = W - cw;
    } else {
        where = top ? MenuPosition::topCenter : MenuPosition::bottomCenter;
        x = left;
    }
    // Hangs under the anchor, or stands on it.
    const double y = top ? anchorOffset.y() - ch - verticalMargin : anchorOffset.y() + anchorSize.height() + verticalMargin;
    return {where, QRectF(x, y, cw, ch)};
}

IPopupMenu::IPopupMenu(IPopupMenuArgs args, QWidget *parent) : QWidget(parent), _args(std::move(args))
{
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    if (_args.child)
        lay->addWidget(_args.child);
    if (_args.controller)
        _args.controller->bindState(this);
}

IPopupMenu::~IPopupMenu()
{
    _hideMenu();
}

QWidget *IPopupMenu::overlay() const
{
    for (QWidget *p = parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<Navigator *>(p))
            return p;
    return window();
}

void IPopupMenu::showEvent(QShowEvent *)
{
    guardRoute();
    if (_measureAsked)
        return;
    _measureAsked = true;
    QTimer::singleShot(0, this, [this] { measureBoxes(); });
}

void IPopupMenu::measureBoxes()
{
    _anchorBox = this;
    _overlayBox = overlay();
}

void IPopupMenu::guardRoute()
{
    // A pop of the route that holds the anchor takes the menu with it.
    Route *route = Route::of(this);
    if (!route || route == _route)
        return;
    _route = route;
    connect(route, &Route::leftNavigator, this, [this] { _hideMenu(); });
}

void IPopupMenu::_showMenu()
{
    if (!_canShow) {
        _showing = false;
        return;
    }
    // Asked before the first frame (no caller does): the boxes are taken now.
    if (!_anchorBox || !_overlayBox)
        measureBoxes();
    QWidget *host = _overlayBox;
    if (!host || !_args.menuBuilder)
        return;
    guardRoute();
    const QRect anchorBox(_anchorBox->mapTo(window(), QPoint(0, 0)), _anchorBox->size());
    const QRect overlayBox(host == window() ? QPoint(0, 0) : host->mapTo(window(), QPoint(0, 0)), host->size());

    const double dx = _args.offsetDx, dy = _args.offsetDy;
    const QSizeF box(std::clamp(overlayBox.width() - 2 * dx, 0.0, double(overlayBox.width())), overlayBox.height());
    // The box is centred in the overlay, then moved by the offsets.
    const QPointF boxOrigin((overlayBox.width() - box.width()) / 2 + dx, dy);

    auto *entry = new QWidget(host);
    entry->setAttribute(Qt::WA_TranslucentBackground);
    auto *col = new QVBoxLayout(entry);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSizeConstraint(QLayout::SetMinimumSize);
    if (QWidget *content = _args.menuBuilder())
        col->addWidget(content);
    entry->adjustSize();
    QSize natural = entry->sizeHint();
    if (entry->hasHeightForWidth())
        natural.setHeight(entry->heightForWidth(std::min(natural.width(), int(box.width()))));

    MenuLayoutDelegate delegate;
    delegate.anchorSize = anchorBox.size();
    // The anchor where it stands in the overlay. Taken from the screen (its width less the
    // overlay's, and the anchor's screen position) it is right only for an overlay flush with the
    // screen's right and top edges: a window not maximised would open its menus away from them.
    delegate.anchorOffset = QPointF(anchorBox.x() - overlayBox.x() - dx, anchorBox.y() - overlayBox.y());
    delegate.position = _args.preferredPosition;
    const MenuLayoutDelegate::Placed placed = delegate.layout(box, natural);
    _menuRect = placed.rect;

    entry->setGeometry(placed.rect.translated(boxOrigin).toRect());
    entry->show();
    entry->raise();
    _entry = entry;
    _showing = true;
    qApp->installEventFilter(this);
}

void IPopupMenu::_hideMenu()
{
    if (qApp)
        qApp->removeEventFilter(this);
    if (_entry) {
        _entry->hide();
        _entry->deleteLater();
        _entry = nullptr;
    }
    _showing = false;
}

bool IPopupMenu::eventFilter(QObject *watched, QEvent *event)
{
    // Every press is seen here first and still goes on to whatever lies below. Only a press inside
    // the overlay that holds the menu counts: the rest of the window (a side bar) leaves it open.
    if (event->type() == QEvent::MouseButtonPress && _entry && watched->isWidgetType() &&
        _entry->parentWidget()->isAncestorOf(static_cast<QWidget *>(watched))) {
        const QPointF global = static_cast<QMouseEvent *>(event)->globalPosition();
        const QRect menu(_entry->mapToGlobal(QPoint(0, 0)), _entry->size());
        if (!menu.contains(global.toPoint()))
            outsideTap();
    }
    return false;
}

void IPopupMenu::outsideTap()
{
    if (_args.controller)
        _args.controller->hideMenu();
    else
        _hideMenu();
    // The same tap must not reopen the menu through its anchor.
    _canShow = false;
    QPointer<IPopupMenu> self(this);
    QTimer::singleShot(kReshowGuardMs, this, [self] {
        if (self)
            self->_canShow = true;
    });
}
