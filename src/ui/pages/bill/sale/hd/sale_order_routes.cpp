// The sale-order routes and the real dialogs, pages and devices behind the controllers' hooks.
#include "api_center/api/export_api.h"
#include "router/i_build_page.h"
#include "router/i_router.h"
#include "ui/component/dialog/i_common_alert_view.h"
#include "ui/component/dialog/i_text_field_alert_view.h"
#include "ui/component/toast/i_toast.h"
#include "ui/component/toast/loading/loading_manager.h"
#include "ui/pages/bill/common/bill_product_item.h"
#include "ui/pages/bill/sale/common/sale_bill_hooks.h"
#include "ui/pages/bill/sale/hd/hd_sale_return_page.h"
#include "ui/pages/bill/sale/mobile/mobile_sale_pages.h"
#include "ui/pages/filter/common_filter_view.h"
#include "ui/pages/func_module/print/common/print_worker.h"
#include "ui/pages/func_module/tts/tts_speak.h"
#include "common/style/i_colors.h"
#include "common/utils/i_number.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/dialog/i_show_alert_sheet.h"
#include "ui/pages/cashier/common/model/collect_money_logic.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Until the cashier's collect view exists: collects the rest of a credit sale in cash, through the
// shared collect step (settle mode is already set by the sale list).
QWidget *saleSettleCashView()
{
    auto *panel = new QWidget();
    panel->setObjectName(QStringLiteral("SaleSettleCashView"));
    auto *outer = new QVBoxLayout(panel);
    auto *card = new QWidget(panel);
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("background:#FFFFFF;border-radius:12px;"));
    card->setFixedWidth(420);
    auto *v = new QVBoxLayout(card);
    v->setContentsMargins(24, 20, 24, 20);
    v->setSpacing(16);
    CollectMoneyLogic *c = DI::find<CollectMoneyLogic>();
    auto *title = new QLabel(QStringLiteral("收尾款"), card);
    title->setAlignment(Qt::AlignCenter);
    v->addWidget(title);
    auto *amount = new QLabel(QStringLiteral("￥ ") + INumber::formatCurrency(c ? c->totalAmt() : 0.0), card);
    amount->setAlignment(Qt::AlignCenter);
    QFont f = amount->font();
    f.setPixelSize(28);
    f.setBold(true);
    amount->setFont(f);
    v->addWidget(amount);
    auto *buttons = new QHBoxLayout();
    buttons->addStretch();
    buttons->addWidget(new ICustomButton({.text = QStringLiteral("取消"),
                                          .backgroundColors = {IColors::c_white()},
                                          .borderColor = IColors::c_border_color(),
                                          .width = 100,
                                          .height = 36,
                                          .onTap = [] { IRouter::pop(); }},
                                         card));
    buttons->addWidget(new ICustomButton({.text = QStringLiteral("现金收款"),
                                          .backgroundColors = {IColors::c_main_default()},
                                          .width = 120,
                                          .height = 36,
                                          .margin = QMargins(12, 0, 0, 0),
                                          .onTap = [] {
                                              if (CollectMoneyLogic *logic = DI::find<CollectMoneyLogic>()) {
                                                  logic->switchType(1);
                                                  logic->doCashPay();
                                              }
                                          }},
                                         card));
    v->addLayout(buttons);
    outer->addWidget(card, 0, Qt::AlignCenter);
    return panel;
}

} // namespace

void SaleBillHooks::installDefaults()
{
    SaleBillHooks &h = instance();
    if (!h.confirm)
        h.confirm = [](const QString &message, std::function<void()> onConfirm) {
            ICommonAlertView::show({.message = message, .rightOnTap = std::move(onConfirm)});
        };
    if (!h.openCollectView)
        h.openCollectView = [](std::function<void()> closed) {
            iShowCommonAlert(saleSettleCashView(), CommonAlertArgs{.barrierDismissible = true, .onClosed = std::move(closed)});
        };
    if (!h.closeCollectView)
        h.closeCollectView = [] { IRouter::pop(); };
    if (!h.showSuccessView)
        h.showSuccessView = [](const QString &text) { IToast::showToast(text); };
    if (!h.speak)
        h.speak = [](const QString &text) { TtsSpeak::speak(text); };
    if (!h.cashDrawerCommand)
        h.cashDrawerCommand = [](bool showToast) { PrintWorker::cashDrawerCommand(showToast); };
    if (!h.ticketPrint)
        h.ticketPrint = [](const Sale &sale) { PrintWorker::ticketPrint(BillType::sale, sale, false); };
    if (!h.showFilter)
        h.showFilter = [](CommonFilterLogic *filter, const QList<FilterType> &types, std::function<void()> onSure) {
            CommonFilterView::show(filter, std::move(onSure), types);
        };
    if (!h.exportSaleList)
        h.exportSaleList = [](const CommonTransRequest &request) {
            IToast::showLoading();
            ExportApi::exportSaleList(
                ApiContext::none(), request, [](BackCode, const QString &msg) { IToast::showToast(msg); },
                [](BackCode, const QString &msg, const Json &) { IToast::showToast(msg); });
        };
    if (!h.openReturnPage)
        h.openReturnPage = [](int64_t saleId) {
            IRouter::jumpToNextPage(SendArguments(QStringLiteral("/sale_return"), ITransition::push, FromWhere::none, QString(),
                                                  QString(), std::make_shared<BillSendPop>(BillType::none, saleId, Operation::add)));
        };
    if (!h.openReturnAllView)
        h.openReturnAllView = [] { HDSaleReturnAllView::show(); };
    if (!h.inputRemark)
        h.inputRemark = [](const QString &text, const QString &title, int maxLength, std::function<void(const QString &)> done) {
            ITextFieldAlertView::show(QStringLiteral("请输入"), std::move(done), title,
                                      ITextFieldAlertArgs{.text = text, .maxLength = maxLength});
        };
    if (!h.closeReturn)
        h.closeReturn = [] { IRouter::pop(PopArguments::make()); };
}

void registerSaleOrderPages()
{
    SaleBillHooks::installDefaults();
    IBuildPage::registerPage(QStringLiteral("/sale_return"), [](const SendArguments &) {
        if (!DI::isRegistered<SaleReturnLogic>())
            DI::put(new SaleReturnLogic());
        return new HDSaleReturnPage();
    });
    registerMobileSalePages();
}
