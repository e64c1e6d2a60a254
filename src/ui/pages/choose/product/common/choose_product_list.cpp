// The browsing half of the goods chooser: categories, pages of goods for the chosen category and
// search text, the values the goods tiles show, and a tile tap.
#include "api_center/api/category_api.h"
#include "api_center/api/product_api.h"
#include "common/utils/check.h"
#include "common/utils/i_number.h"
#include "common/utils/mine_log_util.h"
#include "ui/base/framework_hooks.h"
#include "ui/base/list_view_helper.h"
#include "ui/component/toast/i_toast.h"
#include "ui/pages/choose/product/common/choose_ai_balance_product_logic.h"
#include "ui/pages/choose/product/common/choose_product_logic.h"
#include "ui/pages/shared/func_setting_center.h"
#include "ui/pages/shared/unit_helper.h"

#include <QPointer>
#include <cmath>

// Categories and goods load independently of each other, so either answer may arrive first; the
// list must not count on the categories being there.
void ChooseProductLogic::viewWillAppear()
{
    MineLogUtil::log(QStringLiteral("ChooseProductLogic viewWillAppear"));
    _loadCategories();
    // Goods are priced for the customer, so the first page waits for the walk-in customer.
    QPointer<ChooseProductLogic> self(this);
    _loadCompanies([self] {
        if (self)
            self->onRefresh();
    });
    updateFilterProducts();
    initAiBalance();
}

// Reloads just when something has set isNeedRefresh since the last load; onRefresh clears the
// mark, so coming back again costs no request.
void ChooseProductLogic::viewDidAppear()
{
    MineLogUtil::log(QStringLiteral("isNeedRefresh isNeedRefresh: ") + (isNeedRefresh ? QStringLiteral("true") : QStringLiteral("false"))
                     + QStringLiteral(" ") + ChooseProductHelper::tagOf(billType));
    if (!isNeedRefresh)
        return;
    onRefresh(true);
    _loadCategories();
}

void ChooseProductLogic::onRefresh(bool showLoading)
{
    _loadProducts(true, showLoading);
    // Cleared once the load has been started, not once it is answered: a failed load does not
    // bring the mark back.
    isNeedRefresh = false;
}

void ChooseProductLogic::_loadCategories(std::function<void(bool ok, const QString &message)> done)
{
    CategoryApi::queryProductType(
        this,
        [this, done](BackCode, const QString &, const Json &result) {
            // The list is built afresh with allCategory in front, so an answer without a types
            // array still counts as a success and leaves that one entry. The chosen category
            // survives the exchange because it is kept as an id, not as a pointer.
            QList<ICategoryPtr> list{allCategory};
            const Json types = result.is_object() && result.contains("types") ? result["types"] : Json();
            if (types.is_array())
                for (const Json &t : types)
                    list.push_back(ICategory::fromJson(t));
            categories.update([&](QList<ICategoryPtr> &v) { v = list; });
            if (done)
                done(true, QString());
            emit rebuild();
        },
        [done](BackCode, const QString &message) {
            // Silent for the list; only a waiting creation of recognised goods hears of it, so
            // the rest of its batch still goes in.
            if (done)
                done(false, message);
        });
}

// Gives back a category, not a yes or no: the first top-level one with is_sys 1, else one made
// with id argument 0. Children are not searched.
ICategoryPtr ChooseProductLogic::_isSysCategory() const
{
    for (const ICategoryPtr &c : categories())
        if (c && c->is_sys == 1)
            return c;
    return ICategory::create(0);
}

// A snapshot of page, category and search text as they stand now, so callers must set these before
// they start a load.
ProductTransRequest ChooseProductLogic::requestBody() const
{
    ProductTransRequest r;
    r.need_prc = true;
    r.need_product_bundle = true;
    r.need_stock = true;
    r.page_num = pageNum;
    r.page_size = kPageSize;
    r.product_type_id = selectedCategoryId();
    r.strcmp = searchText;
    r.company_id = 0;
    r.hide_no_stock = billType == BillType::sale && FuncSettingCenter::isHideNoStockProduct();
    return r;
}

