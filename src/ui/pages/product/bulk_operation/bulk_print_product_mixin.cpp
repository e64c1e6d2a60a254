// The screen side of bulk label printing: the missing-barcode question, the preview, and the
// code-generation request.
#include "api_center/api/product_api.h"
#include "common/i18n/i18n_text.h"
#include "common/utils/check.h"
#include "ui/base/framework_hooks.h"
#include "ui/component/dialog/i_common_alert.h"
#include "ui/pages/product/bulk_operation/bulk_print_product_logic.h"

// Returns a reference to one opener shared by the whole program: assigning to it installs the
// preview. It starts empty.
BulkPrintProductMixin::PreviewOpener &BulkPrintProductMixin::previewOpener()
{
    static PreviewOpener open; // the preview window (installProductListScreens)
    return open;
}

void BulkPrintProductMixin::showEmptyDialog(std::function<void()> onConfirm)
{
    ICommonAlertViewArgs a;
    a.title = iTr(QStringLiteral("部分商品无条形码"));
    a.message = iTr(QStringLiteral("是否随机生成所有条形码后再打印"));
    a.rightButtonText = iTr(QStringLiteral("生成并打印"));
    // Only the right button gets an action here; the caller's function is moved in, as it is not
    // needed afterwards.
    a.rightOnTap = std::move(onConfirm);
    ICommonAlert::show(a);
}

void BulkPrintProductMixin::goToPrintPreviewPage(const QList<PrintProductItem> &rows, const PrintProducts &summary)
{
    if (summary.selectCount == 0 && summary.printCount == 0) {
        FrameworkHooks::callShowToast(iTr(QStringLiteral("请勾选商品")));
        return;
    }
    if (summary.printCount == 0) {
        FrameworkHooks::callShowToast(iTr(QStringLiteral("打印份数不能为0")));
        return;
    }
    // One entry per row handed in. The summary serves the checks above and is not passed on.
    QList<ProductTransItem> list;
    list.reserve(rows.size());
    for (const PrintProductItem &r : rows)
        list << r.toTransItem();
    // With no opener installed, nothing happens.
    if (const PreviewOpener &open = previewOpener())
        open(list);
}

// Sends one JSON item per requested SKU and unit, and hands the parsed codes to the callback. The
// callback is copied into the answer handler, since the answer can come after this method has
// returned.
void BulkPrintProductMixin::batchSetProductBatchCodeBySkuId(
    const ApiContext &context, const QList<PrintProductGencodeRequest> &list,
    std::function<void(const QString &msg, const QList<PrintProductGencodeResponse> &)> callback)
{
    QList<Json> items;
    for (const PrintProductGencodeRequest &r : list)
        items << r.toJson();
    // A failure calls nothing; the print button runs the whole step again.
    ProductApi::batchSetProductBatchCodeBySkuId(
        context, items,
        [callback](BackCode, const QString &msg, const Json &result) {
            QList<PrintProductGencodeResponse> codes;
            // A result without a list is passed on as a default Json, and entries that are no
            // objects are skipped, so the callback may receive fewer codes than were asked for, or
            // none.
            const Json list = Check::checkListValue(result.is_object() && result.contains("list") ? result["list"] : Json());
            for (const Json &m : list)
                if (m.is_object())
                    codes << PrintProductGencodeResponse::fromJson(m);
            if (callback)
                callback(msg, codes);
        });
}
