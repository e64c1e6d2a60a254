/*
 * Holds the goods list with its search text, category, sort, hide flags and row selection, and
 * runs the bulk actions on it. A changed condition is stored first and then reloads the list
 * through load, where requestBody turns the conditions into a query and the answer replaces the
 * rows, or extends them for loadMore. Each load carries a ticket, so an overtaken answer leaves
 * the list alone. Deleting, moving, starting and stopping begin in onHandleItem, pass through a
 * dialog and end in a reload. Dialogs and pages open through the Screens hooks, which are set from
 * outside.
 */
#include "ui/pages/product/tab/common/product_list_logic.h"

#include "api_center/api/category_api.h"
#include "api_center/api/product_api.h"
#include "common/i18n/i18n_text.h"
#include "common/i18n/system_def_tr_helper.h"
#include "common/utils/check.h"
#include "common/utils/i_debounce.h"
#include "common/utils/mine_log_util.h"
#include "router/i_router.h"
#include "storage/user_storage.h"
#include "ui/base/base_helper.h"
#include "ui/base/di.h"
#include "ui/base/framework_hooks.h"
#include "ui/component/toast/i_toast.h"
#include "ui/pages/choose/product/common/choose_product_helper.h"
#include "ui/pages/choose/product/common/choose_product_logic.h"
#include "ui/pages/filter/common_filter_logic.h"
#include "ui/pages/shared/auth_checks.h"

#include <QPointer>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

FilterChecker productListChecker(const char *text, int64_t id, const char *tag = "")
{
    FilterChecker c;
    c.text = QString::fromUtf8(text);
    c.id = id;
    c.tag = QString::fromUtf8(tag);
    return c;
}

Unit productListEmptyUnit() { return Unit{}; }

} // namespace

ProductListLogic::ProductListLogic(QObject *parent)
    : BaseController(parent), selectedCategory(ICategory::create(0, QStringLiteral("全部分类"))),
      targetCategory(ICategory::create()), currentCategory(ICategory::create()),
      startStopStatus(productListChecker("启用", 1)), _refreshController(RefreshController::make())
{
    filterLogic = CommonFilterLogic::obtain(QStringLiteral("productFilter"), FilterLogicTagType::productFilter, this);
}

ProductListLogic::~ProductListLogic() = default;

// Returns the registered controller if there is one and registers a new one otherwise, so callers
// of obtain share one list and one selection.
ProductListLogic *ProductListLogic::obtain()
{
    if (ProductListLogic *found = DI::find<ProductListLogic>())
        return found;
    return DI::put<ProductListLogic>();
}

void ProductListLogic::initConstant()
{
    if (filterLogic)
        filterLogic->tagType = FilterLogicTagType::productFilter;
}

// Refreshes on appearing unless resetAndRefresh has just started a reload of its own; without the
// flag the rebuilt page would ask for the same first page twice.
void ProductListLogic::viewWillAppear()
{
    if (FrameworkHooks::callIsLogin() && !isWillResetAndRefresh)
        onRefresh();
}

// Serves a list marked stale while it was out of sight. onRefresh takes the mark away, so the next
// appearance does not reload for it again.
void ProductListLogic::viewDidAppear()
{
    if (isNeedRefresh)
        onRefresh({}, true);
}

void ProductListLogic::onRefresh() { onRefresh({}, false); }

void ProductListLogic::onRefresh(std::function<void()> finishCallback, bool showLoading)
{
    // Cleared when the reload starts, not when it succeeds, so a failed reload is not repeated on
    // account of this mark.
    isNeedRefresh = false;
    // Not before the ready event: a page's reset keeps viewWillAppear from a second refresh
    // however long the page's first frame takes.
    whenReady([this] {
        if (QObject *scope = callScope()) {
            QPointer<ProductListLogic> self(this);
            // The scope is the timer's context object, so Qt drops the call if the scope is
            // destroyed first; the QPointer covers the controller itself.
            QTimer::singleShot(kResetFlagMs, scope, [self] {
                if (self)
                    self->isWillResetAndRefresh = false;
            });
        }
    });
    load(true, showLoading, std::move(finishCallback));
}

