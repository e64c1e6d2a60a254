#pragma once
// A saved sale as receipt rows (shared by the preview and the printer) and as ESC/POS bytes,
// measured as ReceiptMetrics says.
#include "storage/print_storage.h"
#include "ui/pages/func_module/print/common/pre_view_data.h"
#include "ui/pages/func_module/print/common/receipt_metrics.h"

#include <QByteArray>
#include <array>
#include <optional>

struct Sale;
struct SaleItem;
struct CompanyDetail;

class BluetoothFormat : public ReceiptMetrics {
public:
    static QList<PreViewData> fetchShowDataWith(const Sale &sale, const CompanyDetail &detail);
    // The bytes for the printer the next job goes to (the print worker's current printer).
    static QByteArray fetchPrintData(const Sale &sale, const CompanyDetail &detail);
    static QByteArray fetchPrintData(const Sale &sale, const CompanyDetail &detail, const std::optional<PrinterDevice> &printer);
    // ESC p 0 50 250: pulse on drawer pin 2.
    static QByteArray fetchOpenCashDrawer();

    static PrintBillInfo _fetchBillInfoDict(const Sale &sale);
    static inline const QString kDashedText = QStringLiteral(
        "- - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - -");

private:
    static PreViewData _fetchSingle(const QString &text, Qt::Alignment alignment = Qt::AlignLeft,
                                    IFontSize size = IFontSize::mainSubSmall, bool bold = false);
    static PreViewData _fetchBetween(const QString &label, const QString &value, bool bold = false);
    static PreViewData _fetchAuto(const QList<PreviewProductData> &cells, const QString &remark = QString());
    static PreViewData _fetchMutli(const QStringList &texts);
    static PreViewData _fetchLineWithAlignment();
    static PreViewData _fetchSpaceWithAlignment();
    static void _fetchItems(QList<PreViewData> &rows, const QString &remark, int prcDigits, int qtyDigits,
                            const QList<SaleItem> &items, PaperSize paper, bool clothing);
};
