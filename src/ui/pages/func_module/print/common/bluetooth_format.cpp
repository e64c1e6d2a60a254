/*
 * Turns a sale into a receipt, first as styled rows and then as printer bytes. fetchShowDataWith
 * reads the paper size and the print settings, works out the bill's values and lays out the rows
 * in printing order. fetchPrintData starts from those same rows and hands each to PrinterManager
 * by its cellStyle, so a change in the rows changes the shown data and the print alike. The
 * clothing layout with colour and size has five columns, the plain one four, and titles, items and
 * total have to agree on that.
 */
#include "ui/pages/func_module/print/common/bluetooth_format.h"

#include "api_center/model/bill/sale.h"
#include "api_center/model/company/company.h"
#include "api_center/model/corporation/corporation.h"
#include "common/utils/gbk_text.h"
#include "common/utils/i_number.h"
#include "bridge/work/bluetooth_printer_work.h"
#include "common/utils/mine_log_util.h"
#include "storage/user_storage.h"
#include "ui/pages/func_module/print/common/printer_manager.h"

#include <cmath>

namespace {

// Amounts are doubles, and a sum such as 0.1 + 0.2 - 0.3 leaves about 5.6e-17 instead of 0. Values
// up to this limit count as zero, so such leftovers print no line.
constexpr double kPrintZero = 1e-7;

QString printMoney(double x) { return INumber::formatCurrency(x, 2, false); }

// Every text of the cloud or the settings enters the receipt through here.
QString printText(const QString &text) { return GbkText::bounded(text); }

QString printPaperRemark(PaperSize paper)
{
    switch (paper) {
    case PaperSize::size80mm: return QStringLiteral("show80");
    case PaperSize::size110mm: return QStringLiteral("show110");
    // The 58 mm paper leaves the switch and shares the return below, which also serves a value
    // outside the enum.
    case PaperSize::size58mm: break;
    }
    return QStringLiteral("show58");
}

PreviewProductData printCell(const QString &value, const QString &type, int width)
{
    // rowValues holds the text as split for this column width; _fetchItems reads its size to tell
    // whether a name fits on one line.
    return {value, type, BluetoothFormat::getRowValues(width, value)};
}

Json cellsJson(const QList<PreviewProductData> &cells)
{
    Json out = Json::array();
    for (const PreviewProductData &c : cells)
        out.push_back(c.toJson());
    return out;
}

// The first value of the line's attribute with that name; "-" when there is none.
QString printSpecValue(const SaleItem &item, const QString &specName)
{
    // The first attribute with the name decides: if it has no values the result is "-", even when
    // a later one of the same name has some.
    for (const SpecItem &spec : item.spec_list)
        if (spec.name == specName)
            return spec.spec_details.isEmpty() ? QStringLiteral("-") : printText(spec.spec_details.first().name);
    return QStringLiteral("-");
}

} // namespace

PreViewData BluetoothFormat::_fetchSingle(const QString &text, Qt::Alignment alignment, IFontSize size, bool bold)
{
    return PreViewData::fromJson(Json{{"cellValue0", toStd(text)},
                                      {"cellStyle", int(PrintCellStyle::singleRow)},
                                      {"cellAlignment", alignment.toInt()},
                                      {"cellFontSize", int(size)},
                                      {"cellBold", bold}});
}

PreViewData BluetoothFormat::_fetchBetween(const QString &label, const QString &value, bool bold)
{
    return PreViewData::fromJson(Json{{"cellValue0", toStd(label)},
                                      {"cellValue1", toStd(value)},
                                      {"cellStyle", int(PrintCellStyle::between)},
                                      {"cellAlignment", int(Qt::AlignLeft)},
                                      {"cellFontSize", int(IFontSize::mainSubSmall)},
                                      {"cellBold", bold}});
}

