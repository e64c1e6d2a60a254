/*
 * Builds the frame of both bulk pages and keeps it in step with the controller. The page registers
 * the controller first, since the list view looks it up by type, and then stacks search bar,
 * filter bar, list and bottom bar. Input goes to the controller through guarded pointers; its
 * signals come back to reload the rows or rebuild the bottom bar. Rows are no widgets: a
 * short-lived cell is made from the controller's present state for each measuring, painting or
 * tap.
 */
#include "ui/pages/product/bulk_operation/mobile_bulk_product_page.h"

#include "common/i18n/i18n_text.h"
#include "common/i18n/system_def_tr_helper.h"
#include "common/utils/i_debounce.h"
#include "ui/base/di.h"
#include "ui/base/framework_hooks.h"
#include "ui/component/bar/i_app_bar.h"
#include "ui/component/bar/i_filter_bar.h"
#include "ui/component/empty/i_empty_view.h"
#include "ui/component/i_widgets/i_check_box.h"
#include "ui/component/refresh/i_common_refresher.h"
#include "ui/pages/choose/product/hd/hd_choose_product_cell.h"
#include "ui/pages/product/bulk_operation/bulk_edit_product_logic.h"
#include "ui/pages/product/bulk_operation/bulk_print_product_logic.h"
#include "ui/pages/product/bulk_operation/bulk_product_cell.h"
#include "ui/pages/product/bulk_operation/mobile_choose_category_drop_view.h"
#include "ui/view/base/rebuild_later.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <type_traits>

namespace {

// The row cell of a start/stop row: its toggle goes to the controller.
MobileBulkEditProductCell mobileBulkCell(BulkEditProductLogic &logic, int index)
{
    // The callback keeps a copy of the row and not its index, so the pick reaches this product
    // even if the list has been replaced since.
    const ProductBatchItem row = logic.items()[index];
    QPointer<BulkEditProductLogic> lp(&logic);
    return MobileBulkEditProductCell(row, logic.checkIsSelectProduct(row), logic.match(), [lp, row](bool picked) {
        if (lp)
            lp->changeRow(row, picked);
    });
}

// The row cell of a label row: its pick and label count go to the controller.
MobileBulkPrintProductCell mobileBulkCell(BulkPrintProductLogic &logic, int index)
{
    const PrintProductItem row = logic.items()[index];
    QPointer<BulkPrintProductLogic> lp(&logic);
    return MobileBulkPrintProductCell(row, logic.printModuleType(), logic.getSelectPrintCount(row), logic.checkIsSelectProduct(row),
                                      logic.match(), [lp, row](bool picked, int64_t count) {
                                          if (lp)
                                              lp->changeRow(row, picked, count);
                                      });
}

} // namespace

template <typename Logic>
MobileBulkProductListView<Logic>::MobileBulkProductListView(const MobileBulkProductPageArgs &args, QWidget *parent)
    : QWidget(parent), _logic(DI::find<Logic>())
{
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    ICommonRefresherArgs ra;
    ra.enablePullUp = true;
    ra.itemExtent = args.rowHeight;
    // Rows differ in height with their name and chips, so each is measured at the real width. An
    // index outside the items, as after the list shrank, gets the fixed height: 112 for
    // start/stop, 132 for labels.
    ra.itemExtentAt = [this, rowHeight = args.rowHeight](int i, int width) {
        if (!_logic || i < 0 || i >= _logic->items().size())
            return rowHeight;
        return mobileBulkCell(*_logic, i).heightFor(width);
    };
    ra.emptyWidget = [emptyText = args.emptyText] {
        IEmptyViewArgs e;
        e.svg = QStringLiteral("icon_none_product");
        e.text = iTr(emptyText);
        return new IEmptyView(e);
    };
    ra.itemBuilder = [this](QPainter &p, const QRect &r, int i, const QStyleOptionViewItem &o) {
        if (!_logic || i < 0 || i >= _logic->items().size())
            return;
        mobileBulkCell(*_logic, i).paint(p, r, paintTargetOf(o));
    };
    ra.onItemTapAt = [this](int i, QPoint pos) {
        if (!_logic || i < 0 || i >= _logic->items().size())
            return;
        // The cell lives just for this statement; what lasts of the tap is what its callback tells
        // the controller.
        mobileBulkCell(*_logic, i).tap(pos);
    };
    _list = ICommonRefresher::forList(_logic.data(), true, std::move(ra), this);
    col->addWidget(_list);
}

