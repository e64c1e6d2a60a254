/*
 * Keeps the state behind the label settings and moves it between the local store, the merchant's
 * configuration and the observing pages. A chosen paper is shown and written to the store at once,
 * while a content switch goes to SystemGlobalApi first and reaches contentItems and PrintStorage
 * only in the success callback. Both local writes get _showKept() as their failure step, which
 * reads the store again so that the pages show what was really kept. initConstant() completes the
 * set-up by choosing the stored paper and adding the rows for clothing shops.
 */
#include "ui/pages/func_module/print/setting/label_setting_logic.h"

#include "api_center/api/system_global_api.h"
#include "common/helper_center/call_context.h"
#include "common/utils/mine_log_util.h"
#include "router/i_router.h"
#include "storage/user_storage.h"
#include "ui/component/toast/i_toast.h"
#include "ui/component/toast/loading/loading_manager.h"
#include "ui/pages/func_module/print/setting/print_setting_send.h"
#include "ui/pages/shared/auth_checks.h"

namespace {

FilterChecker labelPaperOption(const QString &text, int64_t id, const QString &tag)
{
    FilterChecker c;
    c.text = text;
    c.id = id;
    c.tag = tag;
    return c;
}

} // namespace

LabelSettingLogic::LabelSettingLogic(QObject *parent) : BaseController(parent)
{
    // The texts are keys as well as captions: _showStoredPaper() compares them with the stored
    // size's text and updatePaperSize() with its own literals. A text changed only here would be
    // saved as 40*30mm, the default there.
    paperOptions = {labelPaperOption(QStringLiteral("40*30mm"), 1, QStringLiteral("size4030")),
                    labelPaperOption(QStringLiteral("30*20mm"), 2, QStringLiteral("size3020")),
                    labelPaperOption(QStringLiteral("50*30mm"), 3, QStringLiteral("size5030")),
                    labelPaperOption(QStringLiteral("60*40mm"), 4, QStringLiteral("size6040"))};
    printer.set(PrintStorage::getSettingPrinter(PrintType::label));
    contentItems.set({PrintContentItem(PrintContentKey::labelGoodsName, QStringLiteral("商品名称")),
                      PrintContentItem(PrintContentKey::labelLsj, QStringLiteral("零售价")),
                      PrintContentItem(PrintContentKey::labelHyj, QStringLiteral("会员价")),
                      PrintContentItem(PrintContentKey::labelCode, QStringLiteral("条形码"))});
    const bool clothing = UserStorage::isClothingShoes();
    sampleLabel = {{QStringLiteral("code"), QStringLiteral("6901234567892")},
                   {QStringLiteral("name"), QStringLiteral("商品名称")},
                   {QStringLiteral("retailPrice"), clothing ? QStringLiteral("90.00元/件") : QStringLiteral("5.00元/包")},
                   {QStringLiteral("memberPrice"), clothing ? QStringLiteral("90.00元/件") : QStringLiteral("5.00元/包")}};
    // Colour and size join the sample only for clothing and shoe shops, the same condition under
    // which initConstant() adds their two rows.
    if (clothing) {
        sampleLabel.insert(QStringLiteral("color"), QStringLiteral("红色"));
        sampleLabel.insert(QStringLiteral("size"), QStringLiteral("S"));
    }
    // The settings hub may make the rows before the frame's load brings the merchant's contents:
    // they take them when they come, or a tap would save the switches shown before over them.
    connect(&PrintContentNotifier::instance(), &PrintContentNotifier::labelContentStored, this, [this] {
        // Only the enabled flags are replaced. Order and titles stay, and rows added by
        // initConstant() are covered because the loop runs over whatever the list holds at that
        // time.
        contentItems.update([](QList<PrintContentItem> &list) {
            for (PrintContentItem &row : list)
                row.enabled = PrintStorage::getPrintSetting(row.key);
        });
    });
}

