/*
 * Wraps a list, a grid or the caller's own widget in a pull view that refreshes at the top and
 * loads more at the bottom. The controller's header and footer statuses are copied into the header
 * and footer widgets on each state change, and the first completed refresh is remembered so that
 * the loading view gives way to the empty view. rebuild chooses the content from the item count,
 * the arguments and the network state. Items are painted by a delegate over a model of lines,
 * where one line holds one item or one row of grid cells, and a last blank line keeps room for the
 * footer widget laid over it. Taps are turned back from a line and a press point into an item
 * number.
 */
#include "ui/component/refresh/i_common_refresher.h"

#include "common/helper_center/global.h"
#include "common/style/i_colors.h"
#include "common/style/i_size.h"
#include "common/utils/mine_log_util.h"
#include "ui/component/empty/i_empty_view.h"
#include "ui/component/i_widgets/gui_thread_paint_view.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/component/toast/loading/custom_loader.h"
#include "ui/component/toast/loading/custom_loading_stack.h"
#include "common/i18n/i18n_text.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

// ---- spinners ----

RingSpinner::RingSpinner(QWidget *parent) : QWidget(parent), _anim(new QVariantAnimation(this))
{
    setFixedSize(20, 20);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    _anim->setStartValue(0.0);
    _anim->setEndValue(1.0);
    _anim->setDuration(1200);
    // Loops until stopped, so showEvent and hideEvent bound its life: a hidden spinner does not
    // tick.
    _anim->setLoopCount(-1);
    connect(_anim, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        _turn = v.toDouble();
        update();
    });
}

bool RingSpinner::isSpinning() const { return _anim->state() == QAbstractAnimation::Running; }
void RingSpinner::showEvent(QShowEvent *) { _anim->start(); }
void RingSpinner::hideEvent(QHideEvent *) { _anim->stop(); }

void RingSpinner::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(IColors::c_text_gray(), 2);
    QColor c = IColors::c_text_gray();
    c.setAlphaF(0.6f);
    pen.setColor(c);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    // Inset by half the pen's width of 2, so the stroke is not cut off at the widget's edge.
    const QRectF ring = QRectF(rect()).adjusted(1, 1, -1, -1);
    // A three-quarter arc that turns clockwise.
    const int start = int(-_turn * 360 * 16) + 90 * 16;
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. At _turn 0
    // the arc starts at 90 degrees, at 0.25 it starts at 0, so it runs clockwise.
    p.drawArc(ring, start, -270 * 16);
}

ActivityIndicator::ActivityIndicator(QWidget *parent, bool animating)
    : QWidget(parent), _anim(new QVariantAnimation(this)), _animating(animating)
{
    setFixedSize(20, 20);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    _anim->setStartValue(0);
    _anim->setEndValue(12);
    _anim->setDuration(1000);
    _anim->setLoopCount(-1);
    connect(_anim, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        // The value runs from 0 to 12 and 12 wraps to step 0. Repainting only when the step
        // changes means about one repaint every 83 ms, not one per animation tick.
        if (v.toInt() % 12 != _step) {
            _step = v.toInt() % 12;
            update();
        }
    });
}

void ActivityIndicator::showEvent(QShowEvent *)
{
    // An indicator made with animating off stays at its first step.
    if (_animating)
        _anim->start();
}
void ActivityIndicator::hideEvent(QHideEvent *) { _anim->stop(); }

void ActivityIndicator::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(width() / 2.0, height() / 2.0);
    const double radius = 10;
    for (int i = 0; i < 12; ++i) {
        // The spoke at the current step is darkest, the ones behind it fade.
        const int age = (_step - i + 12) % 12;
        QColor c(0x99, 0x99, 0x99);
        // At step 3 spoke 3 has age 0 and is opaque, spoke 2 has age 1 and alpha about 0.93, and
        // spoke 4 has age 11 and alpha about 0.22. The added 12 keeps the age from going negative.
        c.setAlphaF(float(1.0 - age / 12.0 * 0.85));
        QPen pen(c, radius / 5);
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        // Saved and restored for each spoke, so the rotations do not add up.
        p.save();
        p.rotate(i * 30);
        p.drawLine(QPointF(0, -radius * 0.5), QPointF(0, -radius * 0.95));
        p.restore();
    }
}

