/*
 * Sets, generates and checks barcodes for the goods being edited. Server replies come back
 * asynchronously, so each handler holds a QPointer to the shared edit state and stops if that
 * state is gone. Batch generation works either on the product's own sku rows or on the temporary
 * ones, and both routes share the same parsing and filling steps. Edits to a single row find their
 * target by comparing specs.
 */
#include "ui/pages/product/edit/common/product_barcode_helper.h"

#include "api_center/api/product_api.h"
#include "common/utils/check.h"
#include "common/utils/mine_log_util.h"
#include "ui/component/toast/i_toast.h"
#include "ui/pages/product/edit/common/product_edit_state.h"

#include <QPointer>

void ProductBarcodeHelper::toChangeBarcode(const QString &code)
{
    MineLogUtil::log(QStringLiteral("code code code ") + code);
    logic->barcode.set(code);
    logic->toUpdate();
}

void ProductBarcodeHelper::createProductCode()
{
    QPointer<ProductEditState> lp(logic);
    ProductApi::createProductCode(logic, [lp](BackCode, const QString &, const Json &result) {
        if (!lp)
            return;
        MineLogUtil::log(QStringLiteral("创建商品编码：") + QString::fromStdString(result.dump()));
        lp->barcode.set(Check::checkStringValue(Check::checkMapValue(result).value("code", Json())));
        lp->toUpdate();
    });
}

// Pairs rows and codes by position, and a row that already has a code keeps it. With codes A, B, C
// and only the second row coded, the first gets A, the third gets C, and B stays unused.
void ProductBarcodeHelper::fillCodes(QList<SpecUnitSkuItem> &rows, const QStringList &codes)
{
    for (int i = 0; i < rows.size() && i < codes.size(); ++i)
        if (rows[i].code.isEmpty())
            rows[i].code = codes.at(i);
}

namespace {

// A reply without "codes" gives an empty list, and filling from that changes no row.
QStringList generatedCodes(const Json &result)
{
    QStringList out;
    for (const Json &c : Check::checkListValue(Check::checkMapValue(result).value("codes", Json::array())))
        out << Check::checkStringValue(c);
    return out;
}

} // namespace

void ProductBarcodeHelper::createProductCodeBatch()
{
    QPointer<ProductEditState> lp(logic);
    // Requests one code per row, counting rows already coded, because the filling goes by
    // position.
    ProductApi::createProductCodeBatch(logic, logic->goods().spec_unit_sku_list.size(), [lp](BackCode, const QString &, const Json &result) {
        if (!lp)
            return;
        MineLogUtil::log(QStringLiteral("生成条形码：") + QString::fromStdString(result.dump()));
        fillCodes(lp->goods().spec_unit_sku_list, generatedCodes(result));
        // The rows were changed in place through goods(), so the product has to be refreshed
        // explicitly.
        lp->product.refresh();
        lp->toUpdatePrice();
    });
}

void ProductBarcodeHelper::createProductCodeBatchTemp()
{
    QPointer<ProductEditState> lp(logic);
    ProductApi::createProductCodeBatch(logic, logic->tempSpecUnitSkuList.value().size(), [lp](BackCode, const QString &, const Json &result) {
        if (!lp)
            return;
        MineLogUtil::log(QStringLiteral("生成条形码：") + QString::fromStdString(result.dump()));
        const QStringList codes = generatedCodes(result);
        lp->tempSpecUnitSkuList.update([&codes](QList<SpecUnitSkuItem> &rows) { fillCodes(rows, codes); });
        lp->toUpdate();
    });
}

void ProductBarcodeHelper::toChangeTempSkuCode(const SpecUnitSkuItem &row, const QString &code)
{
    QList<SpecUnitSkuItem> &rows = product_edit::mutableValue(logic->tempSpecUnitSkuList);
    // Only the first row matching in spec and unit is changed; without a match nothing is
    // refreshed.
    for (SpecUnitSkuItem &r : rows) {
        if (!product_edit::sameSpecUnit(r, row))
            continue;
        MineLogUtil::log(r.toJson(), QStringLiteral("临时规格："));
        r.code = code;
        logic->tempSpecUnitSkuList.refresh();
        logic->toUpdate();
        return;
    }
}

QString ProductBarcodeHelper::getStockBarcodeFromSku(const StockListItem &row) const
{
    // The first sku row with matching spec ids supplies the code; no match gives an empty string.
    for (const SpecUnitSkuItem &s : logic->goods().spec_unit_sku_list)
        if (product_edit::sameSpecIds(s, row))
            return s.code;
    return {};
}

void ProductBarcodeHelper::toChangeStockSpecBarcode(const StockListItem &row, const QString &code)
{
    for (SpecUnitSkuItem &s : logic->goods().spec_unit_sku_list) {
        // Uses the same match as getStockBarcodeFromSku, so the code written here is the one read
        // back there.
        if (product_edit::sameSpecIds(s, row)) {
            s.code = code;
            return;
        }
    }
}

void ProductBarcodeHelper::checkProductCode(const QString &code, std::function<void()> onFree)
{
    if (code.isEmpty())
        return;
    QPointer<ProductEditState> lp(logic);
    // onFree is captured by copy because the handler runs after this method has returned.
    ProductApi::checkProductCode(logic, code, nullptr, [lp, code, onFree](BackCode, const QString &, const Json &result) {
        if (!lp)
            return;
        MineLogUtil::log(QStringLiteral("检查条形码：") + QString::fromStdString(result.dump()));
        if (Check::checkBoolValue(Check::checkMapValue(result).value("exist", Json(false)))) {
            IToast::showToast(QStringLiteral("条形码【") + code + QStringLiteral("】已存在"));
            return;
        }
        if (onFree)
            onFree();
    });
}