PreViewData BluetoothFormat::_fetchAuto(const QList<PreviewProductData> &cells, const QString &remark)
{
    // The remark tells which paper the row is for, such as "show80" for the item rows; the title
    // row passes none explicitly.
    return PreViewData::fromJson(Json{{"cellStyle", int(PrintCellStyle::auto_)},
                                      {"cellAlignment", int(Qt::AlignLeft)},
                                      {"cellFontSize", int(IFontSize::mainSubSmall)},
                                      {"cellRemark", toStd(remark)},
                                      {"cellBold", false},
                                      {"previewProductData", cellsJson(cells)}});
}

PreViewData BluetoothFormat::_fetchMutli(const QStringList &texts)
{
    // Only the four-column and the five-column total are known. Any other count gives a row of
    // style none, for which fetchPrintData prints nothing.
    if (texts.size() != 4 && texts.size() != 5)
        return PreViewData::fromJson(Json{{"cellStyle", int(PrintCellStyle::none)}});
    // With four texts, value(4) is past the end and yields an empty string, so both layouts can
    // share this code.
    return PreViewData::fromJson(Json{{"cellValue0", toStd(texts.value(0))},
                                      {"cellValue1", toStd(texts.value(1))},
                                      {"cellValue2", toStd(texts.value(2))},
                                      {"cellValue3", toStd(texts.value(3))},
                                      {"cellValue4", toStd(texts.value(4))},
                                      {"cellStyle", int(PrintCellStyle::sumAuto)},
                                      {"cellAlignment", int(Qt::AlignLeft)},
                                      {"cellFontSize", int(IFontSize::s13)},
                                      {"cellRemark", "sum_sale"},
                                      {"cellBold", true}});
}

PreViewData BluetoothFormat::_fetchLineWithAlignment()
{
    // Shares its style with the blank row; fetchPrintData tells the two apart by the text, so this
    // one must hold something other than blanks.
    return PreViewData::fromJson(Json{{"cellValue0", toStd(kDashedText)},
                                      {"cellStyle", int(PrintCellStyle::lineOrSpace)},
                                      {"cellAlignment", int(Qt::AlignCenter)}});
}

PreViewData BluetoothFormat::_fetchSpaceWithAlignment()
{
    // The text has to stay blank once trimmed, or fetchPrintData would print a dashed line here
    // instead of a newline.
    return PreViewData::fromJson(Json{{"cellValue0", " "},
                                      {"cellStyle", int(PrintCellStyle::lineOrSpace)},
                                      {"cellAlignment", int(Qt::AlignCenter)}});
}

PrintBillInfo BluetoothFormat::_fetchBillInfoDict(const Sale &sale)
{
    const SaleBase &h = sale.base;
    // Starting from an empty object gives the fields not set below the defaults of fromJson.
    PrintBillInfo info = PrintBillInfo::fromJson(Json::object());
    info.code = printText(h.code);
    info.date = printText(h.create_at);
    info.small_change_amt = h.small_change_amt;
    info.activity_amt = h.activity_amt;
    info.total_pay_amt = h.total_pay_amt;
    info.other_amt = h.express_amt;
    info.company_name = printText(h.company_name);
    info.company_phone = printText(h.company_phone);
    info.company_is_sys = h.company_is_sys;
    info.total_amt = h.total_amt;
    info.pay_amt = h.pay_amt;
    info.disc = h.disc;
    info.disc_amt = h.disc_amt;
    info.preferential_amt = h.preferential_amt > kPrintZero ? h.preferential_amt : h.bill_amt - h.activity_amt - h.disc_amt;

    // Names the way of payment when stored value was used: 50 prepaid on a total of 50 reads
    // "会员储值", 50 on a total of 80 reads "组合". If either amount is zero, the account name decides
    // instead.
    if (std::abs(h.prepaid_amt) > kPrintZero && std::abs(h.total_amt) > kPrintZero) {
        info.acct_name = INumber::compare(h.prepaid_amt, h.total_amt) == Compare::AEqualB ? QStringLiteral("会员储值")
                                                                                          : QStringLiteral("组合");
    } else {
        // A comma means that several accounts are listed, so "A,B" also reads "组合"; a single
        // account is printed by its name, apart from the online one.
        if (h.acct_name.contains(QLatin1Char(',')))
            info.acct_name = QStringLiteral("组合");
        else
            info.acct_name = h.acct_name == QStringLiteral("在线账户") ? QStringLiteral("扫码") : printText(h.acct_name);
    }

    const int qtyDigits = int(h.qty_float_num);
    QString sumQty = QStringLiteral("0");
    double sumAmt = 0.0;
    for (const SaleItem &item : sale.items) {
        // Quantities are added as decimal strings at the bill's number of digits, which avoids the
        // binary rounding of doubles. If a step yields no result, the sum so far is kept and that
        // line adds nothing.
        sumQty = INumber::toStringFromCalcStrings(sumQty, INumber::formatDoubleInvalidDigits(qtyDigits, item.qty)).value_or(sumQty);
        sumAmt += item.amt;
    }
    // Falls back to the unformatted sum when formatting yields nothing, so the total is not left
    // empty for that reason.
    info.sum.sumQty = INumber::formatStringInvalidDigits(sumQty, qtyDigits).value_or(sumQty);
    info.sum.sumAmt = sumAmt;
    return info;
}

