/*
 * Assembles the shared table: a heading with sort icons, rows drawn through a refresher's hooks,
 * and a row of sums. CommonListRows asks the row builder afresh for each paint, measurement and
 * tap, so the page's data stays the one source and real widgets exist just for open editors and
 * for controls on screen. refresherArgs supplies the hooks and setList then attaches the list,
 * which lets editors and controls follow scrolling and model changes. CommonListDetailView does
 * the same for two lists on a stack, a full and a split one, and keeps both up to date.
 */
#include "ui/pages/shared/common_list_view.h"

#include "common/style/i_colors.h"
#include "ui/component/empty/i_empty_view.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/text/text_set.h"
#include "ui/component/textfield/i_text_controller.h"
#include "ui/component/i_widgets/i_widget_util.h"

#include <utility>
#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStackedLayout>
#include "ui/view/base/svg_picture.h"
#include "ui/component/text/shaped_texts.h"
#include <QVBoxLayout>

#include <cmath>

namespace {

// Heading and sums use the rows' default side padding; with another value their columns would not
// line up with the cells.
constexpr int kCommonListPaddingH = HDCommonListCell::kDefaultPadding;
constexpr int kCommonListIconGap = 4;

QFont commonListMediumFont()
{
    TextSetArgs a;
    a.fontSize = IFontSize::s16;
    return TextSet::toTextStyleFromTextSet(TextSet::medium(QStringLiteral("名称"), a), WhatSet::medium).font();
}

SvgPicture *commonListSortRenderer(SortType type)
{
    // One renderer for each sort type, loaded on first use and kept for the life of the program.
    // The type's number is the index, so a new SortType needs a larger array.
    static SvgPicture *renderers[3] = {};
    SvgPicture *&r = renderers[int(type)];
    if (!r)
        r = new SvgPicture(IImage::loadSvgProvider(CommonListTitleView::sortIconName(type)).path);
    return r;
}

// Repeated clicks on one icon go normal, ascending, descending and back to normal.
SortType commonListNextSort(SortType t)
{
    switch (t) {
    case SortType::normal:
        return SortType::asc;
    case SortType::asc:
        return SortType::desc;
    case SortType::desc:
        return SortType::normal;
    }
    return SortType::normal;
}

QWidget *commonListEmptyView()
{
    auto *empty = new IEmptyView({.gap = 12, .text = QStringLiteral("暂无数据")});
    empty->setObjectName(QStringLiteral("commonListEmpty"));
    return empty;
}

} // namespace

// ---- heading ----

CommonListTitleView::CommonListTitleView(QList<CommonListItem> columns, ListSortCallBack sortCallBack,
                                         std::optional<ListSortType> current, QWidget *parent)
    : QWidget(parent), _columns(std::move(columns)), _sortCallBack(std::move(sortCallBack)), _current(current)
{
    setObjectName(QStringLiteral("commonListTitle"));
    // Without columns the heading takes no space at all, and the painting and resizing code checks
    // for this case too.
    if (_columns.isEmpty()) {
        setFixedHeight(0);
        hide();
        return;
    }
    setFixedHeight(kHeight);
    // One entry for each column, null where the title is plain text, so both lists share their
    // indexes. If a title view is destroyed, its QPointer turns null and the text is painted
    // instead.
    for (const CommonListItem &c : _columns)
        _titleViews << QPointer<QWidget>(c.titleView ? c.titleView(this) : nullptr);
}

// Changes what the icons show and nothing more; the sort callback is not called.
void CommonListTitleView::setCurrentSort(std::optional<ListSortType> current)
{
    _current = current;
    update();
}

QString CommonListTitleView::sortIconName(SortType type)
{
    switch (type) {
    case SortType::asc:
        return QStringLiteral("icon_sort_asc");
    case SortType::desc:
        return QStringLiteral("icon_sort_desc");
    case SortType::normal:
        break;
    }
    return QStringLiteral("icon_sort_normal");
}

SortType CommonListTitleView::shownSortType(int column) const
{
    if (column < 0 || column >= _columns.size() || !_columns[column].sort)
        return SortType::normal;
    // Columns are matched by sort name, so a current sort whose name belongs to no column leaves
    // all icons at normal.
    if (_current && _current->name == _columns[column].sort->name)
        return _current->type;
    return SortType::normal;
}

