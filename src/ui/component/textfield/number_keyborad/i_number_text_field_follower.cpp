/*
 * Shows a field's key panel in a layer over the whole window and keeps it beside the field. The
 * follower hosts the field and hands out a show/hide function; showing builds a new panel, wraps
 * it in a NumberKeyboardOverlay and adds that to the application-wide overlayEntries. Hiding
 * empties this shared list, so opening one field's panel closes any other entry in it. The overlay
 * asks the follower for a new position when the window or the field changes its geometry or
 * visibility.
 */
#include "ui/component/textfield/number_keyborad/i_number_text_field_follower.h"

#include "common/helper_center/global.h"
#include "common/utils/i_keyboard.h"
#include "ui/view/utils/i_keyboard_view.h"

#include <QEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {
constexpr double kRoomSpare = 30;
}

NumberKeyboardOverlay::NumberKeyboardOverlay(INumberTextFieldFollower *follower, QWidget *window, QWidget *panel)
    : QWidget(window), _follower(follower), _panel(panel)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_NoSystemBackground);
    if (panel)
        panel->setParent(this);
    // The window and the field are both watched, as a change in either can move the panel; Qt
    // drops the filters when one side is destroyed.
    window->installEventFilter(this);
    if (follower && follower->child())
        follower->child()->installEventFilter(this);
    place();
}

void NumberKeyboardOverlay::place()
{
    if (!parentWidget())
        return;
    // The layer fills the window, so its coordinates match those of _calculateAnchor() and a press
    // beside the panel lands on it.
    setGeometry(parentWidget()->rect());
    raise();
    if (!_panel)
        return;
    QWidget *field = _follower ? _follower->child() : nullptr;
    // The panel goes with its field: without a visible field it is not shown.
    const bool linked = field && field->isVisible();
    _panel->setVisible(linked);
    if (linked)
        _panel->move(_follower->_calculateAnchor(size()).toPoint());
}

void NumberKeyboardOverlay::mousePressEvent(QMouseEvent *e)
{
    e->accept();
    // As the confirm key: the field is finalised by the closing panel, then it loses the focus.
    const IKeyboardView::FocusReleaseAfter release;
    IKeyboard::hide();
    if (_follower)
        _follower->_hideOverlay();
}

bool NumberKeyboardOverlay::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::Move:
    case QEvent::Show:
    case QEvent::Hide:
        if (watched == parentWidget() || (_follower && watched == _follower->child()))
            place();
        break;
    default: break;
    }
    // Watched events are just observed: the base class lets them continue to their receiver.
    return QWidget::eventFilter(watched, event);
}

INumberTextFieldFollower::INumberTextFieldFollower(INumberTextFieldFollowerArgs args, QWidget *parent)
    : QWidget(parent), _args(std::move(args)), _child(_args.child)
{
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    if (_child)
        box->addWidget(_child);
    if (_args.didCreateShowHide)
        _args.didCreateShowHide([this](std::optional<bool> show) {
            // An empty optional asks for neither and leaves the panel as it is.
            if (!show)
                return;
            if (*show)
                _showOverlay();
            else
                _hideOverlay();
        });
}

// With an entry still open this runs hideCallback. After dispose() the list is empty, so nothing
// is called.
INumberTextFieldFollower::~INumberTextFieldFollower() { _hideOverlay(); }

void INumberTextFieldFollower::dispose()
{
    // The host is being taken down, maybe with its owner: the panels go without a call into it.
    _args.hideCallback = nullptr;
    _hideOverlay();
}

void INumberTextFieldFollower::_showOverlay()
{
    // Runs before the checks, so a follower without a child or a panel builder still closes what
    // was open.
    _hideOverlay();
    if (!_child || !_args.keyboard)
        return;
    QWidget *window = _child->window();
    // The builder runs before the overlay's constructor places the panel, so a size reported while
    // building is already used for the first position.
    auto *entry = new NumberKeyboardOverlay(this, window, _args.keyboard());
    _entry = entry;
    Global::instance().overlayEntries.append(entry);
    entry->show();
    entry->raise();
}

