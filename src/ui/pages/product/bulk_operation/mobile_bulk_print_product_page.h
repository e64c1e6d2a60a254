#pragma once
// "/mobile_bulk_print_product" ("选择商品"): SKU-unit rows with a pick box each, a pick-all box
// and the print button "打印标签". The page owns its controller.
#include "ui/pages/product/bulk_operation/bulk_print_product_logic.h"
#include "ui/pages/product/bulk_operation/mobile_bulk_product_page.h"

class ICustomButton;

using MobileBulkPrintProductListView = MobileBulkProductListView<BulkPrintProductLogic>;

class MobileBulkPrintProductPage : public MobileBulkProductPage<BulkPrintProductLogic> {
    Q_OBJECT
public:
    explicit MobileBulkPrintProductPage(const SendArguments &arguments, QWidget *parent = nullptr);

    ICustomButton *printButton() const { return _print; }
    // Closes the page without a result.
    void close();

private:
    void addActionButtons(QHBoxLayout *row, QWidget *bar, int picked) override;

    ICustomButton *_print = nullptr;
};
