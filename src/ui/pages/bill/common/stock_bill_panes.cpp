/*
 * Builds the widgets of the list pane, detail pane, split view and full list from what each bill
 * passes in as texts, names and callbacks. The panes hold no bill data: they ask their callbacks
 * again whenever one of the controller's Rx values signals a change. The list pane then refreshes
 * its sum bar or rows in place, while the detail pane is torn down and built anew. Page widths
 * follow the window, and StockBillPage keeps both desktop views in one stack and turns between
 * them by the full-list flag.
 */
#include "ui/pages/bill/common/stock_bill_panes.h"

#include "common/style/i_colors.h"
#include "router/i_router.h"
#include "ui/component/bar/i_search_bar_view.h"
#include "ui/component/dialog/i_show_alert_sheet.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/i_widgets/i_widget_util.h"
#include "ui/component/picker/i_custom_date_view.h"
#include "ui/component/refresh/i_common_refresher.h"
#include "ui/pages/bill/common/stock_bill_views.h"
#include "ui/view/base/root_theme.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStackedLayout>
#include <QVBoxLayout>

// ---- list pane ----


void StockBillListView::_setUp(RxBase &total, RxBase &items, RxBase &selectedIndex)
{
    // Runs at the end of the template constructor, since it needs _table, _totalOf and _hasRows to
    // be set already.
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(_table, 1);
    const QString bar = _args.prefix + QStringLiteral("SumBar");
    _sum = new QWidget(this);
    _sum->setObjectName(bar);
    IWidgetUtil::fillBackground(_sum, QColor(0xEFF9FE));
    _sumRow = new QHBoxLayout(_sum);
    _sumRow->setContentsMargins(16, 10, 16, 10);
    _sumRow->setSpacing(0); // the shares alone place the two texts
    _count = stockviews::label(QString(), _args.prefix + QStringLiteral("SumCount"), _sum, 14, true);
    _value = stockviews::label(QString(), _args.sumName, _sum, 14, true);
    _value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    _sumRow->addWidget(_count);
    _sumRow->addWidget(_value);
    _sumGap = new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum);
    _sumRow->addSpacerItem(_sumGap);
    // Has to come after the two labels and the gap are in the row, because setFull addresses them
    // by their positions 0, 1 and 2.
    setFull(_args.full);
    col->addWidget(_sum);
    updateSum();
    connect(&total, &RxBase::changed, this, [this] { updateSum(); });
    connect(&items, &RxBase::changed, this, [this] { updateSum(); });
    // The selection changes only how rows look, so the rows are reloaded and the sum is left
    // alone.
    connect(&selectedIndex, &RxBase::changed, this, [this] { _table->reloadItems(); });
}

// The stretches go to count, sum and gap in that order. {1, 1, 1} gives each a third of the bar
// and puts the sum's right edge at two thirds; the compact {1, 1, 0} gives the texts half each,
// with the sum at the right edge.
void StockBillListView::setFull(bool full)
{
    const std::array<int, 3> stretch = full ? _args.fullStretch : std::array<int, 3>{1, 1, 0};
    for (int i = 0; i < 3; ++i)
        _sumRow->setStretch(i, stretch[i]);
    // With no stretch the gap is fixed at zero width and takes no room from the texts.
    _sumGap->changeSize(0, 0, stretch[2] > 0 ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Minimum);
    // A spacer already in a layout does not announce its new size, so the layout has to be told to
    // measure again.
    _sumRow->invalidate();
}

// The total comes from the controller and not from counting the rows, so both are tested: the bar
// stays hidden if either says there is nothing. The texts are set even while it is hidden, so they
// are right once it appears.
void StockBillListView::updateSum()
{
    const int total = _totalOf();
    _sum->setVisible(total != 0 && _hasRows());
    _count->setText(QStringLiteral("合计：共") + QString::number(total) + QStringLiteral("单"));
    _value->setText(_args.sumText());
}

// ---- detail pane ----