// Must be called from the subclass's constructor body: it ends up in the virtual addActionButtons,
// which is pure in this class. On false the page has its app bar and nothing below it, so the
// search bar, filter bar and list are still null.
template <typename Logic>
bool MobileBulkProductPage<Logic>::build(Logic *made, const SendArguments &arguments, const MobileBulkProductPageArgs &args)
{
    setObjectName(args.objectName);
    setAttribute(Qt::WA_StyledBackground);
    // The selector names this object, so the white background does not spread to the child
    // widgets; a plain QWidget subclass paints it because of the styled background attribute.
    setStyleSheet(QStringLiteral("#%1 { background: white; }").arg(args.objectName));
    _logic = DI::put<Logic>(made);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    NavigationBarArgs bar;
    bar.appBarStyle = AppBarStyle::onlyNavBar;
    bar.titleText = iTr(args.title);
    bar.leadIconStyle = arguments.transition == ITransition::present ? LeadIconStyle::close : LeadIconStyle::back;
    col->addWidget(IAppBar::navigationBar([leave = args.leave](const QString &) { leave(); }, bar, this));
    if (!_logic)
        return false;
    QPointer<Logic> lp(_logic);

    ISearchBarArgs sa;
    // Shared through the controller, which is how scan() reaches the bar later.
    sa.controller = &_logic->searchBarController;
    sa.hintText = iTr(QStringLiteral("名称/条形码/简拼"));
    sa.text = _logic->match();
    sa.margin = QMargins(16, 8, 16, 8);
    sa.suffixStyle = SuffixStyle::scan;
    sa.tailStyle = TailStyle::filter;
    sa.onChanged = [lp](const QString &t) {
        // Start/stop searches the trimmed text; label printing the text as typed.
        const QString text = std::is_same_v<Logic, BulkPrintProductLogic> ? t : t.trimmed();
        // The controller is checked when the delay ends, not at the keystroke, because the page
        // may have been closed in between.
        IDebounce::debounceValueChange([lp, text] {
            if (lp && !lp->isClosed())
                lp->setMatch(text);
        });
    };
    // A submitted text is searched at once, without the delay.
    sa.onSubmitted = [lp](const QString &t) {
        if (lp)
            lp->setMatch(std::is_same_v<Logic, BulkPrintProductLogic> ? t : t.trimmed());
    };
    sa.onScan = [this] { scan(); };
    sa.onLabelCleared = [lp] {
        if (lp)
            lp->setMatch(QString());
    };
    sa.onTail = [lp] {
        if (lp)
            lp->goToFilterPage();
    };
    _search = new ISearchBar(sa, this);
    col->addWidget(_search);

    IFilterBarArgs fa;
    fa.onTap = [this](const Filter &f) {
        // Must equal the tag set in rebuildFilterBar, or the drop-down no longer opens.
        if (f.tag == QStringLiteral("type"))
            openCategoryDrop();
    };
    _filterBar = new IFilterBar(fa, this);
    col->addWidget(_filterBar);
    rebuildFilterBar();

    _listView = new MobileBulkProductListView<Logic>(args, this);
    col->addWidget(_listView, 1);

    _bottom = new QWidget(this);
    col->addWidget(_bottom);
    rebuildBottomBar();
    // A rebuild deletes the bar's widgets, among them the box whose tap can change these values,
    // so it must not run inside that tap's own handler.
    new RebuildLater(this, {&_logic->currentSelectCount, &_logic->isSelectAll}, [this] { rebuildBottomBar(); });
    connect(_logic, &BaseController::rebuild, this, [this] { reloadRows(); });
    return true;
}

// A null controller means it was not registered or is already gone, so there is nothing to take
// out.
template <typename Logic>
MobileBulkProductPage<Logic>::~MobileBulkProductPage()
{
    if (_logic)
        DI::remove<Logic>();
}

template <typename Logic>
void MobileBulkProductPage<Logic>::reloadRows()
{
    if (_listView && _listView->refresher())
        _listView->refresher()->reloadItems();
}

