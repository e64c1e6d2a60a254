/*
 * Prints goods labels by turning product rows into a JSON print task, posting it, and sending the
 * PDF or raw bytes from the reply to the current printer. labelPrint selects the stored label
 * printer, requiredPrintData gets its resolution and posts the body built by getPrintParams, and
 * the reply passes through _readJob into _print. These steps answer through callbacks, so
 * labelPrint returns before the outcome is known. Resolution reads and jobs go through one shared,
 * replaceable pair of functions, and the PrintWorker label methods at the end forward to the same
 * code.
 */
#include "ui/pages/func_module/print/common/label_print_worker.h"
#include "common/utils/json_reader.h"

#include "api_center/api/api_hooks.h"
#include "api_center/api/print_api.h"
#include "bridge/work/bluetooth_printer_work.h"
#include "ui/pages/func_module/print/common/print_worker.h"
#include "ui/pages/func_module/print/common/windows_printer_helper.h"
#include "common/helper_center/process_state.h"
#include "common/utils/check.h"
#include "common/utils/gbk_text.h"
#include "common/utils/mine_log_util.h"
#include "storage/user_storage.h"
#include "ui/component/toast/i_toast.h"


namespace {

// Both members are called without a check, and an empty std::function throws when called, so a
// replacement has to fill both.
struct LabelPrinterPorts {
    LabelPrintWorker::DpiReader dpi;
    LabelPrintWorker::JobSender sender;
};

// The list is wrapped in the optional that DpiDone takes, so this reader never reports nullopt;
// only a replaced reader can.
void labelSystemDpi(const QString &name, const LabelPrintWorker::DpiDone &done)
{
    WindowsPrinterHelper::getPrinterDpi(name, [done](const QList<int> &dpi) { done(dpi); });
}

// The job goes to the current printer, which labelPrint set to the label printer; the printer
// layer tells the user how it went.
void labelSystemSender(const QString &, const QByteArray &bytes, bool isPdf, int count, const LabelPrintWorker::JobDone &done)
{
    // The empty message keeps _print from adding a toast of its own when the job fails.
    WindowsPrinterHelper::printReceipt(bytes, [done](bool ok) { done(ok, QString()); }, false, isPdf, count);
}

// Returns a reference, so assigning to the result swaps the pair for every later call. The statics
// are set up at the first call, which also registers the reset.
LabelPrinterPorts &labelPrinterPorts()
{
    static LabelPrinterPorts hooks{&labelSystemDpi, &labelSystemSender};
    // The comma expression makes a bool out of the addReset call, so a static initializer can run
    // it exactly once.
    static const bool registered =
        (ProcessState::addReset("LabelPrintWorker printer", [] { LabelPrintWorker::restorePrinter(); }), true);
    Q_UNUSED(registered)
    return hooks;
}

bool labelSwitch(PrintContentKey key) { return PrintStorage::getPrintSetting(key); }

// Lines of a text split again at the label's budget, its line breaks counted as any other unit,
// as the cloud's layout counts them.
int labelLineCount(const QString &text, double budget) { return int(TSPL::_splitText(text, budget).size()); }

// Looks at the first SKU of the row alone; a row without SKUs gives an empty text.
QString labelSkuDetail(const ProductTransItem &row, const QString &spec)
{
    return row.spec_unit_sku_list.isEmpty() ? QString()
                                            : GbkText::bounded(row.spec_unit_sku_list.first().getSpecDetailName(spec));
}

} // namespace

void LabelPrintWorker::setPrinterForTest(DpiReader dpi, JobSender sender)
{
    labelPrinterPorts() = {std::move(dpi), std::move(sender)};
}

void LabelPrintWorker::restorePrinter() { labelPrinterPorts() = {&labelSystemDpi, &labelSystemSender}; }

// The switch has no default, so a compiler that checks enum switches can point at a paper size
// added later. Until it gets a case, such a size falls through to 9, the value of size4030.
int LabelPrintWorker::paperType(LabelPaperSize paper)
{
    switch (paper) {
    case LabelPaperSize::size3020: return 8;
    case LabelPaperSize::size5030: return 10;
    case LabelPaperSize::size6040: return 11;
    case LabelPaperSize::size4030: break;
    }
    return 9;
}