// ---- header and footer ----

IHeaderBuilder::IHeaderBuilder(QWidget *parent, RefreshHeaderStyle style)
    : QWidget(parent), _style(style), _spinner(new RingSpinner(this))
{
    setFixedHeight(kHeight);
    _spinner->hide();
    if (_style == RefreshHeaderStyle::waterDrop) {
        _dropIndicator = new ActivityIndicator(this);
        _dropIndicator->hide();
    }
}

void IHeaderBuilder::setStatus(RefreshStatus status)
{
    _status = status;
    const bool refreshing = status == RefreshStatus::refreshing;
    // Only one indicator shows while refreshing: the drop style's own one if it exists, else the
    // ring.
    _spinner->setVisible(refreshing && !_dropIndicator);
    if (_dropIndicator)
        _dropIndicator->setVisible(refreshing);
    update();
}

void IHeaderBuilder::resizeEvent(QResizeEvent *)
{
    _spinner->move((width() - _spinner->width()) / 2, (height() - _spinner->height()) / 2);
    if (_dropIndicator)
        _dropIndicator->move((width() - _dropIndicator->width()) / 2, (height() - _dropIndicator->height()) / 2);
}

// The pull view moves the header down as it is pulled: the drop follows what shows of it.
void IHeaderBuilder::moveEvent(QMoveEvent *)
{
    if (_dropIndicator)
        update();
}

bool IHeaderBuilder::isShowingDrop() const
{
    // y() + height() is the part of the header pulled into view: a header 60 high at y -40 shows
    // 20. The drop gives way to the indicator once refreshing starts.
    return _dropIndicator && (_status == RefreshStatus::idle || _status == RefreshStatus::canRefresh) && y() + height() > 0;
}

// A grey drop hanging from the top of the shown part of the header: a round head with a white
// refresh arrow, and a tail that stretches and narrows the further it is pulled.
void IHeaderBuilder::paintDrop(QPainter &p) const
{
    const double shown = std::clamp(double(y() + height()), 0.0, double(height()));
    const double top = height() - shown;
    const double r = kDropRadius;
    const double cx = width() / 2.0;
    const double cy = top + 6 + r;
    // No tail until the head and its margins fit. With r 10 the limit is 32: at 47 shown the
    // stretch is 15 and the tail radius 10 * (1 - 15 / 30) = 5. The radius never drops below 3, so
    // a long pull keeps a round end.
    const double stretch = std::max(0.0, shown - (2 * r + 12));
    const double tailR = std::max(3.0, r * (1.0 - stretch / (3.0 * r)));
    const double tailY = cy + stretch;
    QPainterPath drop;
    drop.moveTo(cx - r, cy);
    // The outline runs clockwise: over the top of the head from left to right, down the right
    // side, round the tail's bottom and back up the left side.
    drop.arcTo(QRectF(cx - r, cy - r, 2 * r, 2 * r), 180, -180);
    drop.cubicTo(QPointF(cx + r, cy + stretch * 0.5), QPointF(cx + tailR, tailY - tailR), QPointF(cx + tailR, tailY));
    drop.arcTo(QRectF(cx - tailR, tailY - tailR, 2 * tailR, 2 * tailR), 0, -180);
    drop.cubicTo(QPointF(cx - tailR, tailY - tailR), QPointF(cx - r, cy + stretch * 0.5), QPointF(cx - r, cy));
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x9E, 0x9E, 0x9E));
    p.drawPath(drop);
    // The refresh arrow inside the head.
    QPen pen(Qt::white, 2);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const QRectF ring(cx - r * 0.5, cy - r * 0.5, r, r);
    // Leaves the upper right quarter open; the two short lines below put the arrow's head at the
    // open end at the top.
    p.drawArc(ring, 90 * 16, 270 * 16);
    const QPointF tip(cx, cy - r * 0.5);
    p.drawLine(tip, tip + QPointF(-3, -3));
    p.drawLine(tip, tip + QPointF(-3, 3));
}

