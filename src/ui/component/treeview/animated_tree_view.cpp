/*
 * Shows a tree as a scrolling list with widgets only for rows near the visible area, animates
 * nodes opening and closing, and runs long-press drags. A controller's notification leads to
 * _updateFlatTree, which flattens the tree and marks nodes that flipped; layoutRows then builds,
 * places and drops rows and starts the runs. While a node animates, its subtree is drawn as
 * passive rows inside its own box, and the end of the run flattens the tree again. Draggables
 * report the pointer to the tree, which tells the target under it of entering, moving, leaving and
 * dropping.
 */
#include "ui/component/treeview/animated_tree_view.h"

#include "common/helper_center/process_state.h"
#include "common/style/i_colors.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <algorithm>

namespace {
// Property set on the container of an animating subtree; hitTest looks for it among a target's
// parents and passes over the rows inside.
const char *const kSubtreeMark = "treeSubtree";

// Hides and detaches at once but deletes from the event loop, because the call may come from one
// of the widget's own handlers, such as the release that ends a drag. Detaching also takes it out
// of findChildren before the next hit test.
void dropLater(QWidget *w)
{
    if (!w)
        return;
    w->hide();
    w->setParent(nullptr);
    w->deleteLater();
}
} // namespace

// --- row animation and transition ---

TreeRowAnimation::TreeRowAnimation(double start, QObject *parent)
    : QObject(parent), _anim(new QVariantAnimation(this)), _value(start)
{
    _anim->setEasingCurve(QEasingCurve::Linear); // the curve applies to the value, not to time
    connect(_anim, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        // The linear progress is stored so that a reversed run can go on from it; listeners get
        // value() instead.
        _value = v.toDouble();
        emit valueChanged(value());
    });
    connect(_anim, &QVariantAnimation::finished, this, &TreeRowAnimation::completed);
}

bool TreeRowAnimation::isRunning() const { return _anim->state() == QAbstractAnimation::Running; }

void TreeRowAnimation::run(bool expand, int duration)
{
    _anim->stop(); // a stopped run does not count as finished
    // A run broken off at 0.4 and turned into a collapse goes from 0.4 to 0 and, with a duration
    // of 300, takes 120 ms.
    double from = _value;
    // An expand already at 1 starts over from 0, and a collapse at 0 from 1; otherwise start and
    // end would be equal and nothing would move.
    if (expand && from >= 1.0)
        from = 0;
    if (!expand && from <= 0.0)
        from = 1;
    const double to = expand ? 1.0 : 0.0;
    _anim->setStartValue(from);
    _anim->setEndValue(to);
    // From a value part of the way, the rest of the way takes its part of the duration.
    _anim->setDuration(qMax(1, int(duration * qAbs(to - from))));
    _value = from;
    _anim->start();
}

QWidget *defaultTreeTransitionBuilder(QWidget *content, TreeRowAnimation *animation)
{
    return new TreeSizeTransition(content, animation);
}

TreeSizeTransition::TreeSizeTransition(QWidget *content, TreeRowAnimation *animation, QWidget *parent)
    : QWidget(parent), _content(content), _animation(animation)
{
    // With no layout of its own, the widget answers hasHeightForWidth from this policy.
    // rowHeightOf therefore asks heightForWidth, which applies the animated share.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    if (content) {
        content->setParent(this);
        content->move(0, 0);
    }
    if (animation)
        connect(animation, &TreeRowAnimation::valueChanged, this, [this] { updateGeometry(); });
}

int TreeSizeTransition::contentHeight(int width) const
{
    if (!_content)
        return 0;
    const int h = _content->hasHeightForWidth() ? _content->heightForWidth(width) : _content->sizeHint().height();
    return qMax(0, h);
}

int TreeSizeTransition::heightForWidth(int width) const
{
    // A content 120 high at a share of 0.25 reports 30. Without an animation the full height
    // counts, and a curve that dips below 0 is cut off at height 0.
    const double share = _animation ? _animation->value() : 1.0;
    return qMax(0, int(contentHeight(width) * share));
}

QSize TreeSizeTransition::sizeHint() const
{
    return QSize(_content ? _content->sizeHint().width() : 0, heightForWidth(width()));
}

void TreeSizeTransition::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // The content keeps its full height from the top; the box shows as much of it as it has.
    if (_content)
        _content->setGeometry(0, 0, width(), contentHeight(width()));
}

// --- the tree ---

