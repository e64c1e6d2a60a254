/*
 * Fills the remarkOpener slot of SmallTicketSettingLogic with a function that opens
 * RemarkInputView, passing its four arguments on in the order show() takes.
 */
#include "ui/pages/cashier/hd/hd_cashier_dialogs.h"

#include "ui/pages/cashier/common/view/remark_input_view.h"
#include "ui/pages/func_module/print/setting/small_ticket_setting_logic.h"

void HDCashierDialogs::install()
{
    SmallTicketSettingLogic::remarkOpener() = [](const QString &title, const QString &text, int maxLength,
                                                 std::function<void(const QString &)> done) {
        RemarkInputView::show(std::move(done), text, maxLength, title);
    };
}