QList<QRect> CommonListTitleView::cellRects() const
{
    return HDCommonListItemCell::layout(_columns, rect().adjusted(kCommonListPaddingH, 0, -kCommonListPaddingH, 0));
}

// column must be a valid index: the view lookup tolerates a wrong one, the title lookup below does
// not.
QSize CommonListTitleView::titleSize(int column) const
{
    if (QWidget *w = _titleViews.value(column))
        return w->sizeHint();
    return ShapedTexts::size(commonListMediumFont(), _columns[column].title);
}

// The title (text or view) and the icon after it, placed as one block by titleAlignment.
static QRect commonListBlock(const QRect &cell, QSize title, bool hasIcon, Qt::Alignment align)
{
    // For a title 40 wide, the 14-point icon and the gap of 4 make a block of 58. Centred in a
    // cell of 100 it starts 21 in from the left.
    const int iconW = hasIcon ? CommonListTitleView::kIconSize + kCommonListIconGap : 0;
    // A title too long for its column gets the whole cell, and its text then wraps inside that.
    const int w = std::min(cell.width(), title.width() + iconW);
    const Qt::Alignment h = align & Qt::AlignHorizontal_Mask;
    int x = cell.left() + (cell.width() - w) / 2;
    if (h == Qt::AlignLeft)
        x = cell.left();
    else if (h == Qt::AlignRight)
        x = cell.right() + 1 - w;
    return QRect(x, cell.top(), w, cell.height());
}

QRect CommonListTitleView::sortIconRect(int column) const
{
    // The null rect contains no point, so a column without a sort can't be hit.
    if (column < 0 || column >= _columns.size() || !_columns[column].sort)
        return QRect();
    const QList<QRect> cells = cellRects();
    const bool isLast = column == _columns.size() - 1;
    const QRect cell = HDCommonListItemCell::contentRect(cells[column], isLast);
    const QRect block = commonListBlock(cell, titleSize(column), true, _columns[column].titleAlignment);
    // The icon takes the right end of the block, the part that titleTextRect leaves out of the
    // text.
    return QRect(block.right() + 1 - kIconSize, block.center().y() - kIconSize / 2, kIconSize, kIconSize);
}

void CommonListTitleView::placeTitleViews()
{
    const QList<QRect> cells = cellRects();
    for (int i = 0; i < _titleViews.size() && i < cells.size(); ++i) {
        QWidget *w = _titleViews[i];
        if (!w)
            continue;
        const QRect cell = HDCommonListItemCell::contentRect(cells[i], i == cells.size() - 1);
        const QRect block = commonListBlock(cell, w->sizeHint(), bool(_columns[i].sort), _columns[i].titleAlignment);
        // A view larger than its block is shrunk to it, so that it can't reach into the next
        // column.
        const QSize s = w->sizeHint().boundedTo(block.size());
        w->setGeometry(block.left(), block.center().y() - s.height() / 2, s.width(), s.height());
    }
}

QRect CommonListTitleView::titleTextRect(int column, const QRect &block) const
{
    return block.adjusted(0, 0, _columns[column].sort ? -(kIconSize + kCommonListIconGap) : 0, 0);
}

int CommonListTitleView::heightFor(int width) const
{
    if (_columns.isEmpty())
        return 0;
    const QList<QRect> cells =
        HDCommonListItemCell::layout(_columns, QRect(0, 0, width, kHeight).adjusted(kCommonListPaddingH, 0, -kCommonListPaddingH, 0));
    int text = 0;
    for (int i = 0; i < _columns.size(); ++i) {
        if (_titleViews.value(i))
            continue;
        const QRect cell = HDCommonListItemCell::contentRect(cells[i], i == _columns.size() - 1);
        const QRect block = commonListBlock(cell, titleSize(i), bool(_columns[i].sort), _columns[i].titleAlignment);
        text = std::max(text, HDCommonListItemCell::textHeight(commonListMediumFont(), _columns[i].title, titleTextRect(i, block).width()));
    }
    return std::max(int(kHeight), text + 2 * kTextPaddingV);
}