void IHeaderBuilder::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), IColors::c_white());
    if (isShowingDrop())
        paintDrop(p);
    // ICommonRefresher hooks its first-refresh check in here. Whatever is hooked in runs during
    // painting, so it must not rebuild the content directly; that check only starts a timer.
    if (onPaint)
        onPaint();
}

IFooterBuilder::IFooterBuilder(int indexPage, QWidget *parent) : QWidget(parent), _indexPage(indexPage)
{
    setFixedHeight(kHeight);
    rebuild();
}

QString IFooterBuilder::textFor(LoadStatus status, int indexPage)
{
    switch (status) {
    case LoadStatus::idle: return QString();
    case LoadStatus::canLoading: return iTr(QStringLiteral("准备加载更多"));
    case LoadStatus::loading: return iTr(QStringLiteral("正在加载更多"));
    // On page 1 the end of the data is left unsaid, so a list that fits on one page has no closing
    // line.
    case LoadStatus::noMore: return indexPage == 1 ? QString() : iTr(QStringLiteral("已经到底啦"));
    case LoadStatus::failed: return QString();
    }
    return QString();
}

void IFooterBuilder::setStatus(LoadStatus status)
{
    // A status can be reported again unchanged. Rebuilding then would replace the widgets and
    // restart the indicator's turn.
    if (status == _status)
        return;
    _status = status;
    rebuild();
}

void IFooterBuilder::setIndexPage(int indexPage)
{
    if (indexPage == _indexPage)
        return;
    // Compared before _indexPage is overwritten. With noMore a step from page 1 to 2 changes the
    // text, a step from 2 to 3 does not.
    const bool sameText = textFor(_status, indexPage) == textFor(_status, _indexPage);
    _indexPage = indexPage;
    // Every appended page moves the page number; the footer is built again only when its text changes.
    if (!sameText)
        rebuild();
}

QString IFooterBuilder::shownText() const { return _text ? _text->plainText() : QString(); }

bool IFooterBuilder::isShowingIndicator() const { return _indicator && !_indicator->isHidden(); }

void IFooterBuilder::rebuild()
{
    // A widget takes a new layout only once the old one is gone. Deleting the layout does not
    // delete the widgets it arranged, so those are deleted one by one.
    delete layout();
    delete _text;
    delete _indicator;
    _text = nullptr;
    _indicator = nullptr;
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 15, 0, 0);
    col->setSpacing(0);
    const QString text = textFor(_status, _indexPage);
    if (_status == LoadStatus::loading) {
        auto *row = new QHBoxLayout;
        row->setContentsMargins(0, 10, 0, 10);
        row->setSpacing(5);
        row->addStretch(1);
        row->addWidget(_indicator = new ActivityIndicator(this), 0, Qt::AlignVCenter);
        row->addWidget(_text = new ICommonText(TextSet::hint(text), {}, this), 0, Qt::AlignVCenter);
        row->addStretch(1);
        // Idle gets a label although its text is empty; failed, and noMore on page 1, get none.
        col->addLayout(row);
    } else if (_status == LoadStatus::idle || !text.isEmpty()) {
        col->addWidget(_text = new ICommonText(TextSet::hint(text), {.textAlign = Qt::AlignHCenter}, this), 0,
                       Qt::AlignHCenter);
    }
    col->addStretch(1);
    // A child created under a parent already on screen starts hidden, and isShowingIndicator reads
    // that flag.
    if (_text)
        _text->show();
    if (_indicator)
        _indicator->show();
}

// ---- model and delegate ----

