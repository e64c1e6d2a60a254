/*
 * Loads products page by page and keeps a selection that can be stopped or recovered in one
 * request. Search text, category and filter each lead to onRefresh, and getProductRequest reads
 * their current values. The selection lives apart from the loaded rows, so it survives a new
 * search; _selection, _order and currentSelectCount describe it together and must change together.
 * Views learn of selection changes through rebuild, after isSelectAll has been worked out again.
 */
#include "ui/pages/product/bulk_operation/bulk_edit_product_logic.h"

#include "api_center/api/product_api.h"
#include "common/i18n/i18n_text.h"
#include "common/utils/check.h"
#include "router/i_router.h"
#include "ui/base/di.h"
#include "ui/base/framework_hooks.h"
#include "ui/pages/filter/common_filter_logic.h"
#include "ui/pages/product/tab/common/product_list_logic.h"

#include <QPointer>
#include <QTimer>

// Starts with category id 0, the entry for all categories. The filter is looked up, not made, and
// may be null, so each use tests it.
BulkEditProductLogic::BulkEditProductLogic(QObject *parent)
    : BaseListController<ProductBatchItem>(parent), currentCategory(ICategory::create(0, QStringLiteral("全部类别"), 1))
{
    _filter = DI::find<CommonFilterLogic>(QStringLiteral("productFilter")); // the goods list's
}

CommonFilterLogic *BulkEditProductLogic::filterLogic() const { return _filter.data(); }

void BulkEditProductLogic::initConstant() { onRefresh(); }

ProductTransRequest BulkEditProductLogic::getProductRequest() const
{
    ProductTransRequest r;
    r.need_prc = true;
    r.need_product_bundle = false;
    r.need_stock = true;
    r.page_num = pageNum;
    r.page_size = kPageSize;
    r.product_type_id = currentCategoryId();
    r.strcmp = match();
    // Without a filter, stopped products are hidden and products without stock are shown.
    r.hide_stop = _filter ? _filter->hideStopProduct() : true;
    r.hide_no_stock = _filter ? _filter->hideNoStockProduct() : false;
    r.custom_attribute_list = QList<int64_t>{};
    r.sorting_type = 2;
    return r;
}

void BulkEditProductLogic::loadData(const ListTicket &ticket)
{
    QPointer<BulkEditProductLogic> self(this);
    ProductApi::queryProductList(
        this, getProductRequest(),
        [self, ticket](BackCode, const QString &msg) {
            if (self)
                self->loadFail(ticket, msg);
        },
        [self, ticket](BackCode, const QString &, const Json &result) {
            // Only the newest request's answer lands: an older search's rows must not replace it.
            if (!self || !self->isCurrent(ticket))
                return;
            QList<ProductBatchItem> rows;
            // An answer that is no object or lacks "list" is treated as null, so no field is read
            // from a wrong type.
            const Json list = Check::checkListValue(result.is_object() && result.contains("list") ? result["list"] : Json());
            for (const Json &row : list)
                rows << ProductBatchItem::fromJson(row);
            const int total = int(Check::checkIntValue(result.is_object() && result.contains("total") ? result["total"] : Json()));
            // Counted before the rows are added, since items() changes then. With 20 rows held and
            // 15 arriving, the next page gives 35 and a refresh gives 15.
            const int heldAfter = (ticket.isRefresh ? 0 : int(self->items().size())) + int(rows.size());
            self->loadSucAppending(ticket, rows, total, heldAfter, false);
            // Rebuilt from all the rows held, not only the new ones. The select-all state follows,
            // because an added row may not be selected.
            QList<ProductBatchOpt> keys;
            for (const ProductBatchItem &r : self->items())
                keys << ProductBatchOpt::of(r);
            self->rowKeys = keys;
            self->checkIsSelectAll();
            self->_finishRefresh(ticket);
        });
}

void BulkEditProductLogic::setMatch(const QString &text)
{
    if (text == match())
        return;
    // Must be set before the refresh, which reads it for the request. Unchanged text has already
    // returned above and costs no request.
    match = text;
    onRefresh();
}

void BulkEditProductLogic::setCurrentCategoryId(int64_t id) { currentCategoryId = id; }

void BulkEditProductLogic::goToFilterPage()
{
    if (!_filter)
        return;
    QPointer<BulkEditProductLogic> self(this);
    // The filter page gets the same object that getProductRequest reads, so the refresh picks up
    // its new settings. The callback may come after this controller has gone, hence the guard.
    ProductListLogic::Screens::showFilter(_filter, [self] {
        if (self)
            self->onRefresh();
    });
}

void BulkEditProductLogic::setCategory(const ICategoryPtr &category)
{
    // Categories are compared by id, so another object for the same category causes no reload.
    if (!category || (currentCategory() && currentCategory()->id == category->id))
        return;
    currentCategory = category;
    // The request uses the id and not currentCategory, so both must be set before the refresh.
    setCurrentCategoryId(category->id);
    onRefresh();
}

// Both ids are needed to tell apart rows that share one of them. The underscore keeps the pairs
// distinct: 1 and 23 give "1_23", 12 and 3 give "12_3".
QString BulkEditProductLogic::getSelectResultKey(const ProductBatchItem &row)
{
    return QString::number(row.id) + QLatin1Char('_') + QString::number(row.product_sku_id);
}