namespace {
// Rows this far above and below the visible area are built too.
constexpr int kCacheExtent = 250;

// The row may itself be the draggable or hold one deeper inside, so both are tested. remakeRow
// uses this to leave a pressed row alone.
bool rowHoldsPointer(QWidget *row)
{
    if (!row)
        return false;
    if (auto *d = qobject_cast<TreeDraggableBase *>(row); d && d->holdsPointer())
        return true;
    const QList<TreeDraggableBase *> inside = row->findChildren<TreeDraggableBase *>();
    return std::any_of(inside.begin(), inside.end(), [](const TreeDraggableBase *d) { return d->holdsPointer(); });
}

int rowHeightOf(QWidget *w, int width)
{
    if (!w)
        return 0;
    // Polishing applies the style first, so that a new widget is not measured with the wrong font.
    // The result is held within the widget's own limits: a hint of 30 with a minimum height of 44
    // counts as 44.
    w->ensurePolished();
    const int h = w->hasHeightForWidth() ? w->heightForWidth(width) : w->sizeHint().height();
    return qBound(w->minimumHeight(), qMax(0, h), w->maximumHeight());
}
} // namespace

// What the tree keeps for one node whose row is built, found in _rows by the node's key. The
// struct and its anim are released by hand, in the destructor and where layoutPass drops a row, so
// another way of removing rows must do the same.
struct AnimatedTreeViewBase::RowState {
    FlatTreeEntry entry;
    // The expansion state this row last acted on; a difference from the entry tells layoutPass
    // that the node flipped.
    bool recorded = false;
    QWidget *box = nullptr;            // the row and, while animating, its subtree below it
    QPointer<QWidget> row;
    QPointer<QWidget> transition;      // the transition around the subtree's rows
    QList<FlatTreeEntry> virtualEntries;
    TreeRowAnimation *anim = nullptr;
    // The last linear position, 1 open and 0 closed; an animation made later starts from it.
    double value = 0;
    bool stale = false; // kept through a rebuild while it held the pointer
    bool running() const { return anim && anim->isRunning(); }
};

AnimatedTreeViewBase::AnimatedTreeViewBase(AnimatedTreeSettings settings, QWidget *parent)
    : QAbstractScrollArea(parent), _settings(std::move(settings))
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _autoScroll = new QTimer(this);
    _autoScroll->setInterval(16);
    connect(_autoScroll, &QTimer::timeout, this, [this] { autoScrollTick(); });
}

AnimatedTreeViewBase::~AnimatedTreeViewBase()
{
    // The rows are destroyed with the viewport, after this body has run. ~TreeDraggableBase calls
    // dragSourceGone during a drag, so the source is told first that the tree is going.
    if (_drag.source)
        _drag.source->forgetTree();
    delete _drag.feedback; // it lives in the window, which may outlast the tree
    for (RowState *r : std::as_const(_rows)) {
        delete r->anim;
        delete r;
    }
    _rows.clear();
    _animating.clear();
}

AnimatedTreeViewBase *TreeViewScope::maybeOf(const QWidget *w)
{
    // The walk starts at the parent, so a tree passed in does not find itself.
    for (QWidget *p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget())
        if (auto *t = qobject_cast<AnimatedTreeViewBase *>(p))
            return t;
    return nullptr;
}

AnimatedTreeViewBase *TreeViewScope::of(const QWidget *w)
{
    AnimatedTreeViewBase *tree = maybeOf(w);
    if (!tree)
        ProcessState::fault(QStringLiteral("TreeViewScope::of outside a tree: ") +
                            (w ? QString::fromLatin1(w->metaObject()->className()) : QStringLiteral("null")));
    return tree;
}

void AnimatedTreeViewBase::attach(TreeControllerBase *controller)
{
    // The old controller is cut off first, so that its notifications no longer rebuild a tree it
    // does not feed.
    if (_controller)
        disconnect(_controller, nullptr, this, nullptr);
    _controller = controller;
    if (_controller)
        connect(_controller, &TreeControllerBase::notified, this, [this] { _rebuild(); });
    _updateFlatTree();
}

void AnimatedTreeViewBase::setSettings(AnimatedTreeSettings settings)
{
    _settings = std::move(settings);
    rebuildRows();
}

QWidget *AnimatedTreeViewBase::rowWidget(quintptr key) const
{
    const RowState *r = _rows.value(key);
    return r ? r->row.data() : nullptr;
}

double AnimatedTreeViewBase::rowAnimationValue(quintptr key) const
{
    // -1 marks a key without a built row; a row that has not been animated yet answers 1 for open
    // or 0 for closed.
    const RowState *r = _rows.value(key);
    return r ? (r->anim ? r->anim->controllerValue() : r->value) : -1;
}

int AnimatedTreeViewBase::subtreeRowCount(quintptr key) const
{
    const RowState *r = _rows.value(key);
    return (r && r->transition) ? int(r->virtualEntries.size()) : 0;
}

