/*
 * Keeps the picks by row key, apart from the listed rows, so a reload replaces the rows while
 * _counts, _order and _noBarcode stay. loadData turns goods entries into rows, records each key's
 * list position in _rowIndex and marks the rows already picked. addSelectData and removeSelectData
 * change the pick containers together with the counters; checkIsSelectAll has to follow them,
 * since it only compares counts. _goToPrintPreview checks the picks and, when some lack a barcode,
 * goes through generateThenPrint, which comes back to it.
 */
#include "ui/pages/product/bulk_operation/bulk_print_product_logic.h"

#include "api_center/api/product_api.h"
#include "common/i18n/i18n_text.h"
#include "common/utils/check.h"
#include "ui/base/framework_hooks.h"
#include "ui/pages/filter/common_filter_logic.h"
#include "ui/pages/product/tab/common/product_list_logic.h"

#include <QPointer>

namespace {

// A result that is no object, or lacks the key, gives a default Json, so the caller's Check
// functions decide what a missing value becomes.
Json printResultValue(const Json &result, const char *key)
{
    return result.is_object() && result.contains(key) ? result[key] : Json();
}

} // namespace

BulkPrintProductLogic::BulkPrintProductLogic(QObject *parent)
    : BaseListController<PrintProductItem>(parent), currentCategory(wholeOfCategory())
{
    // Shared with the goods list, and left registered when this page goes.
    _filter = CommonFilterLogic::obtainUnkept(QString::fromLatin1(kFilterTag), FilterLogicTagType::productFilter);
}

// Null once the filter state is gone, because _filter is a QPointer.
CommonFilterLogic *BulkPrintProductLogic::filterLogic() const { return _filter.data(); }

ICategoryPtr BulkPrintProductLogic::wholeOfCategory() { return ICategory::create(0, QStringLiteral("全部类别"), 1); }

void BulkPrintProductLogic::initConstant() { onRefresh(); }

ProductSkuRequest BulkPrintProductLogic::productSkuRequest() const
{
    ProductSkuRequest r;
    r.page_num = pageNum;
    r.page_size = isFromDetail ? 30 : 10;
    // No category asks for id 0, the same id wholeOfCategory carries.
    r.product_type_id = currentCategory() ? currentCategory()->id : 0;
    r.strcmp = match();
    // The goods list's filter switches (hide stopped on, hide without stock off by default).
    r.hide_stop = _filter ? _filter->hideStopProduct() : true;
    r.hide_no_stock = _filter ? _filter->hideNoStockProduct() : false;
    r.need_product_bundle = false;
    r.need_spec_unit_sku_detail = true;
    return r;
}

void BulkPrintProductLogic::loadData(const ListTicket &ticket)
{
    // The answer arrives later, when the page may already be closed; the guarded pointer turns
    // null then.
    QPointer<BulkPrintProductLogic> self(this);
    // A failed page calls nothing: the rows stay as they were.
    ProductApi::querySkuList(
        this, productSkuRequest(),
        [self, ticket](BackCode, const QString &, const Json &result) {
            // Only the newest request's answer lands: an older search's rows must not replace it.
            if (!self || !self->isCurrent(ticket))
                return;
            const int total = int(Check::checkIntValue(printResultValue(result, "total")));
            const Json list = Check::checkListValue(printResultValue(result, "list"));
            // Page 1 starts the key index and the entry count over; a later page continues both.
            if (ticket.isRefresh) {
                self->_rowIndex.clear();
                self->_entries = 0;
            }
            const int rowsBefore = ticket.isRefresh ? 0 : int(self->items().size());
            QList<PrintProductItem> fresh;
            QList<PrintProductItem> held = ticket.isRefresh ? QList<PrintProductItem>() : self->items();
            bool heldChanged = false;
            // Rows are one per key: a key met again adds its quantity and default count to the row
            // already there, whether that came with an earlier page or with this one.
            for (const Json &entry : list) {
                if (!entry.is_object())
                    continue;
                for (PrintProductItem row : PrintProductItem::rowsOf(Skus::fromJson(entry))) {
                    const QString key = row.key();
                    // Picks outlive a reload, so the mark is taken from _counts and not from the
                    // fresh row.
                    row.isSelect = self->_counts.contains(key);
                    const int at = self->_rowIndex.value(key, -1);
                    if (at < 0) {
                        // The position the row will have once fresh is appended: with 10 rows held
                        // and 2 already fresh, the next one gets 12.
                        self->_rowIndex.insert(key, rowsBefore + int(fresh.size()));
                        fresh << row;
                        continue;
                    }
                    // Positions below rowsBefore lie in the held rows, the rest in fresh: with 10
                    // held, 4 is held[4] and 12 is fresh[2].
                    PrintProductItem &same = at < rowsBefore ? held[at] : fresh[at - rowsBefore];
                    same.qty += row.qty;
                    same.default_print_count += row.default_print_count;
                    heldChanged = heldChanged || at < rowsBefore;
                }
            }
            self->_entries += int(list.size());
            // Written back before the append below, which adds to the list as it then stands, and
            // only when a held row really changed.
            if (heldChanged)
                self->items.set(held);
            self->total = total;
            // The end counts goods entries (what "total" counts), not the rows they give.
            self->loadSucAppending(ticket, fresh, total, self->_entries, true);
            // The index now covers other rows than before, so the listed picks are counted again
            // first; checkIsSelectAll compares that count.
            self->recountListed();
            self->checkIsSelectAll(int(self->items().size()));
            self->_finishRefresh(ticket);
        });
}

