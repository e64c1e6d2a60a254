/*
 * Checks, byte by byte, the ESC/POS stream a sale turns into, with its text in GBK, on 58, 80 and
 * 110 mm paper. Layout tests take rows from BluetoothFormat::fetchShowDataWith, or build one by
 * hand, feed them to a fresh PrinterManager and compare what follows its header; whole-receipt
 * tests examine the result of BluetoothFormat::fetchPrintData. Paper size, shop details and print
 * settings reach the formatter through PrintStorage and UserStorage, so a test has to save them
 * before it asks for rows or bytes. Expected padding is counted in columns of 12 dots: 32 to a row
 * on 58 mm, 48 on 80 mm and 68 on 110 mm.
 */
#include "receipt_fixture.h"

#include "api_center/model/company/company.h"
#include "common/utils/gbk_text.h"
#include "ui/pages/func_module/print/common/bluetooth_format.h"
#include "ui/pages/func_module/print/common/printer_manager.h"

#include <functional>

namespace {

// Blanks between the hex pairs are for reading only and are dropped before decoding, so "c6 bf"
// gives two bytes.
QByteArray rbHex(const char *hex) { return QByteArray::fromHex(QByteArray(hex).replace(' ', "")); }
QByteArray rbSp(int n) { return QByteArray(n, ' '); }

// GBK takes two bytes for a Chinese character and the layout gives it two columns, so the size of
// these constants is also their printed width: 可乐 is 4 columns, 收银台 is 6. The column sums in the
// tests rely on this.
const QByteArray kRbKele = rbHex("bf c9 c0 d6");     // 可乐
const QByteArray kRbPing = rbHex("c6 bf");           // 瓶
const QByteArray kRbHeji = rbHex("ba cf bc c6");     // 合计
const QByteArray kRbShop = rbHex("ca d5 d2 f8 cc a8"); // 收银台
const QByteArray kRbManjian = rbHex("c2 fa bc f5 a3 ba"); // 满减：
// Reset, line spacing 65 (0x41) and font selection, eight bytes in all. rbAfterHeader uses only
// the length and skips that many bytes without comparing them; the header with spacing 30 is
// equally long, so the skip fits both.
const QByteArray kRbHeader65 = rbHex("1b 40 1b 33 41 1b 4d 00");

// The bytes a row adds after the header.
QByteArray rbAfterHeader(const PrinterManager &pm) { return pm.bytes().mid(kRbHeader65.size()); }

// Alignment and font size keep the defaults of PreViewData, which the tests below see printed as
// flush left and normal size (1d 21 00). A test that wants a centred or taller row sets those
// fields afterwards.
PreViewData rbRow(PrintCellStyle style, const QString &v0, const QString &v1 = QString(), bool bold = false)
{
    PreViewData r;
    r.cellStyle = style;
    r.cellValue0 = v0;
    r.cellValue1 = v1;
    r.cellBold = bold;
    return r;
}

// Adds row helpers to the shared store fixture; the tests read back what they save through it.
class ReceiptBytes : public ReceiptStoreTest {
protected:
    // The rows of a one-line receipt on the given paper.
    QList<PreViewData> rowsOn(PaperSize paper, const SaleItem &line)
    {
        // The paper size is no argument of fetchShowDataWith, so it has to be stored first;
        // otherwise the rows would be laid out for whatever size was saved before.
        PrintStorage::savePaperSize(paper);
        return BluetoothFormat::fetchShowDataWith(receiptSale({line}), CompanyDetail{});
    }
    // Returns the nth row of a style, counted from 0: for auto_ rows, 0 is the column titles and 1
    // the first item. The result refers into the given list, so it may be used only while that
    // list lives.
    static const PreViewData &rowOf(const QList<PreViewData> &rows, PrintCellStyle style, int nth = 0)
    {
        // The style is tested first, so nth counts down on matching rows only.
        for (const PreViewData &r : rows)
            if (r.cellStyle == style && nth-- == 0)
                return r;
        // ADD_FAILURE records the failure but does not leave the function, so something must still
        // be returned; the static row outlives the call and keeps the reference valid.
        static const PreViewData none;
        ADD_FAILURE() << "no such row";
        return none;
    }
};

TEST_F(ReceiptBytes, HeaderLineSpacingFollowsThePrinter)
{
    // The byte after 1b 33 is the line spacing: 0x1e is 30, 0x41 is 65. The narrow spacing is
    // chosen by the name or by the second field alone, and the name is not matched by its ending:
    // MyPrinter gets 65 although Printer gets 30. Without a printer the spacing is 65.
    const struct {
        std::optional<PrinterDevice> printer;
        const char *bytes;
    } cases[] = {
        {PrinterDevice{QStringLiteral("Printer_80W"), QString()}, "1b 40 1b 33 1e 1b 4d 00"},
        {PrinterDevice{QStringLiteral("Printer"), QString()}, "1b 40 1b 33 1e 1b 4d 00"},
        {PrinterDevice{QStringLiteral("any"), QStringLiteral("1.1.1.1")}, "1b 40 1b 33 1e 1b 4d 00"},
        {PrinterDevice{QStringLiteral("MyPrinter"), QStringLiteral("1.1.1.2")}, "1b 40 1b 33 41 1b 4d 00"},
        {PrinterDevice{QStringLiteral("XP-58"), QString()}, "1b 40 1b 33 41 1b 4d 00"},
        {std::nullopt, "1b 40 1b 33 41 1b 4d 00"},
    };
    for (const auto &c : cases) {
        const PrinterManager pm(PaperSize::size58mm, c.printer);
        EXPECT_EQ(pm.bytes(), rbHex(c.bytes)) << (c.printer ? c.printer->name.toStdString() : "none");
    }
}

TEST_F(ReceiptBytes, DrawerKickIsFiveBytesAlone)
{
    // Full equality matters here: the kick must come without the reset and spacing header that a
    // PrinterManager starts its stream with.
    EXPECT_EQ(BluetoothFormat::fetchOpenCashDrawer(), rbHex("1b 70 00 32 fa"));
}

TEST_F(ReceiptBytes, BlankAndDashedLinesByPaper)
{
    // On 110 mm paper the two widths differ: a blank row fills all 68 columns, while the dashed
    // line stops at 64.
    const struct {
        PaperSize paper;
        int blanks;
        int dashes;
    } cases[] = {{PaperSize::size58mm, 32, 32}, {PaperSize::size80mm, 48, 48}, {PaperSize::size110mm, 68, 64}};
    for (const auto &c : cases) {
        PrinterManager pm(c.paper, std::nullopt);
        // The three calls give, in order, one row of blanks, a bare line feed for a count of 0,
        // and two rows of blanks. Zero therefore still advances the paper by a line.
        pm.installNewline(1);
        pm.installNewline(0);
        pm.installNewline(2);
        pm._installSpaceLine();
        const QByteArray line = rbSp(c.blanks) + "\n";
        // The dashed line sets alignment and character size before its dashes, so a taller row
        // printed earlier does not stretch it.
        EXPECT_EQ(rbAfterHeader(pm), line + "\n" + line + line + rbHex("1b 61 00 1d 21 00") + QByteArray(c.dashes, '-') + "\n")
            << c.blanks;
    }
}

TEST_F(ReceiptBytes, CentredShopNameIsDoubleHeightAndBold)
{
    // Centring is done with leading blanks while the alignment command stays at left (1b 61 00).
    // 收银台 is 72 dots wide, so on 58 mm paper (384 - 72) / 2 = 156 dots, or 13 blanks; on 110 mm
    // (816 - 72) / 2 = 372 dots, or 31.
    const struct {
        PaperSize paper;
        int blanks;
    } cases[] = {{PaperSize::size58mm, 13}, {PaperSize::size80mm, 21}, {PaperSize::size110mm, 31}};
    for (const auto &c : cases) {
        const QList<PreViewData> rows = rowsOn(c.paper, receiptLine(QStringLiteral("可乐"), 1, 1, 1));
        PrinterManager pm(c.paper, std::nullopt);
        // The shop name is the first row of the receipt, and its size byte 01 asks for double
        // height at normal width, so the width sum needs no scaling.
        pm.installSingle(rows.first());
        EXPECT_EQ(rbAfterHeader(pm), rbHex("1b 45 01 1b 61 00 1d 21 01") + rbSp(c.blanks) + kRbShop + "\n") << c.blanks;
    }
    // Only the last of several rows is centred; an empty text prints a line of blanks.
    PreViewData longName = rbRow(PrintCellStyle::singleRow, QString(20, QChar(0x6536)));
    // Twenty characters take 40 columns: sixteen fill the first row of 32, and the remaining four
    // are 96 dots wide, so (384 - 96) / 2 = 144 dots gives 12 blanks before them.
    longName.cellAlignment = Qt::AlignCenter;
    PrinterManager pm(PaperSize::size58mm, std::nullopt);
    pm.installSingle(longName);
    QByteArray sixteen;
    for (int i = 0; i < 16; ++i)
        sixteen += rbHex("ca d5");
    EXPECT_EQ(rbAfterHeader(pm), rbHex("1b 45 00 1b 61 00 1d 21 00") + sixteen + "\n" + rbSp(12) + sixteen.left(8) + "\n");
    PreViewData empty = rbRow(PrintCellStyle::singleRow, QString());
    empty.cellAlignment = Qt::AlignCenter;
    PrinterManager pm2(PaperSize::size58mm, std::nullopt);
    pm2.installSingle(empty);
    // An empty text has width 0, so the same sum gives 384 / 2 = 192 dots, which is 16 blanks and
    // not a full row of 32.
    EXPECT_EQ(rbAfterHeader(pm2), rbHex("1b 45 00 1b 61 00 1d 21 00") + rbSp(16) + "\n");
}

// A shop name of two lines: its line feed stays in the centred text (12 dots of the row's width)
// and reaches the printer as a line feed; other control characters still print blank.
TEST_F(ReceiptBytes, CentredTextKeepsItsLineFeeds)
{
    // The blanks are computed once for the whole text, so the part after the line feed starts at
    // the left edge without any. Half blanks are dropped: (384 - 108) / 2 = 138 dots is 11.5
    // columns and prints as 11. In the GBK bytes, left(4) is 收银 and mid(4) is 台.
    const struct {
        QString text;
        QByteArray body;
    } cases[] = {
        // 收银 \n 台 is 84 dots: (384 - 84) / 2 = 150 dots, 12 blanks; with " @" 108 dots, 11 blanks.
        {QStringLiteral("收银\n台"), rbSp(12) + kRbShop.left(4) + "\n" + kRbShop.mid(4) + "\n"},
        {QStringLiteral("收银\n台") + QChar(0x1B) + QStringLiteral("@"),
         rbSp(11) + kRbShop.left(4) + "\n" + kRbShop.mid(4) + " @\n"},
    };
    for (const auto &c : cases) {
        PreViewData row = rbRow(PrintCellStyle::singleRow, c.text, QString(), true);
        row.cellAlignment = Qt::AlignCenter;
        // Size s20 is what yields the double height command 1d 21 01, matching the shop name row
        // of a real receipt.
        row.cellFontSize = IFontSize::s20;
        PrinterManager pm(PaperSize::size58mm, std::nullopt);
        pm.installSingle(row);
        // Both sides are compared as spaced hex so that a mismatch can be read in the test output.
        EXPECT_EQ(rbAfterHeader(pm).toHex(' '), (rbHex("1b 45 01 1b 61 00 1d 21 01") + c.body).toHex(' '))
            << c.text.toStdString();
    }
    // The whole receipt: the shop name's two lines are two printed lines.
    UserStorage::saveFullCorpInfo(Json{{"corp_id", 22}, {"name", "收银\n台"}, {"industry", "便利店"}});
    const QByteArray receipt =
        BluetoothFormat::fetchPrintData(receiptSale({receiptLine(QStringLiteral("可乐"), 1, 2, 2)}), CompanyDetail{}, std::nullopt);
    EXPECT_TRUE(receipt.contains(rbHex("1d 21 01") + rbSp(12) + kRbShop.left(4) + "\n" + kRbShop.mid(4) + "\n"))
        << receipt.toHex(' ').toStdString();
}

TEST_F(ReceiptBytes, LeftTextWrapsAtTheRowAndSkipsEmptyLines)
{
    // Exactly 32 letters must end in a single line feed with no empty row after it; the 33rd
    // starts a second row. The empty line between A and B leaves no bytes at all.
    const struct {
        QString text;
        QByteArray body;
    } cases[] = {
        {QStringLiteral("A\n\nB"), "A\nB\n"},
        {QString(32, QLatin1Char('x')), QByteArray(32, 'x') + "\n"},
        {QString(33, QLatin1Char('x')), QByteArray(32, 'x') + "\nx\n"},
    };
    for (const auto &c : cases) {
        PrinterManager pm(PaperSize::size58mm, std::nullopt);
        pm.installSingle(rbRow(PrintCellStyle::singleRow, c.text));
        EXPECT_EQ(rbAfterHeader(pm), rbHex("1b 45 00 1b 61 00 1d 21 00") + c.body) << c.text.toStdString();
    }
}

TEST_F(ReceiptBytes, ItemAndTitleRowsFillTheRowExactly)
{
    // With the unit setting on, 瓶 is printed directly behind the quantity and counts towards the
    // width of that column.
    PrintStorage::savePrintSetting(PrintContentKey::unit, true);
    const QByteArray prefix = rbHex("1b 45 00 1d 21 00 1b 61 00");
    // Figures are right-aligned under their titles. On 58 mm the quantity ends at column 4 + 9 + 3
    // = 16, the price at 16 + 4 + 4 = 24 and the amount at 24 + 3 + 5 = 32; the title row reaches
    // the same edges with 4 + 8 + 4, then 4 + 4 twice. The wider papers add up the same way to 48
    // and 68.
    const struct {
        PaperSize paper;
        int afterName, afterQty, afterPrc;
        QByteArray title;
    } cases[] = {
        {PaperSize::size58mm, 9, 4, 3, rbHex("c9 cc c6 b7") + rbSp(8) + rbHex("ca fd c1 bf") + rbSp(4) + rbHex("b5 a5 bc db") + rbSp(4) + rbHex("bd f0 b6 ee")},
        {PaperSize::size80mm, 17, 8, 7, {}},
        {PaperSize::size110mm, 26, 13, 13, {}},
    };
    for (const auto &c : cases) {
        const QList<PreViewData> rows = rowsOn(c.paper, receiptLine(QStringLiteral("可乐"), 4, 2.5, 10));
        PrinterManager pm(c.paper, std::nullopt);
        pm.install_auto_product(rowOf(rows, PrintCellStyle::auto_, 1));
        EXPECT_EQ(rbAfterHeader(pm), prefix + kRbKele + rbSp(c.afterName) + "4" + kRbPing + rbSp(c.afterQty) + "2.50" +
                                         rbSp(c.afterPrc) + "10.00\n")
            << int(c.paper);
        // Only the 58 mm case spells out its title; an empty title skips this check for the other
        // papers.
        if (!c.title.isEmpty()) {
            PrinterManager titles(c.paper, std::nullopt);
            titles.install_auto_product(rowOf(rows, PrintCellStyle::auto_, 0));
            EXPECT_EQ(rbAfterHeader(titles), prefix + c.title + "\n");
        }
    }
}

TEST_F(ReceiptBytes, LongNamePrintsOnItsOwnRowFirst)
{
    // Five Chinese characters need 10 columns and the name column on 58 mm has 8, so the name
    // moves to a single row of its own. The null unit name leaves the bare quantity.
    const QList<PreViewData> rows = rowsOn(PaperSize::size58mm, receiptLine(QStringLiteral("五个字名称"), 1, 3, 3, QString()));
    // Index 3 is the fourth single row of the receipt; adding or removing a single row above the
    // items shifts it.
    const PreViewData &nameRow = rowOf(rows, PrintCellStyle::singleRow, 3);
    EXPECT_EQ(nameRow.cellValue0, QStringLiteral("五个字名称"));
    EXPECT_EQ(nameRow.cellFontSize, IFontSize::s12);
    PrinterManager pm(PaperSize::size58mm, std::nullopt);
    pm.install_auto_product(rowOf(rows, PrintCellStyle::auto_, 1));
    // An empty name column (8 blanks) and its gap, then the three figures.
    EXPECT_EQ(rbAfterHeader(pm), rbHex("1b 45 00 1d 21 00 1b 61 00") + rbSp(9) + rbSp(6) + "1" + rbSp(4) + "3.00" + rbSp(3) +
                                     " 3.00\n");
}

TEST_F(ReceiptBytes, TotalsRowByPaper)
{
    // The total quantity shares its right edge with the item quantities: 4 + 11 + 1 = 16 on 58 mm,
    // 4 + 19 + 1 = 24 on 80 mm and 4 + 28 + 1 = 33 on 110 mm. The amount ends at the edge of the
    // row.
    const struct {
        PaperSize paper;
        int afterLabel, afterQty;
    } cases[] = {{PaperSize::size58mm, 11, 11}, {PaperSize::size80mm, 19, 19}, {PaperSize::size110mm, 28, 30}};
    for (const auto &c : cases) {
        const QList<PreViewData> rows = rowsOn(c.paper, receiptLine(QStringLiteral("可乐"), 3, 3.3333, 10));
        PrinterManager pm(c.paper, std::nullopt);
        pm.install_sum_auto(rowOf(rows, PrintCellStyle::sumAuto));
        // Bold is switched off again after the line feed, so the rows that follow are not
        // affected.
        EXPECT_EQ(rbAfterHeader(pm), rbHex("1b 45 01") + kRbHeji + rbSp(c.afterLabel) + "3" + rbSp(c.afterQty) + "10.00\n" +
                                         rbHex("1b 45 00"))
            << int(c.paper);
    }
}

TEST_F(ReceiptBytes, LabelAndValueRows)
{
    // The label has 14 columns and the value gets the rest, right-aligned: 6 + 8 for 满减：, then 14
    // + 4 = 18, which makes 32. A row that is not bold sends no bold command at all.
    PrinterManager pm(PaperSize::size58mm, std::nullopt);
    pm.install_between(rbRow(PrintCellStyle::between, QStringLiteral("满减："), QStringLiteral("5.00")));
    EXPECT_EQ(rbAfterHeader(pm), rbHex("1d 21 00 1b 61 00") + kRbManjian + rbSp(8) + rbSp(14) + "5.00\n");

    PrinterManager bold(PaperSize::size80mm, std::nullopt);
    // On 80 mm the label column stays at 14, so the value column grows to 48 - 14 = 34 columns: 30
    // blanks and 4 digits.
    bold.install_between(rbRow(PrintCellStyle::between, QStringLiteral("abc"), QStringLiteral("1.00"), true));
    EXPECT_EQ(rbAfterHeader(bold), rbHex("1d 21 00 1b 61 00 1b 45 01") + "abc" + rbSp(11) + rbSp(30) + "1.00\n" + rbHex("1b 45 00"));

    // A value of three pieces: the first after the label, the second right-aligned, no third.
    PrinterManager wide(PaperSize::size58mm, std::nullopt);
    // Forty letters are cut at the 18 columns of the value: 18 a, 18 b and 4 c. The second piece
    // is indented by the 14 label columns, and the c's must not appear.
    const QString value = QString(18, QLatin1Char('a')) + QString(18, QLatin1Char('b')) + QStringLiteral("cccc");
    wide.install_between(rbRow(PrintCellStyle::between, QStringLiteral("x"), value));
    EXPECT_EQ(rbAfterHeader(wide), rbHex("1d 21 00 1b 61 00") + "x" + rbSp(13) + QByteArray(18, 'a') + "\n" + rbSp(14) +
                                       QByteArray(18, 'b') + "\n");
}

TEST_F(ReceiptBytes, StreamEndsByPaperAndPrinter)
{
    // GS V 66 0, the paper cut.
    const QByteArray cut = rbHex("1d 56 42 00");
    // 58 mm paper is checked for two blank rows at the end, the wider ones for four. The cut
    // follows them except on XP-P323B, whose stream stops after the blank rows.
    const struct {
        PaperSize paper;
        const char *printer;
        QByteArray tail;
    } cases[] = {
        {PaperSize::size58mm, "XP-58", (rbSp(32) + "\n") + (rbSp(32) + "\n") + cut},
        {PaperSize::size80mm, "XP-80", (rbSp(48) + "\n").repeated(4) + cut},
        {PaperSize::size80mm, "XP-P323B", (rbSp(48) + "\n").repeated(4)},
        {PaperSize::size110mm, "Printer_110", (rbSp(68) + "\n").repeated(4) + cut},
    };
    for (const auto &c : cases) {
        // fetchPrintData gets the printer as an argument but takes the paper size from the store.
        PrintStorage::savePaperSize(c.paper);
        const PrinterDevice printer{QString::fromLatin1(c.printer), QString()};
        const QByteArray bytes = BluetoothFormat::fetchPrintData(receiptSale({receiptLine(QStringLiteral("可乐"), 1, 2, 2)}),
                                                                 CompanyDetail{}, printer);
        EXPECT_TRUE(bytes.endsWith(c.tail)) << c.printer;
        EXPECT_TRUE(bytes.startsWith(rbHex(PrinterManager::isQTXPT80W(printer) ? "1b 40 1b 33 1e 1b 4d 00" : "1b 40 1b 33 41 1b 4d 00")));
        // The cut must occur once at most, so a second one in the middle of the receipt fails as
        // well.
        EXPECT_EQ(bytes.count(cut), c.tail.endsWith(cut) ? 1 : 0) << c.printer;
        // The bottom text's blank line and the two closing blank rows come before the end.
        EXPECT_TRUE(bytes.contains(rbHex("d0 bb d0 bb bb dd b9 cb"))) << c.printer; // 谢谢惠顾
    }
}

TEST_F(ReceiptBytes, PriceSignsPrintAsFullWidthYen)
{
    PrintStorage::savePrintSetting(PrintContentKey::yj, QStringLiteral("¥满100减10"));
    const QByteArray bytes = BluetoothFormat::fetchPrintData(receiptSale({receiptLine(QStringLiteral("可乐"), 1, 2, 2)}),
                                                             CompanyDetail{}, std::nullopt);
    // The sign becomes the two bytes a3 a4, and the digits stay single-byte.
    EXPECT_TRUE(bytes.contains(rbHex("a3 a4 c2 fa") + "100" + rbHex("bc f5") + "10\n"));
    EXPECT_FALSE(bytes.contains('?'));
}

// Goods and shop names come from the cloud: printer commands in them print as blanks, one per
// control character, so the receipt is the one the same names with blanks give.
TEST_F(ReceiptBytes, ControlBytesInNamesNeverReachThePrinter)
{
    // Explicit lengths and appended QChar values are used because a zero inside a C literal would
    // end the string early.
    const QString drawer = QString::fromLatin1("\x1bp", 2) + QChar(0) + QChar(0x19) + QChar(0x19); // ESC p 0 25 25
    const QString cut = QString::fromLatin1("\x1dVB", 3) + QChar(0);                                // GS V 66 0
    const QString reset = QString::fromLatin1("\x1b@");                                               // ESC @
    const QString pulse = QString::fromLatin1("\x10\x14\x01", 3) + QChar(0) + QChar(5);              // DLE DC4
    // The command's letters and digits print as they are; only its control characters turn blank.
    const auto blanks = [](QString s) {
        // Replaces one for one, so the text keeps its length and both receipts wrap and centre
        // alike. A line feed would turn blank here too, although the printed shop name keeps its
        // own, so the names below contain none.
        for (QChar &c : s)
            if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F))
                c = QLatin1Char(' ');
        return s;
    };
    const auto receipt = [](const QString &goods, const QString &shop) {
        // The shop name is read from the store, so it has to be saved before the receipt is made.
        UserStorage::saveFullCorpInfo(Json{{"corp_id", 22}, {"name", shop.toStdString()}, {"industry", "便利店"}});
        return BluetoothFormat::fetchPrintData(receiptSale({receiptLine(goods, 1, 2, 2)}), CompanyDetail{}, std::nullopt);
    };
    // Adds characters that belong to no command: 0x85 from the upper control range, tab, carriage
    // return and 0x7F. The first three match the three blanks before 大瓶 in the other receipt.
    const QByteArray dirty = receipt(QStringLiteral("可乐") + drawer + cut + QChar(0x85) + QStringLiteral("\t\r大瓶"),
                                     QStringLiteral("收银") + reset + pulse + QChar(0x7F) + QStringLiteral("台"));
    const QByteArray clean = receipt(QStringLiteral("可乐") + blanks(drawer + cut) + QStringLiteral("   大瓶"),
                                     QStringLiteral("收银") + blanks(reset + pulse) + QStringLiteral(" 台"));
    EXPECT_EQ(dirty.toHex(' '), clean.toHex(' '));
    EXPECT_FALSE(dirty.contains(QByteArray("\x1bp", 2)));
    EXPECT_FALSE(dirty.contains(QByteArray("\x10\x14", 2)));
    EXPECT_EQ(dirty.count(QByteArray("\x1b@", 2)), 1);    // the receipt's own reset, first
    EXPECT_EQ(dirty.count(QByteArray("\x1dV", 2)), 1);    // and its own cut, last
    EXPECT_EQ(GbkText::printable(QStringLiteral("合计 12")), QStringLiteral("合计 12")); // text without controls stays
}