void INumberTextFieldFollower::_hideOverlay()
{
    auto &entries = Global::instance().overlayEntries;
    // Nothing is open, so the callback is skipped: hiding twice in a row reports once.
    if (entries.isEmpty())
        return;
    // The copy keeps the function alive while it runs, even if dispose() clears the member
    // meanwhile. It is called while the panel is still up.
    const auto hideCallback = _args.hideCallback;
    if (hideCallback)
        hideCallback();
    // The list is emptied before the entries are hidden, so a hide triggered on the way finds
    // nothing and returns.
    const QList<QPointer<QWidget>> shown = Global::instance().overlayEntries;
    Global::instance().overlayEntries.clear();
    for (const QPointer<QWidget> &e : shown) {
        // An entry destroyed along with its window has become null.
        if (!e)
            continue;
        e->hide();
        // Deletion waits for the event loop, because this can run inside a mouse handler of the
        // overlay or of its panel, which must not be destroyed under its own call.
        e->deleteLater();
    }
}

QPointF INumberTextFieldFollower::_calculateAnchor(const QSizeF &windowSize)
{
    const QSizeF kb = _args.keyboardSize ? _args.keyboardSize() : QSizeF(360, 240);
    // The corners are chosen anew for a visible field; otherwise the last choice stays in the
    // members.
    if (_child && _child->isVisible() && _child->window()) {
        const QPointF topLeft = _child->mapTo(_child->window(), QPoint(0, 0));
        const double x = topLeft.x(), y = topLeft.y(), h = _child->height();
        // The panel goes below if there is room, otherwise above. In a window 800 high, a field at
        // y 500 with height 40 leaves 260; a panel of 240 needs more than 270, so its bottom meets
        // the field's top and it starts at 500 - 240 = 260.
        const bool roomBelow = (windowSize.height() - y - h) > kb.height() + kRoomSpare;
        // Measured from the field's left edge, where the panel would start. If it does not fit,
        // the right edges are aligned: a field at x 900 and 200 wide puts a 360 wide panel at 1100
        // - 360 = 740.
        const bool roomRight = (windowSize.width() - x) > kb.width() + kRoomSpare;
        if (roomBelow && roomRight) {
            _keyboardAnchor = FollowerCorner::topLeft;
            _fieldAnchor = FollowerCorner::bottomLeft;
        } else if (!roomBelow && roomRight) {
            _keyboardAnchor = FollowerCorner::bottomLeft;
            _fieldAnchor = FollowerCorner::topLeft;
        } else if (roomBelow && !roomRight) {
            _keyboardAnchor = FollowerCorner::topRight;
            _fieldAnchor = FollowerCorner::bottomRight;
        } else {
            _keyboardAnchor = FollowerCorner::bottomRight;
            _fieldAnchor = FollowerCorner::topRight;
        }
    }
    QPointF fieldCorner(0, 0);
    if (_child && _child->window()) {
        const QPointF tl = _child->mapTo(_child->window(), QPoint(0, 0));
        const double w = _child->width(), h = _child->height();
        switch (_fieldAnchor) {
        case FollowerCorner::topLeft: fieldCorner = tl; break;
        case FollowerCorner::topRight: fieldCorner = tl + QPointF(w, 0); break;
        case FollowerCorner::bottomLeft: fieldCorner = tl + QPointF(0, h); break;
        case FollowerCorner::bottomRight: fieldCorner = tl + QPointF(w, h); break;
        }
    }
    // Subtracting the panel's size turns the shared corner into the top left position that move()
    // expects.
    switch (_keyboardAnchor) {
    case FollowerCorner::topLeft: return fieldCorner;
    case FollowerCorner::topRight: return fieldCorner - QPointF(kb.width(), 0);
    case FollowerCorner::bottomLeft: return fieldCorner - QPointF(0, kb.height());
    case FollowerCorner::bottomRight: return fieldCorner - QPointF(kb.width(), kb.height());
    }
    return fieldCorner;
}