void BulkPrintProductLogic::setMatch(const QString &text)
{
    // An unchanged text sends no request.
    if (text == match())
        return;
    match = text;
    onRefresh();
    emit rebuild();
}

void BulkPrintProductLogic::setCategory(const ICategoryPtr &category)
{
    // Compared by id, so another object for the same category does not reload.
    if (!category || (currentCategory() && currentCategory()->id == category->id))
        return;
    currentCategory = category;
    onRefresh();
}

void BulkPrintProductLogic::goToFilterPage()
{
    if (!_filter)
        return;
    QPointer<BulkPrintProductLogic> self(this);
    ProductListLogic::Screens::showFilter(_filter, [self] {
        if (self)
            self->onRefresh();
    });
}

int64_t BulkPrintProductLogic::getSelectPrintCount(const PrintProductItem &row) const
{
    // A picked row keeps the count it was picked with; an unpicked one offers its default.
    return _counts.value(row.key(), row.default_print_count);
}

// Picks a row, or gives a picked one a new count. The pick-all flag is left to the caller, so that
// a run of picks settles it once.
void BulkPrintProductLogic::addSelectData(const PrintProductItem &row, int64_t count)
{
    const QString key = row.key();
    if (row.bar_code.isEmpty() && !_noBarcode.contains(key))
        _noBarcode << key;
    if (_counts.contains(key)) {
        // The old count comes off before the new one goes on: a total of 7 with this row at 2, now
        // set to 5, becomes 5 and then 10. Its place in _order stays.
        totalPrintCount = int(totalPrintCount() - _counts.value(key));
    } else {
        _order << key;
        totalSelectCount = totalSelectCount() + 1;
        // currentSelectCount covers listed rows only, totalSelectCount the unlisted picks too.
        if (_rowIndex.contains(key))
            currentSelectCount = currentSelectCount() + 1;
    }
    totalPrintCount = int(totalPrintCount() + count);
    _counts.insert(key, count);
    // The list is updated only if the mark really changes, so a mere change of count does not
    // touch it.
    if (const int at = _rowIndex.value(key, -1); at >= 0 && at < items().size() && !items()[at].isSelect)
        items.update([at](QList<PrintProductItem> &l) { l[at].isSelect = true; });
}

void BulkPrintProductLogic::removeSelectData(const PrintProductItem &row)
{
    const QString key = row.key();
    // A key that is not picked must not lower the counters.
    if (!_counts.contains(key))
        return;
    _noBarcode.removeAll(key);
    totalSelectCount = totalSelectCount() - 1;
    // Read before the key leaves _counts, or the total would lose nothing.
    totalPrintCount = int(totalPrintCount() - _counts.value(key));
    _counts.remove(key);
    _order.removeAll(key);
    if (const int at = _rowIndex.value(key, -1); at >= 0 && at < items().size()) {
        currentSelectCount = currentSelectCount() - 1;
        items.update([at](QList<PrintProductItem> &l) { l[at].isSelect = false; });
    }
}

// Drops the picks of earlier searches and categories as well, not just those listed.
void BulkPrintProductLogic::clearAllSelectData()
{
    _order.clear();
    _counts.clear();
    _noBarcode.clear();
    currentSelectCount = 0;
    totalSelectCount = 0;
    totalPrintCount = 0;
    items.update([](QList<PrintProductItem> &l) {
        for (PrintProductItem &r : l)
            r.isSelect = false;
    });
}

void BulkPrintProductLogic::checkIsSelectAll(int listed)
{
    // An empty list never counts as all picked, although 0 would equal 0.
    isSelectAll = listed > 0 && currentSelectCount() == listed;
}

