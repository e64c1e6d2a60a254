/*
 * Shows a content widget that can be pulled down to uncover a header, and asks a refresh
 * controller for a refresh or for more rows. An event filter on the content's viewport turns mouse
 * drags into either a change of _pull or a move of the scroll bar. _pull, in pixels, is shared by
 * the drag, the spring animation and the layout of content and header. The controller's header
 * status decides whether a drag may change _pull, and its signals come back here to settle and
 * close the header.
 */
#include "ui/component/refresh/pull_refresh_view.h"

#include "common/utils/mine_log_util.h"
#include "common/utils/own_drag.h"
#include "ui/base/framework_hooks.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QWheelEvent>
#include <cmath>

PullRefreshView::PullRefreshView(std::shared_ptr<IRefreshController> controller, PullRefreshOptions options,
                                 QWidget *parent)
    : QWidget(parent), _opt(std::move(options)), _pullAnim(new QVariantAnimation(this)),
      _scrollAnim(new QVariantAnimation(this)), _completeHold(new QTimer(this))
{
    _pullAnim->setDuration(kSpringBackMs);
    _pullAnim->setEasingCurve(QEasingCurve::OutCubic);
    connect(_pullAnim, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) { setPull(v.toDouble()); });
    // The bar is looked up on each tick, since setContent may replace the content while a scroll
    // animation runs.
    connect(_scrollAnim, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        if (QScrollBar *b = bar())
            b->setValue(v.toInt());
    });
    _completeHold->setSingleShot(true);
    // Ends the time a finished header stays on screen. The status may have changed since the timer
    // started, so it is tested again before idle is written; the header closes either way.
    connect(_completeHold, &QTimer::timeout, this, [this] {
        if (_rc && (_rc->headerStatus() == RefreshStatus::completed || _rc->headerStatus() == RefreshStatus::failed))
            _rc->setHeaderStatus(RefreshStatus::idle);
        animatePullTo(0);
    });
    if (_opt.scrollController) {
        connect(_opt.scrollController, &ScrollController::moveRequested, this, [this](double offset, int ms) {
            QScrollBar *b = bar();
            if (!b)
                return;
            _scrollAnim->stop();
            if (ms <= 0) {
                b->setValue(int(offset));
                return;
            }
            _scrollAnim->setDuration(ms);
            _scrollAnim->setStartValue(b->value());
            _scrollAnim->setEndValue(int(offset));
            _scrollAnim->start();
        });
    }
    setController(std::move(controller));
}

void PullRefreshView::setController(std::shared_ptr<IRefreshController> controller)
{
    if (controller == _controller)
        return;
    disconnect(_stateConn);
    disconnect(_refreshConn);
    disconnect(_loadConn);
    _controller = std::move(controller);
    // A plain pointer into the object that _controller keeps alive, so the two change together. It
    // stays null for another implementation of the interface; then the content scrolls but cannot
    // be pulled.
    _rc = dynamic_cast<RefreshController *>(_controller.get());
    if (!_rc) {
        MineLogUtil::log(QStringLiteral("PullRefreshView: the refresh controller keeps no header or footer state"));
        return;
    }
    _stateConn = connect(_rc, &RefreshController::stateChanged, this, [this] { onStateChanged(); });
    // Brings whatever pull it finds to the header's height: from 90 back to 60 after a long drag,
    // or from 0 up to 60 when no drag came first.
    _refreshConn = connect(_rc, &RefreshController::refreshRequested, this, [this] {
        animatePullTo(_opt.headerHeight);
        emit refreshRequested();
    });
    _loadConn = connect(_rc, &RefreshController::loadingRequested, this, [this] { emit loadingRequested(); });
    onStateChanged();
}

void PullRefreshView::onStateChanged()
{
    if (_rc) {
        const RefreshStatus h = _rc->headerStatus();
        // The isActive test keeps further state changes from restarting the hold and lengthening
        // it. With the header closed there is nothing to show, so a zero timeout resets the status
        // on a following event loop pass.
        if ((h == RefreshStatus::completed || h == RefreshStatus::failed) && !_completeHold->isActive())
            _completeHold->start(_pull > 0 ? _opt.completeDurationMs : 0);
    }
    emit controllerStateChanged();
}

