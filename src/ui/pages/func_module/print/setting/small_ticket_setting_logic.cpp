/*
 * Keeps the receipt print settings in Rx values that pages watch, with two ways of saving them.
 * Paper, copies and automatic printing change on screen and go straight to PrintStorage. The
 * content switches and the bottom text go to the cloud first through requestSaveContent, and its
 * success callback alone writes the store and the screen. When the store reports a failed write,
 * _showKept reads everything back from it. The preview is a made-up sale that _reloadPreViewData
 * formats again after each change that affects the rows.
 */
#include "ui/pages/func_module/print/setting/small_ticket_setting_logic.h"

#include "api_center/api/system_global_api.h"
#include "common/helper_center/call_context.h"
#include "common/utils/i_date_time.h"
#include "common/utils/mine_log_util.h"
#include "router/i_router.h"
#include "storage/user_storage.h"
#include "ui/component/toast/i_toast.h"
#include "ui/pages/func_module/print/setting/label_setting_logic.h"
#include "ui/pages/func_module/print/setting/print_setting_send.h"
#include "ui/pages/shared/auth_checks.h"

namespace {

FilterChecker ticketPaperOption(const QString &text, int64_t id, const QString &tag)
{
    FilterChecker c;
    c.text = text;
    c.id = id;
    c.tag = tag;
    return c;
}

// The amount is passed in, not worked out, so each caller has to keep it equal to quantity times
// price: 4 at 2.5 comes with 10. prc and oprc take the same value.
SaleItem ticketSampleLine(const QString &name, double qty, double prc, double amt, const QString &unit)
{
    SaleItem line = SaleItem::fromJson(Json::object());
    line.product_name = name;
    line.qty = qty;
    line.prc = prc;
    line.oprc = prc;
    line.amt = amt;
    line.unit_name = unit;
    return line;
}

SpecItem ticketSampleSpec(const QString &name, const QString &detail)
{
    SpecItem spec;
    spec.name = name;
    SpecDetail d;
    d.name = detail;
    spec.spec_details = {d};
    return spec;
}

} // namespace

SmallTicketSettingLogic::SmallTicketSettingLogic(QObject *parent) : BaseController(parent)
{
    // The texts do more than label the rows: initConstant finds the stored paper by comparing them
    // and updatePaperSize turns them back into a PaperSize. A further width needs an entry here
    // and a branch there, or it would be stored as 58mm.
    paperOptions = {ticketPaperOption(QStringLiteral("58mm"), 1, QStringLiteral("size58mm")),
                    ticketPaperOption(QStringLiteral("80mm"), 2, QStringLiteral("size80mm")),
                    ticketPaperOption(QStringLiteral("110mm"), 3, QStringLiteral("size110mm"))};
    printer.set(PrintStorage::getSettingPrinter(PrintType::smallTicket));
    contentItems.set({PrintContentItem(PrintContentKey::unit, QStringLiteral("单位")),
                      PrintContentItem(PrintContentKey::hy, QStringLiteral("客户名称、手机号")),
                      PrintContentItem(PrintContentKey::dpdz, QStringLiteral("店铺地址")),
                      PrintContentItem(PrintContentKey::czye, QStringLiteral("储值余额")),
                      PrintContentItem(PrintContentKey::dpdh, QStringLiteral("店铺电话")),
                      PrintContentItem(PrintContentKey::syjf, QStringLiteral("剩余积分"))});
    // The settings hub may make the rows before the frame's load brings the merchant's contents:
    // the rows, the bottom text and the preview take them when they come, or the page would tick
    // what the receipt no longer prints and a tap would save the old switches over them.
    connect(&PrintContentNotifier::instance(), &PrintContentNotifier::receiptContentStored, this, [this] {
        _showStoredContent();
        _reloadPreViewData();
        emit rebuild();
    });
}

void SmallTicketSettingLogic::_showStoredContent()
{
    bottomText.set(PrintStorage::getPrintSettingValue());
    contentItems.update([](QList<PrintContentItem> &list) {
        for (PrintContentItem &row : list)
            row.enabled = PrintStorage::getPrintSetting(row.key);
    });
}

// One opener is shared by all instances and created on first use. It is returned by reference so
// that it can be assigned from outside; until then it is empty and gotoInputRemark does nothing.
SmallTicketSettingLogic::RemarkOpener &SmallTicketSettingLogic::remarkOpener()
{
    static RemarkOpener opener;
    return opener;
}