void BluetoothFormat::_fetchItems(QList<PreViewData> &rows, const QString &remark, int prcDigits, int qtyDigits,
                                  const QList<SaleItem> &items, PaperSize paper, bool clothing)
{
    // Read once for all items, so the setting applies alike to each line of the receipt.
    const bool withUnit = PrintStorage::getPrintSetting(PrintContentKey::unit);
    const auto w = getLimitWidths(paper);
    const auto w2 = getLimitWidthsTemplate2(paper);
    for (const SaleItem &item : items) {
        const QString productName = printText(item.product_name);
        QString qty = INumber::formatDoubleInvalidDigits(qtyDigits, item.qty);
        // The unit is added before the cell is made, so it counts toward the column width when the
        // quantity is split.
        if (withUnit)
            qty += printText(item.unit_name);
        const QString prc = INumber::formatDoubleNumber(prcDigits, item.prc);
        const QString amt = INumber::formatDoubleNumber(2, item.amt);
        PreViewData row;
        if (clothing) {
            // In the clothing layout each item takes two rows: the name by itself, then colour,
            // size, quantity, price and amount. Three items thus make six rows.
            rows << _fetchSingle(productName, Qt::AlignLeft, IFontSize::s12);
            row = _fetchAuto({printCell(printSpecValue(item, QStringLiteral("颜色")), QStringLiteral("color"), w2[0]),
                              printCell(printSpecValue(item, QStringLiteral("尺码")), QStringLiteral("size"), w2[1]),
                              printCell(qty, QStringLiteral("qty"), w2[2]), printCell(prc, QStringLiteral("prc"), w2[3]),
                              printCell(amt, QStringLiteral("amt"), w2[4])},
                             remark);
        } else {
            PreviewProductData name = printCell(productName, QStringLiteral("name"), w[0]);
            // A name that fits its column stays on the row of figures. One that splits into two or
            // more parts gets a full row above, so three items with one long name make four rows.
            if (name.rowValues.size() >= 2) {
                rows << _fetchSingle(productName, Qt::AlignLeft, IFontSize::s12);
                // The cell is emptied but kept, so that quantity, price and amount remain in the
                // second to fourth columns.
                name = {QString(), QStringLiteral("name"), {}};
            }
            row = _fetchAuto({name, printCell(qty, QStringLiteral("qty"), w[1]), printCell(prc, QStringLiteral("prc"), w[2]),
                              printCell(amt, QStringLiteral("amt"), w[3])},
                             remark);
        }
        rows << row;
    }
}

