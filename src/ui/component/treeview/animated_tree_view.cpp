#include "ui/component/treeview/animated_tree_view.h"

#include "common/style/i_colors.h"
#include "common/utils/mine_log_util.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {
const char *const kSubtreeMark = "treeSubtree";

void dropLater(QWidget *w)
{
    if (!w)
        return;
    w->hide();
    w->setParent(nullptr);
    w->deleteLater();
}
} // namespace

struct AnimatedTreeViewBase::RowState {
    FlatTreeEntry entry;
    bool recorded = false;
    QWidget *box = nullptr;            // the row and, while animating, its subtree below it
    QPointer<QWidget> row;
    QPointer<QWidget> subtree;         // clip of the virtual rows
    int subtreeRows = 0;
    QVariantAnimation *anim = nullptr;
    double value = 0;
    bool running() const { return anim && anim->state() == QAbstractAnimation::Running; }
};

AnimatedTreeViewBase::AnimatedTreeViewBase(AnimatedTreeSettings settings, QWidget *parent)
    : QAbstractScrollArea(parent), _settings(settings)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _autoScroll = new QTimer(this);
    _autoScroll->setInterval(16);
    connect(_autoScroll, &QTimer::timeout, this, [this] { autoScrollTick(); });
}

AnimatedTreeViewBase::~AnimatedTreeViewBase()
{
    if (_drag.source)
        _drag.source->forgetTree();
    for (RowState *r : std::as_const(_rows)) {
        delete r->anim;
        delete r;
    }
    _rows.clear();
    _animating.clear();
}

AnimatedTreeViewBase *AnimatedTreeViewBase::of(const QWidget *w)
{
    for (QWidget *p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget())
        if (auto *t = qobject_cast<AnimatedTreeViewBase *>(p))
            return t;
    return nullptr;
}

void AnimatedTreeViewBase::attach(TreeControllerBase *controller)
{
    if (_controller)
        disconnect(_controller, nullptr, this, nullptr);
    _controller = controller;
    if (_controller)
        connect(_controller, &TreeControllerBase::notified, this, [this] { _rebuild(); });
    _updateFlatTree();
}

QWidget *AnimatedTreeViewBase::rowWidget(quintptr key) const
{
    const RowState *r = _rows.value(key);
    return r ? r->row.data() : nullptr;
}

double AnimatedTreeViewBase::rowAnimationValue(quintptr key) const
{
    const RowState *r = _rows.value(key);
    return r ? r->value : -1;
}

int AnimatedTreeViewBase::subtreeRowCount(quintptr key) const
{
    const RowState *r = _rows.value(key);
    return (r && r->subtree) ? r->subtreeRows : 0;
}

void AnimatedTreeViewBase::_rebuild()
{
    _updateFlatTree();
}

void AnimatedTreeViewBase::_updateFlatTree()
{
    const QHash<quintptr, bool> old = _expansionStates;
    QHash<quintptr, bool> fresh;
    QList<FlatTreeEntry> list;
    traverse(
        [&](const FlatTreeEntry &e) {
            list.append(e);
            fresh.insert(e.key, e.isExpanded);
            const auto it = old.constFind(e.key);
            if (it != old.constEnd() && *it != e.isExpanded)
                _animating.insert(e.key);
        },
        [&](const FlatTreeEntry &e) { return !_animating.contains(e.key) && e.isExpanded; });
    _flat = list;
    _expansionStates = fresh;
    layoutRows();
}