void BulkEditProductLogic::limitToast() const
{
    FrameworkHooks::callShowToast(iTrDynamic(QStringLiteral("单次只能选择%s行请分批操作"), {QString::number(kMaxSelect)}));
}

void BulkEditProductLogic::addSelectBatchItem(const ProductBatchItem &row)
{
    const QString key = getSelectResultKey(row);
    // Tested before the limit, so adding a row that is already selected shows no toast when the
    // selection is full.
    if (_selection.contains(key))
        return;
    if (currentSelectCount() >= kMaxSelect) {
        limitToast();
        return;
    }
    _selection.insert(key, ProductBatchOpt::of(row));
    _order << key;
    currentSelectCount = currentSelectCount() + 1;
}

void BulkEditProductLogic::removeSelectData(const ProductBatchItem &row)
{
    const QString key = getSelectResultKey(row);
    // A row that was not selected ends here, so the count goes down only for a row really removed.
    if (!_selection.remove(key))
        return;
    _order.removeAll(key);
    currentSelectCount = currentSelectCount() - 1;
}

// Works on the loaded rows only; rows picked under another search stay selected when these are
// dropped. With room for 3 more and 5 unselected rows, the first 3 are added, then one toast shows
// and the loop ends.
void BulkEditProductLogic::selectAllProduct(bool pick)
{
    const QList<ProductBatchItem> rows = items();
    for (const ProductBatchItem &r : rows) {
        if (!pick) {
            removeSelectData(r);
            continue;
        }
        if (checkIsSelectProduct(r))
            continue;
        if (currentSelectCount() >= kMaxSelect) {
            limitToast();
            break;
        }
        addSelectBatchItem(r);
    }
    checkIsSelectAll();
}

void BulkEditProductLogic::checkIsSelectAll()
{
    // Needed because the loop below would call an empty list fully selected.
    if (items().isEmpty()) {
        isSelectAll = false;
        return;
    }
    // A full selection counts as "all" even if some loaded rows are not in it, so the next
    // toggleSelectAll drops rows and does not try to add more.
    if (currentSelectCount() >= kMaxSelect) {
        isSelectAll = true;
        return;
    }
    bool all = true;
    for (const ProductBatchItem &r : items())
        all = all && checkIsSelectProduct(r);
    isSelectAll = all;
}

void BulkEditProductLogic::changeRow(const ProductBatchItem &row, bool picked)
{
    if (picked)
        addSelectBatchItem(row);
    else
        removeSelectData(row);
    checkIsSelectAll();
    // Sent even when the limit refused the row, so the view can show it as still unselected.
    emit rebuild();
}

void BulkEditProductLogic::toggleRow(int index)
{
    // An index outside the rows now held is ignored.
    if (index < 0 || index >= items().size())
        return;
    const ProductBatchItem row = items()[index];
    changeRow(row, !checkIsSelectProduct(row));
}

void BulkEditProductLogic::toggleSelectAll()
{
    if (items().isEmpty())
        return;
    selectAllProduct(!isSelectAll());
    emit rebuild();
}

// Goes through _order, so the ids come in the order of picking. Each selected row gives one id,
// and equal ones are not merged.
QList<int64_t> BulkEditProductLogic::getSelectIds() const
{
    QList<int64_t> ids;
    for (const QString &key : _order)
        ids << _selection.value(key).product_id;
    return ids;
}

void BulkEditProductLogic::stopProducts() { operate(true); }
void BulkEditProductLogic::recoverProducts() { operate(false); }

void BulkEditProductLogic::operate(bool stop)
{
    if (_selection.isEmpty()) {
        FrameworkHooks::callShowToast(iTr(stop ? QStringLiteral("请选择要停用的商品") : QStringLiteral("请选择要启用的商品")));
        return;
    }
    const QList<int64_t> ids = getSelectIds();
    if (ids.isEmpty())
        return;
    QPointer<BulkEditProductLogic> self(this);
    // Shared by stopping and recovering. The selection is emptied and the view told before the
    // page closes.
    auto done = [self, stop](BackCode, const QString &, const Json &) {
        if (!self)
            return;
        FrameworkHooks::callShowToast(iTr(stop ? QStringLiteral("停用成功") : QStringLiteral("启用成功")));
        self->_selection.clear();
        self->_order.clear();
        self->currentSelectCount = 0;
        self->isSelectAll = false;
        emit self->rebuild();
        // The delay leaves the toast in view for a moment. Tied to the scope object, the timer
        // does nothing if that object is destroyed first, so it cannot pop some other page.
        if (QObject *scope = self->callScope())
            QTimer::singleShot(kPopDelayMs, scope, [] { IRouter::pop(PopArguments::make()); });
    };
    // A failure only shows the message; the selection stays, so the same rows can be sent again.
    auto failed = [](BackCode, const QString &msg) { FrameworkHooks::callShowToast(msg); };
    if (stop)
        ProductApi::stopProductBatchById(this, ids, done, failed);
    else
        ProductApi::recoverProductBatchByIds(this, ids, done, failed);
}