QAbstractScrollArea *PullRefreshView::scrollArea() const { return qobject_cast<QAbstractScrollArea *>(_content.data()); }

QScrollBar *PullRefreshView::bar() const
{
    QAbstractScrollArea *area = scrollArea();
    return area ? area->verticalScrollBar() : nullptr;
}

// Content that fits has equal minimum and maximum, so it is at the top and at the bottom at once:
// a short page can be pulled down and can also load more.
bool PullRefreshView::atTop() const
{
    QScrollBar *b = bar();
    return !b || b->value() <= b->minimum();
}

bool PullRefreshView::atBottom() const
{
    QScrollBar *b = bar();
    return !b || b->value() >= b->maximum();
}

// Takes the old content out, wraps a plain widget if needed, then binds the new one and moves the
// footer onto it. _inner is what the caller gave, _content what is shown; they differ when a
// wrapper was made. Null clears the content.
void PullRefreshView::setContent(QWidget *content, bool owned)
{
    if (content && content == _inner)
        return;
    if (_footer) {
        _footer->hide();
        _footer->setParent(this); // it must outlive the old list's viewport
    }
    if (_content) {
        _content->hide();
        auto *wrapper = qobject_cast<QScrollArea *>(_content.data());
        if (wrapper && _content != _inner) {
            // Kept views are taken out of their wrapper; the wrapper goes, and a view we own with it.
            if (!_innerOwned && _inner) {
                _inner->setParent(this);
                _inner->hide();
            }
            wrapper->deleteLater();
        } else if (_innerOwned) {
            _content->deleteLater();
        }
    }
    _inner = content;
    _innerOwned = owned;
    // The old wrapper is deleted later, so this pointer would still lead to its room and the
    // footer would be put there.
    _footerRoom = nullptr;
    if (content && !qobject_cast<QAbstractScrollArea *>(content)) {
        // A plain view (an empty state, a caller's own child) sits in a scroll area of ours so that
        // it is pulled the same way, with the footer's room after it: the footer ends any content.
        auto *area = new QScrollArea;
        area->setFrameShape(QFrame::NoFrame);
        area->setWidgetResizable(true);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto *column = new QWidget;
        column->setObjectName(QStringLiteral("pullContentColumn"));
        auto *lay = new QVBoxLayout(column);
        lay->setContentsMargins(0, 0, 0, 0);
        lay->setSpacing(0);
        content->setAutoFillBackground(true); // filled as the scroll area fills its own widget
        lay->addWidget(content, 1);
        content->show(); // a kept view was hidden when it was taken out
        if (_opt.enablePullUp) {
            _footerRoom = new QWidget(column);
            _footerRoom->setObjectName(QStringLiteral("pullFooterRoom"));
            _footerRoom->setFixedHeight(_opt.footerHeight);
            auto *room = new QVBoxLayout(_footerRoom);
            room->setContentsMargins(0, 0, 0, 0);
            lay->addWidget(_footerRoom);
        }
        area->setWidget(column);
        content = area;
    }
    _content = content;
    if (!content)
        return;
    // Reparenting hides a widget and stacks it above its siblings, hence the show and the raise of
    // the header below.
    content->setParent(this);
    if (QAbstractScrollArea *area = scrollArea()) {
        // The drag is ours: a kinetic scroller would take the presses before the header sees them.
        area->setProperty(kOwnDragProperty, true);
        QScroller::ungrabGesture(area->viewport());
        area->viewport()->installEventFilter(this);
        bindScroll();
    }
    content->setGeometry(0, int(_pull), width(), height());
    content->show();
    if (_header)
        _header->raise();
    if (_footer && _footerRoom)
        _footerRoom->layout()->addWidget(_footer);
    else if (_footer && scrollArea())
        _footer->setParent(scrollArea()->viewport());
    placeFooter();
}