void AnimatedTreeViewBase::runAnimation(RowState *row, bool expand)
{
    if (!row->anim) {
        row->anim = new QVariantAnimation;
        const quintptr key = row->entry.key;
        connect(row->anim, &QVariantAnimation::valueChanged, this, [this, key](const QVariant &v) {
            if (RowState *r = _rows.value(key)) {
                r->value = v.toDouble();
                layoutRows();
            }
        });
        connect(row->anim, &QVariantAnimation::finished, this, [this, key] { _onAnimationComplete(key); });
    }
    if (!row->subtree) {
        const QList<FlatTreeEntry> virtualEntries = subtree(row->entry, _settings.maxAnimatingRows);
        auto *clip = new QWidget(row->box);
        clip->setProperty(kSubtreeMark, true);
        clip->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto *col = new QVBoxLayout(clip);
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(0);
        col->setSizeConstraint(QLayout::SetNoConstraint);
        auto *inner = new QWidget(clip);
        auto *ic = new QVBoxLayout(inner);
        ic->setContentsMargins(0, 0, 0, 0);
        ic->setSpacing(0);
        for (const FlatTreeEntry &e : virtualEntries) {
            QWidget *w = buildRow(e);
            w->setFixedHeight(_settings.rowExtent);
            ic->addWidget(w);
        }
        inner->setFixedHeight(int(virtualEntries.size()) * _settings.rowExtent);
        inner->move(0, 0);
        row->subtree = clip;
        row->subtreeRows = int(virtualEntries.size());
        clip->show();
    }
    QVariantAnimation *a = row->anim;
    a->stop(); // a stopped run does not count as finished
    a->setDuration(_settings.duration);
    a->setEasingCurve(QEasingCurve::Linear);
    double from = row->value;
    if (expand && from >= 1.0)
        from = 0;
    if (!expand && from <= 0.0)
        from = 1;
    a->setStartValue(from);
    a->setEndValue(expand ? 1.0 : 0.0);
    const double span = qAbs((expand ? 1.0 : 0.0) - from);
    a->setDuration(qMax(1, int(_settings.duration * span)));
    row->value = from;
    a->start();
}

void AnimatedTreeViewBase::_onAnimationComplete(quintptr key)
{
    _animating.remove(key);
    if (RowState *r = _rows.value(key)) {
        dropLater(r->subtree);
        r->subtree = nullptr;
        r->subtreeRows = 0;
    }
    _updateFlatTree();
}

void AnimatedTreeViewBase::layoutRows()
{
    if (_laying) // a run that starts reports its first value at once; this layout places it
        return;
    _laying = true;
    layoutRowsNow();
    _laying = false;
}