template <typename Logic>
void MobileBulkProductPage<Logic>::rebuildFilterBar()
{
    if (!_logic || !_filterBar)
        return;
    Filter f;
    f.tag = QStringLiteral("type");
    const QString name = _logic->currentCategory() ? _logic->currentCategory()->name : QString();
    // The start/stop page names a nameless category "全部类别"; the label page shows the name as it is.
    if constexpr (std::is_same_v<Logic, BulkEditProductLogic>)
        f.name = name.isEmpty() ? iTr(QStringLiteral("全部类别")) : SystemDefTrHelper::iTrCategoryName(name);
    else
        f.name = SystemDefTrHelper::iTrCategoryName(name);
    f.iconStyle = IconStyle::triangle;
    // Stored in the controller first and read back for the bar, so both hold the same single
    // filter.
    _logic->filters = QList<Filter>{f};
    _filterBar->setFilters(filterRecords(_logic->filters()));
}

// Throws the whole bar away and makes it again from the controller's count and pick-all state;
// with 3 picked the untranslated label reads "已选3个". Pointers to the earlier box, label or buttons
// are invalid afterwards.
template <typename Logic>
void MobileBulkProductPage<Logic>::rebuildBottomBar()
{
    if (!_logic)
        return;
    // Direct children only: deeper widgets go with their parents, and listing them too would
    // delete them twice.
    qDeleteAll(_bottom->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
    // A widget takes one layout, so the old one has to go before the new one is made.
    delete _bottom->layout();
    auto *h = new QHBoxLayout(_bottom);
    h->setContentsMargins(16, 8, 16, 8);
    h->setSpacing(8);
    QPointer<Logic> lp(_logic);
    // The value passed by the box is ignored; the controller decides the new state and the next
    // rebuild shows it.
    _allBox = new ICheckBox({.selected = _logic->isSelectAll(), .iconSize = QSizeF(20, 20), .onTap = [lp](bool) {
                                 if (lp)
                                     lp->toggleSelectAll();
                             }},
                            _bottom);
    h->addWidget(_allBox);
    h->addWidget(new QLabel(iTr(QStringLiteral("全选")), _bottom));
    const int n = _logic->currentSelectCount();
    _count = new QLabel(iTr(QStringLiteral("已选")) + QString::number(n) + iTr(QStringLiteral("个")), _bottom);
    h->addWidget(_count);
    addActionButtons(h, _bottom, n);
}

template <typename Logic>
void MobileBulkProductPage<Logic>::openCategoryDrop()
{
    if (!_logic)
        return;
    FrameworkHooks::callHideKeyboard();
    QPointer<MobileBulkProductPage> self(this);
    // The middle of the filter bar's lower edge in window coordinates: a bar at (0, 100), 375 wide
    // and 44 high, gives (187, 144). The drop-down uses the y value.
    const QPointF bottom(_filterBar->mapTo(window(), QPoint(_filterBar->width() / 2, _filterBar->height())));
    MobileChooseCategoryDropView::show(
        this, _logic->currentCategory(),
        [self] {
            // Runs as the drop-down closes. The choice is reported before that, so the new
            // category's name is read here.
            if (self)
                self->rebuildFilterBar();
        },
        [self](const ICategoryPtr &c) {
            if (self && self->_logic)
                self->_logic->setCategory(c);
        },
        bottom);
}

template <typename Logic>
void MobileBulkProductPage<Logic>::scan()
{
    QPointer<MobileBulkProductPage> self(this);
    bulkScanCode(this, [self](const QString &code) {
        if (!self || !self->_logic)
            return;
        ISearchBarController &bar = self->_logic->searchBarController;
        // The hook may be unset; the search for the code runs either way.
        if (bar.setLabelText)
            bar.setLabelText(code);
        self->_logic->setMatch(code);
    });
}

// The template bodies stand in this source file, so other sources can link just the types
// instantiated here. A further controller needs its own two lines and its own mobileBulkCell
// overload.
template class MobileBulkProductListView<BulkEditProductLogic>;
template class MobileBulkProductListView<BulkPrintProductLogic>;
template class MobileBulkProductPage<BulkEditProductLogic>;
template class MobileBulkProductPage<BulkPrintProductLogic>;