// Setting the height brings a second resize event. That one finds the height already equal to
// heightFor, which depends on the width alone, so the calls come to an end.
void CommonListTitleView::resizeEvent(QResizeEvent *)
{
    // A title longer than its column wraps; the heading grows to hold its lines.
    if (!_columns.isEmpty() && height() != heightFor(width()))
        setFixedHeight(heightFor(width()));
    // Comes after the height is settled, because the views are centred vertically in it.
    placeTitleViews();
}

void CommonListTitleView::paintEvent(QPaintEvent *)
{
    if (_columns.isEmpty())
        return;
    QPainter p(this);
    p.fillRect(rect(), IColors::c_sub_background());
    // Must be the font that heightFor measures with, since drawWrapped breaks lines by the
    // painter's font.
    p.setFont(commonListMediumFont());
    p.setPen(IColors::c_text_title());
    const QList<QRect> cells = cellRects();
    for (int i = 0; i < _columns.size(); ++i) {
        const CommonListItem &c = _columns[i];
        const QRect cell = HDCommonListItemCell::contentRect(cells[i], i == _columns.size() - 1);
        if (!_titleViews.value(i)) {
            const QRect block = commonListBlock(cell, titleSize(i), bool(c.sort), c.titleAlignment);
            HDCommonListItemCell::drawWrapped(p, titleTextRect(i, block), c.title, Qt::AlignCenter);
        }
        // The icon is painted beside a title view as well as beside a text.
        if (c.sort)
            commonListSortRenderer(shownSortType(i))->render(&p, sortIconRect(i));
    }
}

int CommonListTitleView::sortIconAt(const QPoint &pos) const
{
    for (int i = 0; i < _columns.size(); ++i)
        // A little slack around the 14-point icon.
        if (_columns[i].sort && sortIconRect(i).adjusted(-6, -8, 6, 8).contains(pos))
            return i;
    return -1;
}

// The sort turns on a click: pressed and released on the same icon.
void CommonListTitleView::mousePressEvent(QMouseEvent *event)
{
    // Remembers the icon under a left press. A press anywhere else goes to the base class, which
    // leaves it to the parent widget.
    _pressedSort = event->button() == Qt::LeftButton ? sortIconAt(event->position().toPoint()) : -1;
    if (_pressedSort < 0)
        QWidget::mousePressEvent(event);
}

void CommonListTitleView::mouseReleaseEvent(QMouseEvent *event)
{
    // Cleared on each release, whatever follows, so a stale press can't combine with a later
    // release.
    const int i = std::exchange(_pressedSort, -1);
    if (i < 0 || event->button() != Qt::LeftButton || sortIconAt(event->position().toPoint()) != i) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // Starts from what this column shows, not from the sort in force: with another column
    // descending, a click here begins at ascending.
    const ListSortType next{commonListNextSort(shownSortType(i)), _columns[i].sort->name};
    // Stored before the callback runs, so a setCurrentSort made from inside the callback has the
    // last word.
    _current = next;
    update();
    if (_sortCallBack)
        _sortCallBack(next);
}

// ---- sums ----

CommonListBottomView::CommonListBottomView(QList<CommonListItem> columns, QWidget *parent)
    : QWidget(parent), _columns(std::move(columns))
{
    setObjectName(QStringLiteral("commonListBottom"));
    setFixedHeight(kHeight);
}

void CommonListBottomView::setColumns(QList<CommonListItem> columns)
{
    // New sums may need more or fewer lines, so the height is fitted again before repainting.
    _columns = std::move(columns);
    fitHeight();
    update();
}

// These are text areas, 2 points narrower on each side than the cell content. Measuring and
// painting both take them from here, which keeps the wrapping the same in both.
QList<QRect> CommonListBottomView::textRects(int width) const
{
    const QList<QRect> cells =
        HDCommonListItemCell::layout(_columns, QRect(0, 0, width, height()).adjusted(kCommonListPaddingH, 0, -kCommonListPaddingH, 0));
    QList<QRect> out;
    for (int i = 0; i < _columns.size(); ++i)
        out << HDCommonListItemCell::textRect(HDCommonListItemCell::contentRect(cells[i], i == _columns.size() - 1));
    return out;
}

int CommonListBottomView::heightFor(int width) const
{
    const QList<QRect> rects = textRects(width);
    int text = 0;
    for (int i = 0; i < _columns.size(); ++i)
        text = std::max(text, HDCommonListItemCell::textHeight(commonListMediumFont(), _columns[i].bottomText, rects[i].width()));
    return std::max(int(kHeight), text + 2 * CommonListTitleView::kTextPaddingV);
}

