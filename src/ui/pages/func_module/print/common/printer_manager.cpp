/*
 * Turns receipt rows into one ESC/POS byte stream. The constructor writes the printer header, each
 * install method appends its row's commands, text and line feeds to the shared buffer, and
 * fetchFinalData returns the whole, so the order of calls is the order on paper. Columns are made
 * by counting dots and padding with 12-dot blanks. Font size, alignment and bold are printer state
 * that lasts from one row to the next until a command changes it.
 */
#include "ui/pages/func_module/print/common/printer_manager.h"

#include "common/utils/gbk_text.h"
#include "common/utils/mine_log_util.h"
#include "ui/pages/func_module/print/common/receipt_metrics.h"

#include <algorithm>

namespace {

// A blank is as wide as a narrow character; the label column of install_between is 14 of them.
constexpr int kBlankDots = 12;
constexpr int kBetweenLabelDots = 168;

// Has to agree with ReceiptMetrics::textWidth: installSingle breaks its rows with this one and
// centres them with the other.
int pmDots(QChar c) { return c.unicode() >= 0x800 ? 24 : 12; }

// g dots of gap give g / 12 whole blanks; a negative gap gives none.
int pmBlanks(int gap) { return gap > 0 ? gap / kBlankDots : 0; }

} // namespace

PrinterManager::PrinterManager(PaperSize paper, const std::optional<PrinterDevice> &printer)
    : _paper(paper), _rowLen(ReceiptMetrics::getPageRowLen(paper)), _clothing(ReceiptMetrics::isTemplate2())
{
    // The reset goes first because ESC @ puts the printer back to its defaults and would wipe any
    // setting sent before it.
    _data.reserve(4096);
    _resetAllSettingsOrInitialize();
    // With no printer given, all three tests are false and the spacing is 65.
    _setLineSpace(isQTXPT80W(printer) || isSelfPrinter(printer) || isPrinter(printer) ? 30 : 65);
    _setStanderFontSize();
}

bool PrinterManager::isQTXPT80W(const std::optional<PrinterDevice> &p) { return p && p->name.contains(QLatin1String("Printer_")); }
bool PrinterManager::isSelfPrinter(const std::optional<PrinterDevice> &p) { return p && p->address == QLatin1String("1.1.1.1"); }
bool PrinterManager::isPrinter(const std::optional<PrinterDevice> &p) { return p && p->name == QLatin1String("Printer"); }
bool PrinterManager::isXPP441B(const std::optional<PrinterDevice> &p) { return p && p->name.contains(QLatin1String("XP-P")); }

int PrinterManager::_totalPointsWithText(const QString &text) { return ReceiptMetrics::textWidth(text); }

void PrinterManager::_resetAllSettingsOrInitialize() { _data.append("\x1B\x40", 2); }
void PrinterManager::_setLineSpace(int n) { _data.append("\x1B\x33", 2).append(char(n)); }
// The explicit length keeps the final zero byte, which would be lost if the literal were read as a
// C string.
void PrinterManager::_setStanderFontSize() { _data.append("\x1B\x4D\x00", 3); }
void PrinterManager::_setFontSystemBold() { _data.append("\x1B\x45\x01", 3); }
void PrinterManager::_setFontCancelBold() { _data.append("\x1B\x45\x00", 3); }
// The enum's position is the command's parameter (left 0, center 1, right 2), so reordering
// TxtAlignment would change the print.
void PrinterManager::_setAlignment(TxtAlignment a) { _data.append("\x1B\x61", 2).append(char(a)); }
// Also sent by position: 1 doubles the height and leaves the width alone, so the dot counts hold
// for both sizes.
void PrinterManager::_setFontSize(TxtFontSize s) { _data.append("\x1D\x21", 2).append(char(s)); }
void PrinterManager::_setCutParper() { _data.append("\x1D\x56\x42\x00", 4); }
// Every text of a receipt passes here: nothing of it may become a command.
void PrinterManager::_appendText(const QString &text, bool keepLineFeeds)
{
    GbkText::append(_data, GbkText::printable(text, keepLineFeeds));
}
void PrinterManager::_appendNewLine() { _data.append('\n'); }
// Rounds down to whole blanks: a gap of 30 dots gives two, 24 dots wide.
void PrinterManager::_appendBlanks(int dots) { _data.append(QByteArray(pmBlanks(dots), ' ')); }

TxtFontSize PrinterManager::_transFontSize(IFontSize size)
{
    return fontSizeValue(size) < 19 ? TxtFontSize::fontSizeOf00 : TxtFontSize::fontSizeOf01;
}