void ProductListLogic::loadMore()
{
    if (pageNum <= 1) {
        // Nothing to ask for before a first page is in: the footer must not wait.
        _refreshController->loadComplete();
        return;
    }
    load(false, false, {});
}

void ProductListLogic::resetAndRefresh()
{
    // The new refresh controller and the flag must both be in place before rebuild is emitted: the
    // view built in answer to it picks up the controller, and its viewWillAppear reads the flag.
    _refreshController = RefreshController::make();
    isWillResetAndRefresh = true;
    emit rebuild();
    onRefresh();
}

void ProductListLogic::refreshComplete(bool isRefresh)
{
    if (isRefresh)
        _refreshController->refreshCompleted();
    else
        _refreshController->loadComplete();
}

// Appends the rows and moves pageNum on, so pageNum is the next page to ask for: 1 until a first
// page is in, 2 after it. A reload has emptied the list before calling this.
void ProductListLogic::reloadData(const QList<ProductTransItem> &rows)
{
    products.update([&](QList<ProductTransItem> &list) { list.append(rows); });
    pageNum += 1;
}

// Common path of reloads and further pages. A reload goes back to page 1 and checks the network
// before sending; a further page is sent at once. The old rows stay on show until a reload's
// answer is in.
void ProductListLogic::load(bool isRefresh, bool showLoading, std::function<void()> finishCallback)
{
    if (isRefresh) {
        pageNum = 1;
        if (_tickets.isLoadingMore())
            _refreshController->loadComplete(); // its answer is stale now: the footer must not wait
    }
    // Issued after the isLoadingMore check above, which has to see the load that this ticket
    // replaces.
    const ListTicket ticket = _tickets.issue(isRefresh);
    // A reload overtaken by a newer one hands on what was to follow it, run once the newest page is
    // in; a reload that fails or finds no network drops it.
    if (finishCallback)
        _afterRefresh.append(std::move(finishCallback));
    // Lifts the end-of-list state that an earlier loadNoData left, or the footer would ask for no
    // more pages of the new result.
    if (isRefresh)
        _refreshController->resetNoData();
    QPointer<ProductListLogic> self(this);
    auto send = [self, ticket, showLoading] {
        if (showLoading)
            FrameworkHooks::callShowLoading();
        // The body is built at the moment of sending, so it carries the conditions and pageNum as
        // they are after the network check.
        ProductApi::queryProductList(
            self.data(), self->requestBody(),
            [self, ticket](BackCode, const QString &msg) {
                // Shown before the ticket is looked at, so the failure of an overtaken load is
                // reported too, though it changes nothing in the list.
                FrameworkHooks::callShowToast(msg);
                if (!self || !self->_tickets.accept(ticket, self.data()))
                    return;
                if (ticket.isRefresh)
                    self->_afterRefresh.clear();
                // pageNum has not moved: a failed further page is asked for again next time, while
                // after a failed reload it is 1 and loadMore waits for a reload that succeeds.
                self->refreshComplete(ticket.isRefresh);
            },
            [self, ticket](BackCode, const QString &, const Json &result) {
                // The overlay only: the toast of the action that asked for the reload stays.
                FrameworkHooks::callDismissLoadingOnly();
                if (!self || !self->_tickets.accept(ticket, self.data()))
                    return;
                // Kept beyond this answer because startStop sizes its by-condition query from the
                // total.
                self->productTrans = ProductTrans::fromJson(result);
                if (ticket.isRefresh) {
                    // Units picked on the rows are forgotten with the old rows; getCurrentUnit
                    // then falls back to the first unit of each.
                    self->currentUnits.update([](QHash<int64_t, Unit> &m) { m.clear(); });
                    self->products.update([](QList<ProductTransItem> &l) { l.clear(); });
                }
                // Compared before the new rows are added, so the end is found one request late.
                // With a total of 25 and pages of ten, the list grows to 10, 20 and 25, and the
                // fourth request finds 25 >= 25. A reload has just emptied the list, so it gets
                // here only with a total of 0, and still goes on to finish the refresh.
                if (self->products().size() >= self->productTrans.total) {
                    self->_refreshController->loadNoData();
                    if (!ticket.isRefresh)
                        return;
                }
                self->refreshComplete(ticket.isRefresh);
                self->reloadData(self->productTrans.list);
                if (!ticket.isRefresh)
                    return;
                // The callbacks are taken out of the member before they run, so one that starts
                // another reload queues its own callback for that reload and does not disturb this
                // loop.
                const QList<std::function<void()>> after = std::exchange(self->_afterRefresh, {});
                for (const std::function<void()> &f : after)
                    f();
            });
    };
    if (!isRefresh) {
        send();
        return;
    }
    FrameworkHooks::callCheckNetwork([self, ticket, send](bool available) {
        if (!self || !self->_tickets.isCurrent(ticket))
            return; // gone, or a newer load took over while the network was checked
        if (!available) {
            // Closes the ticket as an answer would, since no request goes out for this load.
            self->_tickets.accept(ticket, self.data());
            self->_afterRefresh.clear();
            self->refreshComplete(true);
            return;
        }
        send();
    });
}