// A sum longer than its column wraps; the row grows to hold its lines.
void CommonListBottomView::fitHeight()
{
    // There is nothing to measure before the widget has a width. The comparison also ends the
    // round of resize events that setFixedHeight starts.
    if (width() > 0 && height() != heightFor(width()))
        setFixedHeight(heightFor(width()));
}

void CommonListBottomView::resizeEvent(QResizeEvent *) { fitHeight(); }

QStringList CommonListBottomView::texts() const
{
    QStringList out;
    for (const CommonListItem &c : _columns)
        out << c.bottomText;
    return out;
}

void CommonListBottomView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), IColors::c_background());
    p.setFont(commonListMediumFont());
    p.setPen(IColors::c_text_title());
    const QList<QRect> rects = textRects(width());
    const QFont font = commonListMediumFont();
    for (int i = 0; i < _columns.size(); ++i) {
        const CommonListItem &c = _columns[i];
        // Centred lines in a block that the sum's alignment places.
        const QRect block = commonListBlock(rects[i], ShapedTexts::size(font, c.bottomText), false, c.bottomAlignment);
        HDCommonListItemCell::drawWrapped(p, block, c.bottomText, Qt::AlignCenter);
    }
}

// ---- rows ----

CommonListRows::CommonListRows(CommonRowBuilder builder, QObject *parent) : QObject(parent), _builder(std::move(builder)) {}

// Fills the hooks in args. They hold a QPointer, not this object itself, so a list that outlives
// the rows paints nothing, uses plain heights and ignores taps.
void CommonListRows::install(ICommonRefresherArgs &args)
{
    QPointer<CommonListRows> self(this);
    args.itemBuilder = [self](QPainter &p, const QRect &rect, int index, const QStyleOptionViewItem &) {
        if (!self || !self->_builder)
            return;
        // The list's own colour goes down first, and shows wherever the row brings no background.
        p.fillRect(rect, self->_background);
        self->_builder(index).paint(p, rect);
    };
    // A cell's text has no line limit: its row grows past the height the page gives when the text
    // needs more lines.
    const int least = int(std::lround(args.itemExtent.value_or(56)));
    // given keeps the page's own height function, captured before the hook replaces it, so that
    // function must be in args before install. Its answer, or least without one, is the minimum
    // that heightFor may raise.
    args.itemExtentAt = [self, least, given = args.itemExtentAt](int index, int width) {
        const int height = given ? given(index, width) : least;
        return self && self->_builder ? self->_builder(index).heightFor(width, height) : height;
    };
    args.onItemTapAt = [self](int index, QPoint pos) {
        if (self)
            self->tapAt(index, pos);
    };
}

// Call this once for each list: every call adds its own connections, and a second one for the same
// list would run each reaction twice.
void CommonListRows::attach(ICommonRefresher *refresher)
{
    _refresher = refresher;
    // Rows change under the editors: they close with a new list and follow the scrolling.
    connect(refresher->model(), &QAbstractItemModel::modelReset, this, &CommonListRows::closeEditors);
    connect(refresher->refresher(), &PullRefreshView::scrolled, this, [this] {
        placeEditors();
        placeCellWidgets();
    });
    // The cell controls: a new list makes them again once it is laid out; added rows get theirs then.
    connect(refresher->model(), &QAbstractItemModel::modelReset, this, [this] {
        // The old controls go at once, as their rows no longer exist; new ones wait until the list
        // has laid out its new rows.
        _dropCellWidgets();
        _placeCellWidgetsSoon();
    });
    connect(refresher->model(), &QAbstractItemModel::rowsInserted, this, [this] { _placeCellWidgetsSoon(); });
}