// Every load takes a ticket, and an answer whose ticket is no longer accepted is dropped before it
// touches the list, the page number or the loading box. A refresh asks for the network first and
// posts from that callback; a further page posts at once.
void ChooseProductLogic::_loadProducts(bool isRefresh, bool showLoading)
{
    if (isRefresh) {
        // Reset before requestBody reads it. Likewise isLoadingMore has to be asked before issue
        // hands out the new ticket.
        pageNum = 1;
        if (_productTickets.isLoadingMore())
            refreshController->loadComplete(); // its answer is stale now: the footer must not wait
        refreshController->resetNoData();
    }
    const ProductTransRequest request = requestBody();
    const ListTicket ticket = _productTickets.issue(isRefresh);
    _productsInFlight = true;
    if (showLoading) {
        FrameworkHooks::callShowLoading();
        _loadingShown = true;
    }
    // Only the list's own loading box is taken down, by whichever of its loads is answered (a
    // search replacing a refresh that showed it must not leave it up): a background page must
    // not wipe a message another step is showing (a refused payment, say).
    auto dismissOwnLoading = [this] {
        if (!_loadingShown)
            return;
        _loadingShown = false;
        FrameworkHooks::callDismissLoading();
    };
    // The request is captured by value: a refresh posts after the network check, and by then the
    // search text or category may have changed, which is the business of a newer ticket.
    auto post = [this, request, ticket, dismissOwnLoading] {
        ProductApi::queryProductList(
            this, request,
            [this, ticket, dismissOwnLoading](BackCode, const QString &msg) {
                if (!_productTickets.accept(ticket, this))
                    return;
                _productsInFlight = false;
                dismissOwnLoading();
                FrameworkHooks::callShowToast(msg);
                // Rows and pageNum stay as they were, so pulling again after a failed further page
                // asks for the same page.
                refreshComplete(ticket.isRefresh);
            },
            [this, ticket, dismissOwnLoading](BackCode, const QString &, const Json &result) {
                if (!_productTickets.accept(ticket, this))
                    return;
                _productsInFlight = false;
                dismissOwnLoading();
                const ProductTrans page = ProductTrans::fromJson(result);
                // The old rows stay on screen until a refresh is answered, so a failed one does
                // not empty the list. They must go before the count below, which would otherwise
                // compare the old rows with the new total.
                if (ticket.isRefresh && !products().isEmpty())
                    products.set({});
                // Counts the rows held before this page is added. With a total of 45 and 40 rows
                // held, the last 5 are appended; the next pull finds 45 >= 45, ends the footer and
                // adds nothing. A refresh with total 0 also marks the end (0 >= 0) but goes on,
                // since its header still has to be completed.
                if (products().size() >= page.total) {
                    refreshController->loadNoData();
                    if (!ticket.isRefresh)
                        return;
                }
                refreshComplete(ticket.isRefresh);
                reloadData(page.list);
            });
    };
    if (!isRefresh) {
        post();
        return;
    }
    QPointer<ChooseProductLogic> self(this);
    FrameworkHooks::callCheckNetwork([self, ticket, post](bool available) {
        // The check answers later: the chooser may be gone or closed by then, or a newer load may
        // have taken over, and posting would waste a request.
        if (!self || self->isClosed() || !self->_productTickets.isCurrent(ticket))
            return;
        if (!available) {
            self->_productTickets.accept(ticket, self);
            self->_productsInFlight = false;
            self->_loadingShown = false; // its box ends at its own time-out
            self->refreshComplete(true);
            return;
        }
        post();
    });
}

void ChooseProductLogic::loadMore()
{
    // pageNum is the next page to ask for: it leaves 1 when reloadData has taken in a first page.
    if (pageNum > 1) {
        _loadProducts(false, false);
        return;
    }
    // No page answered yet (a refresh failed or found no network): the footer must not spin.
    refreshController->loadComplete();
}

void ChooseProductLogic::manualDragRefresh()
{
    onRefresh();
    _loadCategories();
}

void ChooseProductLogic::refreshComplete(bool isRefresh)
{
    if (isRefresh)
        refreshController->refreshCompleted();
    else
        refreshController->loadComplete();
    emit rebuild();
}

// Appends without clearing, as a refresh has emptied the list beforehand. pageNum moves on here,
// after an accepted answer, so a failed load never skips a page.
void ChooseProductLogic::reloadData(const QList<ProductTransItem> &rows)
{
    products.update([&](QList<ProductTransItem> &list) { list.append(rows); });
    ++pageNum;
}

// ---- categories ----

void ChooseProductLogic::onCategoryTap(const ICategoryPtr &category)
{
    if (!category)
        return;
    // A tap on a top-level category toggles it and folds the others: with A open, tapping B opens
    // B and closes A, and tapping B again closes it. A tap on a child leaves the folding alone.
    if (!category->parent) {
        for (const ICategoryPtr &c : categories())
            c->isExpanded = c->id == category->id ? !c->isExpanded : false;
        // The flags changed inside the pointed-to objects, not in the list itself, so listeners
        // have to be told.
        categories.refresh();
        emit rebuild();
    }
    selectedCategoryId = category->id;
    onRefresh();
}

bool ChooseProductLogic::isCategorySelected(const ICategoryPtr &category) const
{
    return category && category->id == selectedCategoryId();
}

// True for the parent of the chosen category, not for the chosen category itself; it looks one
// level down.
bool ChooseProductLogic::isSubCategorySelected(const ICategoryPtr &category) const
{
    if (!category)
        return false;
    for (const ICategoryPtr &c : category->children)
        if (c->id == selectedCategoryId())
            return true;
    return false;
}

