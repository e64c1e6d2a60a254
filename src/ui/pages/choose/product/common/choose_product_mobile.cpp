// What the phone screens of the goods chooser need of it: the lines of the current direction, the
// line and stocktake sheets, deleting a product's lines, and the stocktake difference.
#include "api_center/api/product_api.h"
#include "common/utils/i_number.h"
#include "ui/component/toast/i_toast.h"
#include "ui/pages/choose/product/common/choose_product_logic.h"
#include "ui/pages/shared/func_setting_center.h"

#include <QPointer>

// A sale keeps the whole cart, while the other bill types get a new list of the lines whose flag
// matches the current one, in cart order. A place in this result is therefore not always a place
// in the cart; onLineSheetResult turns one into the other.
QList<SaleItem> ChooseProductLogic::filterProducts() const
{
    if (billType == BillType::sale)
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
    // The line selectedProductsMap keeps for the product: the last of the current direction.
    const QList<SaleItem> &cart = selectedProducts();
    // Walking back from the end makes the first hit the last matching line: with product 7 at
    // places 0 and 3, both of the current flag, the result is 3.
    for (int i = int(cart.size()) - 1; i >= 0; --i)
        if (cart.at(i).product_id == productId && cart.at(i).flag == flag)
            return i;
    return -1;
}

double ChooseProductLogic::diffQty() const
{
    // Differences keep their sign while they are added, so 3 and -3 cancel to 0. The quantity
    // digits are applied once, to the total, so the rounding of single lines cannot pile up.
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
    const QList<SaleItem> &cart = selectedProducts();
    for (int i = 0; i < cart.size(); ++i) {
        const SaleItem &l = cart.at(i);
        if (l.product_id == row.id) {
            // The reference l points into the list being changed and later places shift after the
            // removal, so the loop must end here.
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
        // Id, SKU and flag must all agree, so a line of another SKU or of the other direction
        // stays.
        if (l.id == line.id && l.product_sku_id == line.product_sku_id && l.flag == line.flag) {
            selectedProducts.update([i](QList<SaleItem> &c) { c.removeAt(i); });
            // The purchase editor keeps its own lines: it must hear of the removal.
            sendCart(SaleItem{});
            return;
        }
    }
}

void ChooseProductLogic::openProductDetail(const ProductTransItem &row) { assembleProductDetail(row, std::nullopt, true); }

void ChooseProductLogic::modifyProductDetail(int index, const std::optional<PddItem> &pddItem,
                                             const std::optional<SaleItem> &originalSaleItem,
                                             const std::optional<SaleItem> &saleItem)
{
    if (isPopupShowing)
        return;
    // The sheet starts from saleItem when there is one, although the product id below is taken
    // from originalSaleItem first.
    const std::optional<SaleItem> line = saleItem ? saleItem : originalSaleItem;
    // A stocktake line takes precedence and needs only its own sheet opener. The check stands
    // before the flag is set, so leaving here cannot block later pop-ups.
    if (pddItem ? !openPddSheet : (!line || !openLineSheet))
        return;
    const int64_t productId = originalSaleItem ? originalSaleItem->product_id
        : saleItem                             ? saleItem->product_id
        : pddItem                              ? pddItem->id
                                               : 0;
    isPopupShowing = true;
    QPointer<ChooseProductLogic> self(this);
    const auto failed = [self] {
        if (self)
            self->isPopupShowing = false;
    };
    getProductDetails(productId, ChooseAddOptions{}, {}, failed, [self, index, pddItem, line](const ProductDetail &d) {
        if (!self)
            return;
        if (pddItem) {
            // The opener is tested again because it may have been taken away while the details
            // were being fetched; the flag must then be released, as no sheet comes up.
            if (!self->openPddSheet) {
                self->isPopupShowing = false;
                return;
            }
            const PddItem original = *pddItem;
            self->openPddSheet(d, *pddItem, [self, original](const PddItem &l) {
                if (self)
                    self->onPddSheetResult(l, original);
            });
            return;
        }
        if (!self->openLineSheet) {
            self->isPopupShowing = false;
            return;
        }
        self->openLineSheet(d, line, false, [self, index](const SaleItem &l) {
            if (self)
                self->onLineSheetResult(l, index);
        });
    });
}

void ChooseProductLogic::onLineSheetResult(const SaleItem &returned, std::optional<int> shownIndex)
{
    if (!shownIndex) {
        onPopupResult(returned, Operation::add);
        return;
    }
    // The tapped line is the one at that place among the lines shown, wherever it stands in the cart.
    int seen = -1;
    // With flags A, B, A in the cart, A current and shown place 1, the count is 0 at the first
    // line, skips the second and reaches 1 at the third, so at becomes 2.
    int at = -1;
    const QList<SaleItem> &cart = selectedProducts();
    for (int i = 0; i < cart.size(); ++i)
        if (billType == BillType::sale || cart.at(i).flag == flag)
            if (++seen == *shownIndex) {
                at = i;
                break;
            }
    if (at < 0)
        return;
    selectedProducts.update([&](QList<SaleItem> &c) { c[at] = returned; });
    sendCart(returned);
}

void ChooseProductLogic::onPddSheetResult(const PddItem &line, const PddItem &original)
{
    // The lookup uses the ids from before the edit, since the returned line may carry another SKU.
    // If the original line has left the cart meanwhile, the edit is dropped and nothing is sent.
    const int index = findExistingProductPdd(original.product_id, original.product_sku_id);
    if (index < 0)
        return;
    selectedPddProducts.update([&](QList<PddItem> &cart) { cart[index] = line; });
    sendPdd(line);
}