void RefresherListModel::setCount(int itemCount, int perLine, bool footerSlot)
{
    itemCount = std::max(0, itemCount);
    perLine = std::max(1, perLine);
    const int oldLines = lineCount();
    // Rows can simply be inserted only if the last line is full. From 5 to 6 items at 3 per line
    // the line count stays 2, so there would be no row to insert although the last line changes.
    const bool grows = perLine == _perLine && footerSlot == _footer && itemCount > _count && oldLines > 0 &&
                       _count % _perLine == 0;
    if (grows) {
        // Appended pages keep the scroll position: rows go in before the footer slot.
        const int newLines = (itemCount + perLine - 1) / perLine;
        // At 3 per line, going from 6 to 10 items inserts rows 2 and 3. The count changes between
        // the begin and end calls, as the model protocol asks, so that rowCount agrees with the
        // announced rows.
        beginInsertRows(QModelIndex(), oldLines, newLines - 1);
        _count = itemCount;
        endInsertRows();
        return;
    }
    if (itemCount == _count && perLine == _perLine && footerSlot == _footer)
        return;
    // Shrinking, filling up a part-filled line, starting from empty or changing the columns or
    // footer alters more than added rows, so the views are told to read everything again.
    beginResetModel();
    _count = itemCount;
    _perLine = perLine;
    _footer = footerSlot;
    endResetModel();
}

// Rounds up: 7 items at 3 per line make 3 lines. setCount keeps _perLine at 1 or more, which this
// division relies on.
int RefresherListModel::lineCount() const { return (_count + _perLine - 1) / _perLine; }

int RefresherListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : lineCount() + (_footer ? 1 : 0);
}

QVariant RefresherListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    // The footer is the row just after the last line. It has item index -1; other rows give their
    // first item, so row 2 at 3 per line gives 6.
    const bool footer = _footer && index.row() == lineCount();
    if (role == kFooterRole)
        return footer;
    if (role == kItemIndexRole)
        return footer ? -1 : index.row() * _perLine;
    return {};
}

RefresherItemDelegate::RefresherItemDelegate(ItemPainter painter, std::optional<double> itemExtent,
                                             std::optional<GridDelegate> grid, QObject *parent)
    : QStyledItemDelegate(parent), _painter(std::move(painter)), _extent(itemExtent), _grid(grid)
{
}

QRect RefresherItemDelegate::cellRect(const QRect &row, int column) const
{
    if (!_grid)
        return row;
    const int n = std::max(1, _grid->crossAxisCount);
    const double gap = _grid->crossAxisSpacing;
    // A row 320 wide with 3 columns and a gap of 10 gives cells 100 wide, starting at 0, 110 and
    // 220.
    const double w = (row.width() - gap * (n - 1)) / n;
    return QRect(int(row.left() + column * (w + gap)), row.top(), int(w), int(_grid->mainAxisExtent));
}

int RefresherItemDelegate::itemAt(const QModelIndex &line, int x, int rowWidth, int itemCount) const
{
    const int first = line.data(RefresherListModel::kItemIndexRole).toInt();
    // The footer row holds no item.
    if (first < 0)
        return -1;
    if (!_grid)
        return first;
    // Only x is compared, so the row's height does not matter here; x counts from the row's left
    // edge.
    const QRect row(0, 0, rowWidth, 1);
    for (int c = 0; c < std::max(1, _grid->crossAxisCount); ++c) {
        const QRect cell = cellRect(row, c);
        // A point in a gap between cells matches no cell. With 7 items at 3 per line, the last
        // line starts at item 6 and its second cell would be item 7, which does not exist, so it
        // gives -1.
        if (x >= cell.left() && x <= cell.right())
            return first + c < itemCount ? first + c : -1;
    }
    return -1;
}

void RefresherItemDelegate::paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The footer row stays unpainted, since the footer widget covers it.
    if (!_painter || index.data(RefresherListModel::kFooterRole).toBool())
        return;
    const int first = index.data(RefresherListModel::kItemIndexRole).toInt();
    // The cast needs the view to use the RefresherListModel itself; a proxy model in between would
    // break it.
    const auto *model = static_cast<const RefresherListModel *>(index.model());
    const int per = _grid ? std::max(1, _grid->crossAxisCount) : 1;
    for (int c = 0; c < per && first + c < model->itemCount(); ++c) {
        p->save();
        const QRect cell = cellRect(option.rect, c);
        // Keeps an item's painter inside its own cell, and the restore below stops its pen, brush
        // or clip from reaching the next one.
        p->setClipRect(cell);
        _painter(*p, cell, first + c, option);
        p->restore();
    }
}