void SmallTicketSettingLogic::initConstant()
{
    bottomText.set(PrintStorage::getPrintSettingValue());
    const QString stored = paperSizeText(PrintStorage::getPaperSize());
    // The first option, 58mm, stays chosen when the stored size matches none of the texts.
    FilterChecker chosen = paperOptions.first();
    for (const FilterChecker &o : paperOptions)
        if (o.text == stored)
            chosen = o;
    selectedPaper.set(chosen);
    _printCount.set(PrintStorage::getPrintCount());
    autoPrint.set(PrintStorage::getAutoPrint());
}

void SmallTicketSettingLogic::viewWillAppear()
{
    MineLogUtil::log("viewWillAppear");
    _reloadPreViewData();
}

void SmallTicketSettingLogic::viewWillDisappear() { MineLogUtil::log("viewWillDisappear"); }

// Shows the refusal itself, so a caller only has to return when this gives false.
bool SmallTicketSettingLogic::checkModifyAuth()
{
    if (AuthSetting::printSetModify())
        return true;
    AuthOther::showNoPermissionToast();
    return false;
}

void SmallTicketSettingLogic::updatePaperSize(const FilterChecker &option)
{
    if (!checkModifyAuth())
        return;
    selectedPaper.set(option);
    // 58mm is also the result for any text other than the two tested below.
    PaperSize paper = PaperSize::size58mm;
    if (option.text == QLatin1String("80mm"))
        paper = PaperSize::size80mm;
    else if (option.text == QLatin1String("110mm"))
        paper = PaperSize::size110mm;
    // The write is issued before the preview is rebuilt, because the rebuild is not handed the new
    // width. The selection is already on screen by now; if the write fails, _showKept puts the
    // kept paper back.
    _toastWhenStored(PrintStorage::savePaperSize(paper));
    // The rows are cut for the paper's width, so the preview follows the new paper at once.
    _reloadPreViewData();
    emit rebuild();
}

void SmallTicketSettingLogic::selectPrinter()
{
    const LabelSettingLogic::PrinterBindOpener &open = LabelSettingLogic::printerBindOpener();
    if (!open)
        return;
    // The device may be picked long after this call, when the page and its controller are gone, so
    // the callback checks a QPointer instead of using this.
    QPointer<SmallTicketSettingLogic> self(this);
    open(PrintType::smallTicket, [self](const PrinterDevice &device) {
        if (!self)
            return;
        self->printer.set(device);
        IToast::showToast(QStringLiteral("保存成功"));
    });
}

// Works out the next count from the one shown: with 3 on screen, add stores 4 and min stores 2.
// The count argument matters for change only, where a missing value gives 1.
void SmallTicketSettingLogic::toChangePrintCount(OperationType type, std::optional<int> count)
{
    if (!checkModifyAuth()) {
        _printCount.set(1);
        emit printCountShown(QStringLiteral("1"));
        emit rebuild();
        return;
    }
    int next = printCount();
    switch (type) {
    case OperationType::add: next = printCount() + 1; break;
    case OperationType::min: next = printCount() - 1; break;
    case OperationType::change: next = count.value_or(1); break;
    }
    _printCount.set(next);
    _toastWhenStored(PrintStorage::savePrintCount(next));
}

void SmallTicketSettingLogic::updateAutoPrint(bool on)
{
    if (!checkModifyAuth())
        return;
    autoPrint.set(on);
    _toastWhenStored(PrintStorage::saveAutoPrint(on));
}

// Hangs both outcomes on one write. The callers have set their Rx value beforehand, so success
// needs nothing but the toast, while failure has to undo what is on screen.
void SmallTicketSettingLogic::_toastWhenStored(const StoreWrite &write)
{
    // Told as saved once the disk has it; a refused write shows the kept value instead.
    Storage::keepFileValueOnFailure(write, _showKept());
    write.then(CallContext::guard(this, [](bool persisted) {
        if (persisted)
            IToast::showToast(QStringLiteral("保存成功"));
    }));
}