// Reads the stored paper on each call, so a changed setting takes effect with the next label.
// Fractions of the width and height are cut off, not rounded.
TSPL LabelPrintWorker::getTSPL()
{
    const QSizeF size = getSize(PrintStorage::getLabelPaperSize());
    return TSPL(int(size.width()), int(size.height()));
}

// The name gets the lines that the barcode and prices leave over. Without a barcode it has 3
// whatever the prices; with one, no price leaves 3, one price leaves 2, and both prices leave 1,
// or 2 on size6040.
int LabelPrintWorker::getNameMaxLinesLabel()
{
    const bool lsj = labelSwitch(PrintContentKey::labelLsj);
    const bool hyj = labelSwitch(PrintContentKey::labelHyj);
    if (!labelSwitch(PrintContentKey::labelCode))
        return 3;
    if (lsj && hyj)
        return PrintStorage::getLabelPaperSize() == LabelPaperSize::size6040 ? 2 : 1;
    return lsj || hyj ? 2 : 3;
}

// The key has to equal a key of "base" in getPrintParams, since that is where the text for the
// field is put: binding "unify_prc" goes with base["unify_prc"].
Json LabelPrintWorker::_getPrintFieldMap(const QString &key, const QString &title)
{
    return Json{{"binding", toStd(key)}, {"label", toStd(title)}, {"placeholder", toStd(title)}, {"has_permission", true}};
}

Json LabelPrintWorker::getPrintParams(const QList<ProductTransItem> &rows, int printCount, const PrinterDevice &printer,
                                      const QString &dpi)
{
    const LabelPaperSize paper = PrintStorage::getLabelPaperSize();
    const bool clothing = UserStorage::isClothingShoes();
    const bool name = labelSwitch(PrintContentKey::labelGoodsName);
    const bool lsj = labelSwitch(PrintContentKey::labelLsj);
    const bool hyj = labelSwitch(PrintContentKey::labelHyj);
    const bool code = labelSwitch(PrintContentKey::labelCode);
    // Colour and size count only for clothing and shoe shops; elsewhere their switches have no
    // effect, even when on.
    const bool color = clothing && labelSwitch(PrintContentKey::labelColor);
    const bool size = clothing && labelSwitch(PrintContentKey::labelSize);

    Json fields = Json::array();
    if (name)
        fields.push_back(_getPrintFieldMap(QStringLiteral("product_name"), QStringLiteral("商品名称")));
    // With both switched on only the color field is listed, because its text then holds the size
    // as well (see colorText below).
    if (color && size)
        fields.push_back(_getPrintFieldMap(QStringLiteral("color"), QStringLiteral("颜色")));
    else if (color)
        fields.push_back(_getPrintFieldMap(QStringLiteral("color"), QStringLiteral("颜色")));
    else if (size)
        fields.push_back(_getPrintFieldMap(QStringLiteral("size"), QStringLiteral("尺码")));
    if (code)
        fields.push_back(_getPrintFieldMap(QStringLiteral("barcode"), QStringLiteral("条形码")));
    if (lsj)
        fields.push_back(_getPrintFieldMap(QStringLiteral("unify_prc"), QStringLiteral("零售价")));
    if (hyj)
        fields.push_back(_getPrintFieldMap(QStringLiteral("member_prc"), QStringLiteral("会员价")));

    // One budget serves both wrapping and line counting; with different ones the barcode height
    // would be chosen for a layout other than the wrapped one.
    const TSPL tspl = getTSPL();
    const double budget = tspl.budget();
    const int nameLines = getNameMaxLinesLabel();
    Json batches = Json::array();
    for (const ProductTransItem &row : rows) {
        const QString colour = labelSkuDetail(row, QStringLiteral("颜色"));
        const QString sizeText = labelSkuDetail(row, QStringLiteral("尺码"));
        const QString unitName = GbkText::bounded(row.unit_name);
        auto [retail, member] = row.getRetailAndVipPrice(ApiHooks::prices());
        // The unit is joined on before the lines are counted, since it can push a price onto
        // another line. A price text of 5 with unit 箱 becomes 5/箱.
        if (!unitName.isEmpty()) {
            retail += QLatin1Char('/') + unitName;
            member += QLatin1Char('/') + unitName;
        }
        QString colorText = colour;
        // The text is wrapped with 颜色: in front so the first line leaves room for it, then mid(3)
        // drops those three characters, as the field already has 颜色 as its label. 红 and XL give "红
        // 尺码:XL". Changing the prefix means changing the 3.
        if (color && size)
            colorText = tspl.getLimitLinesText(QStringLiteral("颜色:") + colour + QStringLiteral("  尺码:") + sizeText, 2).mid(3);
        const QString productName = tspl.getLimitLinesText(row.name, nameLines);

        int d = labelLineCount(productName, budget);
        if (color && size)
            d += labelLineCount(colorText, budget);
        if (lsj)
            d += labelLineCount(retail, budget);
        if (hyj)
            d += labelLineCount(member, budget);
        // More text lines leave less height for the barcode. A two-line name, one colour and size
        // line and one retail price line make d = 4, so 42; a member price line makes it 5, so 30;
        // up to 3 lines keep 48. On size3020 a second line already brings it down to 35.
        int barcodeHeight = 48;
        if (paper == LabelPaperSize::size3020)
            barcodeHeight = d > 1 ? 35 : 48;
        else if (d == 4)
            barcodeHeight = 42;
        else if (d > 4)
            barcodeHeight = 30;

        // The texts are filled in whatever the switches say; exist_fields above names the ones
        // that are switched on.
        Json base = Json::object();
        base["product_name"] = toStd(productName);
        base["color"] = toStd(colorText);
        base["size"] = toStd(sizeText);
        base["unify_prc"] = toStd(retail);
        base["member_prc"] = toStd(member);
        base["barcode"] = toStd(GbkText::bounded(row.bar_code));
        base["barcode_height"] = barcodeHeight;
        batches.push_back(Json{{"print_num", printCount}, {"base", std::move(base)}});
    }

    Json body = Json::object();
    body["exist_fields"] = std::move(fields);
    body["batches_info"] = std::move(batches);
    // printer_info is sent as a string holding JSON, hence the dump, while the other parts stay
    // nested values.
    body["printer_info"] = Json{{"driver_name", toStd(printer.name)}, {"dpi", toStd(dpi)}}.dump();
    body["layout_type"] = "flow";
    body["bill_type"] = "RETAIL_SPBQ";
    body["paper_type"] = paperType(paper);
    body["type"] = "command";
    return body;
}