void PullRefreshView::bindScroll()
{
    QScrollBar *b = bar();
    if (!b)
        return;
    // The footer slot is in viewport coordinates, so the footer is placed again on each scroll
    // step. The scroll controller is told the offset before listeners of scrolled run.
    connect(b, &QScrollBar::valueChanged, this, [this, b](int v) {
        if (_opt.scrollController)
            _opt.scrollController->setOffset(v);
        placeFooter();
        emit scrolled(v, b->maximum(), b->minimum());
    });
    connect(b, &QScrollBar::rangeChanged, this, [this](int, int max) {
        if (_opt.scrollController)
            _opt.scrollController->attach(max);
        placeFooter();
    });
    if (_opt.scrollController)
        _opt.scrollController->attach(b->maximum());
}

// Takes over the header and deletes the one before. With a height of 60 its top lies at -60 when
// closed, at -30 with a pull of 30 and at 0 when fully open.
void PullRefreshView::setHeader(QWidget *header)
{
    delete _header;
    _header = header;
    if (!header)
        return;
    header->setParent(this);
    header->setGeometry(0, int(_pull) - _opt.headerHeight, width(), _opt.headerHeight);
    header->setVisible(_pull > 0);
    header->raise();
}

// Takes over the footer and deletes the one before. The slot function is kept even while the
// footer sits in the room after a plain view, and is used once a list becomes the content.
void PullRefreshView::setFooter(QWidget *footer, std::function<QRect()> footerSlot)
{
    delete _footer;
    _footer = footer;
    _footerSlot = std::move(footerSlot);
    if (!footer)
        return;
    if (_footerRoom)
        _footerRoom->layout()->addWidget(footer);
    else
        footer->setParent(scrollArea() ? scrollArea()->viewport() : this);
    placeFooter();
}

void PullRefreshView::placeFooter()
{
    if (!_footer)
        return;
    if (_footerRoom) {
        // In the room after a plain view: its layout places it.
        _footer->show();
        return;
    }
    const QRect slot = _footerSlot && scrollArea() ? _footerSlot() : QRect();
    if (slot.isEmpty()) {
        _footer->hide();
        return;
    }
    _footer->setGeometry(slot);
    _footer->show();
    _footer->raise();
}

void PullRefreshView::resizeEvent(QResizeEvent *)
{
    // The content keeps the full height and is only shifted, so its lower end runs out of the view
    // while pulled and a pull step needs no resize.
    if (_content)
        _content->setGeometry(0, int(_pull), width(), height());
    if (_header)
        _header->setGeometry(0, int(_pull) - _opt.headerHeight, width(), _opt.headerHeight);
    placeFooter();
}

// The one place that changes _pull, so content and header move together and the pull never goes
// below 0.
void PullRefreshView::setPull(double pull)
{
    _pull = std::max(0.0, pull);
    if (_content)
        _content->move(0, int(_pull));
    if (_header) {
        _header->setGeometry(0, int(_pull) - _opt.headerHeight, width(), _opt.headerHeight);
        _header->setVisible(_pull > 0);
    }
}

void PullRefreshView::animatePullTo(double target)
{
    _pullAnim->stop();
    // The 1 is added because qFuzzyCompare compares relative to size and does not work next to 0.
    if (qFuzzyCompare(_pull + 1, target + 1))
        return;
    _pullAnim->setStartValue(_pull);
    _pullAnim->setEndValue(target);
    _pullAnim->start();
}

