/*
 * Keeps the state of a label preview: rows, copies, printer and paper size. Goods enter through
 * productDetailAddTrans or directly through splitAndAddProductTran, which splits them by code and
 * appends them to labelRows. cardValues turns one such row into the texts of a card, while print
 * hands all rows and the count to a replaceable runner.
 */
#include "ui/pages/func_module/print/preview/print_pre_view_logic.h"

#include "api_center/api/api_hooks.h"
#include "ui/component/toast/i_toast.h"
#include "ui/pages/func_module/print/common/label_print_worker.h"
#include "ui/pages/func_module/print/setting/label_setting_logic.h"

namespace {

// A copy that shares nothing with the row it came from.
ProductTransItem previewCopy(const ProductTransItem &row) { return ProductTransItem::fromJson(row.toJson()); }

} // namespace

PrintPreViewLogic::PrintPreViewLogic(QObject *parent)
    : BaseController(parent), labelPaperSize(PrintStorage::getLabelPaperSize())
{
    labelPrinter.set(PrintStorage::getSettingPrinter(PrintType::label));
}

PrintPreViewLogic::LabelPrinter &PrintPreViewLogic::labelPrinterRunner()
{
    // One runner for all instances, returned by reference so that it can be replaced; when it is
    // empty, print does nothing.
    static LabelPrinter runner = [](const QList<ProductTransItem> &rows, int count) { LabelPrintWorker::labelPrint(rows, count); };
    return runner;
}

void PrintPreViewLogic::splitAndAddProductTran(const QList<ProductTransItem> &rows)
{
    QList<ProductTransItem> made;
    // A row goes one of three ways: with its own bar_code it is kept as it is; without bar_code1,
    // or with unit_num at 1 or less, it gives one row per sku; otherwise one per code in
    // bar_code1.
    for (const ProductTransItem &row : rows) {
        if (!row.bar_code.isEmpty()) {
            made << row;
            continue;
        }
        if (row.bar_code1.isEmpty() || row.unit_num <= 1) {
            for (const SpecUnitSkuItem &sku : row.spec_unit_sku_list) {
                ProductTransItem one = previewCopy(row);
                // The list is cut to this one sku because cardValues reads colour and size from
                // the first entry.
                one.spec_unit_sku_list = {sku};
                one.bar_code = sku.code;
                made << one;
            }
            continue;
        }
        // "111/222" with a sku, price and unit for both codes gives two rows; a code that matches
        // no sku gives none.
        for (const QString &code : row.bar_code1.split(QLatin1Char('/'))) {
            ProductTransItem one = previewCopy(row);
            one.bar_code = code;
            // The code finds the sku, and the sku's unit_index finds the price and the unit. If
            // one of the three is missing the code is left out, so no label carries another unit's
            // price. The pointers lead into row, which does not change meanwhile.
            const SpecUnitSkuItem *sku = nullptr;
            for (const SpecUnitSkuItem &s : row.spec_unit_sku_list)
                if (s.code == code) {
                    sku = &s;
                    break;
                }
            if (!sku)
                continue;
            const PrcItem *prc = nullptr;
            for (const PrcItem &p : row.prc_list)
                if (p.unit_index == sku->unit_index) {
                    prc = &p;
                    break;
                }
            if (!prc)
                continue;
            const Unit *unit = nullptr;
            for (const Unit &u : row.unit_list)
                if (u.unit_index == sku->unit_index) {
                    unit = &u;
                    break;
                }
            if (!unit)
                continue;
            one.unit_name = unit->name;
            // Both ends of each range get this unit's own price, replacing what the copy brought
            // along; a missing second price counts as 0.
            one.min_custom_prc1 = one.max_custom_prc1 = prc->custom_prc1;
            one.min_custom_prc2 = one.max_custom_prc2 = prc->custom_prc2.value_or(0.0);
            one.spec_unit_sku_list = {*sku};
            made << one;
        }
    }
    // The new rows go in with a single update, behind those of earlier calls.
    labelRows.update([&made](QList<ProductTransItem> &list) { list += made; });
}

void PrintPreViewLogic::productDetailAddTrans(const std::optional<ProductDetail> &detail)
{
    if (!detail)
        return;
    ProductTransItem row;
    try {
        row = ProductTransItem::fromJson(detail->base.toJson());
    } catch (const std::exception &) {
        return; // a base that does not read as a goods row has nothing to label
    }
    // The first price and the first unit go onto the row before it is split; an empty list leaves
    // what the base gave.
    if (!detail->prc_list.isEmpty()) {
        row.min_custom_prc1 = detail->prc_list.first().custom_prc1;
        row.min_custom_prc2 = detail->prc_list.first().custom_prc2.value_or(0.0);
    }
    if (!detail->unit_list.isEmpty())
        row.unit_name = detail->unit_list.first().name;
    splitAndAddProductTran({row});
}

void PrintPreViewLogic::toChangePrintCount(OperationType type, std::optional<int> count)
{
    switch (type) {
    case OperationType::add: printCount.set(printCount.value() + 1); break;
    case OperationType::min: printCount.set(printCount.value() - 1); break;
    // A change without a number goes back to 1.
    case OperationType::change: printCount.set(count.value_or(1)); break;
    }
}

void PrintPreViewLogic::selectPrinter()
{
    const LabelSettingLogic::PrinterBindOpener &open = LabelSettingLogic::printerBindOpener();
    if (!open)
        return;
    // The choice may arrive after this controller is gone; the guarded pointer is then null and
    // the choice is dropped.
    QPointer<PrintPreViewLogic> self(this);
    open(PrintType::label, [self](const PrinterDevice &device) {
        if (!self)
            return;
        self->labelPrinter.set(device);
        emit self->rebuild();
    });
}

void PrintPreViewLogic::reloadLabelPaperSize()
{
    // Size and printer are both read again before rebuild is emitted, so a slot that calls
    // cardValues gets the new paper.
    labelPaperSize = PrintStorage::getLabelPaperSize();
    labelPrinter.set(PrintStorage::getSettingPrinter(PrintType::label));
    emit rebuild();
}

void PrintPreViewLogic::print()
{
    if (labelPrinter.value().name.isEmpty()) {
        IToast::showToast(QStringLiteral("请选择打印机"));
        return;
    }
    const LabelPrinter &run = labelPrinterRunner();
    if (!run)
        return;
    run(labelRows.value(), printCount.value());
}

// Three rows at a count of 2 make 6 labels.
int PrintPreViewLogic::labelCount() const { return int(labelRows.value().size()) * printCount.value(); }

BarcodeInfoValues PrintPreViewLogic::cardValues(const ProductTransItem &row) const
{
    BarcodeInfoValues v;
    v.code = row.bar_code;
    // A row without its own code shows that of its first sku; with no sku either, the code stays
    // empty and the card draws no bars.
    if (v.code.isEmpty() && !row.spec_unit_sku_list.isEmpty())
        v.code = row.spec_unit_sku_list.first().code;
    v.name = row.name;
    const auto [retail, member] = row.getRetailAndVipPrice(ApiHooks::prices());
    // The unit name follows the price with nothing between them: 12.5 and 件 read 12.5件.
    v.retailPrice = retail + row.unit_name;
    v.memberPrice = member + row.unit_name;
    if (!row.spec_unit_sku_list.isEmpty()) {
        // These are lookup keys, not display text: they have to match the spec names in the data.
        v.color = row.spec_unit_sku_list.first().getSpecDetailName(QStringLiteral("颜色"));
        v.size = row.spec_unit_sku_list.first().getSpecDetailName(QStringLiteral("尺码"));
    }
    v.paperSize = labelPaperSize;
    return v;
}
