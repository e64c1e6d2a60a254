/*
 * Runs the entry page of the first-generation recognition: it holds the tab state and starts
 * recognition from text, a picture or a scan. open must come first, because where decides the tab
 * titles, the kind of request and which picture route is taken. Text leads to the goods list and a
 * picture from the purchase editor to the recognition result; getPicture chains picking, optional
 * cropping and recognizePicture. Scanning waits briefly, asks for the camera and stores the code
 * that the scan page returns.
 */
#include "ui/pages/ai/recognition/v1/ai_edit_provider.h"

#include "api_center/api/ai_bill_api.h"
#include "api_center/api/file_api.h"
#include "common/utils/check.h"
#include "common/utils/i_keyboard.h"
#include "common/utils/mine_log_util.h"
#include "common/utils/system_permission.h"
#include "storage/bill_storage.h"
#include "ui/base/ports.h"
#include "ui/component/toast/i_toast.h"
#include "ui/component/toast/loading/loading_manager.h"
#include "ui/pages/ai/recognition/ai_bill_ports.h"
#include "ui/pages/ai/recognition/ai_recognition_params.h"
#include "ui/pages/ai/recognition/v1/ai_recognition_v1_ports.h"
#include "ui/pages/func_module/scan/i_scan_code_logic.h"

#include <QPointer>

namespace {

// One overlay for the text and picture requests; their success callbacks dismiss it.
void editV1Overlay()
{
    IToastLoadingArgs a;
    a.enable = false; // the page below takes no taps while the cloud reads
    a.message = QStringLiteral("AI识别中");
    a.seconds = AIEditProvider::kOverlaySeconds;
    a.topOfEnable = AIEditProvider::kOverlayTopFree;
    IToast::showLoading(a);
}

void editV1Toast(BackCode, const QString &msg) { IToast::showToast(msg); }

} // namespace

AIEditProvider::AIEditProvider(AIBillPorts ports, AIRecognitionV1Ports pickers, QObject *parent)
    : QObject(parent), _ports(std::move(ports)), _pickers(std::move(pickers))
{
    Ports::require("AIEditProvider", {ORVANE_PORT(_ports, openPage), ORVANE_PORT(_ports, schedule), ORVANE_PORT(_pickers, pickPicture)});
}

void AIEditProvider::setIndex(int index)
{
    // An unchanged index sends no signal, so listeners are not run for nothing.
    if (index == _index)
        return;
    _index = index;
    emit changed();
}

void AIEditProvider::open(const SendArguments &arguments)
{
    where = arguments.where;
    const Json settings = AIStorage::getAISettingInfo();
    // The keys are tab indexes, the same as in tabTitles and _index. Badge 2 is filled even when
    // the scan tab is not offered.
    badges = {{0, aiSettingFlag(settings, "text_free_to_use")},
              {1, aiSettingFlag(settings, "ocr_free_to_use")},
              {2, aiSettingFlag(settings, "scan_free_to_use")}};
    // The third tab, scanning, exists only when the page was opened from adding or modifying a
    // purchase.
    if (isFromPurEditor())
        tabTitles = {{0, QStringLiteral("文字识别")}, {1, QStringLiteral("单据识别")}, {2, QStringLiteral("扫码入库")}};
    else
        tabTitles = {{0, QStringLiteral("文字识别")}, {1, QStringLiteral("手写单识别")}};
}

bool AIEditProvider::isFromPurEditor() const
{
    return where == FromWhere::normalToAddPur || where == FromWhere::normalToModifyPur;
}

void AIEditProvider::setText(const QString &text)
{
    // startFlag tells whether there is text at all. The signal is sent when that changes, so
    // typing "a" and then "ab" emits it once.
    const bool start = !text.isEmpty();
    if (start == startFlag)
        return;
    startFlag = start;
    emit startFlagChanged();
}

bool AIEditProvider::titleHasBadge() const
{
    // An index without an entry counts as having no badge; find also avoids adding one, as
    // operator[] would.
    auto it = badges.find(_index);
    return it != badges.end() && it->second;
}

QString AIEditProvider::titleText() const
{
    // The other title needs both conditions: a badge on the current tab and the purchase editor as
    // opener. It can therefore change with the tab.
    if (titleHasBadge() && isFromPurEditor())
        return QStringLiteral("智能开单");
    return QStringLiteral("AI入库");
}