void AnimatedTreeViewBase::_rebuild()
{
    _updateFlatTree();
}

void AnimatedTreeViewBase::rebuildRows()
{
    // Builds the rows again from the flat list as it stands, without walking the tree: enough for
    // new settings, but changed nodes need _updateFlatTree.
    _rebuildPending = true;
    layoutRows();
}

// A node whose expansion differs from the last walk goes into _animating, and the walk does not
// enter it until its run ends, because the transition draws its subtree meanwhile. If a node with
// two leaf children opens, this walk lists the node alone, and the walk after the run lists all
// three.
void AnimatedTreeViewBase::_updateFlatTree()
{
    const QHash<quintptr, bool> old = _expansionStates;
    QHash<quintptr, bool> fresh;
    QList<FlatTreeEntry> list;
    traverse(
        [&](const FlatTreeEntry &e) {
            list.append(e);
            fresh.insert(e.key, e.isExpanded);
            // A node met for the first time has no earlier state to differ from, so it appears
            // open or closed without a run.
            const auto it = old.constFind(e.key);
            if (it != old.constEnd() && *it != e.isExpanded)
                _animating.insert(e.key);
        },
        [&](const FlatTreeEntry &e) { return !_animating.contains(e.key) && e.isExpanded; });
    _flat = list;
    _expansionStates = fresh;
    // Every flattening builds the shown rows again: what a node shows may have changed with it.
    _rebuildPending = true;
    layoutRows();
    // Keys of nodes neither in the tree nor on a row are let go.
    QSet<quintptr> held(fresh.keyBegin(), fresh.keyEnd());
    for (auto it = _rows.constBegin(); it != _rows.constEnd(); ++it) {
        // The walk skips the subtree of an animating node, so the keys drawn in a transition are
        // added here; without them their measured heights would be lost on each run.
        held.insert(it.key());
        for (const FlatTreeEntry &v : std::as_const(it.value()->virtualEntries))
            held.insert(v.key);
    }
    held.unite(_animating);
    if (_drag.active)
        held.insert(_drag.key);
    for (auto it = _heights.begin(); it != _heights.end();)
        it = held.contains(it.key()) ? std::next(it) : _heights.erase(it);
    retainKeys(held);
}

void AnimatedTreeViewBase::remakeRow(RowState *r)
{
    // A row pressed for a drag, or dragged, keeps its widget while it holds the pointer; it is
    // built again once the pointer lets go.
    if ((_drag.active && r->entry.key == _drag.key) || rowHoldsPointer(r->row)) {
        r->stale = true;
        return;
    }
    r->stale = false;
    if (r->row)
        dropLater(r->row);
    r->row = buildRow(r->entry);
    if (r->row) {
        r->row->setParent(r->box);
        r->row->show();
    }
    // The rows in the transition are built again as well, from the entries gathered when the run
    // began, so they do not keep showing old contents beside a new row.
    if (r->transition)
        remakeSubtree(r);
}

void AnimatedTreeViewBase::remakeSubtree(RowState *r)
{
    if (r->transition)
        dropLater(r->transition);
    // The subtree's rows one below the other; they take no pointer input.
    auto *content = new QWidget;
    content->setProperty(kSubtreeMark, true);
    content->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    for (const FlatTreeEntry &e : std::as_const(r->virtualEntries))
        if (QWidget *w = buildRow(e))
            col->addWidget(w);
    // The builder may be unset or return null; the default size transition then steps in, since
    // the code below needs a widget to place.
    QWidget *t = _settings.transitionBuilder ? _settings.transitionBuilder(content, r->anim) : nullptr;
    if (!t)
        t = defaultTreeTransitionBuilder(content, r->anim);
    t->setParent(r->box);
    t->installEventFilter(this);
    r->transition = t;
    t->show();
}

// Starts the run of one row or turns it round. The animation and the transition are reused while a
// run is going, so a node closed again halfway keeps its subtree and turns back from where it
// stands.
void AnimatedTreeViewBase::runAnimation(RowState *row, bool expand)
{
    if (!row->anim) {
        row->anim = new TreeRowAnimation(row->value);
        // The slots hold the key and look the row up each time, because the row may have been
        // dropped since; a missing key does nothing.
        const quintptr key = row->entry.key;
        connect(row->anim, &TreeRowAnimation::valueChanged, this, [this, key] {
            if (RowState *r = _rows.value(key)) {
                r->value = r->anim->controllerValue();
                layoutRows();
            }
        });
        connect(row->anim, &TreeRowAnimation::completed, this, [this, key] { _onAnimationComplete(key); });
    }
    row->anim->setCurve(_settings.curve);
    if (!row->transition) {
        row->virtualEntries = subtree(row->entry, _settings.maxAnimatingRows);
        remakeSubtree(row);
    }
    row->anim->run(expand, _settings.duration);
    row->value = row->anim->controllerValue();
}

