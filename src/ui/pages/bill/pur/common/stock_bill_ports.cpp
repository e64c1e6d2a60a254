/*
 * Runs the voiding of a bill from question to result: confirm port, loading overlay, cloud call,
 * then the caller's voided function. The owner is held weakly throughout, since it can go away
 * while the dialog or the request is open.
 */
#include "ui/pages/bill/pur/common/stock_bill_ports.h"

#include "ui/base/base_controller.h"
#include "ui/component/toast/i_toast.h"
#include "ui/component/toast/loading/loading_manager.h"

#include <QPointer>

void stockBillConfirmInvalid(const StockBillPorts &hooks, BaseController *owner, int64_t billId, StockBillInvalidApi send,
                             std::function<void(int64_t billId)> voided)
{
    if (!hooks.confirm)
        return;
    QPointer<BaseController> self(owner);
    hooks.confirm(QStringLiteral("确认作废"), QStringLiteral("作废后不可恢复，确认要作废该单据吗？"), [self, billId, send, voided] {
        if (!self)
            return;
        IToast::showLoading({.message = QStringLiteral("正在作废单据")});
        send(
            self.data(), billId,
            [](BackCode, const QString &msg) {
                // The toast takes the overlay's place; an empty message ends the overlay all the same.
                LoadingManager::dismissLoading();
                IToast::showToast(msg);
            },
            [self, billId, voided](BackCode, const QString &, const Json &) {
                LoadingManager::dismiss();
                // The overlay is taken down before this test, so it ends even when the owner is
                // gone.
                if (self)
                    voided(billId);
            });
    });
}
