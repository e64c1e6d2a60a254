/*
 * Fills the chooser's three pop-up hooks, so the chooser can open desktop pop-ups by calling its
 * own function members. Finished lines return through onPopupResult or onPopupResultPdd, and the
 * end of a pop-up is reported through popupClosed.
 */
#include "ui/pages/choose/product/hd/hd_choose_product_popups.h"

#include "ui/pages/choose/product/common/choose_product_logic.h"
#include "ui/pages/choose/product/hd/hd_choose_product_detail_view.h"
#include "ui/pages/choose/product/hd/hd_new_product_view.h"
#include "ui/pages/choose/product/hd/hd_simple_product_weighing.h"

#include <QPointer>

void HDChooseProductPopups::install(ChooseProductLogic *chooser)
{
    if (!chooser)
        return;
    // The callbacks handed to pop-ups may run after the chooser is destroyed; the QPointer is null
    // by then, and each lambda checks it first.
    QPointer<ChooseProductLogic> c(chooser);
    const auto closed = [c] {
        if (c)
            c->popupClosed();
    };
    chooser->openSpecPopup = [c, closed](const ProductDetail &d) {
        if (!c)
            return;
        HDChooseProductDetailShowArgs args;
        args.onClosed = closed;
        const auto result = [c](const ChooseLine &line, Operation operation) {
            if (!c)
                return;
            if (const auto *sale = std::get_if<SaleItem>(&line))
                c->onPopupResult(*sale, operation);
            else if (const auto *pdd = std::get_if<PddItem>(&line))
                c->onPopupResultPdd(*pdd, operation);
        };
        // A null route means no pop-up opened, so closed is called here to let the chooser clear
        // its busy mark.
        if (!HDChooseProductDetailView::show(c->billType, c->company(), result, d, args))
            closed();
    };
    chooser->openWeighPopup = [c, closed](const ProductDetail &d, std::optional<int64_t> skuId) {
        if (!c)
            return;
        const auto result = [c](const ChooseLine &line, Operation operation) {
            if (!c)
                return;
            // Only sale lines are passed on from weighing; a PddItem is dropped.
            if (const auto *sale = std::get_if<SaleItem>(&line))
                c->onPopupResult(*sale, operation, true);
        };
        if (!HDSimpleProductWeighing::show(c->billType, d, result, skuId, closed))
            closed();
    };
    chooser->openNewProductPopup = [c, closed](const ProductDetail &d) {
        if (!c)
            return;
        if (!HDNewProductView::show(HDNewProductView::arguments(d, c->billType), closed))
            closed();
    };
}