void AnimatedTreeViewBase::_onAnimationComplete(quintptr key)
{
    // The key has to leave _animating before the walk below, which would otherwise still skip the
    // children. The transition goes first too, so the real rows take its place in the same layout.
    _animating.remove(key);
    if (RowState *r = _rows.value(key)) {
        dropLater(r->transition);
        r->transition = nullptr;
        r->virtualEntries.clear();
    }
    _updateFlatTree();
}

void AnimatedTreeViewBase::layoutRows()
{
    if (_laying) // a run that starts reports its first value at once; this layout places it
        return;
    // Setting the scroll range can call scrollContentsBy, which ends up in layoutRows as well. The
    // flag drops that nested call, and the loop in layoutRowsNow makes up for it.
    _laying = true;
    layoutRowsNow();
    _laying = false;
}

void AnimatedTreeViewBase::layoutRowsNow()
{
    // Setting the scroll range may move the list (it got shorter): lay it out again from there.
    const bool rebuild = _rebuildPending;
    // Cleared before the passes, so that a rebuild asked for while they run is kept for the next
    // layout.
    _rebuildPending = false;
    // Another pass is needed only when the bar moved, and three is the limit in case measured
    // heights keep moving it. Rows are rebuilt in the first pass alone; the later ones place them
    // and build what newly came near.
    for (int pass = 0; pass < 3; ++pass) {
        const int before = verticalScrollBar()->value();
        layoutPass(rebuild && pass == 0);
        if (verticalScrollBar()->value() == before)
            break;
    }
    if (rebuild && _drag.active)
        hitTest(); // the hovered row was built again: it takes the mark under the resting pointer
}

// Walks the flat list with a running y, builds or refreshes the rows near the view, then sets the
// scroll range, places the boxes and drops the rest. At offset 1000 with a viewport 600 high, rows
// touching 750 to 1850 are built.
void AnimatedTreeViewBase::layoutPass(bool rebuild)
{
    const int top = _settings.padding.top();
    const int width = qMax(0, viewport()->width() - _settings.padding.left() - _settings.padding.right());
    const int offset = verticalScrollBar()->value();
    const int from = offset - kCacheExtent, to = offset + viewport()->height() + kCacheExtent;
    // A row not built yet counts as the mean of the rows measured so far.
    int guess = 0;
    if (!_heights.isEmpty()) {
        qint64 sum = 0;
        for (int h : std::as_const(_heights))
            sum += h;
        // Measured heights of 40, 40 and 70 give a guess of 50. The scroll range is thus an
        // estimate that gets more exact as more rows are built.
        guess = int(sum / _heights.size());
    }

    struct Placed {
        RowState *r;
        int y, own, h;
    };
    QList<Placed> placed;
    QSet<quintptr> keep;
    int y = top;
    for (const FlatTreeEntry &e : std::as_const(_flat)) {
        // The dragged row stays built however far it is scrolled away: its widget receives the
        // pointer's moves, and losing it would end the drag.
        const bool dragged = _drag.active && e.key == _drag.key;
        RowState *r = _rows.value(e.key);
        const int known = _heights.value(e.key, guess);
        if (!dragged && (y + known < from || y > to)) {
            y += known;
            continue;
        }
        keep.insert(e.key);
        if (!r) {
            r = new RowState;
            r->entry = e;
            // A new row takes the node's present state as already acted on, so scrolling an open
            // node into view does not start a run.
            r->recorded = e.isExpanded;
            r->value = e.isExpanded ? 1 : 0;
            r->box = new QWidget(viewport());
            r->box->installEventFilter(this);
            _rows.insert(e.key, r);
            remakeRow(r);
            r->box->show();
        } else {
            r->entry = e;
            if (rebuild || r->stale)
                remakeRow(r);
            if (e.isExpanded != r->recorded) {
                // Updated even when the node is not marked for animation, so that a flip shown
                // without a run does not start one in a later pass.
                r->recorded = e.isExpanded;
                if (_animating.contains(e.key))
                    runAnimation(r, e.isExpanded);
            }
        }
        const int own = rowHeightOf(r->row, width);
        _heights.insert(e.key, own);
        int h = own;
        // A row of 40 with a subtree of 120 at half its share makes a box of 100, and the rows
        // after it move along with each step.
        if (r->transition && _animating.contains(e.key))
            h += rowHeightOf(r->transition, width);
        placed.append({r, y, own, h});
        y += h;
    }
    _contentHeight = y + _settings.padding.bottom();
    QScrollBar *bar = verticalScrollBar();
    bar->setRange(0, qMax(0, _contentHeight - viewport()->height()));
    bar->setPageStep(viewport()->height());
    bar->setSingleStep(qMax(1, guess > 0 ? guess : 20));
    for (const Placed &p : std::as_const(placed)) {
        RowState *r = p.r;
        // The box is placed in viewport coordinates, so the scroll offset is taken off; the row
        // and the transition below are placed relative to the box.
        r->box->setGeometry(_settings.padding.left(), p.y - offset, width, p.h);
        r->box->setVisible(p.h > 0);
        if (r->row)
            r->row->setGeometry(0, 0, width, p.own);
        if (r->transition)
            r->transition->setGeometry(0, p.own, width, p.h - p.own);
    }
    // The dragged row leaves the tree (a reload without its node): the drag ends as a drop outside.
    const bool draggedGone = _drag.active && !keep.contains(_drag.key);
    for (auto it = _rows.begin(); it != _rows.end();) {
        if (keep.contains(it.key())) {
            ++it;
            continue;
        }
        RowState *r = it.value();
        if (r->anim) {
            // Deletion waits for the event loop. Without the disconnect, a late report could reach
            // a new row with the same key, whose anim may still be null when the slot reads it.
            r->anim->disconnect(this);
            r->anim->deleteLater();
        }
        dropLater(r->box);
        delete r;
        it = _rows.erase(it);
    }
    // Done after the loop, when _rows is consistent again. The source is only queued for deletion,
    // so it can still be told that the drag is over; the layoutRows call in endDrag returns at
    // once because this layout is running.
    if (draggedGone)
        cancelDrag(_drag.source);
    // A node whose row is not built (or whose row did not start a run) has nothing to animate.
    QList<quintptr> idle;
    for (quintptr k : std::as_const(_animating)) {
        const RowState *r = _rows.value(k);
        if (!r || !r->running())
            idle.append(k);
    }
    if (!idle.isEmpty()) {
        for (quintptr k : idle)
            _animating.remove(k);
        // The children of these nodes were left out of the flat list, so the tree has to be
        // flattened again. The call is queued because this pass still works on the rows, and the
        // flag folds several requests into one.
        if (!_rebuildQueued) {
            _rebuildQueued = true;
            QMetaObject::invokeMethod(this, [this] {
                _rebuildQueued = false;
                _updateFlatTree();
            }, Qt::QueuedConnection);
        }
    }
}