void StockBillDetailPane::_setUp(const QString &objectName, RxBase &bill, RxBase &loading)
{
    // Does not build the pane yet: detail() is pure virtual and cannot be called while the base
    // class is still being constructed.
    setObjectName(objectName);
    IWidgetUtil::fillBackground(this, Qt::white);
    _col = new QVBoxLayout(this);
    _col->setContentsMargins(0, 0, 0, 0);
    _col->setSpacing(0);
    connect(&bill, &RxBase::changed, this, [this] { rebuild(); });
    connect(&loading, &RxBase::changed, this, [this] { rebuild(); });
}

// Clears the column and fills it from a fresh detail(). The title row comes before the loading and
// empty exits, so the close button and the number's label are there in all three states. Nothing
// of the old widgets is carried over, so the scroll position starts again at the top.
void StockBillDetailPane::rebuild()
{
    IWidgetUtil::clearLayout(_col);
    const StockBillDetail d = detail();
    const QString &p = d.prefix;
    // In detail mode the bar shows the title and the way back, which is why the close button and
    // the heading in the body are left out below.
    if (_detailMode) {
        NavigationBarOptions o;
        o.titleText = d.title;
        o.leadCallback = [](const QString &) { IRouter::pop(); };
        _col->addWidget(BasePageBar::build(o, this));
    }
    auto *title = new QWidget(this);
    auto *titleRow = new QHBoxLayout(title);
    titleRow->setContentsMargins(16, 10, 16, 6);
    if (!_detailMode) {
        auto *close = new ITapLabel(QString(), _close, title);
        close->setObjectName(p + QStringLiteral("DetailClose"));
        close->setFixedSize(24, 24);
        QWidget *icon = IImage::assetSvg(QStringLiteral("icon_close"), {.iconSize = QSizeF(20, 20)}, close);
        icon->setGeometry(2, 2, 20, 20);
        // The icon covers most of the label and would otherwise take the clicks meant for it.
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        titleRow->addWidget(close);
    }
    titleRow->addStretch();
    titleRow->addWidget(stockviews::label(d.code, p + QStringLiteral("DetailCode"), title));
    _col->addWidget(title);
    // Loading is tested before hasBill, so a bill still being fetched shows the loading view and
    // not the empty one.
    if (_loading()) {
        QWidget *loading = _loadingView(this);
        loading->setObjectName(p + QStringLiteral("DetailLoading"));
        _col->addWidget(loading, 1);
        return;
    }
    if (!d.hasBill) {
        _col->addWidget(stockviews::emptyView(p + QStringLiteral("EmptyView")), 1);
        return;
    }
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *body = new QWidget(scroll);
    body->setObjectName(p + QStringLiteral("DetailBody"));
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(16, 8, 16, 16);
    col->setSpacing(10);
    if (!_detailMode)
        col->addWidget(stockviews::label(d.title, p + QStringLiteral("DetailHeading"), body, 18, true), 0, Qt::AlignHCenter);
    auto *facts = new QHBoxLayout;
    facts->addStretch();
    facts->addWidget(stockviews::label(d.date, p + QStringLiteral("DetailDate"), body));
    facts->addSpacing(24);
    facts->addWidget(stockviews::label(d.fact, p + QStringLiteral("Detail") + d.factName, body));
    facts->addStretch();
    col->addLayout(facts);
    col->addWidget(stockviews::label(d.remark, p + QStringLiteral("DetailRemark"), body));
    if (d.content)
        d.content(col, body);
    // Keeps a short bill at the top when the resizable body is stretched to the height of the
    // viewport.
    col->addStretch();
    if (d.voided)
        stockviews::voidedStamp(body);
    scroll->setWidget(body);
    _col->addWidget(scroll, 1);
    // Both a missing function and one that returns null mean no bar. The bar is added to the
    // pane's own column, so it stays put while the body scrolls.
    if (QWidget *bottom = d.bottom ? d.bottom(this) : nullptr)
        _col->addWidget(bottom);
}

// The pop-up can also be dismissed by its barrier, so the caller's clean-up hangs on onClosed and
// not on a button in the view. showStockBillPopup removes the tagged controller there.
void stockBillPopup(QWidget *view, std::function<void()> onClosed)
{
    CommonAlertArgs a;
    a.isGoldenScreen = true;
    a.barrierDismissible = true;
    a.onClosed = [onClosed] {
        MineLogUtil::log(QStringLiteral("onPopInvoked"));
        onClosed();
    };
    iShowCommonAlert(view, a);
}