QSize RefresherItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const int w = option.rect.width();
    // The height is taken from the first source that applies: the footer's fixed height, the grid,
    // the height per item, the fixed extent, then the default cell height.
    if (index.data(RefresherListModel::kFooterRole).toBool())
        return QSize(w, IFooterBuilder::kHeight);
    if (_grid)
        return QSize(w, int(_grid->mainAxisExtent + _grid->mainAxisSpacing));
    if (_extentAt) {
        const int item = index.data(RefresherListModel::kItemIndexRole).toInt();
        int width = w;
        // The height callback gets the width of the viewport the rows are shown in, where there is
        // one, not that of the option's rectangle.
        if (const auto *area = qobject_cast<const QAbstractScrollArea *>(option.widget))
            width = area->viewport()->width();
        if (item >= 0)
            return QSize(w, _extentAt(item, width));
    }
    return QSize(w, int(std::lround(_extent.value_or(ISize::s_cell_height))));
}

// ---- the wrapper ----

namespace {

// The list: rows painted by the delegate, no selection, no item widgets.
class RefresherListView : public QListView {
public:
    // A sale row is measured in tens of microseconds: a batch stays within a frame.
    static constexpr int kLayoutBatchRows = 200;

    explicit RefresherListView(QWidget *parent = nullptr) : QListView(parent)
    {
        setFrameShape(QFrame::NoFrame);
        setSelectionMode(QAbstractItemView::NoSelection);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        // Rows can be tall and of different heights; scrolling by item would jump a whole row at a
        // time.
        setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setFocusPolicy(Qt::NoFocus);
        setMouseTracking(false);
        // The footer row, and rows with a height of their own, differ from the first row, whose
        // size would otherwise be used for all.
        setUniformItemSizes(false);
        // Rows of their own height are measured a batch a turn of the event loop: a long list
        // shows its first rows at once and the window keeps answering while the rest are laid out.
        setLayoutMode(QListView::Batched);
        setBatchSize(kLayoutBatchRows);
        // Lays the rows out again on a resize, which heights that depend on the width need.
        setResizeMode(QListView::Adjust);
        verticalScrollBar()->setSingleStep(40);
        GuiThreadPaint::install(verticalScrollBar()); // repainted with every scroll step
        viewport()->setAutoFillBackground(true);
    }
};

} // namespace