bool AnimatedTreeViewBase::eventFilter(QObject *watched, QEvent *event)
{
    // A row or a transition asks for another height: the rows are placed again.
    if (event->type() == QEvent::LayoutRequest && !_relayoutQueued) {
        // One queued layout answers the requests of many rows, and the rows are placed only after
        // the current event is done.
        _relayoutQueued = true;
        QMetaObject::invokeMethod(this, [this] {
            _relayoutQueued = false;
            layoutRows();
        }, Qt::QueuedConnection);
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

void AnimatedTreeViewBase::resizeEvent(QResizeEvent *e)
{
    QAbstractScrollArea::resizeEvent(e);
    layoutRows();
}

void AnimatedTreeViewBase::scrollContentsBy(int, int)
{
    // No pixels are moved here: the rows are placed again from the bar's new value, which also
    // builds the ones coming near and drops those left behind.
    layoutRows();
}

// --- drag sessions ---

void AnimatedTreeViewBase::beginDrag(TreeDraggableBase *source, const std::any &node, QPoint globalPos)
{
    if (_drag.active) // at most one drag at a time
        return;
    const quintptr key = keyOfNode(node);
    _drag.active = true;
    _drag.node = node;
    _drag.key = key;
    _drag.source = source;
    source->setDragging(true);
    if (QWidget *f = source->makeFeedback()) {
        // In the window, not the tree: the card stays whole over the scroll bar and beside the list.
        f->setParent(window());
        f->setAttribute(Qt::WA_TransparentForMouseEvents);
        if (!f->testAttribute(Qt::WA_Resized)) // a size the builder gave is kept
            f->adjustSize();
        f->show();
        f->raise();
        _drag.feedback = f;
    }
    // Collapsing may rebuild the rows. The drag is already recorded as active by then, so
    // remakeRow leaves the source's row in place.
    collapseKey(key);
    dragMove(globalPos);
}

// Finds the drop target under the last pointer position and sends the notices that follow from it.
// It also has to run when the pointer rests but the rows move or are rebuilt.
void AnimatedTreeViewBase::hitTest()
{
    // Rows are built beyond the visible area: only a row seen under the pointer is a target.
    const bool inView = viewport()->rect().contains(viewport()->mapFromGlobal(_drag.global));
    const QList<TreeDragTargetBase *> all =
        inView ? viewport()->findChildren<TreeDragTargetBase *>() : QList<TreeDragTargetBase *>();
    TreeDragTargetBase *under = nullptr;
    for (TreeDragTargetBase *t : all) {
        if (!t->isVisibleTo(viewport()))
            continue;
        // Rows inside a running transition only picture the subtree; the real rows follow after
        // the run, so these are no targets.
        bool inSubtree = false;
        for (QWidget *p = t; p && p != viewport(); p = p->parentWidget())
            inSubtree = inSubtree || p->property(kSubtreeMark).toBool();
        if (inSubtree)
            continue;
        if (t->rect().contains(t->mapFromGlobal(_drag.global))) {
            under = t;
            break;
        }
    }
    // The old target is left before the new one is entered, so that two rows do not carry the mark
    // together. The move below goes out even when the target is the same.
    if (under != _drag.hovered) {
        if (_drag.hovered)
            _drag.hovered->_onLeave(_drag.node);
        _drag.hovered = under;
        if (under)
            under->_onWillAccept(_drag.node);
    }
    if (under)
        under->_onMove(_drag.node, _drag.global);
}

bool AnimatedTreeViewBase::isAutoScrolling() const
{
    return _autoScroll->isActive();
}

void AnimatedTreeViewBase::autoScrollTick()
{
    if (!_drag.active) {
        _autoScroll->stop();
        return;
    }
    const int y = viewport()->mapFromGlobal(_drag.global).y();
    // How far the pointer is inside the 50 pixels next to an edge, or past it. In a viewport 600
    // high, y 580 gives 30 and scrolls 30 * 20 / 100 = 6 pixels a tick; y 20 gives -30 and scrolls
    // 6 back. Small values would divide to 0, so a tick moves at least one pixel.
    const int over = (y + 50 > viewport()->height()) ? (y + 50 - viewport()->height()) : (y - 50 < 0 ? y - 50 : 0);
    QScrollBar *bar = verticalScrollBar();
    const int before = bar->value();
    if (over != 0)
        bar->setValue(before + (over > 0 ? qMax(1, over * 20 / 100) : qMin(-1, over * 20 / 100)));
    // The timer ends once the pointer has left the edge zone or the bar can go no further;
    // dragMove starts it again.
    if (over == 0 || bar->value() == before) {
        _autoScroll->stop();
        return;
    }
    hitTest(); // the rows moved under a resting pointer
}

void AnimatedTreeViewBase::dragMove(QPoint globalPos)
{
    if (!_drag.active)
        return;
    _drag.global = globalPos;
    if (_drag.feedback && _drag.feedback->parentWidget())
        _drag.feedback->move(_drag.feedback->parentWidget()->mapFromGlobal(globalPos));
    hitTest();
    // The same 50-pixel zone as in autoScrollTick. From here the timer goes on by itself, also
    // when no more moves arrive.
    const int y = viewport()->mapFromGlobal(globalPos).y();
    if ((y - 50 < 0 || y + 50 > viewport()->height()) && !_autoScroll->isActive())
        _autoScroll->start();
}

void AnimatedTreeViewBase::dragEnd(QPoint globalPos)
{
    if (!_drag.active)
        return;
    _drag.global = globalPos;
    hitTest();
    // endDrag clears _drag and lays the rows out, so the target and the node are copied first, the
    // target weakly in case its widget goes. The drop comes last, so whatever it changes in the
    // tree meets no running drag.
    QPointer<TreeDragTargetBase> target = _drag.hovered;
    const std::any node = _drag.node;
    endDrag();
    if (target)
        target->_onAccept(node);
}

// Queued so that the layout runs after the draggable's release handler, which makes this call, has
// returned.
void AnimatedTreeViewBase::rowReleased()
{
    // A row kept through a rebuild while it was pressed is built again after this release.
    QMetaObject::invokeMethod(this, [this] { layoutRows(); }, Qt::QueuedConnection);
}

void AnimatedTreeViewBase::dragSourceGone(TreeDraggableBase *source)
{
    // The destruction of a draggable that is not the current source must not end the drag.
    if (!_drag.active || _drag.source != source)
        return;
    _drag.source = nullptr; // half destroyed: nothing to show again
    cancelDrag(source);
}

// Ends the session without an _onAccept. With a null source, a hovered row gets its leave notice.
void AnimatedTreeViewBase::cancelDrag(const QWidget *source)
{
    // The row's own target goes with it; another hovered row loses its mark.
    if (_drag.hovered && !(source && _drag.hovered->isAncestorOf(source)))
        _drag.hovered->_onLeave(_drag.node);
    endDrag();
}

void AnimatedTreeViewBase::endDrag()
{
    if (_drag.source)
        _drag.source->setDragging(false);
    dropLater(_drag.feedback);
    _autoScroll->stop();
    // Cleared before the layout, because remakeRow leaves a row alone while _drag names it; a row
    // marked stale during the drag can now be built again.
    _drag = Drag();
    layoutRows();
}

// --- draggable ---

TreeDraggableBase::TreeDraggableBase(std::any node, QWidget *child, std::function<QWidget *()> feedback,
                                     std::function<QWidget *()> childWhenDragging, QWidget *parent)
    : QWidget(parent), _node(std::move(node)), _child(child), _feedback(std::move(feedback)),
      _childWhenDragging(std::move(childWhenDragging))
{
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    if (child)
        l->addWidget(child);
    _shown = child;
    // The timer, not a movement, begins the drag; a release before it runs out stops it.
    _press.setSingleShot(true);
    _press.setInterval(kLongPressMs);
    connect(&_press, &QTimer::timeout, this, [this] { start(); });
}

TreeDraggableBase::~TreeDraggableBase()
{
    // A row removed mid-drag (a reload, say) would otherwise leave the feedback up and refuse every later drag.
    _press.stop();
    if (_isDragging && _tree)
        _tree->dragSourceGone(this);
}

void TreeDraggableBase::show(QWidget *w)
{
    if (!w || w == _shown)
        return;
    // The former part is only hidden, since the child has to come back after the drag; setDragging
    // itself drops the widget shown meanwhile.
    if (_shown)
        _shown->hide();
    if (w->parentWidget() != this)
        layout()->addWidget(w);
    w->show();
    _shown = w;
}

void TreeDraggableBase::setDragging(bool dragging)
{
    if (dragging == _isDragging)
        return;
    _isDragging = dragging;
    if (dragging && _childWhenDragging) {
        QWidget *w = _childWhenDragging();
        show(w);
    } else if (!dragging && _child) {
        // Remembered before show() replaces _shown, then dropped, because _childWhenDragging is
        // called anew for each drag. If it is unset or returned null, _shown is still the child
        // and nothing is dropped.
        QWidget *old = _shown;
        show(_child);
        if (old && old != _child)
            dropLater(old);
    }
}

void TreeDraggableBase::start()
{
    // The drag begins at the pointer's latest position, which mouseMoveEvent keeps up to date
    // during the wait, not at the point of the press.
    if (_tree)
        _tree->beginDrag(this, _node, _lastGlobal);
}

void TreeDraggableBase::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return;
    // Looked up at the press, because a row gets its place in the tree only after it was built.
    _tree = TreeViewScope::of(this);
    if (!_tree)
        return;
    _lastGlobal = e->globalPosition().toPoint();
    _press.start();
}

void TreeDraggableBase::mouseMoveEvent(QMouseEvent *e)
{
    // Held for the long press, moved or not, the row is picked up.
    _lastGlobal = e->globalPosition().toPoint();
    if (_isDragging && _tree)
        _tree->dragMove(_lastGlobal);
}

void TreeDraggableBase::mouseReleaseEvent(QMouseEvent *e)
{
    // Stopped first, so that a short tap cannot start a drag after the button is up.
    _press.stop();
    _lastGlobal = e->globalPosition().toPoint();
    if (!_tree)
        return;
    if (_isDragging)
        _tree->dragEnd(_lastGlobal);
    else
        _tree->rowReleased();
}

// --- target ---

TreeDragTargetBase::TreeDragTargetBase(QWidget *parent) : QWidget(parent)
{
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
}

TreeDragTargetBase::~TreeDragTargetBase() = default;

void TreeDragTargetBase::showRow(QWidget *row)
{
    if (_row)
        dropLater(_row);
    _row = row;
    if (row) {
        layout()->addWidget(row);
        row->show();
    }
}

void TreeDragTargetBase::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    TreeViewScope::of(this); // a drop target belongs inside a tree
}

