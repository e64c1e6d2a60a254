// The sale-order routes and the real dialogs, pages and devices behind the controllers' hooks.
#include "common/helper_center/process_state.h"
#include "router/i_build_page.h"
#include "router/i_router.h"
#include "ui/component/dialog/i_common_alert_view.h"
#include "ui/component/toast/i_toast.h"
#include "ui/component/toast/loading/loading_manager.h"
#include "ui/pages/bill/sale/common/sale_bill_ports.h"
#include "ui/pages/bill/sale/hd/hd_sale_detail_page.h"
#include "ui/pages/bill/sale/hd/hd_sale_list_page.h"
#include "ui/pages/bill/sale/hd/hd_sale_return_page.h"
#include "ui/pages/bill/sale/mobile/mobile_sale_pages.h"
#include "ui/pages/cashier/common/view/cashier_success_view.h"
#include "ui/pages/cashier/common/view/remark_input_view.h"
#include "ui/pages/cashier/hd/hd_collect_money_view.h"
#include "ui/pages/filter/common_filter_view.h"
#include "ui/pages/func_module/export/hd_export_home_view.h"
#include "ui/pages/func_module/print/common/print_worker.h"
#include "ui/pages/func_module/tts/tts_speak.h"
#include "ui/pages/shared/bill_product_item.h"

// Connects the sale-bill controllers to concrete screens and devices and registers the routes that
// lead to them. One function fills a SaleBillPorts with lambdas that open dialogs, print, speak or
// navigate, so the controllers reach the screen through these hooks alone. The other takes such a
// set, hands copies to the page registrations and returns a function that opens the desktop detail
// of a sale. The ports must therefore be filled before the registration runs.
SaleBillPorts saleScreenPorts()
{
    SaleBillPorts h;
    h.confirm = [](const QString &title, const QString &message, std::function<void()> onConfirm) {
        ICommonAlertView::show({.title = title, .message = message, .rightOnTap = std::move(onConfirm)});
    };
    // The panel renders the registered collection, the one the opener collects with.
    h.openCollectView = [](CollectMoneyLogic *, std::function<void()> closed) { HDCollectMoneyView::show(std::move(closed)); };
    // This pops whatever route is on top, so the collect panel has to be the uppermost one when
    // the hook is called.
    h.closeCollectView = [] { IRouter::pop(); };
    h.showSuccessView = [](const QString &text) { CashierSuccessView::show(text); };
    h.speak = [](const QString &text) { TtsSpeak::speak(text); };
    h.cashDrawerCommand = [](bool showToast) { PrintWorker::cashDrawerCommand(showToast); };
    h.ticketPrint = [](const Sale &sale) { PrintWorker::ticketPrint(BillType::sale, sale, false); };
    h.showFilter = [](CommonFilterLogic *filter, const QList<FilterType> &types, std::function<void()> onSure) {
        CommonFilterView::show(filter, std::move(onSure), types);
    };
    h.exportSaleList = [](const CommonTransRequest &request) { ExportHelper::_exportSaleList(request); };
    // The sale id travels inside a BillSendPop, while the lines to return come from the
    // SaleReturnLogic that must already be registered.
    h.openReturnPage = [](int64_t saleId) {
        IRouter::jumpToNextPage(SendArguments(QStringLiteral("/sale_return"), ITransition::push, FromWhere::none, QString(),
                                              QString(), std::make_shared<BillSendPop>(BillType::none, saleId, Operation::add)));
    };
    h.openReturnAllView = [] { HDSaleReturnAllView::show(); };
    h.inputRemark = [](const QString &text, const QString &title, int maxLength, std::function<void(const QString &)> done) {
        RemarkInputView::show(std::move(done), text, maxLength, title);
    };
    h.closeReturn = [] { IRouter::pop(PopArguments::make()); };
    return h;
}

// The ports are passed by value and captured by copy, so the caller's struct may go away
// afterwards. Hooks changed later in that struct don't reach pages registered here.
std::function<void(int64_t saleId)> registerSaleOrderPages(SaleBillPorts ports)
{
    // The builder reports a fault when no SaleReturnLogic is registered, because the page takes no
    // controller as an argument.
    IBuildPage::registerPage(QStringLiteral("/sale_return"), [](const SendArguments &) {
        // The sale list makes the return controller before it opens the page.
        if (!DI::isRegistered<SaleReturnLogic>())
            ProcessState::fault(QStringLiteral("/sale_return opened without its SaleReturnLogic"));
        return new HDSaleReturnPage();
    });
    registerMobileSalePages(ports);
    TabSalePage::registerPage(ports);
    return [ports](int64_t saleId) { HDSaleDetailPage::showView(ports, saleId); };
}