// ---- split view ----

void StockBillSplitPage::build(const QString &objectName, const StockBillSplit &s)
{
    // To be called once, from the subclass, as it installs the page's layout. Until then
    // refreshRights and resizeEvent return early on their null pointers.
    const QString &p = s.prefix;
    const QString leftName = p + QStringLiteral("LeftPane");
    setObjectName(objectName);
    IWidgetUtil::fillBackground(this, QColor(0xE4F0F5));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 8, 0, 0);
    row->setSpacing(8);
    auto *left = new QWidget(this);
    left->setObjectName(leftName);
    IWidgetUtil::fillBackground(left, Qt::white, 8);
    auto *col = new QVBoxLayout(left);
    col->setContentsMargins(8, 8, 8, 8);
    col->setSpacing(6);
    auto *tools = new QHBoxLayout;
    tools->addWidget(s.search(left), 1);
    tools->addWidget(stockviews::iconButton(QStringLiteral("icon_filter"), p + QStringLiteral("FilterButton"), left, s.onFilter));
    // These members must be set before refreshRights, which makes the add button from them and
    // puts it after the filter button.
    _left = left;
    _tools = tools;
    _addName = p + QStringLiteral("SplitAdd");
    _canAdd = s.canAdd;
    _onAdd = s.onAdd;
    refreshRights();
    col->addLayout(tools);
    auto *head = new QHBoxLayout;
    head->setContentsMargins(8, 4, 8, 4);
    head->addWidget(stockviews::label(QStringLiteral("单据"), p + QStringLiteral("SplitHeadBill"), left, 14, true));
    head->addStretch();
    head->addWidget(stockviews::label(s.sumHeading, p + s.sumHeadingName, left, 14, true));
    col->addLayout(head);
    col->addWidget(s.list(left), 1);
    row->addWidget(left, 1);
    _detailPane = s.detail(this);
    // Added without stretch: the pane's width is fixed by resizeEvent and the list panel takes the
    // rest.
    row->addWidget(_detailPane);
    // Called by hand to give the pane its width at once; the override does not read the event, so
    // null will do.
    resizeEvent(nullptr);
}

// Can be called again at any time after build: it acts only when the right and the button's
// presence differ. An empty canAdd counts as not allowed.
void StockBillSplitPage::refreshRights()
{
    if (!_tools)
        return;
    const bool allowed = _canAdd && _canAdd();
    if (allowed == !_add.isNull())
        return;
    if (allowed)
        _tools->addWidget(_add = stockviews::iconButton(QStringLiteral("icon_add"), _addName, _left, _onAdd));
    else
        delete _add.data();
}

// The share is taken of the whole window, not of this page: a window 1366 wide gives int(844.188),
// so 844. The same 1366 stands in when the window has no width.
void StockBillSplitPage::resizeEvent(QResizeEvent *)
{
    if (!_detailPane)
        return;
    const QWidget *win = window();
    _detailPane->setFixedWidth(int((win && win->width() > 0 ? win->width() : 1366) * 0.618));
}

// ---- full list ----

namespace {
// Keeps w at share of the window's width, read again whenever the page is resized.
class WindowShare : public QObject {
public:
    // Owned by the page, so it lives as long as the events it listens to.
    WindowShare(QWidget *page, QWidget *w, double share) : QObject(page), _page(page), _w(w), _share(share)
    {
        page->installEventFilter(this);
        apply();
    }
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // Show is watched too, because by then the page may have been put into another window
        // without a change of its own size.
        if (o == _page && (e->type() == QEvent::Resize || e->type() == QEvent::Show))
            apply();
        // Only listens: the page still gets the event.
        return false;
    }

private:
    void apply()
    {
        const QWidget *win = _page->window();
        // A page that is its own window is not yet placed in the real one, so its width is ignored
        // and 1366 is used; a share of 0.3 then gives int(409.8), so 409.
        const int width = win && win != _page && win->width() > 0 ? win->width() : 1366;
        // The widget may be destroyed before the page, hence the guarded pointer.
        if (_w)
            _w->setFixedWidth(int(width * _share));
    }
    QWidget *_page;
    QPointer<QWidget> _w;
    double _share;
};