void TreeDragTargetBase::_onWillAccept(const std::any &node)
{
    // Entering sets no hover record; the _onMove that hitTest sends right after does.
    willAccept(node);
}

void TreeDragTargetBase::_onMove(const std::any &node, QPoint globalPos)
{
    if (isOwnNode(node))
        return; // no mark over the dragged row itself
    // The hover record belongs to one node; moves of another are ignored until a leave or a drop
    // clears it.
    if (_details && !sameNodes(_details->node, node))
        return;
    // Position and box are both in the target's own coordinates: y 10 in a box 40 high is a
    // quarter of the way down.
    _details = Hover{node, QPointF(mapFromGlobal(globalPos)), QRectF(QPointF(0, 0), QSizeF(size()))};
    rebuildRow();
    moved(globalPos);
}

void TreeDragTargetBase::_onLeave(const std::any &node)
{
    if (!_details || !sameNodes(_details->node, node))
        return;
    // Cleared before rebuildRow, so that the row is built without a hover.
    _details.reset();
    rebuildRow();
    left(node);
}

bool TreeDragTargetBase::_onAccept(const std::any &node)
{
    // Without a hover record, as over the dragged row itself, the drop is refused.
    if (!_details || !sameNodes(_details->node, node))
        return false;
    accepted(node);
    // dropped gets a copy, so it stays valid if the handler leads to _details being cleared.
    const Hover h = *_details;
    dropped(h);
    _details.reset();
    rebuildRow();
    return true;
}