ICommonRefresher::ICommonRefresher(std::shared_ptr<IRefreshController> controller, bool enablePullDown, int itemCount,
                                   ICommonRefresherArgs args, QWidget *parent)
    : QWidget(parent), _controller(controller), _enablePullDown(enablePullDown), _itemCount(std::max(0, itemCount)),
      _args(std::move(args)),
      _pull(new PullRefreshView(controller,
                                PullRefreshOptions{.enablePullDown = enablePullDown,
                                                   .enablePullUp = _args.enablePullUp,
                                                   .headerHeight = IHeaderBuilder::kHeight,
                                                   .footerHeight = IFooterBuilder::kHeight,
                                                   .completeDurationMs = 600,
                                                   .scrollController = _args.scrollController ? _args.scrollController
                                                                                              : &_ownScroll,
                                                   .onPointerSignal = [this](QEvent *) { wheelCheck(); },
                                                   .onPointerButton = [](QMouseEvent *e) {
                                                       const QPoint at = e->position().toPoint();
                                                       MineLogUtil::log(QStringLiteral("ICommonRefresher %1 %2,%3")
                                                                            .arg(e->type() == QEvent::MouseButtonPress
                                                                                     ? QStringLiteral("onPointerDown")
                                                                                     : QStringLiteral("onPointerUp"))
                                                                            .arg(at.x())
                                                                            .arg(at.y()));
                                                   }},
                                this)),
      _model(new RefresherListModel), _delegate(new RefresherItemDelegate(_args.itemBuilder, _args.itemExtent,
                                                                          _args.gridDelegate, this))
{
    // A view does not own its model or delegate, so both get this widget as parent.
    _model->setParent(this);
    _delegate->setExtentAt(_args.itemExtentAt);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(_pull);
    // Taken over at once and kept hidden until rebuild puts it into the pull view.
    if (_args.child)
        _args.child->setParent(this), _args.child->hide();

    if (_enablePullDown) {
        _header = new IHeaderBuilder(nullptr, _args.headerStyle);
        _header->onPaint = [this] { checkFirstRefresh(); };
        _pull->setHeader(_header);
    }
    if (_args.enablePullUp) {
        _footer = new IFooterBuilder(_args.indexPage);
        // The slot is passed as a function because the last row moves with scrolling and with the
        // item count.
        _pull->setFooter(_footer, [this] { return footerSlot(); });
    }
    connect(_pull, &PullRefreshView::refreshRequested, this, [this] {
        if (_args.onRefresh)
            _args.onRefresh();
    });
    connect(_pull, &PullRefreshView::loadingRequested, this, [this] {
        if (_args.onLoading)
            _args.onLoading();
    });
    connect(_pull, &PullRefreshView::controllerStateChanged, this, [this] {
        // The header and footer take the new status first; then a completed refresh is looked for.
        syncStates();
        checkFirstRefresh();
    });
    // The scroll listener: an edge at the maximum extent marks the bottom as reached.
    if (_args.enablePullUp)
        connect(_pull, &PullRefreshView::scrolled, this, [this](int value, int max, int) {
            // Only notes the arrival at the bottom; wheelCheck uses the mark and clears it.
            if (value == max)
                _reachedBottom = true;
        });
    // The signals above report changes only, so the statuses the controller already has are copied
    // once by hand before the first content is chosen.
    syncStates();
    rebuild();
}

void ICommonRefresher::syncStates()
{
    RefreshController *rc = _pull->controller();
    if (!rc)
        return;
    if (_header)
        _header->setStatus(rc->headerStatus());
    if (_footer)
        _footer->setStatus(rc->footerStatus());
}

void ICommonRefresher::checkFirstRefresh()
{
    RefreshController *rc = _pull->controller();
    if (_isSucForOneTime || !rc || rc->headerStatus() != RefreshStatus::completed)
        return;
    // Set before the timer fires, because header paints and state changes may call this many times
    // and only the first completed status may start the rebuild. After the delay the loading view
    // is replaced if there are still no items.
    _isSucForOneTime = true;
    QPointer<ICommonRefresher> self(this);
    QTimer::singleShot(kFirstRefreshRebuildMs, this, [self] {
        if (self)
            self->rebuild();
    });
}

void ICommonRefresher::wheelCheck()
{
    if (!_args.enablePullUp)
        return;
    RefreshController *rc = _pull->controller();
    QScrollBar *bar = _pull->scrollArea() ? _pull->scrollArea()->verticalScrollBar() : nullptr;
    // Content too short to scroll never reports reaching the bottom, so here the pointer signal
    // alone is enough to ask for more.
    const bool still = !bar || bar->maximum() == bar->minimum();
    if (rc && (_reachedBottom || still) && rc->footerStatus() != LoadStatus::noMore)
        rc->requestLoading();
    // The mark counts for one signal: the bottom must be reached again before it can lead to
    // another request.
    _reachedBottom = false;
}

QRect ICommonRefresher::footerSlot() const
{
    // A hidden list (the other layout of a list-and-detail page) is not laid out for its footer:
    // asking where its last row lies would lay out every row now. It is placed when shown.
    if (!_list || !_model->hasFooterSlot() || currentContent() != _list || !_list->isVisible())
        return QRect();
    // With a footer slot the model's last row is the footer's. The rectangle is in viewport
    // coordinates, so it follows the scroll position.
    return _list->visualRect(_model->index(_model->rowCount() - 1, 0));
}