TxtAlignment PrinterManager::_transAlignment(Qt::Alignment a)
{
    // Tested by bit, so Qt::AlignCenter, which contains AlignHCenter, counts as centred; a value
    // with neither bit goes left.
    if (a & Qt::AlignHCenter)
        return TxtAlignment::center;
    if (a & Qt::AlignRight)
        return TxtAlignment::right;
    return TxtAlignment::left;
}

QByteArray PrinterManager::fetchFinalData() const
{
    MineLogUtil::log(QStringLiteral("_printMutData ") + QString::fromLatin1(_data.toHex(' ')));
    return _data;
}

void PrinterManager::installNewline(int lineQty)
{
    // Zero or less gives a bare line feed, while a positive count writes rows filled with blanks,
    // 48 of them for 576 dots.
    if (lineQty <= 0) {
        _appendNewLine();
        return;
    }
    const int blanks = (_rowLen + kBlankDots - 1) / kBlankDots;
    for (int i = 0; i < lineQty; ++i) {
        _data.append(QByteArray(blanks, ' '));
        _appendNewLine();
    }
}

void PrinterManager::_installSpaceLine()
{
    _setAlignment(TxtAlignment::left);
    _setFontSize(TxtFontSize::fontSizeOf00);
    // 32 and 48 dashes fill the 384 and 576 dots of the narrower papers; on 110 mm, 64 dashes take
    // 768 of 816.
    const int dashes = _paper == PaperSize::size110mm ? 64 : _paper == PaperSize::size80mm ? 48 : 32;
    _data.append(QByteArray(dashes, '-'));
    _appendNewLine();
}

void PrinterManager::installSingle(const PreViewData &row)
{
    // Set both ways, so bold left on by an earlier row does not carry over into this one.
    if (row.cellBold)
        _setFontSystemBold();
    else
        _setFontCancelBold();
    const TxtFontSize size = _transFontSize(row.cellFontSize);
    const QString &text = row.cellValue0;
    // Left and right rows use the printer's own alignment. Centred ones are sent left-aligned and
    // padded with blanks further down.
    if (_transAlignment(row.cellAlignment) != TxtAlignment::center) {
        _setAlignment(_transAlignment(row.cellAlignment));
        _setFontSize(size);
        for (const QString &part : text.split(QLatin1Char('\n'))) {
            // A code unit goes into row ceil(running width / row width): a row may be filled exactly.
            int run = 0;
            int rowNo = 1;
            qsizetype start = 0;
            for (qsizetype i = 0; i < part.size(); ++i) {
                run += pmDots(part.at(i));
                // On a 384-dot row, 32 narrow characters make run 384 and r 1; the 33rd makes 396
                // and r 2, which sends the first 32 and starts a new row.
                const int r = (run + _rowLen - 1) / _rowLen;
                if (r != rowNo) {
                    if (i > start) {
                        _appendText(part.mid(start, i - start));
                        _appendNewLine();
                    }
                    start = i;
                    rowNo = r;
                }
            }
            // An empty part, such as that of an empty text or between two line feeds, prints
            // nothing here.
            if (start < part.size()) {
                _appendText(part.mid(start));
                _appendNewLine();
            }
        }
        return;
    }
    _setAlignment(TxtAlignment::left);
    _setFontSize(size);
    QString rows[4];
    int run = 0;
    for (QChar c : text) {
        run += pmDots(c);
        const int r = (run + _rowLen - 1) / _rowLen;
        // Centred text keeps to four rows; what would fall into a fifth is left out.
        if (r > 4)
            break;
        rows[std::max(r, 1) - 1].append(c);
    }
    // Finds the last row in use, the one that gets centred; the rows before it start at the left
    // edge.
    int last = 0;
    for (int i = 3; i > 0; --i)
        if (!rows[i].isEmpty()) {
            last = i;
            break;
        }
    for (int i = 0; i < 4; ++i) {
        // Row 0 is exempt, so an empty text still yields one blank line, unlike in the branch
        // above.
        if (i > 0 && rows[i].isEmpty())
            continue;
        // Half the free width goes in front: 120 dots of text on a 384-dot row leave 264, so 132
        // dots or 11 blanks.
        if (i == last)
            _appendBlanks(int((_rowLen - _totalPointsWithText(rows[i])) * 0.5));
        _appendText(rows[i], true); // the centred rows carry the text's own line feeds
        _appendNewLine();
    }
}