// --- indentation and fold button ---

size_t qHash(const IndentGuide &g, size_t seed)
{
    return qHashMulti(seed, g.indent, g.padding.left(), g.padding.top(), g.padding.right(), g.padding.bottom(),
                      g.maxLevel);
}

QMargins IndentGuide::insetOf(int level, Qt::LayoutDirection direction) const
{
    if (level <= 0)
        return {};
    QMargins m = padding;
    // With a padding of 8 on both sides and a start of 48, left-to-right gives 56 on the left and
    // 8 on the right, and right-to-left the reverse. Level 0 and below get no inset, not even the
    // padding.
    const int start = int(startOf(level));
    if (direction == Qt::RightToLeft)
        m.setRight(m.right() + start);
    else
        m.setLeft(m.left() + start);
    return m;
}

TreeIndentation::TreeIndentation(QWidget *child, int level, IndentGuide guide, QWidget *parent)
    : QWidget(parent), _level(level), _guide(guide)
{
    auto *l = new QHBoxLayout(this);
    l->setSpacing(0);
    if (child)
        l->addWidget(child);
    place();
}

void TreeIndentation::place()
{
    _margins = _guide.insetOf(_level, layoutDirection());
    // The layout takes the margins as they stand on screen.
    layout()->setContentsMargins(_margins);
}

