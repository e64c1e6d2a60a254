/*
 * Takes a receipt from the saved sale to the printer and kicks the cash drawer. ticketPrint makes
 * the bound receipt printer the current one, checks it, gets the customer's figures where the
 * receipt shows them, and hands both to _bluePrint, which builds the bytes and sends them. The
 * current printer kept by IBluetoothPrinterWork is shared state, so selectReceiptPrinter has to
 * run before checkIsConnected in each job.
 */
#include "ui/pages/func_module/print/common/print_worker.h"

#include "api_center/api/company_api.h"
#include "api_center/model/bill/sale.h"
#include "api_center/model/company/company.h"
#include "bridge/work/bluetooth_printer_work.h"
#include "common/utils/mine_log_util.h"
#include "router/i_router.h"
#include "storage/print_storage.h"
#include "ui/component/dialog/i_common_alert.h"
#include "ui/component/toast/i_toast.h"
#include "ui/pages/func_module/print/common/bluetooth_format.h"
#include "ui/pages/func_module/print/common/windows_printer_helper.h"
#include "ui/pages/func_module/print/setting/print_setting_send.h"

#include <exception>

namespace {

void selectReceiptPrinter()
{
    const PrinterDevice bound = PrintStorage::getSettingPrinter(PrintType::smallTicket);
    IBluetoothPrinterWork().currentPrinter = bound;
}

} // namespace

bool PrintWorker::checkIsConnected()
{
    // "Connected" means that a printer with a name is set; the device itself is not contacted
    // here.
    const auto &p = IBluetoothPrinterWork().currentPrinter;
    return p && !p->name.isEmpty();
}

void PrintWorker::ticketPrint(BillType billType, const Sale &sale, bool isAutoPrint)
{
    selectReceiptPrinter();
    if (!checkIsConnected()) {
        if (isAutoPrint) {
            IToast::showToast(kNotConnectedAutoText);
            return;
        }
        ICommonAlertViewArgs args;
        args.title = QStringLiteral("温馨提示");
        args.message = QStringLiteral("未连接到打印机，是否立即设置打印机？");
        args.rightOnTap = [] {
            IRouter::jumpToNextPage(SendArguments(QStringLiteral("/hd_print_setting"), ITransition::push, FromWhere::labelPrintPreView,
                                                  QString(), QString(), std::make_shared<PrintSettingSend>(PrintType::smallTicket)));
        };
        ICommonAlert::show(args);
        return;
    }
    // The sale is captured by value because the customer's answer may come after ticketPrint has
    // returned and the caller's reference has ended.
    _getPrintFrontData(billType, [sale](const CompanyDetail &detail) { _bluePrint(detail, sale); }, sale);
}

void PrintWorker::_getPrintFrontData(BillType billType, std::function<void(const CompanyDetail &)> callback, const Sale &sale)
{
    // The lookup costs a request, so it is made for a sale or sale return with at least one of the
    // two settings on. Otherwise the callback runs at once with an empty detail.
    const bool figures = PrintStorage::getPrintSetting(PrintContentKey::czye) || PrintStorage::getPrintSetting(PrintContentKey::syjf);
    if ((billType != BillType::sale && billType != BillType::saleReturn) || !figures) {
        callback(CompanyDetail{});
        return;
    }
    // A failed or unreadable answer prints zero balance and points: the receipt still goes out.
    CompanyApi::getCompanyDetail(
        ApiContext::none(), sale.base.company_id, [callback](BackCode, const QString &) { callback(CompanyDetail{}); },
        [callback](BackCode, const QString &, const Json &result) {
            CompanyDetail detail;
            try {
                detail = CompanyDetail::fromJson(result);
            } catch (const std::exception &e) {
                MineLogUtil::log(QStringLiteral("customer detail unreadable: ") + QString::fromUtf8(e.what()));
                detail = CompanyDetail{};
            }
            // Called outside the try, so an exception thrown while printing is not taken for an
            // unreadable answer.
            callback(detail);
        });
}

void PrintWorker::_bluePrint(const CompanyDetail &detail, const Sale &sale)
{
    // Built once, so the copies are identical; a count of 0 or less prints nothing.
    const QByteArray bytes = BluetoothFormat::fetchPrintData(sale, detail);
    const int copies = PrintStorage::getPrintCount();
    for (int i = 0; i < copies; ++i)
        WindowsPrinterHelper::printReceipt(bytes);
}

void PrintWorker::cashDrawerCommand(bool isShowToast)
{
    selectReceiptPrinter();
    if (!checkIsConnected()) {
        if (isShowToast)
            IToast::showToast(kNotConnectedDrawerText);
        return;
    }
    WindowsPrinterHelper::printReceipt(BluetoothFormat::fetchOpenCashDrawer(), {}, true);
}