// The bottom text keeps its line feeds in the rows (the preview shows its lines) and on paper each
// line is a row of its own; an empty line prints nothing, a control character still prints blank.
TEST_F(ReceiptBytes, BottomTextOfTwoLinesPrintsAsTwoRows)
{
    const QString esc = QString::fromLatin1("\x1b@");
    PrintStorage::savePrintSetting(PrintContentKey::yj, QStringLiteral("谢谢惠顾\n\n欢迎") + esc + QStringLiteral("光临"));
    const QList<PreViewData> rows = rowsOn(PaperSize::size58mm, receiptLine(QStringLiteral("可乐"), 1, 2, 2));
    // The bottom text is the third row from the end, with two closing rows behind it.
    const PreViewData &bottom = rows.at(rows.size() - 3);
    EXPECT_EQ(bottom.cellStyle, PrintCellStyle::singleRow);
    EXPECT_EQ(bottom.cellValue0, QStringLiteral("谢谢惠顾\n\n欢迎") + esc + QStringLiteral("光临"));

    PrinterManager pm(PaperSize::size58mm, std::nullopt);
    pm.installSingle(bottom);
    // The empty middle line is gone and ESC has become one blank, while the @ after it is kept as
    // ordinary text.
    EXPECT_EQ(rbAfterHeader(pm), rbHex("1b 45 00 1b 61 00 1d 21 00") + GbkText::encode(QStringLiteral("谢谢惠顾")) + "\n" +
                                     GbkText::encode(QStringLiteral("欢迎 @光临")) + "\n");

    const QByteArray receipt = BluetoothFormat::fetchPrintData(receiptSale({receiptLine(QStringLiteral("可乐"), 1, 2, 2)}),
                                                               CompanyDetail{}, std::nullopt);
    EXPECT_TRUE(receipt.contains(GbkText::encode(QStringLiteral("谢谢惠顾")) + "\n" + GbkText::encode(QStringLiteral("欢迎 @光临")) + "\n"));
    EXPECT_EQ(receipt.count(QByteArray("\x1b@", 2)), 1); // the receipt's own reset only
}