void PrinterManager::install_between(const PreViewData &row)
{
    _setFontSize(TxtFontSize::fontSizeOf00);
    _setAlignment(TxtAlignment::left);
    if (row.cellBold)
        _setFontSystemBold();
    const QString &label = row.cellValue0;
    const QString &value = row.cellValue1;
    // The value may use what the label column leaves, 384 - 168 = 216 dots on 58 mm paper.
    const QStringList pieces = ReceiptMetrics::getRowValues(_rowLen - kBetweenLabelDots, value);
    _appendText(label);
    _appendBlanks(kBetweenLabelDots - _totalPointsWithText(label));
    if (pieces.size() < 2) {
        // Pushes the value to the right edge. On 58 mm, a 96-dot label gets 72 dots of blanks and
        // a 60-dot value 156: 96 + 72 + 156 + 60 = 384.
        _appendBlanks(_rowLen - kBetweenLabelDots - _totalPointsWithText(value));
        _appendText(value);
        _appendNewLine();
    } else {
        _appendText(pieces[0]);
        _appendNewLine();
        // The second piece has no label beside it, so it is padded against the whole row to end at
        // the same right edge.
        _appendBlanks(_rowLen - _totalPointsWithText(pieces[1]));
        _appendText(pieces[1]);
        _appendNewLine();
    }
    if (row.cellBold)
        _setFontCancelBold();
}

// Sends no alignment or font size of its own: the line prints with those left by the row before
// it, so its place in the sequence matters.
void PrinterManager::install_sum_auto(const PreViewData &row)
{
    if (row.cellBold)
        _setFontSystemBold();
    QString line;
    int width = 0;
    const auto add = [&](const QString &text) {
        line += text;
        width += _totalPointsWithText(text);
    };
    const auto blanks = [&](int gap) {
        const int n = pmBlanks(gap);
        line += QString(n, QLatin1Char(' '));
        // Counts the blanks really added, not the gap asked for, so later gaps work from the true
        // position.
        width += n * kBlankDots;
    };
    const QString label = row.cellValue0;
    if (!_clothing) {
        const auto w = ReceiptMetrics::getLimitWidths(_paper);
        const QString &qty = row.cellValue1;
        const QString &amt = row.cellValue3;
        const int qtyW = _totalPointsWithText(qty);
        const int amtW = _totalPointsWithText(amt);
        add(label);
        blanks(kBlankDots);
        // Ends the quantity where a product row ends it. On 58 mm, a 48-dot label and a 24-dot
        // quantity leave 96 + 84 - 48 - 24 = 108, so the quantity ends at 48 + 12 + 108 + 24 =
        // 192, which is 96 + 12 + 84.
        int gap = w[0] + w[1] - _totalPointsWithText(label) - qtyW;
        blanks(gap < 1 ? w[2] + w[3] - amtW : gap);
        add(qty);
        blanks(2 * kBlankDots);
        gap = _rowLen - width - amtW;
        blanks(gap < 1 ? w[2] + w[3] - amtW : gap);
        add(amt);
    } else {
        const auto w = ReceiptMetrics::getLimitWidthsTemplate2(_paper);
        const QString &qty = row.cellValue2;
        const QString &amt = row.cellValue4;
        const int amtW = _totalPointsWithText(amt);
        add(label);
        blanks(w[0] - width);
        // These two blanks stand for the gaps on both sides of the size column, so the quantity
        // ends under that of the product rows, at dot 216 on 58 mm.
        blanks(2 * kBlankDots);
        blanks(w[1] + w[2] - _totalPointsWithText(qty));
        add(qty);
        blanks(2 * kBlankDots);
        const int gap = _rowLen - width - amtW;
        blanks(gap < 1 ? w[3] + w[4] - amtW : gap);
        add(amt);
    }
    _appendText(line);
    _appendNewLine();
    if (row.cellBold)
        _setFontCancelBold();
}