ProductTransRequest ProductListLogic::requestBody() const
{
    ProductTransRequest r;
    r.company_id = std::nullopt;
    r.custom_attribute_list = QList<int64_t>{};
    r.hide_no_stock = isHideNoStock();
    r.hide_stop = isHideStop();
    r.need_prc = true;
    r.need_product_bundle = true;
    r.need_stock = true;
    r.page_num = pageNum;
    r.page_size = kPageSize;
    // 0 is also the id of the "全部分类" entry that the constructor selects.
    r.product_type_id = selectedCategory() ? selectedCategory()->id : 0;
    r.strcmp = searchText();
    const ListSortType sort = currentListSortType();
    // The codes do not run in parallel: ascending is 3 for the creation time but 4 for the stock.
    // Any other type, normal included, goes out as 2 or 5. With a name that is neither of the two,
    // sorting_type keeps its default.
    if (sort.name == SortTypeName::productCreateTime)
        r.sorting_type = sort.type == SortType::asc ? 3 : 2;
    else if (sort.name == SortTypeName::productStock)
        r.sorting_type = sort.type == SortType::asc ? 4 : 5;
    r.need_spec_unit_sku_detail = true;
    r.only_weight_unit = std::nullopt;
    r.plu_codes = std::nullopt;
    return r;
}

QString ProductListLogic::categoryName() const
{
    const QString name = selectedCategory() ? selectedCategory()->name : QString();
    return name == QStringLiteral("全部类别") ? QStringLiteral("全部") : name;
}

void ProductListLogic::toChangeType(const ICategoryPtr &category)
{
    if (!category)
        return;
    selectedCategory = category;
    onRefresh();
}

void ProductListLogic::toggleHideStop(bool value)
{
    isHideStop = value;
    onRefresh();
}

void ProductListLogic::toggleHideStock(bool value)
{
    isHideNoStock = value;
    onRefresh();
}

// Steps the current sort from normal to ascending, to descending and back. Starting from the stock
// option, the first call sends 4, the second 5, and the third resets the name to none, so
// requestBody sets no sorting type.
void ProductListLogic::toChangeSortType()
{
    currentListSortType.update([](ListSortType &s) {
        if (s.type == SortType::normal) {
            s.type = SortType::asc;
        } else if (s.type == SortType::asc) {
            s.type = SortType::desc;
        } else {
            s.type = SortType::normal;
            s.name = SortTypeName::none;
        }
    });
    MineLogUtil::log(QStringLiteral("新排序类型: ") + enumName(currentListSortType().type));
    onRefresh();
}

QList<ListSortType> ProductListLogic::getSortOptions()
{
    return {ListSortType{SortType::normal, SortTypeName::productCreateTime}, ListSortType{SortType::normal, SortTypeName::productStock}};
}