// Returns the closure without running it, so calling this method changes nothing until the storage
// invokes the result.
std::function<void()> SmallTicketSettingLogic::_showKept()
{
    // A write the disk refused: the page goes back to what the store kept.
    return CallContext::guard(this, [this] {
        initConstant();
        // initConstant leaves the ticks of the content rows alone, so they are read back here.
        _showStoredContent();
        emit printCountShown(QString::number(printCount()));
        _reloadPreViewData();
        emit rebuild();
    });
}

// A save sends the whole object, so the switches the user did not touch must be filled in as well.
// The bottom text, yj, is left out and each caller has to set it before sending.
SmallTicketSetContent SmallTicketSettingLogic::_storedContent() const
{
    SmallTicketSetContent c;
    c.unit = PrintStorage::getPrintSetting(PrintContentKey::unit);
    c.czye = PrintStorage::getPrintSetting(PrintContentKey::czye);
    c.syjf = PrintStorage::getPrintSetting(PrintContentKey::syjf);
    c.hy = PrintStorage::getPrintSetting(PrintContentKey::hy);
    c.dpdz = PrintStorage::getPrintSetting(PrintContentKey::dpdz);
    c.dpdh = PrintStorage::getPrintSetting(PrintContentKey::dpdh);
    return c;
}

void SmallTicketSettingLogic::updateContentSet(const PrintContentItem &tapped)
{
    if (!checkModifyAuth())
        return;
    // The tapped item can be an older copy, so the current row with the same key decides. If the
    // copy says off but the row is already on, the tap switches it off. The copy's value counts
    // only when no row has the key.
    bool enabled = tapped.enabled;
    for (const PrintContentItem &row : contentItems.value())
        if (row.key == tapped.key)
            enabled = row.enabled;
    const bool next = !enabled;
    SmallTicketSetContent content = _storedContent();
    switch (tapped.key) {
    case PrintContentKey::unit: content.unit = next; break;
    case PrintContentKey::hy: content.hy = next; break;
    case PrintContentKey::czye: content.czye = next; break;
    case PrintContentKey::syjf: content.syjf = next; break;
    case PrintContentKey::dpdz: content.dpdz = next; break;
    case PrintContentKey::dpdh: content.dpdh = next; break;
    // Keys without a switch, such as yj, end here and nothing is sent.
    default: return;
    }
    // Without this the save would send the merchant's configuration with no bottom text of its
    // own.
    content.yj = bottomText.value();
    // Copied because the completion runs after the reply, when the tapped reference may no longer
    // be valid.
    const PrintContentKey key = tapped.key;
    // The store and the row change only inside the completion, so a save the cloud refuses leaves
    // the switch as it was.
    requestSaveContent(
        [this, key, next] {
            // _toastWhenStored is not used here, since requestSaveContent has already shown the
            // success toast.
            Storage::keepFileValueOnFailure(PrintStorage::savePrintSetting(key, next), _showKept());
            contentItems.update([key, next](QList<PrintContentItem> &list) {
                for (PrintContentItem &row : list)
                    if (row.key == key)
                        row.enabled = next;
            });
            _reloadPreViewData();
            emit rebuild();
        },
        QString::fromStdString(content.toJson().dump()));
}

void SmallTicketSettingLogic::gotoInputRemark()
{
    if (!checkModifyAuth())
        return;
    const RemarkOpener &open = remarkOpener();
    if (!open)
        return;
    // The editor answers later, possibly after this controller is gone. Its text passes through
    // updateBottomText, which checks the permission again and sends it to the cloud.
    QPointer<SmallTicketSettingLogic> self(this);
    open(QStringLiteral("底部文案"), bottomText.value(), 100, [self](const QString &text) {
        if (self)
            self->updateBottomText(text);
    });
}

void SmallTicketSettingLogic::updateBottomText(const QString &text)
{
    if (!checkModifyAuth())
        return;
    SmallTicketSetContent content = _storedContent();
    // The new text replaces yj while the six switches go along as stored.
    content.yj = text;
    requestSaveContent(
        [this, text] {
            bottomText.set(text);
            Storage::keepFileValueOnFailure(PrintStorage::savePrintSetting(PrintContentKey::yj, text), _showKept());
            _reloadPreViewData();
            emit rebuild();
        },
        QString::fromStdString(content.toJson().dump()));
}