// Takes a step already scaled by kDragResistance: at 0.5, a 60 high header needs 120 pixels of
// pointer travel to reach canRefresh, and the pull stops at 120. Dragging back below 60 returns
// the status to idle.
void PullRefreshView::pullBy(double delta)
{
    if (!_opt.enablePullDown || !_rc)
        return;
    RefreshStatus h = _rc->headerStatus();
    // The hold timer has to stop here, or its timeout would close the header in the middle of the
    // new pull.
    if ((h == RefreshStatus::completed || h == RefreshStatus::failed) && _pull <= 0) {
        // The finished header is already off screen: a new pull starts from idle.
        _completeHold->stop();
        _rc->setHeaderStatus(h = RefreshStatus::idle);
    }
    if (h != RefreshStatus::idle && h != RefreshStatus::canRefresh)
        return;
    _pullAnim->stop();
    setPull(std::min(_pull + delta, 2.0 * _opt.headerHeight));
    _rc->setHeaderStatus(_pull >= _opt.headerHeight ? RefreshStatus::canRefresh : RefreshStatus::idle);
}

// In canRefresh the header is left to the refreshRequested handler, which settles it. In completed
// or failed it stays open until the hold timer closes it.
void PullRefreshView::releasePull()
{
    if (!_rc || _pull <= 0)
        return;
    if (_rc->headerStatus() == RefreshStatus::canRefresh) {
        _rc->requestRefresh();
        return;
    }
    if (_rc->headerStatus() == RefreshStatus::idle)
        animatePullTo(0);
}

// Runs on upward drag steps, so the status test is what holds back repeated requests at the end.
// failed is let through, which makes another upward drag a retry.
void PullRefreshView::maybeLoadAtEnd()
{
    if (!_opt.enablePullUp || !_rc || !atBottom())
        return;
    const LoadStatus f = _rc->footerStatus();
    if (f == LoadStatus::idle || f == LoadStatus::canLoading || f == LoadStatus::failed)
        _rc->requestLoading();
}

bool PullRefreshView::eventFilter(QObject *watched, QEvent *event)
{
    Q_UNUSED(watched)
    if ((event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease) &&
        _opt.onPointerButton)
        _opt.onPointerButton(static_cast<QMouseEvent *>(event));
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *e = static_cast<QMouseEvent *>(event);
        if (e->button() != Qt::LeftButton)
            break;
        _pressed = true;
        _dragging = false;
        // Global positions are used because the viewport moves with the pull, which would change
        // local positions under a resting pointer.
        _pressPos = _lastPos = e->globalPosition();
        _scrollAnim->stop();
        break;
    }
    case QEvent::MouseMove: {
        if (!_pressed)
            break;
        auto *e = static_cast<QMouseEvent *>(event);
        const QPointF pos = e->globalPosition();
        if (!_dragging) {
            if (std::abs(pos.y() - _pressPos.y()) < QApplication::startDragDistance())
                return false;
            _dragging = true;
            _lastPos = _pressPos;
            FrameworkHooks::callHideKeyboard();
        }
        double dy = pos.y() - _lastPos.y();
        _lastPos = pos;
        // Pulled header first: pushing up closes it before the list scrolls.
        if (_pull > 0 && (!_rc || _rc->headerStatus() == RefreshStatus::idle ||
                          _rc->headerStatus() == RefreshStatus::canRefresh)) {
            // With a pull of 10 and a move of -30, pullBy gets -15 and closes the header. That
            // used 10 / 0.5 = 20 pixels, so dy becomes -10 and the list scrolls by 10.
            const double before = _pull;
            pullBy(dy * kDragResistance);
            if (dy > 0 || _pull > 0)
                return true;
            dy += (before - _pull) / kDragResistance; // what is left of the move scrolls the list
        }
        QScrollBar *b = bar();
        if (dy > 0 && atTop()) {
            pullBy(dy * kDragResistance);
        } else if (b) {
            b->setValue(b->value() - int(std::lround(dy)));
            if (dy < 0)
                maybeLoadAtEnd();
        }
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (!_pressed)
            break;
        _pressed = false;
        if (!_dragging)
            break;
        _dragging = false;
        releasePull();
        return true; // a drag is not a tap
    }
    case QEvent::Wheel: {
        // The wheel only scrolls (and may load more at the end); it never pulls the header.
        if (_opt.onPointerSignal)
            _opt.onPointerSignal(event);
        break;
    }
    default:
        break;
    }
    return false;
}