// Puts a scanned code in as the search and reloads at once, without the delay that typing has. The
// bar's setText is optional: with none attached the search still runs.
void ProductListLogic::scanCodeCallBack(const QString &code)
{
    searchText = code;
    if (searchBarController.setText)
        searchBarController.setText(code);
    onRefresh();
}

void ProductListLogic::searchChanged(const QString &text)
{
    // The text is stored at once and only the request waits, so a reload started for another
    // reason in the meantime already searches for it.
    searchText = text;
    QPointer<ProductListLogic> self(this);
    IDebounce::debounceValueChange([self] {
        // The delay can outlast the page, so the controller may be gone or closed by the time this
        // runs.
        if (self && !self->isClosed())
            self->onRefresh();
    });
}

// Rebuilds the three filter buttons. The category button has no fixedName because its label
// follows the category; that label is read at this call, so the bar has to be assembled again to
// show another category.
void ProductListLogic::assembleFilterBar()
{
    Filter type;
    type.name = SystemDefTrHelper::iTrCategoryName(categoryName());
    type.tag = QStringLiteral("type");
    type.iconStyle = IconStyle::triangle;
    Filter sort;
    sort.name = iTr(QStringLiteral("排序"));
    sort.fixedName = sort.name;
    sort.tag = QStringLiteral("sort");
    sort.iconStyle = IconStyle::triangle;
    Filter batch;
    batch.name = iTr(QStringLiteral("批量操作"));
    batch.fixedName = batch.name;
    batch.tag = QStringLiteral("batch");
    batch.iconStyle = IconStyle::batch;
    filterBars.update([&](QList<Filter> &bars) { bars = {type, sort, batch}; });
}

void ProductListLogic::goToFilterPage()
{
    if (!filterLogic)
        return;
    // The sheet opens on the list's own flags, and confirming it sets them.
    filterLogic->hideStopProduct = isHideStop();
    filterLogic->hideNoStockProduct = isHideNoStock();
    QPointer<ProductListLogic> self(this);
    Screens::showFilter(filterLogic, [self] {
        if (!self || !self->filterLogic)
            return;
        self->isHideStop = self->filterLogic->hideStopProduct();
        self->isHideNoStock = self->filterLogic->hideNoStockProduct();
        self->onRefresh();
    });
}

// removeOne reports whether the id was there, so one call both tests and deselects; an id not
// found is added.
void ProductListLogic::toggleProductSelection(int64_t id)
{
    selectedIds.update([id](QList<int64_t> &ids) {
        if (!ids.removeOne(id))
            ids.append(id);
    });
}

// Works on the rows loaded so far, not on everything the query matches. Clearing first also drops
// selected ids that are no longer in the list, and the duplicate check keeps each id single, so
// that one toggle is enough to deselect it.
void ProductListLogic::toggleAllProducts(bool selectAll)
{
    selectedIds.update([&](QList<int64_t> &ids) {
        ids.clear();
        if (!selectAll)
            return;
        for (const ProductTransItem &row : products())
            if (!ids.contains(row.id))
                ids.append(row.id);
    });
}

// The unit a row shows: the one picked by chooseUnit, or else its first. A row with exactly one
// unit skips the lookup, and a bad index or a row with no unit and no pick gives an empty Unit.
Unit ProductListLogic::getCurrentUnit(int index) const
{
    if (index < 0 || index >= products().size())
        return productListEmptyUnit();
    const ProductTransItem &row = products()[index];
    if (row.unit_list.size() != 1) {
        const auto it = currentUnits().constFind(row.id);
        if (it != currentUnits().constEnd())
            return it.value();
    }
    return row.unit_list.isEmpty() ? productListEmptyUnit() : row.unit_list.first();
}

// index is the row's position, but unitIndex is compared with each unit's own unit_index, not its
// place in unit_list. The pick is stored under the product id, so rows added later do not disturb
// it; an unknown unitIndex changes nothing.
void ProductListLogic::chooseUnit(int index, int64_t unitIndex)
{
    if (index < 0 || index >= products().size())
        return;
    const ProductTransItem &row = products()[index];
    for (const Unit &u : row.unit_list)
        if (u.unit_index == unitIndex) {
            const int64_t id = row.id;
            currentUnits.update([&](QHash<int64_t, Unit> &m) { m.insert(id, u); });
            return;
        }
}

