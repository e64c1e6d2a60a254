// The purchase and stocktake routes, and the real dialogs and navigation behind their hooks.
#include "router/i_build_page.h"
#include "router/i_router.h"
#include "ui/component/dialog/i_common_alert_view.h"
#include "ui/pages/bill/pdd/common/pdd_edit_logic.h"
#include "ui/pages/bill/pdd/common/pdd_logic.h"
#include "ui/pages/bill/pdd/hd/hd_pdd_edit_page.h"
#include "ui/pages/bill/pdd/hd/hd_pdd_page.h"
#include "ui/pages/bill/pur/common/pur_edit_logic.h"
#include "ui/pages/bill/pur/common/pur_logic.h"
#include "ui/pages/bill/pur/common/stock_bill_ports.h"
#include "ui/pages/bill/pur/hd/hd_pur_edit_page.h"
#include "ui/pages/bill/pur/hd/hd_pur_page.h"
#include "ui/pages/bill/pur/hd/stock_bill_routes.h"
#include "ui/pages/bill/pur/mobile/mobile_stock_bill_pages.h"
#include "ui/pages/cashier/common/view/bill_input_view.h"
#include "ui/pages/cashier/common/view/remark_input_view.h"
#include "ui/pages/filter/common_filter_view.h"

// Fills each hook with a call to a real dialog or to the router. The lambdas capture nothing, so
// the struct can be copied into any number of controllers and outlive this call.
StockBillPorts stockBillScreenPorts()
{
    StockBillPorts h;
    h.confirm = [](const QString &title, const QString &message, std::function<void()> onConfirm) {
        ICommonAlertViewArgs a;
        a.title = title;
        a.message = message;
        // The confirmation runs from the right button. No callback is set for the left one, so the
        // controller is not told of a refusal.
        a.rightOnTap = std::move(onConfirm);
        ICommonAlertView::show(a);
    };
    h.alert = [](const StockBillAlert &alert) {
        ICommonAlertViewArgs a;
        a.title = alert.title;
        a.subtitle = alert.subtitle;
        a.message = alert.message;
        // A subtitle switches the text to left alignment; without one the dialog's default
        // alignment stays.
        if (!alert.subtitle.isEmpty())
            a.textAlign = Qt::AlignLeft;
        // Copied because the alert is a reference that may be gone by the time a button is tapped.
        // It may also be empty, hence the check in each tap handler.
        auto answer = alert.onButton;
        // No button and one button are treated alike: a single right button that answers 0. With
        // an empty list value() falls back to the default text.
        if (alert.buttons.size() <= 1) {
            a.alertStyle = AlertStyle::onlyRightButton;
            a.rightButtonText = alert.buttons.value(0, QStringLiteral("知道了"));
            a.rightOnTap = [answer] {
                if (answer)
                    answer(0);
            };
        } else {
            // Indexes follow the list, left to right: for two buttons A and B, tapping A answers 0
            // and tapping B answers 1. Entries after the second are not shown.
            a.leftButtonText = alert.buttons.value(0);
            a.rightButtonText = alert.buttons.value(1);
            a.leftOnTap = [answer] {
                if (answer)
                    answer(0);
            };
            a.rightOnTap = [answer] {
                if (answer)
                    answer(1);
            };
        }
        ICommonAlertView::show(a);
    };
    h.showFilter = [](CommonFilterLogic *filter, const QList<FilterType> &types, std::function<void()> onSure) {
        // The view takes the callback before the filter types, the reverse of the hook; the two
        // input hooks below also move their callback to the front.
        CommonFilterView::show(filter, std::move(onSure), types);
    };
    h.inputRemark = [](const QString &text, int maxLength, std::function<void(const QString &)> done) {
        RemarkInputView::show(std::move(done), text, maxLength);
    };
    h.inputAmount = [](BillInputType type, double value, std::function<void(double)> done) {
        BillInputView::show(std::move(done), type, value);
    };
    h.openPage = [](const SendArguments &arguments, IRouter::PopCallback popCallback) {
        // Pages open in the main area's navigator, and the pop callback is handed on to receive
        // the result when the page closes.
        return IRouter::jumpToNextPage(arguments, NestNavID::appMain, std::move(popCallback));
    };
    h.closePage = [](const std::optional<PopArguments> &result) { IRouter::pop(result); };
    return h;
}

// The ports are taken by value and copied into each builder, since the builders run at navigation
// time, long after this call. Registration alone makes no page and no controller.
void registerStockBillPages(StockBillPorts ports)
{
    IBuildPage::registerPage(QStringLiteral("/hd_pur"),
                             [ports](const SendArguments &) { return new HDPurPage(stockBillLogic<PurLogic>(ports)); });
    // The editor's controller: the registered one (the AI bill may have made it), else made here.
    IBuildPage::registerPage(QStringLiteral("/pur_edit"), [ports](const SendArguments &a) {
        // An editor controller that is already registered is used as it is; the ports and the
        // route arguments given here then have no effect on it. Otherwise the new one is put into
        // the registry, where the next lookup finds it.
        return new HDPurEditPage(DI::isRegistered<PurEditLogic>() ? DI::find<PurEditLogic>() : DI::put(new PurEditLogic(ports, a)));
    });
    IBuildPage::registerPage(QStringLiteral("/mobile_pur_detail"),
                             [ports](const SendArguments &) { return new MobilePurDetailPage(stockBillLogic<PurLogic>(ports)); });
    IBuildPage::registerPage(QStringLiteral("/hd_pdd"),
                             [ports](const SendArguments &) { return new HDPddPage(stockBillLogic<PddLogic>(ports)); });
    IBuildPage::registerPage(QStringLiteral("/mobile_pdd_detail"),
                             [ports](const SendArguments &) { return new MobilePddDetailPage(stockBillLogic<PddLogic>(ports)); });
    // The desktop and phone stocktake editors get their controller through the same binding, so
    // they differ in the page class alone.
    IBuildPage::registerPage(QStringLiteral("/hd_pdd_edit"),
                             [ports](const SendArguments &) { return new HDPddEditPage(PddEditBinding::obtain(ports)); });
    IBuildPage::registerPage(QStringLiteral("/mobile_pdd_edit"),
                             [ports](const SendArguments &) { return new MobilePddEditPage(PddEditBinding::obtain(ports)); });
    // Each stocktake editor route also gets a binding with the same ports as its page builder; a
    // further editor route would have to be added to this list too.
    for (const char *key : {"/hd_pdd_edit", "/mobile_pdd_edit"})
        IBuildPage::registerBinding(QString::fromLatin1(key), [ports] { PddEditBinding::dependencies(ports); });
}