void AIEditProvider::recognizeText(const QString &text)
{
    editV1Overlay();
    // The opener is taken when the request starts, so a later change of where does not alter what
    // the next page is told.
    const FromWhere opener = where;
    AIBillApi::queryRecognitionText(
        this, editV1Toast, !isFromPurEditor(),
        [this, opener](BackCode, const QString &, const Json &result) {
            LoadingManager::dismiss();
            auto send = std::make_shared<AIProductListSendPop>();
            // An answer that is no object, or lacks the list, is handled like one without goods.
            const Json list = Check::checkListValue(result.is_object() && result.contains("product_detail_list") ? result["product_detail_list"]
                                                                                                                   : Json());
            for (const Json &row : list)
                send->products.append(AIProductModel::fromJson(row));
            // An empty goods list is not opened; the user gets a toast and stays on this page.
            if (send->products.isEmpty()) {
                IToast::showToast(QStringLiteral("未识别到商品"));
                return;
            }
            _ports.openPage(SendArguments(QStringLiteral("/ai_product_list"), ITransition::present, opener, QString(), QString(), send),
                            [](const PopArguments &) {});
        },
        text);
}

void AIEditProvider::getPicture(const QString &source)
{
    QPointer<AIEditProvider> self(this);
    _pickers.pickPicture(source, [self](std::optional<QString> file) {
        // No file or an empty path means that nothing was picked, and the chain ends quietly. self
        // is tested first because picking can outlast the page.
        if (!self || !file || file->isEmpty())
            return;
        // cropPicture is an optional port, unlike pickPicture, which the constructor requires.
        // Without it the picked file is recognised as it is.
        if (!self->_pickers.cropPicture) {
            self->recognizePicture(*file);
            return;
        }
        self->_pickers.cropPicture(*file, [self](std::optional<QString> cropped) {
            // Leaving the cropper without a result drops the picture; the uncropped file is not
            // used in its place.
            if (self && cropped && !cropped->isEmpty())
                self->recognizePicture(*cropped);
        });
    });
}

void AIEditProvider::recognizePicture(const QString &file)
{
    // The purchase editor's tab reads printed or written bills into a result page; from elsewhere
    // the tab is the handwriting one and takes the other request.
    if (isFromPurEditor())
        _queryRecognitionImage(file);
    else
        _queryRecognitionCommonPic(file);
}

void AIEditProvider::_queryRecognitionImage(const QString &file)
{
    editV1Overlay();
    // Kept in the merchant's storage; nothing waits for it.
    FileApi::uploadPicture(this, file, WherePhoto::AI);
    const FromWhere opener = where;
    AIBillApi::queryRecognitionImage(this, editV1Toast, file, QStringLiteral("1"), [this, opener](BackCode, const QString &, const Json &result) {
        LoadingManager::dismiss();
        auto send = std::make_shared<AIRecognitionResultSend>();
        const Json list = Check::checkListValue(result.is_object() && result.contains("ptext") ? result["ptext"] : Json());
        // Unlike the text route, the result page opens even if no entry came back.
        for (const Json &row : list)
            send->ptext.append(AIPictureModel::fromJson(row));
        MineLogUtil::log(QStringLiteral("result : ") + QString::fromStdString(result.dump()));
        _ports.openPage(SendArguments(QStringLiteral("/ai_recognition_result"), ITransition::push, opener, QString(), QString(), send), {});
    });
}

void AIEditProvider::_queryRecognitionCommonPic(const QString &file)
{
    editV1Overlay();
    // Captures nothing, since the answer touches no state of the provider.
    AIBillApi::queryRecognitionCommonPic(this, editV1Toast, file, [](BackCode, const QString &, const Json &result) {
        LoadingManager::dismiss();
        // The handwriting answer leads nowhere yet; it is only logged.
        MineLogUtil::log(QStringLiteral("message result ") + QString::fromStdString(result.dump()));
    });
}

void AIEditProvider::scan()
{
    // The keyboard is hidden first, and the permission request follows after kScanDelaySeconds.
    IKeyboard::hide();
    _ports.delayed(this, kScanDelaySeconds, [this] {
        const auto &request = _pickers.requestCamera;
        QPointer<AIEditProvider> self(this);
        auto granted = [self](bool ok) {
            // A refusal ends the scan here without a message. The answer may also come after the
            // page has closed.
            if (!self || !ok)
                return;
            self->_ports.openPage(SendArguments(QStringLiteral("/scan_code"), ITransition::present, FromWhere::none),
                                  [self](const PopArguments &result) {
                                      // Closing the scan page without a result leaves the previous
                                      // scannedCode in place.
                                      if (!self || result.isEmpty)
                                          return;
                                      if (const auto *pop = result.paramsAs<IScanCodePop>())
                                          self->scannedCode = pop->code;
                                  });
        };
        // The requestCamera port takes precedence when it is set; otherwise the system's
        // permission request is used with the same callback.
        if (request)
            request(granted);
        else
            SystemPermission::requestPermission(granted);
    });
}