QListView *ICommonRefresher::ensureList()
{
    // Built on first need and then reused, so switching between empty and filled content does not
    // connect the tap handler twice.
    if (_list)
        return _list;
    _list = new RefresherListView;
    _list->setItemDelegate(_delegate);
    _list->setModel(_model);
    // clicked reports only the row. The filter on the viewport records where the press fell, which
    // is needed to find the column in a grid.
    _list->viewport()->installEventFilter(this);
    connect(_list, &QListView::clicked, this, [this](const QModelIndex &index) {
        if (!_args.onItemTap && !_args.onItemTapAt)
            return;
        const QRect row = _list->visualRect(index);
        const int item = _delegate->itemAt(index, _lastPress.x() - row.left(), _list->viewport()->width(), _itemCount);
        // A tap on the footer, in a gap or on a blank cell of the last line is dropped.
        if (item < 0)
            return;
        if (_args.onItemTapAt) {
            // Item 7 at 3 per line lies in column 1. The point handed on is relative to that
            // cell's top left corner, not to the row or the list.
            const int column = _model->perLine() > 1 ? item % _model->perLine() : 0;
            _args.onItemTapAt(item, _lastPress - _delegate->cellRect(row, column).topLeft());
        }
        if (_args.onItemTap)
            _args.onItemTap(item);
    });
    return _list;
}

void ICommonRefresher::showEvent(QShowEvent *)
{
    // footerSlot gives an empty rectangle while the list is hidden, so the footer is placed again
    // once it can be seen.
    _pull->placeFooter();
}

bool ICommonRefresher::eventFilter(QObject *watched, QEvent *event)
{
    if (_list && watched == _list->viewport() && event->type() == QEvent::MouseButtonPress)
        _lastPress = static_cast<QMouseEvent *>(event)->position().toPoint();
    // Only looks at the press; the list still has to receive it to report a click.
    return false;
}

void ICommonRefresher::rebuild()
{
    const bool useChild = _args.listViewType == ListViewType::useChild;
    // With no items the list branch is still taken when listOnly is set, or when the caller's
    // child is used and no empty widget was given.
    const bool showList = _itemCount > 0 || (useChild && !_args.emptyWidget) || _args.listOnly;
    if (showList) {
        // A grid comes first, then the caller's own child, then the list.
        if (!_args.gridDelegate && useChild) {
            if (_args.child)
                _pull->setContent(_args.child, false);
        } else if (!_args.gridDelegate && (_args.listViewType == ListViewType::separated || !_args.itemBuilder)) {
            // No list of that kind: an empty box takes its place.
            if (!currentContent() || currentContent()->objectName() != QLatin1String("refresherEmptyBox")) {
                // Made only if the box is not already the current content, so repeated rebuilds
                // leave it in place.
                auto *box = new QWidget;
                box->setObjectName(QStringLiteral("refresherEmptyBox"));
                _pull->setContent(box);
            }
        } else {
            const int per = _args.gridDelegate ? std::max(1, _args.gridDelegate->crossAxisCount) : 1;
            // A count of 0 can get here through listOnly; the model then holds just the footer
            // row, if pulling up is enabled.
            _model->setCount(_itemCount, per, _args.enablePullUp);
            _pull->setContent(ensureList(), false);
        }
        // The last row may have moved with the new content or count, so the footer is placed anew.
        _pull->placeFooter();
        return;
    }
    QWidget *empty = nullptr;
    // Checked before the other empty states: without a network neither the loading view nor the
    // empty view is shown, and a retry calls the same callback as a pull.
    if (Global::instance().connectivityResult == ConnectivityResult::none) {
        auto *holder = new QWidget;
        auto *col = new QVBoxLayout(holder);
        col->setContentsMargins(0, 0, 0, 100);
        col->addWidget(new IBadNetworkView({.onRetry = [this] {
                                               if (_args.onRefresh)
                                                   _args.onRefresh();
                                           }},
                                           holder));
        holder->setObjectName(QStringLiteral("refresherBadNetwork"));
        empty = holder;
    } else if (!_isSucForOneTime && !_args.emptyBeforeFirstReply) {
        // Until a refresh has completed, no items means not answered yet rather than empty, unless
        // emptyBeforeFirstReply says otherwise.
        empty = loadingItem();
    } else if (_args.emptyWidget) {
        empty = _args.emptyWidget();
    } else {
        empty = new IEmptyView({.gap = 12});
        empty->setObjectName(QStringLiteral("refresherEmptyView"));
    }
    _pull->setContent(empty);
}

