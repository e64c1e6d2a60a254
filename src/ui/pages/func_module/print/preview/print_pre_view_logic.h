#pragma once
// The label print preview: one label row per barcode of the goods it was given, the copies and
// the label printer, and the hand-over to the label print task.
#include "api_center/model/product/product_detail.h"
#include "api_center/model/product/product_trans.h"
#include "storage/print_storage.h"
#include "ui/base/base_controller.h"
#include "ui/base/rx.h"
#include "ui/pages/func_module/print/common/barcode_info_values.h"
#include "ui/pages/func_module/print/setting/small_ticket_setting_logic.h"

#include <QList>
#include <QPointer>
#include <optional>

class ITextController;

class PrintPreViewLogic : public BaseController {
    Q_OBJECT
public:
    explicit PrintPreViewLogic(QObject *parent = nullptr);

    Rx<QList<ProductTransItem>> labelRows;
    Rx<int> printCount{1};
    Rx<int> currentIndex{0};
    Rx<PrinterDevice> labelPrinter;
    LabelPaperSize labelPaperSize;
    QPointer<ITextController> countController;

    void splitAndAddProductTran(const QList<ProductTransItem> &rows);
    void productDetailAddTrans(const std::optional<ProductDetail> &detail);
    void toChangePrintCount(OperationType type, std::optional<int> count = std::nullopt);
    bool isShowMore() const { return labelRows.value().size() > 1; }
    void selectPrinter();
    void reloadLabelPaperSize();
    void print();

    // What the card of one label row shows.
    BarcodeInfoValues cardValues(const ProductTransItem &row) const;
    // "共n个条码，m张标签" with n rows and m labels.
    int labelCount() const;

    // Starts the label task; the print worker installs itself, tests watch here.
    using LabelPrinter = std::function<void(const QList<ProductTransItem> &rows, int printCount)>;
    static LabelPrinter &labelPrinterRunner();
};