void PrinterManager::install_auto_product(const PreViewData &row)
{
    if (row.cellBold)
        _setFontSystemBold();
    else
        _setFontCancelBold();
    _setFontSize(TxtFontSize::fontSizeOf00);
    _setAlignment(TxtAlignment::left);

    QString line;
    int width = 0;
    const auto add = [&](const QString &text) {
        line += text;
        width += _totalPointsWithText(text);
    };
    const auto blanks = [&](int gap) {
        const int n = pmBlanks(gap);
        line += QString(n, QLatin1Char(' '));
        width += n * kBlankDots;
    };
    const auto endLine = [&] {
        _appendText(line);
        _appendNewLine();
        line.clear();
        width = 0;
    };
    // QList::value gives an empty cell for an index past the end, so a short row prints blanks
    // instead of reading out of range.
    const auto cell = [&row](int i) { return row.previewProductData.value(i); };
    const auto firstPiece = [](const PreviewProductData &c) { return c.rowValues.size() >= 2 ? c.rowValues[0] : c.value; };

    // Five or more cells need the five-column layout even when the clothing setting is off.
    if (!_clothing && row.previewProductData.size() < 5) {
        const auto w = ReceiptMetrics::getLimitWidths(_paper);
        const PreviewProductData name = cell(0), qty = cell(1), prc = cell(2), amt = cell(3);
        const int prcW = _totalPointsWithText(prc.value);
        const int amtW = _totalPointsWithText(amt.value);
        add(name.value);
        blanks(w[0] - width);
        blanks(kBlankDots);
        if (qty.rowValues.size() < 2) {
            blanks(w[1] - _totalPointsWithText(qty.value));
            add(qty.value);
        } else {
            add(qty.rowValues[0]);
        }
        blanks(kBlankDots);
        bool amountOwnLine = false;
        // A wrapped price may still share the line. On 58 mm the price starts at dot 204: with a
        // 96-dot price and a 60-dot amount, 204 + 96 + 60 + 12 = 372 is below 384, so the amount
        // stays; at 72 dots the sum is 384 and it moves down.
        if (prc.rowValues.size() >= 2 || amt.rowValues.size() >= 2)
            amountOwnLine = !(width + prcW + amtW + kBlankDots < _rowLen && amt.rowValues.size() < 2);
        blanks(w[2] - prcW);
        add(prc.value);
        blanks(kBlankDots);
        if (!amountOwnLine) {
            // A price wider than its column takes the excess from the amount's. In the 96 and 60
            // case the gap is 84 + 84 - 60 - 96 = 12, and the amount ends exactly at 384.
            blanks(prcW > w[2] ? w[3] + w[2] - amtW - prcW : w[3] - amtW);
            // Makes up for dots lost in rounding. On 110 mm each 195-dot column comes out as 192,
            // so the amount would end at 804; one more blank brings it to 816.
            if (width + amtW < _rowLen)
                blanks(kBlankDots);
            add(amt.value);
        }
        endLine();
        if (qty.rowValues.size() >= 2) {
            blanks(kBlankDots);
            // Together with the blank before it, this ends the second piece at the right edge of
            // the quantity column.
            blanks(w[0] + w[1] - _totalPointsWithText(qty.rowValues[1]));
            add(qty.rowValues[1]);
            endLine();
        }
        if (amountOwnLine) {
            blanks(_rowLen - amtW);
            add(amt.value);
            endLine();
        }
    } else {
        const auto w = ReceiptMetrics::getLimitWidthsTemplate2(_paper);
        const PreviewProductData color = cell(0), size = cell(1), qty = cell(2), prc = cell(3), amt = cell(4);
        const int prcW = _totalPointsWithText(prc.value);
        const int amtW = _totalPointsWithText(amt.value);
        if (color.rowValues.size() < 2) {
            add(color.value);
            blanks(w[0] - width);
        } else {
            // A colour that fits is left-aligned; the pieces of a wrapped one are padded on the
            // left, here and in the loop below.
            blanks(w[0] - _totalPointsWithText(color.rowValues[0]));
            add(color.rowValues[0]);
        }
        blanks(kBlankDots);
        const QString sizeText = firstPiece(size);
        blanks(w[1] - _totalPointsWithText(sizeText));
        add(sizeText);
        blanks(kBlankDots);
        const QString qtyText = firstPiece(qty);
        blanks(w[2] - _totalPointsWithText(qtyText));
        add(qtyText);
        blanks(kBlankDots);
        blanks(w[3] - prcW);
        add(prc.value);
        bool amountOwnLine = false;
        if (prc.rowValues.size() < 2 && amt.rowValues.size() < 2)
            blanks(kBlankDots);
        else
            amountOwnLine = width + amtW + kBlankDots > _rowLen || amt.rowValues.size() >= 2;
        if (!amountOwnLine) {
            blanks(prcW > w[3] ? w[4] + w[3] - amtW - prcW : w[4] - amtW);
            if (width + amtW < _rowLen)
                blanks(kBlankDots);
            add(amt.value);
        }
        endLine();
        // The longest of the three columns sets the number of further lines. A column with no
        // piece left gives an empty text padded to its full width, which keeps the others in
        // place.
        const qsizetype more = std::max({color.rowValues.size(), size.rowValues.size(), qty.rowValues.size()});
        for (qsizetype i = 1; i < more; ++i) {
            const PreviewProductData *cols[3] = {&color, &size, &qty};
            for (int c = 0; c < 3; ++c) {
                if (c > 0)
                    blanks(kBlankDots);
                const QString piece = cols[c]->rowValues.value(i);
                blanks(w[c] - _totalPointsWithText(piece));
                add(piece);
            }
            endLine();
        }
        if (amountOwnLine) {
            blanks(_rowLen - amtW);
            add(amt.value);
            endLine();
        }
    }
    if (row.cellBold)
        _setFontCancelBold();
}
