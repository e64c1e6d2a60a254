/*
 * Fills the pop-up callbacks of a chooser with phone versions. Each callback holds the chooser
 * weakly, opens a sheet or pushes a page, and hands the edited line back through the caller's done
 * function. Whichever way a pop-up ends, popupClosed() has to reach the chooser, so a sheet or
 * page that fails to open reports closed at once. The desktop set goes in first, because the phone
 * specification callback forwards to the one found there.
 */
#include "ui/pages/cashier/mobile/choose_product/mobile_choose_product_popups.h"

#include "router/i_router.h"
#include "ui/pages/cashier/mobile/choose_product/mobile_choose_product_detail_view.h"
#include "ui/pages/cashier/mobile/choose_product/mobile_pdd_choose_product_detail_view.h"
#include "ui/pages/choose/product/common/choose_product_logic.h"
#include "ui/pages/choose/product/common/choose_product_params.h"
#include "ui/pages/choose/product/hd/hd_choose_product_popups.h"

#include <QPointer>

void MobileChooseProductPopups::install(ChooseProductLogic *chooser)
{
    if (!chooser)
        return;
    // Must run before the assignments below: hdSpec is read from the chooser afterwards, and the
    // phone callbacks then replace the desktop ones.
    if (!chooser->openWeighPopup)
        HDChooseProductPopups::install(chooser);
    // A second pass would read the phone openSpecPopup into hdSpec and wrap it in itself.
    if (chooser->openLineSheet)
        return; // installed already
    // The callbacks are stored in the chooser itself, so they hold it weakly and do nothing once
    // it is gone.
    QPointer<ChooseProductLogic> c(chooser);
    const auto hdSpec = chooser->openSpecPopup;
    const auto closed = [c] {
        if (c)
            c->popupClosed();
    };
    chooser->openLineSheet = [c, closed](const ProductDetail &d, const std::optional<SaleItem> &line, bool canModifySpec,
                                         std::function<void(const SaleItem &)> done) {
        if (!c)
            return;
        MobileChooseProductDetailShowArgs args;
        args.canModifySpec = canModifySpec;
        args.saleItem = line;
        args.onClosed = closed;
        const auto result = [done](const SaleItem &l, Operation) {
            if (done)
                done(l);
        };
        // When show() returns false there is no sheet left to call onClosed, so it is called here.
        if (!MobileChooseProductDetailView::show(c->billType, c->company(), result, d, args))
            closed();
    };
    chooser->openPddSheet = [c, closed](const ProductDetail &d, const PddItem &line, std::function<void(const PddItem &)> done) {
        if (!c)
            return;
        const auto result = [done](const PddItem &l, Operation) {
            if (done)
                done(l);
        };
        if (!MobilePddChooseProductDetailView::show(result, line, d, closed))
            closed();
    };
    chooser->openSpecPopup = [c, closed, hdSpec](const ProductDetail &d) {
        if (!c)
            return;
        // Goods with specifications take the desktop specification pop-up in either layout.
        if (hdSpec)
            hdSpec(d);
        else
            closed();
    };
    chooser->openNewProductPopup = [c, closed](const ProductDetail &d) {
        if (!c)
            return;
        SendArguments a(QStringLiteral("/mobile_new_product_add"), ITransition::push, FromWhere::none, QString(), QString(),
                        std::make_shared<NewProductViewSendPop>(d, FromWhere::cashierView, c->billType));
        // The chooser stays busy until the page is gone; what it adds comes through getProductDetails.
        if (!IRouter::jumpToNextPage(a, NestNavID::appMain, [closed](const PopArguments &) { closed(); },
                                     [closed](const QString &) { closed(); }))
            closed();
    };
}