TEST_F(ReceiptBytes, ClothingItemAndTotalsRowsOn58mm)
{
    // The clothing industry value switches the item row from four columns to five: colour, size,
    // quantity, price and amount.
    UserStorage::saveFullCorpInfo(Json{{"name", "衣店"}, {"industry", "服装鞋帽"}});
    SaleItem shirt = receiptLine(QStringLiteral("T恤"), 1, 99, 99);
    // Only a size is given, so the colour column prints its placeholder, a dash.
    shirt.spec_list = {SpecItem::fromJson(Json{{"name", "尺码"}, {"spec_details", {{{"name", "XL"}}}}})};
    const QList<PreViewData> rows = rowsOn(PaperSize::size58mm, shirt);
    PrinterManager pm(PaperSize::size58mm, std::nullopt);
    pm.install_auto_product(rowOf(rows, PrintCellStyle::auto_, 1));
    // Colour left in 72 dots, the rest right-aligned in 60, 60, 60 and 84, one blank between.
    EXPECT_EQ(rbAfterHeader(pm), rbHex("1b 45 00 1d 21 00 1b 61 00") + "-" + rbSp(9) + "XL" + rbSp(5) + "1" + rbSp(1) + "99.00" +
                                     rbSp(3) + "99.00\n");
    // The quantity ends at column 4 + 13 + 1 = 18, the same edge as in the item row (1 + 9 + 2 + 5
    // + 1), and the amount 2 x 99 ends at 18 + 8 + 6 = 32.
    PrinterManager sum(PaperSize::size58mm, std::nullopt);
    Sale two = receiptSale({shirt, shirt});
    // The list is a temporary and rowOf returns a reference into it; this holds because the
    // temporary lives until the whole statement is done. Storing the reference for a later line
    // would leave it dangling.
    sum.install_sum_auto(rowOf(BluetoothFormat::fetchShowDataWith(two, CompanyDetail{}), PrintCellStyle::sumAuto));
    EXPECT_EQ(rbAfterHeader(sum), rbHex("1b 45 01") + kRbHeji + rbSp(13) + "2" + rbSp(8) + "198.00\n" + rbHex("1b 45 00"));
}