QList<PreViewData> BluetoothFormat::fetchShowDataWith(const Sale &sale, const CompanyDetail &detail)
{
    const PaperSize paper = PrintStorage::getPaperSize();
    const bool clothing = isTemplate2();
    const bool hy = PrintStorage::getPrintSetting(PrintContentKey::hy);
    const bool czye = PrintStorage::getPrintSetting(PrintContentKey::czye);
    const bool syjf = PrintStorage::getPrintSetting(PrintContentKey::syjf);
    const bool dpdz = PrintStorage::getPrintSetting(PrintContentKey::dpdz);
    const bool dpdh = PrintStorage::getPrintSetting(PrintContentKey::dpdh);
    const Corporation corp = UserStorage::getFullCorp();
    // The sums and payment texts are worked out once before any row is made, and the rows below
    // only format them.
    const PrintBillInfo info = _fetchBillInfoDict(sale);

    QList<PreViewData> rows;
    // An item takes at most two rows, and the rest of the receipt adds 26 when every option is on,
    // so the list does not have to grow while it is filled.
    rows.reserve(sale.items.size() * 2 + 28);
    // A company without a name gets a placeholder, so the heading is not blank.
    rows << _fetchSingle(corp.name.isEmpty() ? QStringLiteral("店铺名称") : printText(corp.name), Qt::AlignCenter, IFontSize::s20,
                         true);
    rows << _fetchSpaceWithAlignment();
    rows << _fetchSingle(QStringLiteral("销售单号:") + info.code);
    rows << _fetchSingle(QStringLiteral("单据日期:") + info.date);
    rows << _fetchLineWithAlignment();
    const auto title = [](const QString &text, const char *type) { return PreviewProductData{text, QString::fromLatin1(type), {}}; };
    // The titles must follow the column order that _fetchItems uses for the same layout.
    if (clothing)
        rows << _fetchAuto({title(QStringLiteral("颜色"), "name"), title(QStringLiteral("尺码"), "title"),
                            title(QStringLiteral("数量"), "title"), title(QStringLiteral("单价"), "title"),
                            title(QStringLiteral("金额"), "title")});
    else
        rows << _fetchAuto({title(QStringLiteral("商品"), "name"), title(QStringLiteral("数量"), "title"),
                            title(QStringLiteral("单价"), "title"), title(QStringLiteral("金额"), "title")});
    // Prices and quantities use the digits given by the bill, while amounts are formatted with 2.
    _fetchItems(rows, printPaperRemark(paper), int(sale.base.price_float_num), int(sale.base.qty_float_num), sale.items, paper,
                clothing);
    rows << _fetchLineWithAlignment();
    const QString sumAmt = INumber::formatDoubleNumber(2, info.sum.sumAmt);
    // The empty strings stand for columns without a total. In the clothing layout the quantity is
    // third, after colour and size; in the plain one it is second, and the price column is blank
    // in both.
    if (clothing)
        rows << _fetchMutli({QStringLiteral("合计"), QString(), info.sum.sumQty, QString(), sumAmt});
    else
        rows << _fetchMutli({QStringLiteral("合计"), info.sum.sumQty, QString(), sumAmt});
    rows << _fetchLineWithAlignment();
    // This and the next two lines print only for amounts above zero, so a bill without such an
    // amount has no row for it.
    if (info.activity_amt > kPrintZero)
        rows << _fetchBetween(QStringLiteral("满减："), printMoney(info.activity_amt));
    if (info.preferential_amt > kPrintZero)
        rows << _fetchBetween(QStringLiteral("整单优惠："), printMoney(info.preferential_amt));
    if (info.other_amt > kPrintZero)
        rows << _fetchBetween(QStringLiteral("其他费用："), printMoney(info.other_amt));
    // Tests the size and not the sign, so a rounding of -0.30 is printed as well as one of 0.30.
    if (std::abs(info.small_change_amt) > kPrintZero)
        rows << _fetchBetween(QStringLiteral("抹零："), printMoney(info.small_change_amt));
    // Printed without a condition, so a bill paid with 0 still shows its payment line.
    rows << _fetchBetween(info.acct_name + QStringLiteral("支付："), printMoney(info.total_pay_amt), true);
    rows << _fetchLineWithAlignment();
    // For a company_is_sys of 1 the balance and points rows keep their labels but have no value;
    // detail is not read for them.
    const bool walkIn = info.company_is_sys == 1;
    if (hy) {
        rows << _fetchBetween(QStringLiteral("客户名称："), info.company_name);
        rows << _fetchBetween(QStringLiteral("手机号："), info.company_phone);
    }
    if (czye)
        rows << _fetchBetween(QStringLiteral("储值余额："), walkIn ? QString() : printMoney(detail.prepaid_amt));
    // The points lose their fraction without rounding: 12.9 prints as 12.
    if (syjf)
        rows << _fetchBetween(QStringLiteral("剩余积分："),
                              walkIn ? QString() : QString::number(static_cast<long long>(std::trunc(detail.cur_bonus))));
    // One line closes the balance block. It is left out when both rows are off, where the customer
    // rows alone do not bring it in.
    if (czye || syjf)
        rows << _fetchLineWithAlignment();
    // The parts are bounded one by one and then again as a whole, since four parts within the
    // limit can exceed it once joined.
    if (dpdz)
        rows << _fetchSingle(
            QStringLiteral("店铺地址：") +
            printText(printText(corp.province) + printText(corp.city) + printText(corp.region) + printText(corp.detail_address)));
    if (dpdh)
        rows << _fetchSingle(QStringLiteral("店铺电话：") + printText(corp.phone));
    rows << _fetchSpaceWithAlignment();
    // The free text from the settings closes the receipt; it is added even when empty, so the row
    // count does not depend on it.
    rows << _fetchSingle(printText(PrintStorage::getPrintSettingValue()));
    rows << _fetchSpaceWithAlignment();
    rows << _fetchSpaceWithAlignment();
    return rows;
}

