#pragma once
// "/mobile_bulk_edit_product" ("批量启用/停用"): the goods rows with a pick box each, a pick-all
// box and the "启用" / "停用" buttons. The page owns its controller.
#include "ui/pages/product/bulk_operation/bulk_edit_product_logic.h"
#include "ui/pages/product/bulk_operation/mobile_bulk_product_page.h"

class ICustomButton;

using MobileBulkEditProductListView = MobileBulkProductListView<BulkEditProductLogic>;

class MobileBulkEditProductPage : public MobileBulkProductPage<BulkEditProductLogic> {
    Q_OBJECT
public:
    explicit MobileBulkEditProductPage(const SendArguments &arguments, QWidget *parent = nullptr);

    ICustomButton *recoverButton() const { return _recover; }
    ICustomButton *stopButton() const { return _stop; }

private:
    void addActionButtons(QHBoxLayout *row, QWidget *bar, int picked) override;

    ICustomButton *_recover = nullptr;
    ICustomButton *_stop = nullptr;
};