void ProductListLogic::goToDetail(const ProductTransItem &row)
{
    MineLogUtil::log(QStringLiteral("商品详情: ") + QString::number(row.id));
    getProductDetail(row.id);
}

void ProductListLogic::getProductDetail(int64_t id)
{
    Screens::showDetail(SendArguments(QStringLiteral("/hd_product_detail"), ITransition::push, FromWhere::none, QString(), QString(),
                                      std::make_shared<ProductDetailPop>(FromWhere::productListView, id, Operation::modify)));
}

// Builds the menu from the user's rights at the time of the call. The ids are all 0, so the tag is
// what tells the entries apart, and it has to match the strings compared in onHandleItem. Without
// any of these rights the menu is empty.
QList<FilterChecker> ProductListLogic::bulkMenu()
{
    QList<FilterChecker> menu;
    if (AuthProduct::modify()) {
        menu << productListChecker("生成条码", 0, "setCode");
        menu << productListChecker("移至分类", 0, "category");
    }
    if (AuthProduct::stop())
        menu << productListChecker("启用/停用", 0, "start");
    if (AuthProduct::delete_())
        menu << productListChecker("删除", 0, "delete");
    return menu;
}

// Only deleting checks the selection here. Moving and starting or stopping can also work by
// condition, which needs no selection, so toMoveType and handleStartStop check it once the mode
// has been chosen.
void ProductListLogic::onHandleItem(const FilterChecker &checker)
{
    const QString tag = checker.tag;
    if (tag == QLatin1String("delete")) {
        if (selectedIds().isEmpty()) {
            FrameworkHooks::callShowToast(QStringLiteral("请选择要删除的商品"));
            return;
        }
        QPointer<ProductListLogic> self(this);
        Screens::confirm(QStringLiteral("确认删除"), QStringLiteral("删除后不可恢复，确认要删除选中的商品吗？"), std::nullopt, [self] {
            if (self)
                self->deleteProduct();
        });
    } else if (tag == QLatin1String("category")) {
        // The dialog opens on empty categories and on the by-selection mode, not on what was
        // chosen the last time.
        targetCategory = ICategory::create();
        currentCategory = ICategory::create();
        moveType = 1;
        _bulkDialog = Screens::showMoveDialog();
    } else if (tag == QLatin1String("start")) {
        startStopStatus = productListChecker("启用", 1);
        _bulkDialog = Screens::showStartDialog();
    } else if (tag == QLatin1String("setCode")) {
        Screens::showSetCodeDialog();
    }
}

void ProductListLogic::deleteProduct()
{
    QPointer<ProductListLogic> self(this);
    ProductApi::deleteProduct(
        this, selectedIds(), [](BackCode, const QString &msg) { FrameworkHooks::callShowToast(msg); },
        [self](BackCode, const QString &, const Json &result) {
            if (!self)
                return;
            // Stored before the failure screen is opened, so the counts are already those of this
            // deletion. A partial failure counts as a failure: one product refused out of five
            // opens that screen instead of the success toast.
            self->deleteProductData = DeleteProductData::fromJson(result);
            if (self->deleteProductData().failed_count < 1)
                FrameworkHooks::callShowToast(QStringLiteral("删除成功"));
            else
                Screens::showFailedProducts();
            ChooseProductHelper::refreshAllLogicsProduct();
            QPointer<ProductListLogic> again(self);
            // The selection is trimmed once the fresh rows are in; before that, the list still
            // holds the deleted products and nothing would be dropped.
            self->onRefresh([again] {
                if (again)
                    again->removeDeletedProduct();
            });
        });
}

// Keeps the selected ids that are among the loaded rows. With 3, 7 and 15 selected and only 3 and
// 15 loaded, 7 goes. After a reload that means the first page, so an id further down the list
// leaves the selection as well.
void ProductListLogic::removeDeletedProduct()
{
    QSet<int64_t> loaded;
    for (const ProductTransItem &row : products())
        loaded.insert(row.id);
    selectedIds.update([&](QList<int64_t> &ids) { ids.removeIf([&](int64_t id) { return !loaded.contains(id); }); });
}

