#pragma once
// The measures a receipt is laid out with, shared by its rows (BluetoothFormat) and its bytes
// (PrinterManager). Widths are printer dots: 384, 576 and 816 a row on 58, 80 and 110 mm paper; a
// character takes 24 dots when its UTF-8 form has three bytes, else 12.
#include "storage/print_storage.h"

#include <QStringList>
#include <array>

class ReceiptMetrics {
public:
    // The clothing layout (colour and size columns).
    static bool isTemplate2();
    static QStringList getRowValues(int width, const QString &text);
    static int textWidth(const QString &text);
    static int getPageRowLen(PaperSize paper);
    static int getPageRowLen() { return getPageRowLen(PrintStorage::getPaperSize()); }
    static std::array<int, 4> getLimitWidths(PaperSize paper);
    static std::array<int, 5> getLimitWidthsTemplate2(PaperSize paper);
};
