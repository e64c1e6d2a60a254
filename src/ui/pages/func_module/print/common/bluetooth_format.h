#pragma once
// A saved sale as receipt rows (shared by the preview and the printer) and as ESC/POS bytes.
// Widths are printer dots: 384, 576 and 816 a row on 58, 80 and 110 mm paper; a character takes
// 24 dots when its UTF-8 form has three bytes, else 12.
#include "storage/print_storage.h"
#include "ui/pages/func_module/print/common/pre_view_data.h"

#include <QByteArray>
#include <array>
#include <optional>

struct Sale;
struct SaleItem;
struct CompanyDetail;

class BluetoothFormat {
public:
    static QList<PreViewData> fetchShowDataWith(const Sale &sale, const CompanyDetail &detail);
    // The bytes for the printer the next job goes to (the print worker's current printer).
    static QByteArray fetchPrintData(const Sale &sale, const CompanyDetail &detail);
    static QByteArray fetchPrintData(const Sale &sale, const CompanyDetail &detail, const std::optional<PrinterDevice> &printer);
    // ESC p 0 50 250: pulse on drawer pin 2.
    static QByteArray fetchOpenCashDrawer();

    // The clothing layout (colour and size columns).
    static bool isTemplate2();
    static QStringList getRowValues(int width, const QString &text);
    static int textWidth(const QString &text);
    static int getPageRowLen(PaperSize paper);
    static int getPageRowLen() { return getPageRowLen(PrintStorage::getPaperSize()); }
    static std::array<int, 4> getLimitWidths(PaperSize paper);
    static std::array<int, 5> getLimitWidthsTemplate2(PaperSize paper);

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
