// The screen side of the goods list controller: its questions, dialogs, the detail sheet, the
// filter sheet and the label preview.
#include "ui/pages/product/tab/hd/product_list_screens.h"

#include "common/utils/mine_log_util.h"
#include "router/navigator.h"
#include "ui/component/dialog/i_common_alert_view.h"
#include "ui/pages/filter/common_filter_view.h"
#include "ui/pages/func_module/print/preview/print_pre_view_view.h"
#include "ui/pages/product/detail/hd/hd_product_detail_view.h"
#include "ui/pages/product/bulk_operation/bulk_print_product_logic.h"
#include "ui/pages/product/tab/common/product_list_logic.h"
#include "ui/pages/product/tab/hd/hd_product_list_dialogs.h"

// Assigns the function slots through which the list controller opens its screens, so the
// controller itself needs no dialog headers. It has to run before the controller asks for a
// screen; running it again just assigns the same functions anew.
void installProductListScreens()
{
    ProductListLogic::Screens::Views &v = ProductListLogic::Screens::views();
    v.confirm = [](const QString &title, const QString &message, const std::optional<QString> &rightText,
                   std::function<void()> onConfirm) {
        ICommonAlertViewArgs a;
        a.title = title;
        a.message = message;
        a.rightButtonText = rightText;
        // Confirming is tied to the right button; its text is passed on as given, including when
        // there is none.
        a.rightOnTap = std::move(onConfirm);
        ICommonAlertView::show(a);
    };
    v.showFailedProducts = [] { HDFailedProductView::show(); };
    // The dialog is returned as a plain QObject, so the caller can keep hold of it without knowing
    // its type.
    v.showMoveDialog = []() -> QObject * { return HDMoveCategoryDialog::show(); };
    v.showSetCodeDialog = [] { HDProductSetCodeModeDialog::show(); };
    v.showStartDialog = []() -> QObject * { return HDStartProductDialog::show(); };
    // Both callbacks merely write to the log, so a change made in the detail view does not update
    // the list from here.
    v.showDetail = [](const SendArguments &arguments) {
        HDProductDetailView::show(
            arguments, [](const QString &change) { MineLogUtil::log(QStringLiteral("商品详情变化: ") + change); },
            [](const PopArguments &p) { MineLogUtil::log(QStringLiteral("商品详情关闭: ") + jsonText(p.toJson())); });
    };
    v.showFilter = [](CommonFilterLogic *filter, std::function<void()> onSure) {
        // The generic parameter pack accepts and drops whatever the filter view passes, as onSure
        // takes no arguments and may be empty.
        CommonFilterView::show(filter, [onSure = std::move(onSure)](auto &&...) {
            if (onSure)
                onSure();
        }, {FilterType::product});
    };
    // Bulk printing has its own opener, which takes rows alone, while the list's opener below can
    // also pass a product detail.
    BulkPrintProductMixin::previewOpener() = [](const QList<ProductTransItem> &rows) {
        PrintPreViewView::show(rows);
    };
    ProductListLogic::Screens::previewOpener() = [](const QList<ProductTransItem> &rows, const std::optional<ProductDetail> &detail) {
        PrintPreViewView::show(rows, detail);
    };
}