bool CommonListRows::eventFilter(QObject *watched, QEvent *event)
{
    // A resized viewport lays its rows out again before the next paint: the controls follow then.
    if (watched == _watchedViewport && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        _placeCellWidgetsSoon();
    // The filter merely watches, and the event goes on to the viewport.
    return QObject::eventFilter(watched, event);
}

void CommonListRows::_placeCellWidgetsSoon()
{
    // Several requests in one turn of the event loop end in a single placement.
    if (_cellWidgetsDue)
        return;
    _cellWidgetsDue = true;
    QTimer::singleShot(0, this, [this] {
        // Reset before placing, so that a request made during the placement queues another one and
        // isn't lost.
        _cellWidgetsDue = false;
        placeCellWidgets();
    });
}

void CommonListRows::_dropCellWidgets()
{
    for (auto &[index, row] : _cellWidgets)
        for (const auto &w : row.widgets)
            if (w.second) {
                // Hidden at once but deleted later, since the control may be handling an event or
                // signal of its own that led here.
                w.second->hide();
                w.second->deleteLater();
            }
    _cellWidgets.clear();
}

// Brings the controls in line with the rows on screen: finds the visible range, reuses or builds
// each row's controls, moves them into their cells, then deals with the rows that left. It runs on
// every scroll step, and calls the builder once for each visible row, so the builder should stay
// cheap.
void CommonListRows::placeCellWidgets()
{
    QListView *lv = _refresher ? _refresher->listView() : nullptr;
    if (!_builder || !lv)
        return;
    QWidget *vp = lv->viewport();
    if (_watchedViewport != vp) {
        _dropCellWidgets(); // a new list: the old controls went with its viewport
        _watchedViewport = vp;
        vp->installEventFilter(this);
    }
    // The rows on screen: from the one at the top edge down to the bottom edge. A row not laid out
    // yet ends them (a long list is laid out a batch at a time): it gets its controls as it shows.
    const int rows = _refresher->model()->rowCount();
    const QModelIndex first = lv->indexAt(QPoint(1, 0));
    const int from = first.isValid() ? first.row() : 0;
    int to = from - 1; // nothing shows
    // A hidden viewport or one without height shows no rows, so the range stays empty and nothing
    // is built.
    if (vp->isVisible() && vp->height() > 0)
        for (int index = from; index < rows; ++index) {
            const QRect r = lv->visualRect(_refresher->model()->index(index, 0));
            // With rows 56 high and a viewport of 300, row 5 starts at 280 and still counts, while
            // row 6 starts at 336 and ends the range.
            if (!r.isValid() || r.top() >= vp->height())
                break;
            to = index;
        }
    std::map<int, RowWidgets> kept;
    for (int index = from; index <= to && index < rows; ++index) {
        const HDCommonListCell row = _builder(index);
        QString key;
        bool any = false;
        for (const CommonListItem &c : row.items)
            if (c.cellWidget) {
                any = true;
                // The line break keeps the cells' keys apart: "ab" and "c" would otherwise join to
                // the same key as "a" and "bc".
                key += c.cellWidgetKey + QLatin1Char('\n');
            }
        if (!any)
            continue;
        RowWidgets made;
        auto old = _cellWidgets.find(index);
        // Same row and same key: the controls carry on, with their typed text and focus. Taking
        // the entry out of _cellWidgets keeps the clean-up loop below from removing them.
        if (old != _cellWidgets.end() && old->second.key == key) {
            made = std::move(old->second);
            _cellWidgets.erase(old);
        } else {
            made.key = key;
            for (int i = 0; i < row.items.size(); ++i)
                if (row.items[i].cellWidget)
                    if (QWidget *w = row.items[i].cellWidget(vp))
                        made.widgets.append({i, QPointer<QWidget>(w)});
        }
        // The rect is in viewport coordinates, which fits because the controls were built as
        // children of the viewport.
        const QRect rowRect = lv->visualRect(_refresher->model()->index(index, 0));
        const QList<QRect> cells = row.cellRects(rowRect);
        for (const auto &w : made.widgets) {
            if (!w.second || w.first >= cells.size())
                continue;
            const QRect content = HDCommonListItemCell::contentRect(cells[w.first], w.first == cells.size() - 1);
            const auto &place = row.items[w.first].editorRect;
            // Reused controls are moved too, and this is how they follow the scrolling.
            w.second->setGeometry(place ? place(content) : content);
            w.second->show();
        }
        kept[index] = std::move(made);
    }
    // Rows that left the screen give their controls up; one being typed in stays, out of sight.
    for (auto &[index, row] : _cellWidgets) {
        // isAncestorOf also holds for the focused widget itself, and is false when nothing has the
        // focus.
        bool focused = false;
        for (const auto &w : row.widgets)
            focused = focused || (w.second && w.second->isAncestorOf(QApplication::focusWidget()));
        // A focused control is kept just as long as its row number still exists in the list.
        if (focused && index < rows) {
            for (const auto &w : row.widgets)
                if (w.second)
                    w.second->hide();
            kept[index] = std::move(row);
            continue;
        }
        for (const auto &w : row.widgets)
            if (w.second) {
                w.second->hide();
                w.second->deleteLater();
            }
    }
    _cellWidgets = std::move(kept);
}

// Also null for a control that is kept but hidden, such as a focused one whose row is off screen.
QWidget *CommonListRows::cellWidget(int index, int column) const
{
    const auto it = _cellWidgets.find(index);
    if (it == _cellWidgets.end())
        return nullptr;
    for (const auto &w : it->second.widgets)
        if (w.first == column && w.second && w.second->isVisible())
            return w.second;
    return nullptr;
}

// Offers a tap first to the cell's own control, then to onCellTap; either may claim it by
// returning true. Otherwise the row's editors open and the row's own tap follows. Without a list
// view just the row tap is left.
void CommonListRows::tapAt(int index, const QPoint &posInItem)
{
    if (!_builder)
        return;
    const HDCommonListCell row = _builder(index);
    if (_refresher && _refresher->listView()) {
        QListView *lv = _refresher->listView();
        const QRect visual = lv->visualRect(_refresher->model()->index(index, 0));
        // The position counts from the row's corner, so the row is laid out at 0, 0 instead of its
        // place in the viewport.
        const QRect rowRect(QPoint(0, 0), visual.size());
        const int column = row.columnAt(rowRect, posInItem);
        if (column >= 0 && row.items[column].cellTap) {
            const QRect content =
                HDCommonListItemCell::contentRect(row.cellRects(rowRect).value(column), column == row.items.size() - 1);
            if (row.items[column].cellTap(posInItem, content))
                return;
        }
        if (row.onCellTap && column >= 0) {
            const QRect cell = row.cellRects(rowRect).value(column);
            // The first position counts from the corner of the whole cell, with its right gap; the
            // second is on the screen, for things such as popups.
            if (row.onCellTap(column, posInItem - cell.topLeft(), lv->viewport()->mapToGlobal(visual.topLeft() + posInItem)))
                return;
        }
        // The result isn't used: a row with editors still gets its onTap. A tap in the side
        // padding passes column -1, which opens the editors without focusing one.
        editRow(index, column);
    }
    row.tap();
}

// Opens all editors of a row at once and focuses the one in the tapped column. False means that
// the row has no editors or there is no list to put them in.
bool CommonListRows::editRow(int index, int column)
{
    if (!_builder || !_refresher)
        return false;
    const HDCommonListCell row = _builder(index);
    bool any = false;
    for (const CommonListItem &c : row.items)
        any = any || bool(c.cellEditor);
    if (!any)
        return false;
    // The row is already being edited, so the focus moves and nothing is rebuilt; rebuilding would
    // lose what has been typed.
    if (index == _editedRow && !_editors.isEmpty()) {
        for (const auto &e : _editors)
            if (e.first == column && e.second)
                e.second->setFocus();
        return true;
    }
    closeEditors();
    QListView *lv = _refresher->listView();
    if (!lv)
        return false;
    // Must be set before placeEditors, which reads it to find the row.
    _editedRow = index;
    for (int i = 0; i < row.items.size(); ++i) {
        if (!row.items[i].cellEditor)
            continue;
        QWidget *editor = row.items[i].cellEditor(lv->viewport());
        if (!editor)
            continue;
        _editors.append({i, QPointer<QWidget>(editor)});
    }
    // Placed before they are shown, so they don't flash up in the viewport's corner.
    placeEditors();
    for (const auto &e : _editors) {
        if (!e.second)
            continue;
        // A widget added to a parent that is already visible stays hidden until it is shown.
        e.second->show();
        if (e.first == column)
            e.second->setFocus();
    }
    return true;
}

// Writes the row's current texts into the open editors, for when an entry in one field has changed
// the values of others. The column's text must therefore be what its editor should show.
void CommonListRows::syncEditors()
{
    if (_editedRow < 0 || _editors.isEmpty() || !_builder)
        return;
    const HDCommonListCell row = _builder(_editedRow);
    for (const auto &e : _editors) {
        auto *field = qobject_cast<QLineEdit *>(e.second.data());
        // Skips editors that aren't line edits, and the one being typed in, whose text and cursor
        // must not change under the user.
        if (!field || field->hasFocus() || e.first < 0 || e.first >= row.items.size())
            continue;
        // Writing the same text again would needlessly reset the field's cursor and selection.
        if (field->text() == row.items[e.first].text)
            continue;
        if (auto *controlled = qobject_cast<ITextController *>(field))
            controlled->setValue(row.items[e.first].text); // the owner's write: no formatter, no edit signal
        else
            field->setText(row.items[e.first].text);
    }
}

void CommonListRows::placeEditors()
{
    if (_editedRow < 0 || !_refresher || !_refresher->listView())
        return;
    QListView *lv = _refresher->listView();
    // visualRect takes scrolling into account, so calling this after each scroll step keeps the
    // editors on their row.
    const QRect rowRect = lv->visualRect(_refresher->model()->index(_editedRow, 0));
    const HDCommonListCell row = _builder(_editedRow);
    const QList<QRect> cells = row.cellRects(rowRect);
    for (const auto &e : _editors) {
        if (!e.second || e.first >= cells.size())
            continue;
        const QRect content = HDCommonListItemCell::contentRect(cells[e.first], e.first == cells.size() - 1);
        const auto &place = row.items[e.first].editorRect;
        e.second->setGeometry(place ? place(content) : content);
    }
}

// Closing saves nothing: an editor has to pass its value on before this point, as its text is not
// read here.
void CommonListRows::closeEditors()
{
    for (const auto &e : _editors)
        if (e.second)
            e.second->deleteLater();
    _editors.clear();
    // With no edited row, placeEditors and syncEditors return at once.
    _editedRow = -1;
}

QList<QWidget *> CommonListRows::editors() const
{
    QList<QWidget *> out;
    for (const auto &e : _editors)
        if (e.second)
            out << e.second.data();
    return out;
}

// ---- table ----

CommonListView::CommonListView(QList<CommonListItem> columns, ListSortType *sort, CommonRowBuilder builder,
                               CommonListViewArgs args, QWidget *parent)
    : QWidget(parent), _columns(std::move(columns)), _sort(sort), _args(std::move(args)),
      _rows(new CommonListRows(std::move(builder), this))
{
    setObjectName(QStringLiteral("commonListView"));
    _layout = new QVBoxLayout(this);
    _layout->setContentsMargins(0, 0, 0, 0);
    _layout->setSpacing(0);
    IWidgetUtil::fillBackground(this, _args.backgroundColor.value_or(QColor(Qt::white)));
    // The rows get the same colour as the widget, so the area below the last row matches them.
    _rows->setBackground(_args.backgroundColor.value_or(QColor(Qt::white)));
}

ICommonRefresherArgs CommonListView::refresherArgs()
{
    ICommonRefresherArgs ra;
    ra.enablePullUp = true;
    // Has to be set before install, which reads it as the least row height.
    ra.itemExtent = _args.rowHeight;
    ra.emptyWidget = commonListEmptyView;
    _rows->install(ra);
    return ra;
}

void CommonListView::setList(ICommonRefresher *list)
{
    _refresher = list;
    _rows->attach(list);
    // Builds the heading and puts the list below it.
    setColumns(_columns);
}

// May be called again whenever the columns or sums change. With showBottom the first call has to
// come through setList: widgets are appended in turn, so sums added before the list would end up
// above it.
void CommonListView::setColumns(QList<CommonListItem> columns)
{
    _columns = std::move(columns);
    if (_title) {
        _layout->removeWidget(_title);
        // Deleted later, since a page may change its columns from the sort callback, while the old
        // heading is still handling the mouse release.
        _title->deleteLater();
    }
    // A new heading is made each time because it owns the title views. It takes the current sort
    // from _sort, so the chosen icon survives the change.
    _title = new CommonListTitleView(_columns, [this](const ListSortType &s) { handleSort(s); },
                                     _sort ? std::optional<ListSortType>(*_sort) : std::nullopt, this);
    _layout->insertWidget(0, _title);
    // The list enters the layout once and takes all the spare height.
    if (_refresher && _layout->indexOf(_refresher) < 0)
        _layout->addWidget(_refresher, 1);
    if (_args.showBottom) {
        // The sums row is kept and given new columns, unlike the heading.
        if (!_bottom) {
            _bottom = new CommonListBottomView(_columns, this);
            _layout->addWidget(_bottom);
        } else {
            _bottom->setColumns(_columns);
        }
    }
}

void CommonListView::handleSort(ListSortType sort)
{
    // The third click means no sorting, so the column's name goes as well and the page receives
    // none.
    if (sort.type == SortType::normal)
        sort.name = SortTypeName::none;
    // The sort record belongs to the caller and must outlive the table. It is written before the
    // callback, so code called from there already reads the new sort.
    if (_sort)
        *_sort = sort;
    if (_title)
        _title->setCurrentSort(sort);
    if (_args.sortCallBack)
        _args.sortCallBack(sort);
}

// ---- list beside a detail ----

CommonListDetailView::CommonListDetailView(CommonRowBuilder builder, CommonListDetailArgs args, QWidget *parent)
    : QWidget(parent), _builder(builder), _args(std::move(args)), _fullRows(new CommonListRows(builder, this)),
      _splitRows(new CommonListRows(builder, this))
{
    // Each list needs its own CommonListRows, because one such object keeps the refresher, editors
    // and cell controls of a single list. Both work from copies of the same builder.
    setObjectName(QStringLiteral("commonListDetailView"));
    _stack = new QStackedLayout(this);
    _stack->setContentsMargins(0, 0, 0, 0);
}

ICommonRefresherArgs CommonListDetailView::refresherArgs(bool full)
{
    ICommonRefresherArgs ra;
    ra.enablePullUp = true;
    // The split list uses the full list's row height unless it was given its own.
    ra.itemExtent = full ? _args.rowHeight : _args.splitRowHeight.value_or(_args.rowHeight);
    // Must come before install, which wraps this function so that wrapped texts can still raise
    // the height it gives.
    if (full && _args.rowHeightAt)
        ra.itemExtentAt = _args.rowHeightAt;
    // Copies the factory and the name as they are now; a factory set afterwards has no effect on
    // these args. It must return a widget, since the name is set on the result without a check.
    ra.emptyWidget = [empty = _empty, name = _args.emptyName] {
        QWidget *view = empty();
        view->setObjectName(name.isEmpty() ? QStringLiteral("commonListEmpty") : name);
        return view;
    };
    (full ? _fullRows : _splitRows)->install(ra);
    return ra;
}

// Needed before sync and reloadItems, which use both lists without checking them.
void CommonListDetailView::setLists(ICommonRefresher *full, ICommonRefresher *split, bool showFull)
{
    _full = full;
    _split = split;
    _fullRows->attach(full);
    _splitRows->attach(split);
    _stack->addWidget(full);
    _stack->addWidget(split);
    _stack->setCurrentWidget(showFull ? full : split);
}

ICommonRefresher *CommonListDetailView::currentList() const
{
    // Null while the stack is still empty.
    return qobject_cast<ICommonRefresher *>(_stack->currentWidget());
}

void CommonListDetailView::sync(bool isFull, int count, int pageNum,
                                const std::shared_ptr<IRefreshController> &fullController,
                                const std::shared_ptr<IRefreshController> &splitController)
{
    // resetAndRefresh hands out new refresh controllers.
    _full->setController(fullController);
    _split->setController(splitController);
    // Both lists get the page and the count, the hidden one too, so switching between them needs
    // no further loading.
    for (ICommonRefresher *list : {_full, _split}) {
        list->setIndexPage(pageNum);
        list->setItemCount(count);
    }
    ICommonRefresher *want = isFull ? _full : _split;
    // Editors of the list about to be hidden are closed, so none is left open out of sight;
    // without a switch they stay as they are.
    if (_stack->currentWidget() != want) {
        (isFull ? _splitRows : _fullRows)->closeEditors();
        _stack->setCurrentWidget(want);
    }
}

// Reloads the hidden list as well, so it doesn't show old rows when it comes to the front.
void CommonListDetailView::reloadItems()
{
    _full->reloadItems();
    _split->reloadItems();
}