void TreeIndentation::changeEvent(QEvent *e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::LayoutDirectionChange)
        place();
}

FoldButton::FoldButton(std::optional<bool> isOpen, FoldButtonParts parts, std::function<void()> onPressed, QWidget *parent)
    : QWidget(parent), _open(isOpen), _onPressed(std::move(onPressed))
{
    setFixedWidth(kWidth);
    setObjectName(iconKey());
    auto *l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    // Keyed by the state: a change of state brings another part, not a changed one.
    _shown = !_open ? parts.placeholder : (*_open ? parts.openIcon : parts.closedIcon);
    // The button takes over all three parts and deletes those it does not show, so the caller must
    // pass different widgets or null and not use them afterwards.
    for (QWidget *w : {parts.placeholder, parts.openIcon, parts.closedIcon})
        if (w && w != _shown)
            delete w;
    if (_shown) {
        _shown->setParent(this);
        _shown->setObjectName(iconKey());
        // Lets a tap on the icon reach the button's own handlers.
        _shown->setAttribute(Qt::WA_TransparentForMouseEvents);
        l->addWidget(_shown, 0, Qt::AlignCenter);
    }
}

QString FoldButton::iconKey() const
{
    return QStringLiteral("FolderButton#") +
           (_open ? (*_open ? QStringLiteral("true") : QStringLiteral("false")) : QStringLiteral("null"));
}

void FoldButton::paintEvent(QPaintEvent *)
{
    if (!_pressed)
        return;
    // The tap feedback: a soft highlight under the icon while the finger is down.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 24));
    const double r = qMin(width(), height()) / 2.0;
    p.drawEllipse(QRectF(rect()).center(), r, r);
}

void FoldButton::mousePressEvent(QMouseEvent *e)
{
    e->accept(); // the tap is the button's, not a drag of the row
    if (e->button() != Qt::LeftButton)
        return;
    _pressed = true;
    update();
}

void FoldButton::mouseReleaseEvent(QMouseEvent *e)
{
    const bool was = _pressed;
    _pressed = false;
    update();
    // A release outside the button only takes the highlight off. The callback comes last, because
    // it may rebuild the tree and drop this button.
    if (was && _onPressed && rect().contains(e->position().toPoint()))
        _onPressed();
}
