/*
 * Supplies the dot widths by which receipt texts are wrapped and columns padded. Measuring and
 * wrapping charge the same 24 or 12 dots per UTF-16 unit, and both have to change together.
 */
#include "ui/pages/func_module/print/common/receipt_metrics.h"

#include "storage/user_storage.h"

bool ReceiptMetrics::isTemplate2() { return UserStorage::isClothingShoes(); }

int ReceiptMetrics::textWidth(const QString &text)
{
    int w = 0;
    for (QChar c : text)
        w += c.unicode() >= 0x800 ? 24 : 12;
    return w;
}

QStringList ReceiptMetrics::getRowValues(int width, const QString &text)
{
    QStringList pieces;
    qsizetype start = 0;
    int run = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int w = text.at(i).unicode() >= 0x800 ? 24 : 12;
        run += w;
        // A piece may fill the width exactly: at 84 dots, seven narrow characters stay and the
        // eighth starts the next piece. Testing i > start keeps a character wider than the column
        // from producing an empty piece.
        if (run > width && i > start) {
            pieces << text.mid(start, i - start);
            start = i;
            run = w;
        }
    }
    if (start < text.size())
        pieces << text.mid(start);
    return pieces;
}

int ReceiptMetrics::getPageRowLen(PaperSize paper)
{
    switch (paper) {
    case PaperSize::size80mm: return 576;
    case PaperSize::size110mm: return 816;
    case PaperSize::size58mm: break;
    }
    return 384;
}

// The columns and three 12-dot gaps fill the row: 96 + 3 × 84 + 36 = 384.
std::array<int, 4> ReceiptMetrics::getLimitWidths(PaperSize paper)
{
    switch (paper) {
    case PaperSize::size80mm: return {144, 132, 132, 132};
    case PaperSize::size110mm: return {195, 195, 195, 195};
    case PaperSize::size58mm: break;
    }
    return {96, 84, 84, 84};
}

// Five columns and four gaps do the same: 72 + 3 × 60 + 84 + 48 = 384.
std::array<int, 5> ReceiptMetrics::getLimitWidthsTemplate2(PaperSize paper)
{
    switch (paper) {
    case PaperSize::size80mm: return {108, 96, 96, 96, 132};
    case PaperSize::size110mm: return {156, 144, 144, 144, 180};
    case PaperSize::size58mm: break;
    }
    return {72, 60, 60, 60, 84};
}