void followWindowWidth(QWidget *page, QWidget *w, double share) { new WindowShare(page, w, share); }
} // namespace

// Returns the frame for the caller to go on filling: more tools in topRow, ticks in filterRow,
// then heading and list in col. search must return a bar, as it is sized and placed without a
// test.
StockBillFullFrame stockBillFullFrame(QWidget *page, const QString &objectName, const std::function<ISearchBar *(QWidget *parent)> &search,
                                      Rx<TimeItem> *time, std::function<void(const TimeItem &)> onTime)
{
    page->setObjectName(objectName);
    IWidgetUtil::fillBackground(page, Qt::white);
    StockBillFullFrame f;
    f.col = new QVBoxLayout(page);
    f.col->setContentsMargins(0, 0, 0, 0);
    f.col->setSpacing(0);
    f.top = new QWidget(page);
    f.topRow = new QHBoxLayout(f.top);
    f.topRow->setContentsMargins(16, 10, 16, 6);
    f.topRow->setSpacing(12);
    ISearchBar *bar = search(f.top);
    followWindowWidth(page, bar, 0.3);
    f.topRow->addWidget(bar);
    f.col->addWidget(f.top);
    f.filters = new QWidget(page);
    f.filterRow = new QHBoxLayout(f.filters);
    f.filterRow->setContentsMargins(16, 0, 16, 6);
    ICustomDateViewArgs da;
    // time may be null: the dates then start from a default TimeItem and follow nothing, while
    // onTime still hears of the user's choice.
    da.timeItem = time ? (*time)() : TimeItem();
    da.dateType = DateType::trans;
    da.margin = QMargins();
    da.onChanged = std::move(onTime);
    auto *dates = new ICustomDateView(da, f.filters);
    dates->setObjectName(objectName + QStringLiteral("Dates"));
    // The chips show the list's period, whoever chose it (a chip, the custom box, the filter).
    if (time)
        QObject::connect(time, &RxBase::changed, dates, [dates, time] { dates->setTimeItem((*time)()); });
    // The stretch lets the dates take the spare width, so ticks added later line up at the right
    // end of the row.
    f.filterRow->addWidget(dates, 1);
    f.col->addWidget(f.filters);
    return f;
}

void stockBillTick(const StockBillFullFrame &frame, const QString &text, const QString &objectName, RxBase *source,
                   std::function<bool()> checked, std::function<void(bool)> toggled)
{
    auto *box = new QCheckBox(text, frame.filters);
    box->setObjectName(objectName);
    usePrimaryColour(box);
    // Set before toggled is connected, so showing the first state does not count as a tap.
    box->setChecked(checked());
    QObject::connect(box, &QCheckBox::toggled, frame.filters, std::move(toggled));
    // Shown again without a tap: whoever changed the flag already refreshed the list.
    if (source)
        QObject::connect(source, &RxBase::changed, box, [box, checked] {
            // Holds back the box's toggled signal until the end of this lambda; setChecked would
            // otherwise run the callback as if the user had tapped.
            const QSignalBlocker quiet(box);
            box->setChecked(checked());
        });
    frame.filterRow->addWidget(box);
}

// ---- page ----

void StockBillPage::buildPhone(QWidget *phone)
{
    // A page calls either this or buildDesktop, and once, because both install its layout.
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->addWidget(phone);
}

// Both views are built up front and stay alive in the stack, so turning between them keeps what
// each one holds.
void StockBillPage::buildDesktop(QWidget *content, QWidget *full, QWidget *split, Rx<bool> &isFullList,
                                 const IKeyEventHandlerArgs &keys)
{
    _stack = new QStackedLayout(content);
    _stack->addWidget(full);
    _stack->addWidget(split);
    _stack->setCurrentWidget(isFullList() ? full : split);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The handler wraps the content that holds the stack, so one set of keys serves both views.
    outer->addWidget(new IKeyEventHandler(content, keys, this));
    // isFullList is captured by reference, which holds because the lambda runs only on that
    // object's own signal.
    connect(&isFullList, &RxBase::changed, this, [this, full, split, &isFullList] { _stack->setCurrentWidget(isFullList() ? full : split); });
}