// ---- nothing found ----

void ChooseProductLogic::searchProductNoResult()
{
    // The text that found nothing becomes the name of the new goods, so the user need not type it
    // again.
    ProductDetail d;
    d.base.name = searchText;
    if (openProductAddPage) {
        QPointer<ChooseProductLogic> self(this);
        openProductAddPage(d, [self](int64_t id) {
            if (self && !self->isClosed())
                self->onSearchAddedProduct(id);
        });
        return;
    }
    _goToAddProductPage(d);
}

void ChooseProductLogic::onSearchAddedProduct(int64_t productId)
{
    getProductDetails(productId, true);
    // Must be emptied before onRefresh: requestBody reads it, and the reload would still be
    // filtered by the old search.
    searchText.clear();
    if (searchBarController.setText)
        searchBarController.setText(QString());
    onRefresh();
}

// ---- tile values ----

int64_t ChooseProductLogic::tileUnitIndex(const ProductTransItem &row) const
{
    // Purchase bills show the last unit of the list, other bills unit 0: with three units a
    // purchase tile uses index 2. Without units it is 0 for both.
    return isPurBill() && !row.unit_list.isEmpty() ? row.unit_list.size() - 1 : 0;
}

// A tile shows 0 when no price row carries its unit index.
double ChooseProductLogic::getProductCellPrice(const ProductTransItem &row)
{
    const int64_t unitIndex = tileUnitIndex(row);
    for (const PrcItem &p : row.prc_list)
        if (p.unit_index == unitIndex)
            return getPriceByLevel(p, _getPriceKey());
    return 0.0;
}

// Splits a quantity given in unit 0 over the units up to unitIndex, largest first. With a box of
// 12 bottles, 30 becomes 2 boxes and 6 bottles; 6 becomes 0 boxes and 6 bottles, as zero counts
// are written too. This relies on larger units standing later in the list. A fraction below the
// last unit is dropped.
QString ChooseProductLogic::getMultipleUnitStock(int64_t unitIndex, const QList<Unit> &units, double qty, bool showMainUnit)
{
    const int digits = FuncSettingCenter::qtyDigit();
    if (units.isEmpty())
        return INumber::formatDoubleInvalidDigits(digits, qty, RoundingMode::roundDown);
    if (unitIndex == 0) {
        QString text = INumber::formatDoubleInvalidDigits(digits, qty, RoundingMode::roundDown);
        if (showMainUnit)
            text += units.first().name;
        return text;
    }
    QString text;
    double rest = qty;
    for (qsizetype i = units.size() - 1; i >= 0; --i) {
        const Unit &u = units.at(i);
        if (u.unit_index > unitIndex)
            continue;
        const double factor = UnitHelper::calculateTransformUnitRatio(u.unit_index, 0, units);
        // A ratio of zero would divide by zero below, so that unit is left out of the text.
        if (factor <= INumber::kTolerance)
            continue;
        // The tolerance keeps a quotient such as 2.9999999999 from being cut to 2. It follows the
        // sign of the rest, so negative stock splits the same way: -30 gives -2 and -6.
        const double whole = std::trunc(rest / factor + (rest >= 0 ? INumber::kTolerance : -INumber::kTolerance));
        text += QString::number(qint64(whole)) + u.name;
        rest -= whole * factor;
    }
    return text;
}

// Compares goods ids, so a line with any SKU or unit of the goods marks the tile.
bool ChooseProductLogic::isExistProduct(const ProductTransItem &row) const
{
    if (isPdd()) {
        for (const PddItem &l : selectedPddProducts())
            if (l.product_id == row.id)
                return true;
        return false;
    }
    for (const SaleItem &l : selectedProducts())
        if (l.product_id == row.id)
            return true;
    return false;
}

bool ChooseProductLogic::isInOtherActivity(const ProductTransItem &row) const
{
    return billType == BillType::marketing && row.activity && row.activity->activity_id
           && !activityProductIds.contains(row.id);
}

// Leaves out goods tied to an activity other than the one being edited, and does so for marketing
// alone; other bills get the list unchanged.
QList<ProductTransItem> ChooseProductLogic::filterStopProducts() const
{
    if (billType != BillType::marketing)
        return products();
    QList<ProductTransItem> out;
    for (const ProductTransItem &r : products())
        if (!isInOtherActivity(r))
            out.push_back(r);
    return out;
}

// Negative stock counts as sold out too, as does a remainder within the rounding tolerance.
bool ChooseProductLogic::isSoldOut(const ProductTransItem &row) const
{
    return billType == BillType::sale && !FuncSettingCenter::isOpenZeroSale() && row.sum_stock <= INumber::kTolerance;
}

// ---- a tile tap ----