// A status id of 1 means start and any other stop; a startStopType of 1 means the selected
// products and any other those matching the list's conditions. An empty selection stops just the
// first mode.
void ProductListLogic::handleStartStop()
{
    const bool start = startStopStatus().id == 1;
    if (startStopType() == 1) {
        if (selectedIds().isEmpty()) {
            FrameworkHooks::callShowToast(start ? QStringLiteral("请选择要启用的商品") : QStringLiteral("请选择要停用的商品"));
            return;
        }
        startStop(start, false);
        return;
    }
    startStop(start, true);
}

void ProductListLogic::startStop(bool start, bool byCondition)
{
    QPointer<ProductListLogic> self(this);
    auto done = [self](BackCode, const QString &, const Json &) {
        if (self)
            self->afterStartStop();
    };
    // A refused start or stop says nothing; the dialog stays open with its choices.
    const ApiErrorCallBack failed = nullptr;
    if (byCondition) {
        // The list's conditions cover every goods that matches: the first page, as large as the
        // query's total, never the next page of ten the list would load.
        ProductTransRequest body = requestBody();
        body.page_num = 1;
        // The largest of the three, so the single page takes in every match known: a total of 137
        // with 20 rows loaded asks for 137. Before any answer has come the total may be 0, and
        // kPageSize is the floor. The casts give std::max one common type.
        body.page_size = std::max<int64_t>({int64_t(kPageSize), int64_t(productTrans.total), int64_t(products().size())});
        if (start)
            ProductApi::recoverProductBatchByCondition(this, body, done);
        else
            ProductApi::stopProductBatchByCondition(this, body, done);
    } else if (start) {
        ProductApi::recoverProductBatchByIds(this, selectedIds(), done, failed);
    } else {
        ProductApi::stopProductBatchById(this, selectedIds(), done, failed);
    }
}

void ProductListLogic::afterStartStop()
{
    FrameworkHooks::callShowToast(QStringLiteral("操作成功"));
    // Emptied because the action is done; this runs after a by-condition start or stop too, so a
    // selection made before it is lost as well.
    selectedIds.update([](QList<int64_t> &ids) { ids.clear(); });
    // Marks the product chooser registered under "sale" as stale, so that it does not go on
    // offering products by their old status.
    BaseHelper::setNeedRefreshMark<ChooseProductLogic>(QStringLiteral("sale"));
    closeBulkDialog();
    onRefresh();
}

// Shared ending of both ways to move. The selection is left as it is, unlike after a start or
// stop.
void ProductListLogic::afterMove()
{
    FrameworkHooks::callShowToast(QStringLiteral("移动分类成功"));
    closeBulkDialog();
    onRefresh();
}

// Closes the dialog remembered by onHandleItem, not whatever page is on top, and does nothing if
// the user has already closed it.
void ProductListLogic::closeBulkDialog()
{
    if (QObject *dialog = _bulkDialog.data())
        IRouter::popPageOf(dialog);
}

namespace {
// A category not chosen goes out as 0.
int64_t categoryId(const ICategoryPtr &category) { return category ? category->id : 0; }
} // namespace

void ProductListLogic::toChooseMoveType(int type) { moveType = type; }

void ProductListLogic::chooseTargetCategory(const ICategoryPtr &category)
{
    if (category)
        targetCategory = category;
}

void ProductListLogic::chooseCurrentCategory(const ICategoryPtr &category)
{
    if (category)
        currentCategory = category;
}

// A moveType of 1 moves the selected products, which must not be empty. Any other moves by
// condition, from currentCategory to targetCategory, and ignores the selection.
void ProductListLogic::toMoveType()
{
    if (moveType() == 1) {
        if (selectedIds().isEmpty()) {
            FrameworkHooks::callShowToast(QStringLiteral("请选择商品"));
            return;
        }
        moveTypeById();
        return;
    }
    moveTypeByCondition();
}