// Sends the content JSON to the cloud. The first callback is the failure path, which shows the
// message and drops the completion; the second is the success path, which runs it.
void SmallTicketSettingLogic::requestSaveContent(std::function<void()> completion, const QString &json)
{
    IToast::showLoading();
    // A counter and not a flag, because saves can overlap: with two out, the first reply leaves 1
    // and isSaving stays true. Both callbacks must take one off, or isSaving would never become
    // false again.
    ++_savesOut;
    SystemGlobalApi::setCropCfgByKey(
        this, SysGlobalCropCfgKey::receiptPrintSetting,
        [this](BackCode, const QString &msg) {
            --_savesOut;
            IToast::showToast(msg);
        },
        [this, completion = std::move(completion)](BackCode, const QString &, const Json &) {
            // Taken off before the completion runs, so a rebuild emitted there no longer counts
            // this save as out.
            --_savesOut;
            IToast::showToast(QStringLiteral("保存成功"));
            if (completion)
                completion();
        },
        json);
}

void SmallTicketSettingLogic::gotoPrintContent()
{
    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_small_ticket_content")));
}

void SmallTicketSettingLogic::mobileJumperPreview()
{
    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_preview"), ITransition::push, FromWhere::none, QString(),
                                          QString(), std::make_shared<PrintSettingSend>(PrintType::smallTicket)));
}

// Builds the sale afresh on each call, so it follows the current industry setting and time. The
// totals are written by hand and must agree with the lines, discount and freight.
Sale SmallTicketSettingLogic::sampleSale()
{
    const bool clothing = UserStorage::isClothingShoes();
    Sale sale = Sale::fromJson(Json::object());
    SaleBase &b = sale.base;
    b.code = QStringLiteral("XSD000000000001");
    b.shop_name = QStringLiteral("店铺名称");
    b.create_at = IDateTime::currentDateTime().toString(IFormatHelper::transferEnumDateFormat(IDateFormat::full));
    b.acct_name = QStringLiteral("微信");
    b.company_name = QStringLiteral("张三");
    b.company_phone = QStringLiteral("13800138000");
    // A record read from nothing has 0 decimals, which would show the price 2.5 as "3".
    b.price_float_num = 2;
    b.qty_float_num = 2;
    if (clothing) {
        // Both lines are the same product and differ only in size. The size appears in the joined
        // text and in the spec list, so the two have to be changed together.
        SaleItem first = ticketSampleLine(QStringLiteral("连衣裙"), 1, 90, 90, QStringLiteral("件"));
        first.spec_detail_names = QStringLiteral("S/红色");
        first.spec_list = {ticketSampleSpec(QStringLiteral("颜色"), QStringLiteral("红色")),
                           ticketSampleSpec(QStringLiteral("尺码"), QStringLiteral("S"))};
        SaleItem second = ticketSampleLine(QStringLiteral("连衣裙"), 1, 90, 90, QStringLiteral("件"));
        second.spec_detail_names = QStringLiteral("M/红色");
        second.spec_list = {ticketSampleSpec(QStringLiteral("颜色"), QStringLiteral("红色")),
                            ticketSampleSpec(QStringLiteral("尺码"), QStringLiteral("M"))};
        sale.items = {first, second};
        b.activity_amt = 10;
        b.express_amt = 7;
        // 90 + 90 for the lines, less 10, plus 7, gives 177.
        b.total_amt = 177;
    } else {
        sale.items = {ticketSampleLine(QStringLiteral("可口可乐"), 4, 2.5, 10, QStringLiteral("瓶")),
                      ticketSampleLine(QStringLiteral("雪碧"), 2, 2.5, 5, QStringLiteral("瓶"))};
        b.activity_amt = 5;
        b.express_amt = 7;
        // 10 + 5 for the lines, less 5, plus 7, gives 17.
        b.total_amt = 17;
    }
    return sale;
}

CompanyDetail SmallTicketSettingLogic::sampleCustomer()
{
    CompanyDetail c = CompanyDetail::fromJson(Json::object());
    c.prepaid_amt = 220;
    c.cur_bonus = 1230;
    return c;
}

// Only the sample data is passed on, so a changed paper, switch or bottom text must be handed to
// PrintStorage before this is called.
void SmallTicketSettingLogic::_reloadPreViewData()
{
    previewRows.set(BluetoothFormat::fetchShowDataWith(sampleSale(), sampleCustomer()));
}