// Goods, shop and customer texts come from the cloud, the bottom text from the merchant's settings:
// one of megabytes, or of nothing but line breaks or control bytes, prints as a receipt of a few
// kilobytes, its start kept and "…" where it was cut; the rows the preview draws are as small.
TEST_F(ReceiptBytes, HugeTextsPrintInBoundedBytes)
{
    // Each of the first four texts has 1,048,576 characters; the last one has 100,000 short lines,
    // so that the number of rows is put to the test as well as the length.
    const QString huge(1 << 20, QChar(0x6536));
    const QString hugeAscii(1 << 20, QLatin1Char('a'));
    const QString breaks(1 << 20, QLatin1Char('\n'));
    const QString controls = QString::fromLatin1("\x1b@").repeated(1 << 19);
    const QString lines = QStringList(100000, QStringLiteral("谢谢")).join('\n');
    const Json shop{{"corp_id", 22}, {"name", "收银台"}, {"industry", "便利店"}};
    // Starts from a fresh copy of the ordinary shop each time, so only the one named field is
    // oversized.
    const auto corpWith = [shop](const char *key, const QString &value) {
        Json corp = shop;
        corp[key] = value.toStdString();
        UserStorage::saveFullCorpInfo(corp);
    };
    const QByteArray more = rbHex("a1 ad"); // …
    const struct {
        const char *what;
        std::function<void(Sale &)> make;
        bool markPrinted; // a column shows only its first pieces, the cut's mark among the rest
    } cases[] = {
        {"goods name", [&](Sale &s) { s.items[0].product_name = huge; }, true},
        {"goods name, letters", [&](Sale &s) { s.items[0].product_name = hugeAscii; }, true},
        {"goods name of line breaks", [&](Sale &s) { s.items[0].product_name = breaks; }, true},
        {"goods name of control bytes", [&](Sale &s) { s.items[0].product_name = controls; }, true},
        {"unit name", [&](Sale &s) { s.items[0].unit_name = huge; }, false},
        {"bill code", [&](Sale &s) { s.base.code = hugeAscii; }, true},
        {"customer name", [&](Sale &s) { s.base.company_name = huge; }, false},
        {"customer phone", [&](Sale &s) { s.base.company_phone = hugeAscii; }, false},
        {"pay-way name", [&](Sale &s) { s.base.acct_name = huge; }, true},
        {"shop name", [&](Sale &) { corpWith("name", huge); }, false},
        {"shop name of line breaks", [&](Sale &) { corpWith("name", breaks); }, true},
        {"shop address of 100k lines", [&](Sale &) { corpWith("detail_address", lines); }, true},
        {"shop phone", [&](Sale &) { corpWith("phone", hugeAscii); }, true},
        {"bottom text of 100k lines", [&](Sale &) { PrintStorage::savePrintSetting(PrintContentKey::yj, lines); }, true},
        {"bottom text of control bytes", [&](Sale &) { PrintStorage::savePrintSetting(PrintContentKey::yj, controls); }, true},
        {"clothing colour",
         [&](Sale &s) {
             Json corp = shop;
             corp["industry"] = "服装鞋帽";
             UserStorage::saveFullCorpInfo(corp);
             s.items[0].spec_list = {
                 SpecItem::fromJson(Json{{"name", "颜色"}, {"spec_details", {{{"name", huge.toStdString()}}}}})};
             s.items[0].product_name = huge;
         },
         true},
    };
    // Switches on the optional rows, so that the oversized unit, shop address and shop phone have
    // a place to be printed.
    for (PrintContentKey key : {PrintContentKey::unit, PrintContentKey::hy, PrintContentKey::dpdz, PrintContentKey::dpdh})
        PrintStorage::savePrintSetting(key, true);
    for (PaperSize paper : {PaperSize::size58mm, PaperSize::size110mm}) {
        PrintStorage::savePaperSize(paper);
        for (const auto &c : cases) {
            // Shop and bottom text are put back before every case, because some cases overwrite
            // them in the store. The case's own change has to come after this and before the
            // receipt is made.
            UserStorage::saveFullCorpInfo(shop);
            PrintStorage::savePrintSetting(PrintContentKey::yj, QStringLiteral("谢谢惠顾"));
            Sale sale = receiptSale({receiptLine(QStringLiteral("可乐"), 1, 2, 2)});
            c.make(sale);
            const QByteArray bytes = BluetoothFormat::fetchPrintData(sale, CompanyDetail{}, std::nullopt);
            // An ordinary receipt with every row on takes under a kilobyte.
            EXPECT_LT(bytes.size(), 6 * 1024) << c.what;
            EXPECT_EQ(bytes.count(QByteArray("\x1b@", 2)), 1) << c.what; // the receipt's own reset only
            EXPECT_TRUE(bytes.endsWith(rbHex("1d 56 42 00"))) << c.what;
            if (c.markPrinted) {
                EXPECT_TRUE(bytes.contains(more)) << c.what;
            }
            // Sums the text of the rows in UTF-16 units, over the plain cell values, the product
            // cells and the pieces those are split into, since the limit has to hold for all the
            // copies a preview row carries.
            qsizetype shown = 0;
            for (const PreViewData &r : BluetoothFormat::fetchShowDataWith(sale, CompanyDetail{})) {
                shown +=
                    r.cellValue0.size() + r.cellValue1.size() + r.cellValue2.size() + r.cellValue3.size() + r.cellValue4.size();
                for (const PreviewProductData &cell : r.previewProductData) {
                    shown += cell.value.size();
                    for (const QString &piece : cell.rowValues)
                        shown += piece.size();
                }
            }
            // The cut text once as a row and once in pieces, beside the receipt's own texts.
            EXPECT_LT(shown, 8 * GbkText::kBoundUnits) << c.what;
        }
    }
    // The start of the name is what prints.
    const QByteArray named = BluetoothFormat::fetchPrintData(receiptSale({receiptLine(QStringLiteral("可乐") + huge, 1, 2, 2)}),
                                                             CompanyDetail{}, std::nullopt);
    // The first oversized character must follow 可乐 directly, which shows that the cut takes the
    // end of the name and not its beginning.
    EXPECT_TRUE(named.contains(kRbKele + rbHex("ca d5")));
}

} // namespace