void ChooseProductLogic::handleSelectProduct(int64_t productId, const ProductTransItem &row)
{
    if (billType == BillType::marketing) {
        selectMarketingProduct(row);
        // Read after the line was added, so the search finds one; it stops at the first line of
        // these goods and scrolls there.
        const QList<SaleItem> &cart = selectedProducts();
        for (int i = 0; i < cart.size(); ++i)
            if (cart.at(i).product_id == row.id) {
                currentDidChooseIndex = i;
                ListViewHelper::jumpTo(i, &didChooseScrollController, int(cart.size()), 100);
                break;
            }
        return;
    }
    // Goods with specs need their full detail loaded to pick a SKU; for the others the tile's row
    // holds enough to build the line without a request.
    if (row.spec_num != 0) {
        getProductDetails(productId);
        return;
    }
    assembleProductDetail(row);
}

ProductDetail ChooseProductLogic::detailFromRow(const ProductTransItem &row)
{
    ProductDetail d;
    d.base.id = row.id;
    d.base.name = row.name;
    d.base.bar_code = row.bar_code;
    d.base.picture1 = row.picture1;
    d.base.picture2 = row.picture2;
    d.base.picture3 = row.picture3;
    d.base.picture4 = row.picture4;
    d.base.picture5 = row.picture5;
    // The line carries the goods' batch marks: without them the bill would book batch goods
    // without their batch.
    d.base.use_batch = row.use_batch;
    d.base.use_shelf_life = row.use_shelf_life;
    d.prc_list = row.prc_list;
    d.spec_unit_sku_list = row.spec_unit_sku_list;
    d.unit_list = row.unit_list;
    d.activity = row.activity;
    // Exactly one stock entry, holding the goods' whole stock under the first SKU id, or 0 without
    // one. assembleProductDetail takes the first entry unchecked, so the list must never be empty.
    StockListItem stock;
    stock.cur_stock = row.sum_stock;
    stock.product_sku_id = row.product_sku_ids.isEmpty() ? 0 : row.product_sku_ids.first();
    d.stock_list = {stock};
    return d;
}

// Tries the ways in order: the line sheet when asked for, the AI scale while it awaits a
// confirmation, the weighing pop-up, then a plain add.
void ChooseProductLogic::assembleProductDetail(const ProductTransItem &row, std::optional<double> qty, bool showDetail)
{
    const ProductDetail d = detailFromRow(row);
    const int64_t skuId = d.stock_list.first().product_sku_id;
    if (showDetail && billType != BillType::marketing) {
        if (!openLineSheet)
            return;
        QPointer<ChooseProductLogic> self(this);
        openLineSheet(d, std::nullopt, true, [self, d, skuId](const SaleItem &line) {
            if (!self)
                return;
            // A stocktake holds stocktake lines: the sale line the sheet settled on enters as the
            // count of its SKU, as a tile's add makes it (a sale line here never reached the count).
            if (self->isPdd()) {
                self->_addNoSpecProduct(d, line.product_sku_id > 0 ? line.product_sku_id : skuId, {});
                return;
            }
            self->onLineSheetResult(line, std::nullopt);
        });
        return;
    }
    ChooseAddOptions o;
    o.qty = qty;
    if (chooseAiProductLogic && chooseAiProductLogic->isShowAiBalance() && !chooseAiProductLogic->isConfirmProduct()) {
        // The scale's quantity wins here over a qty passed in by the caller.
        o.qty = chooseAiProductLogic->getProductQty(row.unit_name);
        _addNoSpecProduct(d, skuId, o);
        chooseAiProductLogic->updateProductPlu(row);
        return;
    }
    // A quantity already known skips the weighing pop-up.
    if (isNeedUseBalance(d) && !qty) {
        addWeightProduct(d);
        return;
    }
    _addNoSpecProduct(d, skuId, o);
}

void ChooseProductLogic::selectMarketingProduct(const ProductTransItem &row)
{
    SaleItem s;
    s.product_id = row.id;
    s.product_name = row.name;
    s.picture1 = row.picture1;
    s.unit_name = row.unit_name;
    s.cur_stock = row.sum_stock;
    // Price and amount may be equal because the quantity is fixed at 1: a price of 12.5 gives an
    // amount of 12.5. Changing the quantity here means working out the amount as well.
    s.prc = s.amt = s.custom_prc1 = row.max_custom_prc1;
    s.custom_prc2 = row.max_custom_prc2;
    s.qty = 1;
    s.product_sku_id = 0;
    s.bar_code = row.bar_code.isEmpty() ? row.bar_code1 : row.bar_code;
    s.flag = flag;
    // Appends without looking for an earlier line of the same goods, and before sendCart, so the
    // line is in the cart by then.
    selectedProducts.update([&](QList<SaleItem> &cart) { cart.push_back(s); });
    sendCart(s);
}