// Both categories and the dialog survive a failure: only afterMove closes the dialog, so the user
// can try again from there.
void ProductListLogic::moveTypeById()
{
    QPointer<ProductListLogic> self(this);
    CategoryApi::moveTypeById(
        this, selectedIds(), categoryId(targetCategory()), [](BackCode, const QString &) { FrameworkHooks::callShowToast(QStringLiteral("移动分类失败")); },
        [self](BackCode, const QString &, const Json &) {
            if (self)
                self->afterMove();
        });
}

void ProductListLogic::moveTypeByCondition()
{
    QPointer<ProductListLogic> self(this);
    // The source category goes before the target. Both are plain integers, so the compiler would
    // not notice them swapped.
    CategoryApi::moveTypeByCondition(
        this, categoryId(currentCategory()), categoryId(targetCategory()),
        [](BackCode, const QString &) { FrameworkHooks::callShowToast(QStringLiteral("移动分类失败")); },
        [self](BackCode, const QString &, const Json &) {
            if (self)
                self->afterMove();
        });
}

void ProductListLogic::batchCreateProductCode(const QList<int64_t> &ids)
{
    if (ids.isEmpty())
        return;
    FrameworkHooks::callShowLoading();
    QPointer<ProductListLogic> self(this);
    ProductApi::batchSetProductBatchCodeByIds(
        this, ids,
        [](BackCode, const QString &msg) {
            FrameworkHooks::callDismissLoading();
            MineLogUtil::log(QStringLiteral("生成条码失败: ") + msg);
        },
        [self](BackCode, const QString &, const Json &) {
            // Dismissed before self is checked, so the overlay does not depend on the controller
            // still being there.
            FrameworkHooks::callDismissLoading();
            if (self)
                self->onRefresh();
        });
}

// Collects the selected rows in list order, not in the order they were ticked. One row with
// neither bar_code nor bar_code1 holds back the whole print, and the toast names each such row.
void ProductListLogic::batchPrintLabel()
{
    if (selectedIds().isEmpty()) {
        FrameworkHooks::callShowToast(QStringLiteral("请选择要打印的商品"));
        return;
    }
    QList<ProductTransItem> rows;
    QStringList missing;
    for (const ProductTransItem &row : products()) {
        if (!selectedIds().contains(row.id))
            continue;
        rows << row;
        if (row.bar_code.isEmpty() && row.bar_code1.isEmpty())
            missing << row.name;
    }
    if (!missing.isEmpty()) {
        FrameworkHooks::callShowToast(QStringLiteral("请先添加【") + missing.join(QStringLiteral("、")) + QStringLiteral("】的条形码"));
        return;
    }
    Screens::previewOpener()(rows, std::nullopt);
}

// Turns a product detail into a list row for the label preview. The base goes through JSON, so
// fields under the same keys carry over; codes, prices, unit and specs lie outside the base and
// are filled in by hand.
ProductTransItem ProductListLogic::labelItemOf(const ProductDetail &detail)
{
    ProductTransItem item = ProductTransItem::fromJson(detail.base.toJson());
    if (!detail.spec_list.isEmpty() || detail.unit_list.size() > 1) {
        QStringList codes;
        for (const SpecUnitSkuItem &sku : detail.spec_unit_sku_list)
            if (!sku.code.isEmpty())
                codes << sku.code;
        // For products with specs or several units, the SKU codes are joined into one text, "A1"
        // and "A2" giving "A1/A2". If no SKU has a code this is empty, and printLabel treats
        // bar_code1 as missing.
        item.bar_code1 = codes.join(QLatin1Char('/'));
    }
    if (!detail.prc_list.isEmpty()) {
        item.min_custom_prc1 = detail.prc_list.first().custom_prc1;
        item.min_custom_prc2 = detail.prc_list.first().custom_prc2.value_or(0.0);
    }
    if (!detail.unit_list.isEmpty())
        item.unit_name = detail.unit_list.first().name;
    item.spec_list = detail.spec_list;
    item.spec_unit_sku_list = detail.spec_unit_sku_list;
    return item;
}

