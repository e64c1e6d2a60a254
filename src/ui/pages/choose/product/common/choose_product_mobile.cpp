// What the phone screens of the goods chooser need of it: the lines of the current direction, the
// line and stocktake sheets, deleting a product's lines, and the stocktake difference.
#include "api_center/api/product_api.h"
#include "common/utils/i_number.h"
#include "ui/component/toast/i_toast.h"
#include "ui/pages/choose/product/common/choose_product_logic.h"
#include "ui/pages/shared/func_setting_center.h"

#include <QPointer>

QList<SaleItem> ChooseProductLogic::filterProducts() const
{
    if (isSaleBill())
        return selectedProducts();
    QList<SaleItem> out;
    for (const SaleItem &l : selectedProducts())
        if (l.flag == flag)
            out.push_back(l);
    return out;
}

QHash<int64_t, SaleItem> ChooseProductLogic::selectedProductsMap() const
{
    QHash<int64_t, SaleItem> map;
    for (const SaleItem &l : filterProducts())
        map.insert(l.id, l); // a later line of the same id replaces an earlier one
    return map;
}

int ChooseProductLogic::cartIndexOfProduct(int64_t productId) const
{
    const QList<SaleItem> &cart = selectedProducts();
    for (int i = 0; i < cart.size(); ++i)
        if (cart.at(i).product_id == productId && cart.at(i).flag == flag)
            return i;
    return -1;
}

double ChooseProductLogic::diffQty() const
{
    double sum = 0.0;
    for (const PddItem &l : selectedPddProducts())
        sum += l.diff_qty;
    return INumber::toDoubleFromDoubleNumber(FuncSettingCenter::qtyDigit(), sum);
}

void ChooseProductLogic::updateFilterProducts()
{
    selectedProducts.refresh();
    emit cartChanged();
    emit rebuild();
}

void ChooseProductLogic::deleteSpuProduct(const ProductTransItem &row)
{
    if (isPdd())
        return;
    // The first line of the goods in the direction shown: unticking a return tile must not take
    // the purchase line of the same goods away.
    const QList<SaleItem> &cart = selectedProducts();
    for (int i = 0; i < cart.size(); ++i) {
        const SaleItem &l = cart.at(i);
        if (l.product_id == row.id && (isSaleBill() || l.flag == flag)) {
            selectedProducts.update([i](QList<SaleItem> &c) { c.removeAt(i); });
            emit cartChanged();
            return;
        }
    }
}

void ChooseProductLogic::findInAndOutProduct(const SaleItem &line)
{
    const QList<SaleItem> &cart = selectedProducts();
    for (int i = 0; i < cart.size(); ++i) {
        const SaleItem &l = cart.at(i);
        if (l.id == line.id && l.product_sku_id == line.product_sku_id && l.flag == line.flag) {
            selectedProducts.update([i](QList<SaleItem> &c) { c.removeAt(i); });
            // The purchase editor keeps its own lines: it must hear of the removal.
            sendCart(SaleItem{});
            return;
        }
    }
}

void ChooseProductLogic::openProductDetail(const ProductTransItem &row)
{
    // A stocktake keeps stocktake lines: the sale-line sheet would lose what it returns.
    if (isPdd() || row.spec_num != 0) {
        handleSelectProduct(row.id, row);
        return;
    }
    assembleProductDetail(row, std::nullopt, true);
}

void ChooseProductLogic::modifyProductDetail(int index, const std::optional<PddItem> &pddItem,
                                             const std::optional<SaleItem> &originalSaleItem,
                                             const std::optional<SaleItem> &saleItem)
{
    Q_UNUSED(index);
    if (isPopupShowing)
        return;
    if (pddItem ? !openPddSheet : (!saleItem || !openLineSheet))
        return;
    const int64_t productId = pddItem ? pddItem->product_id : saleItem->product_id;
    isPopupShowing = true;
    ProductApi::queryProductDetail(
        this, company().id, true, true, productId,
        [this](BackCode, const QString &msg) {
            isPopupShowing = false;
            IToast::showToast(msg);
        },
        [this, pddItem, originalSaleItem, saleItem](BackCode, const QString &, const Json &result) {
            const ProductDetail d = ProductDetail::fromJson(result);
            QPointer<ChooseProductLogic> self(this);
            if (pddItem) {
                if (!openPddSheet) {
                    isPopupShowing = false;
                    return;
                }
                const PddItem original = *pddItem;
                openPddSheet(d, *pddItem, [self, original](const PddItem &line) {
                    if (self)
                        self->onPddSheetResult(line, original);
                });
                return;
            }
            if (!openLineSheet) {
                isPopupShowing = false;
                return;
            }
            const std::optional<SaleItem> original = originalSaleItem ? originalSaleItem : saleItem;
            openLineSheet(d, saleItem, false, [self, original](const SaleItem &line) {
                if (self)
                    self->onLineSheetResult(line, original);
            });
        });
}

void ChooseProductLogic::onLineSheetResult(const SaleItem &returned, const std::optional<SaleItem> &original)
{
    if (!original) {
        onPopupResult(returned, Operation::add);
        return;
    }
    // The cart may have changed while the sheet was open: the line is found again by its key.
    const int index = findExistingProduct(original->id, original->product_sku_id, original->flag, original->unit_index,
                                          original->prc);
    if (index < 0)
        return;
    SaleItem line = returned;
    line.flag = original->flag;
    updateStockTip(line);
    selectedProducts.update([&](QList<SaleItem> &cart) { cart[index] = line; });
    sendCart(line);
}

void ChooseProductLogic::onPddSheetResult(const PddItem &line, const PddItem &original)
{
    const int index = findExistingProductPdd(original.product_id, original.product_sku_id);
    if (index < 0)
        return;
    selectedPddProducts.update([&](QList<PddItem> &cart) { cart[index] = line; });
    sendPdd(line);
}