// Takes printData first and buffer second. The error pointer is written without a check, so it
// must not be null, and it stays untouched on success.
std::optional<LabelPrintWorker::PrintJob> LabelPrintWorker::_readJob(const Json &result, QString *error)
{
    const auto fail = [error](const QString &text) {
        *error = text;
        return std::nullopt;
    };
    const Json &map = Check::checkMapValue(result);
    const auto dataIt = map.find("data");
    Json data;
    // "data" has to be a string that itself holds JSON. A missing key, another type or text that
    // doesn't parse leaves data null, and the object check below turns it down.
    if (dataIt != map.end() && dataIt->is_string())
        data = readJson(dataIt->get_ref<const std::string &>()).value_or(Json());
    if (!data.is_object())
        return fail(QStringLiteral("打印数据不是JSON对象"));

    const auto pdfIt = data.find("printData");
    // An empty printData doesn't count as a PDF, so the reply can still be served from buffer.
    if (pdfIt != data.end() && pdfIt->is_string() && !pdfIt->get_ref<const std::string &>().empty())
        return PrintJob{QByteArray::fromBase64(QByteArray::fromStdString(pdfIt->get_ref<const std::string &>())), true};
    const auto bufIt = data.find("buffer");
    if (bufIt != data.end()) {
        if (!bufIt->is_array())
            return fail(QStringLiteral("buffer不是数字列表"));
        QByteArray bytes;
        bytes.reserve(qsizetype(bufIt->size()));
        for (const Json &v : *bufIt) {
            if (!v.is_number())
                return fail(QStringLiteral("buffer不是数字列表"));
            // Each number is cut to its low eight bits: 27 becomes the byte 0x1B, and 256 would
            // become 0. One element that isn't a number rejects the whole list.
            bytes.append(char(uint8_t(Check::checkIntValue(v))));
        }
        return PrintJob{bytes, false};
    }
    return fail(QStringLiteral("打印数据为空"));
}