QByteArray BluetoothFormat::fetchPrintData(const Sale &sale, const CompanyDetail &detail)
{
    // Prints for the printer that is current at the time of the call; the other overload lets the
    // caller choose.
    return fetchPrintData(sale, detail, IBluetoothPrinterWork().currentPrinter);
}

QByteArray BluetoothFormat::fetchPrintData(const Sale &sale, const CompanyDetail &detail,
                                           const std::optional<PrinterDevice> &printer)
{
    const QList<PreViewData> rows = fetchShowDataWith(sale, detail);
    const PaperSize paper = PrintStorage::getPaperSize();
    // The manager gathers the bytes in call order, so the rows must be installed in the order they
    // are listed.
    PrinterManager pm(paper, printer);
    for (const PreViewData &row : rows) {
        switch (row.cellStyle) {
        case PrintCellStyle::singleRow: pm.installSingle(row); break;
        case PrintCellStyle::lineOrSpace:
            // The style covers both the blank row and the dashed line; only the trimmed text tells
            // them apart.
            if (row.cellValue0.trimmed().isEmpty())
                pm.installNewline(1);
            else
                pm._installSpaceLine();
            break;
        case PrintCellStyle::auto_: pm.install_auto_product(row); break;
        case PrintCellStyle::sumAuto: pm.install_sum_auto(row); break;
        case PrintCellStyle::between: pm.install_between(row); break;
        case PrintCellStyle::none: break;
        }
    }
    // The wider papers get two more newlines ahead of the cut; 58 mm paper gets just the blank
    // rows that the receipt ends with.
    if (paper != PaperSize::size58mm)
        pm.installNewline(2);
    // The cut comes after all rows and newlines, and is left out for a printer that isXPP441B
    // recognises.
    if (!PrinterManager::isXPP441B(printer))
        pm._setCutParper();
    return pm.fetchFinalData();
}

QByteArray BluetoothFormat::fetchOpenCashDrawer()
{
    // The length is given because the third byte is zero: without it the text would be taken to
    // end there, leaving 2 bytes instead of 5.
    const QByteArray bytes("\x1B\x70\x00\x32\xFA", 5);
    MineLogUtil::log(QStringLiteral("_printMutData ") + QString::fromLatin1(bytes.toHex(' ')));
    return bytes;
}