LabelSettingLogic::PrinterBindOpener &LabelSettingLogic::printerBindOpener()
{
    // One opener for the whole process, returned by reference so that it can be assigned from
    // outside. It starts empty, which selectPrinter() checks before calling it.
    static PrinterBindOpener opener;
    return opener;
}

void LabelSettingLogic::_showStoredPaper()
{
    const QString stored = labelPaperSizeText(PrintStorage::getLabelPaperSize());
    // The first option, 40*30mm, stands when no text matches, so selectedPaper gets a real option
    // in any case. A stored text of 30*20mm picks the option with id 2.
    FilterChecker chosen = paperOptions.first();
    for (const FilterChecker &o : paperOptions)
        if (o.text == stored)
            chosen = o;
    selectedPaper.set(chosen);
}

// Returns the restoring step without running it, so it can be attached to a pending write. It
// reads the store when it runs, not when it is made.
std::function<void()> LabelSettingLogic::_showKept()
{
    // A write the disk refused: the page goes back to what the store kept.
    return CallContext::guard(this, [this] {
        _showStoredPaper();
        contentItems.update([](QList<PrintContentItem> &list) {
            for (PrintContentItem &row : list)
                row.enabled = PrintStorage::getPrintSetting(row.key);
        });
        emit rebuild();
    });
}

void LabelSettingLogic::initConstant()
{
    _showStoredPaper();
    // The rows are appended without looking for earlier ones, so this must run once per instance
    // or colour and size would be listed twice.
    if (UserStorage::isClothingShoes())
        contentItems.update([](QList<PrintContentItem> &rows) {
            rows << PrintContentItem(PrintContentKey::labelColor, QStringLiteral("颜色"))
                 << PrintContentItem(PrintContentKey::labelSize, QStringLiteral("尺码"));
        });
}

void LabelSettingLogic::viewWillAppear() { MineLogUtil::log("viewWillAppear"); }

// A printer bound elsewhere shows up; paper and switches stay as their rows were made.
void LabelSettingLogic::viewDidAppear() { printer.set(PrintStorage::getSettingPrinter(PrintType::label)); }

// Shows the refusal itself, so a caller only has to return on false.
bool LabelSettingLogic::checkModifyAuth()
{
    if (AuthSetting::printSetModify())
        return true;
    AuthOther::showNoPermissionToast();
    return false;
}

void LabelSettingLogic::updatePaperSize(const FilterChecker &option)
{
    if (!checkModifyAuth())
        return;
    // Shown before the write has finished, so the choice appears at once; _showKept() takes it
    // back if the write fails.
    selectedPaper.set(option);
    // Stands for 40*30mm and for a text that matches none of the branches. Only the text is
    // compared, because the mobile paper sheet passes options without a tag.
    LabelPaperSize paper = LabelPaperSize::size4030;
    if (option.text == QLatin1String("30*20mm"))
        paper = LabelPaperSize::size3020;
    else if (option.text == QLatin1String("50*30mm"))
        paper = LabelPaperSize::size5030;
    else if (option.text == QLatin1String("60*40mm"))
        paper = LabelPaperSize::size6040;
    // Told as saved once the disk has it; a refused write shows the kept paper instead.
    const StoreWrite write = PrintStorage::saveLabelPaperSize(paper);
    Storage::keepFileValueOnFailure(write, _showKept());
    write.then(CallContext::guard(this, [](bool persisted) {
        if (persisted)
            IToast::showToast(QStringLiteral("保存成功"));
    }));
    // Sent without waiting for the disk; a refused write sends it again from _showKept().
    emit rebuild();
}

void LabelSettingLogic::selectPrinter()
{
    const PrinterBindOpener &open = printerBindOpener();
    if (!open)
        return;
    // The binding reports back later, when this object may be gone, so the callback checks a
    // QPointer and doesn't use this directly.
    QPointer<LabelSettingLogic> self(this);
    open(PrintType::label, [self](const PrinterDevice &device) {
        if (!self)
            return;
        self->printer.set(device);
        IToast::showToast(QStringLiteral("保存成功"));
    });
}