void AnimatedTreeViewBase::layoutRowsNow()
{
    const int extent = _settings.rowExtent;
    const int top = _settings.padding.top();
    // Heights: every row one extent, an animating row also its subtree at the animation's share.
    const auto extentOf = [this, extent](quintptr key) { return _settings.rowExtentOf ? _settings.rowExtentOf(key) : extent; };
    QList<int> ys;
    ys.reserve(_flat.size());
    int y = top;
    for (const FlatTreeEntry &e : std::as_const(_flat)) {
        ys.append(y);
        int h = extentOf(e.key);
        if (const RowState *r = _rows.value(e.key); r && r->subtree && _animating.contains(e.key))
            h += int(r->subtreeRows * extent * r->value);
        y += h;
    }
    _contentHeight = y + _settings.padding.bottom();
    verticalScrollBar()->setRange(0, qMax(0, _contentHeight - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(extent);
    const int offset = verticalScrollBar()->value();
    const int from = offset - extent * 4, to = offset + viewport()->height() + extent * 4;
    const int width = viewport()->width() - _settings.padding.left() - _settings.padding.right();

    QSet<quintptr> keep;
    for (int i = 0; i < _flat.size(); ++i) {
        const FlatTreeEntry &e = _flat[i];
        const bool dragged = _drag.active && e.key == _drag.key;
        if ((ys[i] + extent < from || ys[i] > to) && !dragged)
            continue;
        keep.insert(e.key);
        RowState *r = _rows.value(e.key);
        if (!r) {
            r = new RowState;
            r->entry = e;
            r->recorded = e.isExpanded;
            r->value = e.isExpanded ? 1 : 0;
            r->box = new QWidget(viewport());
            r->row = buildRow(e);
            r->row->setParent(r->box);
            r->box->show();
            r->row->show();
            _rows.insert(e.key, r);
        } else {
            const bool differs = r->entry.isExpanded != e.isExpanded || r->entry.hasChildren != e.hasChildren ||
                                 r->entry.level != e.level;
            const bool moved = r->entry.index != e.index;
            r->entry = e;
            if (differs || moved) {
                if (!(_drag.active && e.key == _drag.key)) { // the dragged row keeps its widget (it holds the pointer)
                    dropLater(r->row);
                    r->row = buildRow(e);
                    r->row->setParent(r->box);
                    r->row->show();
                }
            }
            if (e.isExpanded != r->recorded) {
                r->recorded = e.isExpanded;
                if (_animating.contains(e.key))
                    runAnimation(r, e.isExpanded);
            }
        }
        const int own = extentOf(e.key);
        int h = own;
        if (r->subtree && _animating.contains(e.key))
            h += int(r->subtreeRows * extent * r->value);
        r->box->setGeometry(_settings.padding.left(), ys[i] - offset, width, h);
        r->box->setVisible(h > 0);
        if (r->row)
            r->row->setGeometry(0, 0, width, own);
        if (r->subtree) {
            r->subtree->setGeometry(0, own, width, h - own);
            if (QWidget *inner = r->subtree->findChild<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
                inner->setFixedWidth(width);
        }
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
            r->anim->stop();
            r->anim->deleteLater();
        }
        dropLater(r->box);
        delete r;
        it = _rows.erase(it);
    }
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
        if (!_rebuildQueued) {
            _rebuildQueued = true;
            QMetaObject::invokeMethod(this, [this] {
                _rebuildQueued = false;
                _updateFlatTree();
            }, Qt::QueuedConnection);
        }
    }
}

void AnimatedTreeViewBase::resizeEvent(QResizeEvent *e)
{
    QAbstractScrollArea::resizeEvent(e);
    layoutRows();
}

void AnimatedTreeViewBase::scrollContentsBy(int, int)
{
    layoutRows();
}

// --- drag sessions ---

void AnimatedTreeViewBase::beginDrag(TreeDraggableBase *source, const std::any &node, quintptr key, QPoint globalPos)
{
    if (_drag.active) // at most one drag at a time
        return;
    if (!TreeDraggableBase::hasVibrator())
        MineLogUtil::log(QStringLiteral("tree drag: no vibrator"));
    _drag.active = true;
    _drag.node = node;
    _drag.key = key;
    _drag.source = source;
    source->setDragging(true);
    if (QWidget *f = source->makeFeedback()) {
        f->setParent(this);
        f->setAttribute(Qt::WA_TransparentForMouseEvents);
        if (!f->testAttribute(Qt::WA_Resized)) // a size the builder gave is kept
            f->adjustSize();
        f->show();
        f->raise();
        _drag.feedback = f;
    }
    collapseKey(key);
    dragMove(globalPos);
}

void AnimatedTreeViewBase::hitTest()
{
    const QList<TreeDragTargetBase *> all = viewport()->findChildren<TreeDragTargetBase *>();
    TreeDragTargetBase *under = nullptr;
    for (TreeDragTargetBase *t : all) {
        if (!t->isVisibleTo(viewport()))
            continue;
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
    if (under != _drag.hovered) {
        if (_drag.hovered)
            _drag.hovered->_onLeave(_drag.node, _drag.key);
        _drag.hovered = under;
        if (under)
            under->_onWillAccept(_drag.node);
    }
    if (under)
        under->_onMove(_drag.node, _drag.key, _drag.global);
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
    const int over = (y + 50 > viewport()->height()) ? (y + 50 - viewport()->height()) : (y - 50 < 0 ? y - 50 : 0);
    QScrollBar *bar = verticalScrollBar();
    const int before = bar->value();
    if (over != 0)
        bar->setValue(before + (over > 0 ? qMax(1, over * 20 / 100) : qMin(-1, over * 20 / 100)));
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
    if (_drag.feedback)
        _drag.feedback->move(mapFromGlobal(globalPos));
    hitTest();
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
    QPointer<TreeDragTargetBase> target = _drag.hovered;
    const std::any node = _drag.node;
    const quintptr key = _drag.key;
    endDrag();
    if (target)
        target->_onAccept(node, key);
}

void AnimatedTreeViewBase::dragSourceGone(TreeDraggableBase *source)
{
    if (!_drag.active || _drag.source != source)
        return;
    _drag.source = nullptr; // half destroyed: nothing to show again
    cancelDrag(source);
}

void AnimatedTreeViewBase::cancelDrag(const QWidget *source)
{
    // The row's own target goes with it; another hovered row loses its mark.
    if (_drag.hovered && !(source && _drag.hovered->isAncestorOf(source)))
        _drag.hovered->_onLeave(_drag.node, _drag.key);
    endDrag();
}

void AnimatedTreeViewBase::endDrag()
{
    if (_drag.source)
        _drag.source->setDragging(false);
    dropLater(_drag.feedback);
    _autoScroll->stop();
    _drag = Drag();
    layoutRows();
}

void AnimatedTreeViewBase::unregisterTarget(TreeDragTargetBase *t)
{
    _targets.remove(t);
    if (_drag.hovered == t)
        _drag.hovered = nullptr;
}

// --- draggable ---

TreeDraggableBase::TreeDraggableBase(std::any node, quintptr key, QWidget *child, std::function<QWidget *()> feedback,
                                     std::function<QWidget *()> childWhenDragging, QWidget *parent)
    : QWidget(parent), _node(std::move(node)), _key(key), _child(child), _feedback(std::move(feedback)),
      _childWhenDragging(std::move(childWhenDragging))
{
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    if (child)
        l->addWidget(child);
    _shown = child;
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
        QWidget *old = _shown;
        show(_child);
        if (old && old != _child)
            dropLater(old);
    }
}

void TreeDraggableBase::start()
{
    if (AnimatedTreeViewBase *tree = AnimatedTreeViewBase::of(this)) {
        _tree = tree;
        tree->beginDrag(this, _node, _key, _lastGlobal);
    }
}

void TreeDraggableBase::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return;
    _pressGlobal = _lastGlobal = e->globalPosition().toPoint();
    _press.start();
}

