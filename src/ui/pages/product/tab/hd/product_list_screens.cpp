// The screen side of the goods list controller: its questions, dialogs, the detail sheet, the
// filter sheet and the label preview.
#include "ui/component/dialog/i_common_alert_view.h"
#include "ui/pages/filter/common_filter_view.h"
#include "ui/pages/func_module/print/preview/print_pre_view_view.h"
#include "ui/pages/product/detail/hd/hd_product_detail_view.h"
#include "ui/pages/product/tab/common/product_list_logic.h"
#include "ui/pages/product/tab/hd/hd_product_list_dialogs.h"
#include "common/utils/mine_log_util.h"

void ProductListLogic::Screens::confirm(const QString &title, const QString &message, const std::optional<QString> &rightText,
                                        std::function<void()> onConfirm)
{
    ICommonAlertViewArgs a;
    a.title = title;
    a.message = message;
    a.rightButtonText = rightText;
    a.rightOnTap = std::move(onConfirm);
    ICommonAlertView::show(a);
}

void ProductListLogic::Screens::showFailedProducts() { HDFailedProductView::show(); }
void ProductListLogic::Screens::showMoveDialog() { HDMoveCategoryDialog::show(); }
void ProductListLogic::Screens::showSetCodeDialog() { HDProductSetCodeModeDialog::show(); }
void ProductListLogic::Screens::showStartDialog() { HDStartProductDialog::show(); }

void ProductListLogic::Screens::showDetail(const SendArguments &arguments)
{
    HDProductDetailView::show(
        arguments, [](const QString &change) { MineLogUtil::log(QStringLiteral("商品详情变化: ") + change); },
        [](const PopArguments &p) { MineLogUtil::log(QStringLiteral("商品详情关闭: ") + jsonText(p.toJson())); });
}

void ProductListLogic::Screens::showFilter(CommonFilterLogic *filter, std::function<void()> onSure)
{
    CommonFilterView::show(filter, [onSure = std::move(onSure)](auto &&...) {
        if (onSure)
            onSure();
    }, {FilterType::product});
}

ProductListLogic::Screens::PreviewOpener &ProductListLogic::Screens::previewOpener()
{
    static PreviewOpener open = [](const QList<ProductTransItem> &rows, const std::optional<ProductDetail> &detail) {
        PrintPreViewView::show(rows, detail);
    };
    return open;
}
