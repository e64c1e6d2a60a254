#include "ui/pages/cashier/hd/hd_cashier_dialogs.h"

#include "router/i_router.h"
#include "ui/pages/cashier/common/view/bill_input_view.h"
#include "ui/pages/cashier/common/view/cashier_success_view.h"
#include "ui/pages/cashier/common/view/discount_view.h"
#include "ui/pages/cashier/common/view/remark_input_view.h"
#include "ui/pages/cashier/hd/hd_collect_money_view.h"
#include "ui/pages/cashier/hd/hd_scan_pay_timer_view.h"
#include "ui/pages/func_module/print/setting/small_ticket_setting_logic.h"

CashierHooks HDCashierDialogs::ports()
{
    CashierHooks h;
    h.inputRemark = [](const QString &remark, std::function<void(const QString &)> done) {
        RemarkInputView::show(std::move(done), remark);
    };
    h.inputAmount = [](BillInputType type, double current, std::function<void(double)> done) {
        BillInputView::show(std::move(done), type, current);
    };
    h.openDiscountView = [] { DiscountView::show(); };
    h.openCollectView = [](std::function<void()> closed) { HDCollectMoneyView::show(std::move(closed)); };
    h.showSuccessView = [](const QString &text) { CashierSuccessView::show(text); };
    h.showScanPayWaitPopup = [](CollectMoneyLogic *logic) { HdScanPayTimerView::showPopup(logic); };
    h.closeTopPage = [] { IRouter::pop(); };
    h.openWebPage = [](const SendArguments &arguments, std::function<void()> popped) {
        IRouter::jumpToNextPage(arguments, NestNavID::appMain, [popped = std::move(popped)](const PopArguments &) {
            if (popped)
                popped();
        });
    };
    return h;
}

void HDCashierDialogs::install()
{
    SmallTicketSettingLogic::remarkOpener() = [](const QString &title, const QString &text, int maxLength,
                                                 std::function<void(const QString &)> done) {
        RemarkInputView::show(std::move(done), text, maxLength, title);
    };
}