void TreeDraggableBase::mouseMoveEvent(QMouseEvent *e)
{
    _lastGlobal = e->globalPosition().toPoint();
    if (_isDragging) {
        if (AnimatedTreeViewBase *tree = AnimatedTreeViewBase::of(this))
            tree->dragMove(_lastGlobal);
    } else if (_press.isActive() && (_lastGlobal - _pressGlobal).manhattanLength() > 8) {
        _press.stop(); // moved before the long press: a scroll, not a drag
    }
}

void TreeDraggableBase::mouseReleaseEvent(QMouseEvent *e)
{
    _press.stop();
    _lastGlobal = e->globalPosition().toPoint();
    if (_isDragging)
        if (AnimatedTreeViewBase *tree = AnimatedTreeViewBase::of(this))
            tree->dragEnd(_lastGlobal);
}

// --- target ---

TreeDragTargetBase::TreeDragTargetBase(quintptr key, QWidget *parent) : QWidget(parent), _key(key)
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

void TreeDragTargetBase::_onWillAccept(const std::any &node)
{
    willAccept(node);
}

void TreeDragTargetBase::_onMove(const std::any &node, quintptr draggedKey, QPoint globalPos)
{
    if (draggedKey == _key)
        return; // no mark over the dragged row itself
    if (_details && _details->dragged != draggedKey)
        return;
    _details = Hover{draggedKey, node, QPointF(mapFromGlobal(globalPos)), QRectF(QPointF(0, 0), QSizeF(size()))};
    rebuildRow();
    moved(globalPos);
}

void TreeDragTargetBase::_onLeave(const std::any &node, quintptr draggedKey)
{
    if (!_details || _details->dragged != draggedKey)
        return;
    _details.reset();
    rebuildRow();
    left(node);
}

bool TreeDragTargetBase::_onAccept(const std::any &node, quintptr draggedKey)
{
    if (!_details || _details->dragged != draggedKey)
        return false;
    accepted(node);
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

TreeIndentation::TreeIndentation(QWidget *child, int level, IndentGuide guide, QWidget *parent) : QWidget(parent)
{
    auto *l = new QHBoxLayout(this);
    _inset = int(guide.startOf(level));
    l->setContentsMargins(level <= 0 ? 0 : _inset, 0, 0, 0);
    l->setSpacing(0);
    if (child)
        l->addWidget(child);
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
    for (QWidget *w : {parts.placeholder, parts.openIcon, parts.closedIcon})
        if (w && w != _shown)
            delete w;
    if (_shown) {
        _shown->setParent(this);
        _shown->setObjectName(iconKey());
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
    if (was && _onPressed && rect().contains(e->position().toPoint()))
        _onPressed();
}