// Flips one fact. Only the key is taken from the tapped item; its state comes from the current
// rows, so an outdated copy held by a row's callback can't decide the new value.
void LabelSettingLogic::updateContentSet(const PrintContentItem &tapped)
{
    if (!checkModifyAuth())
        return;
    const QList<PrintContentItem> rows = contentItems.value();
    int index = -1;
    bool otherOn = false;
    // One pass finds the tapped row and notes whether a different row is switched on.
    for (int i = 0; i < rows.size(); ++i) {
        if (rows.at(i).key == tapped.key)
            index = i;
        else if (rows.at(i).enabled)
            otherOn = true;
    }
    if (index < 0)
        return;
    const bool enabled = rows.at(index).enabled;
    // At least one fact has to stay on a label. With only the barcode on, tapping it finds otherOn
    // false and is refused; tapping the price then is allowed, as it switches something on.
    if (enabled && !otherOn) {
        IToast::showToast(QStringLiteral("至少选择一个标签内容"));
        return;
    }
    const bool next = !enabled;
    // All six flags travel in one JSON, so the untouched ones must be filled in too. They come
    // from the store and not from the rows, because shops without the colour and size rows still
    // send those two values.
    LabelSetContent content;
    content.labelCode = PrintStorage::getPrintSetting(PrintContentKey::labelCode);
    content.labelHyj = PrintStorage::getPrintSetting(PrintContentKey::labelHyj);
    content.labelLsj = PrintStorage::getPrintSetting(PrintContentKey::labelLsj);
    content.labelGoodsName = PrintStorage::getPrintSetting(PrintContentKey::labelGoodsName);
    content.labelSize = PrintStorage::getPrintSetting(PrintContentKey::labelSize);
    content.labelColor = PrintStorage::getPrintSetting(PrintContentKey::labelColor);
    switch (tapped.key) {
    case PrintContentKey::labelGoodsName: content.labelGoodsName = next; break;
    case PrintContentKey::labelLsj: content.labelLsj = next; break;
    case PrintContentKey::labelHyj: content.labelHyj = next; break;
    case PrintContentKey::labelCode: content.labelCode = next; break;
    case PrintContentKey::labelColor: content.labelColor = next; break;
    case PrintContentKey::labelSize: content.labelSize = next; break;
    // A key that is not a label fact ends here, before anything is sent.
    default: return;
    }
    const PrintContentKey key = tapped.key;
    requestSaveContent(
        [this, key, next] {
            // The row is looked up by key again because the list may have changed while the
            // request was under way.
            contentItems.update([key, next](QList<PrintContentItem> &list) {
                for (PrintContentItem &row : list)
                    if (row.key == key)
                        row.enabled = next;
            });
            Storage::keepFileValueOnFailure(PrintStorage::savePrintSetting(key, next), _showKept());
            emit rebuild();
        },
        QString::fromStdString(content.toJson().dump()));
}

// The completion runs only after the configuration was accepted. On failure a toast is shown and
// nothing else happens, so rows and store keep their former values. An empty completion is
// allowed.
void LabelSettingLogic::requestSaveContent(std::function<void()> completion, const QString &json)
{
    IToast::showLoading();
    SystemGlobalApi::setCropCfgByKey(
        this, SysGlobalCropCfgKey::labelPrintSetting,
        [](BackCode, const QString &) { IToast::showToast(QStringLiteral("保存失败")); },
        [completion = std::move(completion)](BackCode, const QString &, const Json &) {
            IToast::showToast(QStringLiteral("保存成功"));
            if (completion)
                completion();
        },
        json);
}

void LabelSettingLogic::gotoPrintContent() { IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_label_content"))); }

void LabelSettingLogic::mobileJumperPreview()
{
    // The arguments are positional, so the values before the payload only fill their places. The
    // payload carries PrintType::label to the preview page.
    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_preview"), ITransition::push, FromWhere::none, QString(),
                                          QString(), std::make_shared<PrintSettingSend>(PrintType::label)));
}