void BulkPrintProductLogic::recountListed()
{
    int n = 0;
    for (auto it = _rowIndex.cbegin(); it != _rowIndex.cend(); ++it)
        n += _counts.contains(it.key()) ? 1 : 0;
    currentSelectCount = n;
}

void BulkPrintProductLogic::toggleRow(int index)
{
    if (index < 0 || index >= items().size())
        return;
    // A copy, because changeRow updates the very list the row comes from.
    const PrintProductItem row = items()[index];
    changeRow(row, !checkIsSelectProduct(row), getSelectPrintCount(row));
}

void BulkPrintProductLogic::changeRow(const PrintProductItem &row, bool picked, int64_t count)
{
    if (picked)
        addSelectData(row, count);
    else
        removeSelectData(row);
    checkIsSelectAll(int(items().size()));
}

void BulkPrintProductLogic::toggleSelectAll()
{
    if (items().isEmpty())
        return;
    const bool pick = !isSelectAll();
    isSelectAll = pick;
    if (pick) {
        // Iterates over a copy, since addSelectData changes items. Rows already picked are skipped
        // and so keep the count set for them.
        const QList<PrintProductItem> rows = items();
        for (const PrintProductItem &r : rows)
            if (!checkIsSelectProduct(r))
                addSelectData(r, r.default_print_count);
    } else {
        clearAllSelectData();
    }
    // Sets the flag from the real counts, whatever was assumed above.
    checkIsSelectAll(int(items().size()));
}

PrintProducts BulkPrintProductLogic::createPrintProducts() const
{
    PrintProducts p;
    for (const QString &key : _order) {
        // The key itself carries SKU and unit, so picks that are no longer listed go into the
        // request too, in picking order.
        const auto [sku, unit] = PrintProductItem::splitKey(key);
        p.printProductRequest.product_in << PrintProductInItem{sku, unit, _counts.value(key)};
    }
    p.selectCount = totalSelectCount();
    p.printCount = totalPrintCount();
    return p;
}

void BulkPrintProductLogic::_goToPrintPreview()
{
    const PrintProducts summary = createPrintProducts();
    // Nothing picked and picks that add up to no copies get different messages; the first case has
    // to be tested first, as its print count is 0 as well.
    if (summary.selectCount == 0 && summary.printCount == 0) {
        FrameworkHooks::callShowToast(iTr(QStringLiteral("请勾选商品")));
        return;
    }
    if (summary.printCount == 0) {
        FrameworkHooks::callShowToast(iTr(QStringLiteral("打印份数不能为0")));
        return;
    }
    // Confirming generates the codes and then runs this method again, by which time the answered
    // keys have left _noBarcode.
    if (!_noBarcode.isEmpty()) {
        QPointer<BulkPrintProductLogic> self(this);
        showEmptyDialog([self] {
            if (self)
                self->generateThenPrint();
        });
        return;
    }
    // Only picks listed now print; unlisted ones still counted above and sent for codes.
    QList<PrintProductItem> rows;
    for (const QString &key : _order) {
        const int at = _rowIndex.value(key, -1);
        if (at < 0 || at >= items().size())
            continue;
        PrintProductItem row = items()[at];
        // The preview row carries the picked count in place of the default one.
        row.default_print_count = _counts.value(key);
        row.isSelect = true;
        rows << row;
    }
    goToPrintPreviewPage(rows, createPrintProducts());
}

void BulkPrintProductLogic::generateThenPrint()
{
    QList<PrintProductGencodeRequest> list;
    for (const QString &key : std::as_const(_noBarcode)) {
        const auto [sku, unit] = PrintProductItem::splitKey(key);
        list << PrintProductGencodeRequest{sku, unit};
    }
    QPointer<BulkPrintProductLogic> self(this);
    batchSetProductBatchCodeBySkuId(
        this, list,
        [self](const QString &, const QList<PrintProductGencodeResponse> &codes) {
            if (!self)
                return;
            // Codes are written into a copy that is set once at the end, so the list changes once
            // and not per code.
            QList<PrintProductItem> rows = self->items();
            bool changed = false;
            for (const PrintProductGencodeResponse &r : codes) {
                const QString key = PrintProductItem::keyOf(r.product_sku_id, r.unit_index);
                if (const int at = self->_rowIndex.value(key, -1); at >= 0 && at < rows.size()) {
                    rows[at].bar_code = r.code;
                    changed = true;
                }
                // Outside the position check, so a pick that is not listed also leaves the list
                // once its code has come.
                self->_noBarcode.removeAll(key);
            }
            if (changed)
                self->items.set(rows);
            // Runs after the rows were set, because it reads the new barcodes from items().
            self->_goToPrintPreview();
            self->rowsVersion = self->rowsVersion() + 1;
            emit self->rebuild();
        });
}