// The current printer is looked up at the time of the call; when none is set the sender gets an
// empty name.
void LabelPrintWorker::_print(const QByteArray &bytes, bool isPdf, int printCount)
{
    const auto &current = IBluetoothPrinterWork().currentPrinter;
    labelPrinterPorts().sender(current ? current->name : QString(), bytes, isPdf, printCount, [](bool ok, const QString &message) {
        if (!ok && !message.isEmpty())
            IToast::showToast(message);
    });
}

// The current printer has to be set before the request, because the reply handler checks and
// prints to that one, not to the printer passed along.
void LabelPrintWorker::labelPrint(const QList<ProductTransItem> &rows, int printCount)
{
    const PrinterDevice printer = PrintStorage::getSettingPrinter(PrintType::label);
    // Labels go to the label printer; the next receipt selects its own printer again.
    IBluetoothPrinterWork().currentPrinter = printer;
    requiredPrintData(rows, printCount, printer);
}

void LabelPrintWorker::requiredPrintData(const QList<ProductTransItem> &rows, int printCount, const PrinterDevice &printer)
{
    // Captures copies, since it may run after the caller's rows are gone. The body is built here,
    // once the resolution is known, so the label settings are read at that moment.
    const auto post = [rows, printCount, printer](const QString &dpi) {
        const Json body = getPrintParams(rows, printCount, printer, dpi);
        PrintApi::getbillPrintTast(
            ApiContext::none(), [](BackCode, const QString &msg) { IToast::showToast(msg); }, body,
            [printCount](BackCode, const QString &, const Json &result) {
                MineLogUtil::log("打印成功");
                if (!PrintWorker::checkIsConnected()) {
                    IToast::showToast(QStringLiteral("请选择打印机"));
                    return;
                }
                QString error;
                const std::optional<PrintJob> job = _readJob(result, &error);
                if (!job) {
                    // An unusable reply ends the job; only the log says why.
                    MineLogUtil::log(QStringLiteral("标签打印数据有误：") + error);
                    return;
                }
                // A PDF is repeated by the printer call, while raw bytes go with the default count
                // of 1; the task has already carried the count as print_num.
                if (job->isPdf)
                    _print(job->bytes, true, printCount);
                else
                    _print(job->bytes);
            });
    };
    // Without a printer there is nothing to ask for a resolution, so the task is posted with an
    // empty dpi.
    if (printer.isEmpty()) {
        post(QString());
        return;
    }
    // nullopt ends the job before anything is posted, but an empty list still posts, with an empty
    // dpi. Of several values the first is used: 203, 300 gives "203".
    labelPrinterPorts().dpi(printer.name, [post, printer](const std::optional<QList<int>> &resolutions) {
        if (!resolutions) {
            MineLogUtil::log(QStringLiteral("无法读取打印机：") + printer.name);
            return;
        }
        post(resolutions->isEmpty() ? QString() : QString::number(resolutions->first()));
    });
}

// Uses the stored label printer, whereas the two overloads below work with whichever printer is
// current.
void PrintWorker::labelPrint(const QList<ProductTransItem> &rows, int printCount) { LabelPrintWorker::labelPrint(rows, printCount); }
// An unset current printer is passed on as a default PrinterDevice, so the callee needs no
// optional.
void PrintWorker::requiredPrintData(const QList<ProductTransItem> &rows, int printCount)
{
    const auto &current = IBluetoothPrinterWork().currentPrinter;
    LabelPrintWorker::requiredPrintData(rows, printCount, current.value_or(PrinterDevice{}));
}
Json PrintWorker::getPrintParams(const QList<ProductTransItem> &rows, int printCount, const QString &dpi)
{
    const auto &current = IBluetoothPrinterWork().currentPrinter;
    return LabelPrintWorker::getPrintParams(rows, printCount, current.value_or(PrinterDevice{}), dpi);
}
void PrintWorker::_print(const QByteArray &bytes, bool isPdf, int printCount) { LabelPrintWorker::_print(bytes, isPdf, printCount); }
int PrintWorker::getNameMaxLinesLabel() { return LabelPrintWorker::getNameMaxLinesLabel(); }
TSPL PrintWorker::getTSPL() { return LabelPrintWorker::getTSPL(); }
Json PrintWorker::_getPrintFieldMap(const QString &key, const QString &title) { return LabelPrintWorker::_getPrintFieldMap(key, title); }