QWidget *ICommonRefresher::loadingItem(QWidget *parent)
{
    // The stack fits itself into its holder.
    class Holder : public QWidget {
    public:
        using QWidget::QWidget;
        CustomLoadingStack *stack = nullptr;

    protected:
        void resizeEvent(QResizeEvent *) override
        {
            // The stack is in no layout, so it is fitted on each resize. It is null until the
            // lines below have built it.
            if (stack)
                stack->fitInto(rect());
        }
    };
    auto *holder = new Holder(parent);
    holder->setObjectName(QStringLiteral("refresherLoading"));
    LoadingBoxSet set;
    set.topStrip = 0;
    set.passThrough = true;
    set.text = iTr(QStringLiteral("正在加载"));
    set.indicator = [](QWidget *p) { return new CustomLoader(QSize(30, 30), 3, IColors::c_main_default(), p); };
    // With box and shadow transparent only the loader and its text can be seen over the page.
    set.boxColor = Qt::transparent;
    set.shadowColor = Qt::transparent;
    set.textColor = IColors::c_text_black(Opa::p40);
    holder->stack = new CustomLoadingStack(set, holder);
    return holder;
}

void ICommonRefresher::setItemCount(int itemCount)
{
    itemCount = std::max(0, itemCount);
    // The same count can still mean changed data, so the rows are painted again without a rebuild.
    // A negative count has already become 0 above.
    if (itemCount == _itemCount && currentContent())
        return reloadItems();
    _itemCount = itemCount;
    rebuild();
}

void ICommonRefresher::setIndexPage(int indexPage)
{
    // Kept in the arguments as well; the footer itself decides whether its text changes.
    _args.indexPage = indexPage;
    if (_footer)
        _footer->setIndexPage(indexPage);
}

void ICommonRefresher::setController(std::shared_ptr<IRefreshController> controller)
{
    if (controller == _controller)
        return;
    _controller = controller;
    _pull->setController(std::move(controller));
    // The new controller may already hold other statuses, so they are copied now. The
    // first-refresh mark is kept, so the loading view does not come back.
    syncStates();
}

void ICommonRefresher::reloadItems()
{
    // Repaints the visible rows only; the model and the row heights stay as they are. There is
    // nothing to do before the list has been built.
    if (_list)
        _list->viewport()->update();
}

void ICommonRefresher::setGridDelegate(const GridDelegate &grid)
{
    _args.gridDelegate = grid;
    // The delegate gets the grid before rebuild passes the new column count to the model, so both
    // agree when rows are measured.
    _delegate->setGrid(grid);
    rebuild();
    // If the count and columns stay the same the model reports no change, and rows would keep
    // heights from the old extents; this forces a new layout.
    if (_list)
        _list->doItemsLayout();
    reloadItems();
}

namespace {
// The constant exists for its initializer, which registers the makers during static
// initialisation. No widget is built at that point, as Qt needs the application object first; the
// functions build one only when called.
[[maybe_unused]] const bool kListViewMakers = [] {
    listbase::viewMakers() = {
        .empty = [](const QString &icon, const QString &text, double gap,
                    QWidget *parent) -> QWidget * { return new IEmptyView({.icon = icon, .gap = gap, .text = text}, parent); },
        .detailLoading = [](QWidget *parent) { return ICommonRefresher::loadingItem(parent); },
    };
    return true;
}();
} // namespace