// Opens the label preview for one product, or offers to generate its code first. The code check
// looks at detail alone, while rows, when given, are what gets printed in its place.
void ProductListLogic::printLabel(std::function<void()> onCodesGenerated, const ProductDetail &detail, const QList<ProductTransItem> &rows)
{
    const ProductTransItem item = labelItemOf(detail);
    if (item.bar_code.isEmpty() && item.bar_code1.isEmpty()) {
        QPointer<ProductListLogic> self(this);
        const int64_t id = item.id;
        Screens::confirm(QStringLiteral("该商品无条形码"), QStringLiteral("是否随机生成条形码后再打印"), QStringLiteral("生成并打印"),
                         [self, id, onCodesGenerated] {
                             if (!self)
                                 return;
                             ProductApi::batchSetProductBatchCodeByIds(
                                 self.data(), {id}, [](BackCode, const QString &msg) { MineLogUtil::log(QStringLiteral("生成条码失败: ") + msg); },
                                 [self, onCodesGenerated](BackCode, const QString &, const Json &) {
                                     if (self)
                                         self->onRefresh();
                                     // No print starts here: going on with the new code is left to
                                     // this callback. It does not wait for the reload begun above,
                                     // and it runs even if the controller is gone.
                                     if (onCodesGenerated)
                                         onCodesGenerated();
                                 });
                         });
        return;
    }
    Screens::previewOpener()(rows.isEmpty() ? QList<ProductTransItem>{item} : rows, std::nullopt);
}

void ProductListLogic::jumpToBulkEditProductPage()
{
    QPointer<ProductListLogic> self(this);
    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_bulk_edit_product"), ITransition::present), NestNavID::appMain,
                            [self](const PopArguments &p) {
                                // An empty result means the page was left without a change to
                                // report, so the list is not reloaded.
                                if (self && !p.isEmpty)
                                    self->onRefresh();
                            });
}

void ProductListLogic::jumpToBatchEditPage()
{
    QPointer<ProductListLogic> self(this);
    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_bulk_print_product"), ITransition::present), NestNavID::appMain,
                            [self](const PopArguments &p) {
                                if (self && !p.isEmpty)
                                    self->onRefresh();
                            });
}

// Created on first use, so hooks can be installed at any point of startup. A hook not set makes
// its screen do nothing, and the two dialog openers return null, which leaves closeBulkDialog
// nothing to close.
ProductListLogic::Screens::Views &ProductListLogic::Screens::views()
{
    static Views v;
    return v;
}

void ProductListLogic::Screens::confirm(const QString &title, const QString &message, const std::optional<QString> &rightText,
                                        std::function<void()> onConfirm)
{
    if (views().confirm)
        views().confirm(title, message, rightText, std::move(onConfirm));
}

void ProductListLogic::Screens::showFailedProducts()
{
    if (views().showFailedProducts)
        views().showFailedProducts();
}

QObject *ProductListLogic::Screens::showMoveDialog() { return views().showMoveDialog ? views().showMoveDialog() : nullptr; }

void ProductListLogic::Screens::showSetCodeDialog()
{
    if (views().showSetCodeDialog)
        views().showSetCodeDialog();
}

QObject *ProductListLogic::Screens::showStartDialog() { return views().showStartDialog ? views().showStartDialog() : nullptr; }

void ProductListLogic::Screens::showDetail(const SendArguments &arguments)
{
    if (views().showDetail)
        views().showDetail(arguments);
}

// The list's flags change only through onSure, so with no hook set they stay as they are.
void ProductListLogic::Screens::showFilter(CommonFilterLogic *filter, std::function<void()> onSure)
{
    if (views().showFilter)
        views().showFilter(filter, std::move(onSure));
}

// Handed out by reference so that the opener can be assigned from outside. The print methods call
// it directly, without the check the other hooks get, so it has to be set before the first print.
ProductListLogic::Screens::PreviewOpener &ProductListLogic::Screens::previewOpener()
{
    static PreviewOpener open;
    return open;
}
