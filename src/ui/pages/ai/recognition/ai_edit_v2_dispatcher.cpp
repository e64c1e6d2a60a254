/*
 * Takes a picture or an order text to the page that shows the recognised goods. A picture needs
 * one recognition query and opens the result page. A text is recognised first, then matched
 * against the goods by a cloud task, which is polled until its list can open the goods list page.
 * The request record supplies the trading partner to both roads, from the page argument or from
 * the default customer query.
 */
#include "ui/pages/ai/recognition/ai_edit_v2_dispatcher.h"

#include "api_center/api/ai_bill_api.h"
#include "api_center/api/company_api.h"
#include "api_center/api/file_api.h"
#include "common/utils/check.h"
#include "common/i18n/i18n_text.h"
#include "storage/bill_storage.h"
#include "ui/base/ports.h"
#include "ui/component/toast/i_toast.h"
#include "ui/component/toast/loading/loading_manager.h"
#include "ui/pages/ai/recognition/ai_bill_ports.h"
#include "ui/pages/ai/recognition/ai_task_poll.h"
#include "ui/pages/shared/ai_speech_dispatcher.h"

#include <QPointer>

namespace {

const QString kEditV2Busy = QStringLiteral("AI识别中");

void editV2Overlay(double topFree)
{
    IToastLoadingArgs a;
    a.enable = false; // the page below takes no taps while the cloud reads
    a.message = kEditV2Busy;
    a.seconds = AIEditV2Dispatcher::kOverlaySeconds;
    a.topOfEnable = topFree;
    IToast::showLoading(a);
}

} // namespace

AIEditV2Dispatcher::AIEditV2Dispatcher(AIBillPorts ports, QObject *parent) : QObject(parent), _ports(std::move(ports))
{
    // The steps call pickImages and openPage without testing them, so they are required up front.
    // showProgress and schedule are not called here but travel with the ports to AITaskPoll.
    Ports::require("AIEditV2Dispatcher", {ORVANE_PORT(_ports, pickImages), ORVANE_PORT(_ports, openPage),
                                          ORVANE_PORT(_ports, showProgress), ORVANE_PORT(_ports, schedule)});
    tabTitles = {{0, iTr(QStringLiteral("图片识别"))}, {1, iTr(QStringLiteral("文本识别"))}};
}

void AIEditV2Dispatcher::setArguments(const SendArguments &arguments)
{
    // An argument of another type leaves the request as it was.
    if (const auto *send = arguments.paramsAs<AIRecognitionEditV2Send>())
        request = *send;
}

void AIEditV2Dispatcher::open(const SendArguments &arguments)
{
    // Comes before loadInitialCompany, which asks for the default customer only when the argument
    // brought no partner.
    setArguments(arguments);
    initFree();
    loadInitialCompany();
    AISpeechDispatcher().loadVoiceTransToken();
}

void AIEditV2Dispatcher::initFree()
{
    const Json settings = AIStorage::getAISettingInfo();
    pictureFree = aiSettingFlag(settings, "ocr_free_to_use");
    textFree = aiSettingFlag(settings, "text_free_to_use");
}

void AIEditV2Dispatcher::loadInitialCompany()
{
    if (request.company)
        return;
    CompanyListRequest r;
    r.page_num = 1;
    r.page_size = 5;
    r.keyword = QString();
    r.enable_double_role = 0;
    r.hide_stopped = 1;
    r.hide_sys = 0;
    CompanyApi::getCompanyList(
        this, CompanyType::customer, r,
        [this](BackCode, const QString &, const Json &result) {
            const Json list = Check::checkListValue(result.is_object() && result.contains("list") ? result["list"] : Json());
            for (const Json &row : list) {
                const Company c = Company::fromJson(row);
                // Only the five rows of the first page are searched. When none carries this
                // sys_name, the partner stays unset and companyChanged is not emitted.
                if (c.sys_name == QStringLiteral("零售客户")) {
                    request.company = c;
                    emit companyChanged();
                    return;
                }
            }
        },
        [](BackCode, const QString &msg) { IToast::showToast(msg); });
}

void AIEditV2Dispatcher::pickImage()
{
    const QStringList paths = _ports.pickImages();
    // Searches from the end, so the last non-empty path is used: a.jpg, b.png and an empty path
    // give b.png. A cancelled choice gives an empty list and nothing happens.
    for (qsizetype i = paths.size() - 1; i >= 0; --i)
        if (!paths.at(i).isEmpty()) {
            _queryRecognitionCommonPic(paths.at(i));
            return;
        }
}

void AIEditV2Dispatcher::_queryRecognitionCommonPic(const QString &file)
{
    editV2Overlay(60);
    // Nothing waits for this upload: the recognition below is given the local file itself.
    FileApi::uploadPicture(this, file, WherePhoto::AI);
    AIBillApi::queryRecognitionCommonPic(
        this, [](BackCode, const QString &msg) { IToast::showToast(msg); }, file,
        [this](BackCode, const QString &, const Json &result) {
            LoadingManager::dismiss();
            auto send = std::make_shared<AIRecognitionResultV2Send>();
            send->productCommon = AIProductCommon::fromJson(result);
            send->company = request.company;
            _ports.openPage(SendArguments(QStringLiteral("/ai_recognition_result_v2"), ITransition::push, FromWhere::none,
                                          QString(), QString(), send),
                            {});
        });
}

void AIEditV2Dispatcher::queryRecognitionText(const QString &text)
{
    editV2Overlay(20);
    AIBillApi::queryRecognitionText(
        this, [](BackCode, const QString &msg) { IToast::showToast(msg); }, true,
        [this](BackCode, const QString &, const Json &result) {
            LoadingManager::dismiss();
            AIProductCommon record = AIProductCommon::fromJson(result);
            // Checked before the matching, so a text without goods starts no cloud task.
            if (record.product_detail_list.isEmpty()) {
                IToast::showToast(QStringLiteral("未识别到商品"));
                return;
            }
            _queryText2product(std::move(record));
        },
        text);
}

void AIEditV2Dispatcher::_queryText2product(AIProductCommon record)
{
    IToast::showLoading();
    record.type = 1;
    // 0 stands for no trading partner chosen.
    record.company_id = request.company ? request.company->id : 0;
    AIBillApi::queryMatchProducts(
        this,
        [](BackCode, const QString &) { LoadingManager::dismiss(); }, // the page stays as it was, without a word
        record,
        [this](BackCode, const QString &, const Json &result) {
            LoadingManager::dismiss();
            const int64_t taskId = Check::checkIntValue(result.is_object() && result.contains("task_id") ? result["task_id"] : Json());
            // The list opens even when the page is left while the task runs.
            _queryTaskStatus([ports = _ports](const Json &list) { _openProductList(ports, list); }, taskId, 0);
        });
}

void AIEditV2Dispatcher::_queryTaskStatus(std::function<void(const Json &list)> callback, int64_t taskId, double percent)
{
    // The poll gets the ports and a callback but not this object, so it can go on after the page
    // has closed.
    AITaskPoll::start(_ports, AITaskPollOptions{kPollSeconds, 0.0}, std::move(callback), taskId, percent);
}

// Static and handed its own copy of the ports, because the dispatcher may no longer exist when the
// task's list arrives.
void AIEditV2Dispatcher::_openProductList(const AIBillPorts &ports, const Json &list)
{
    auto send = std::make_shared<AIProductListV2SendPop>();
    for (const Json &row : list)
        send->products.append(AIProductModel::fromJson(row));
    if (send->products.isEmpty()) {
        IToast::showToast(QStringLiteral("未识别到商品"));
        return;
    }
    // Lets the goods list replace the price of each matched line with the first purchase price its
    // query brings, if there is one.
    send->needUpdatePrc = true;
    send->trust_column = QStringLiteral("PRC");
    ports.openPage(SendArguments(QStringLiteral("/ai_product_list_v2"), ITransition::present, FromWhere::none, QString(),
                                 QString(), send),
                   [](const PopArguments &) {});
}

bool AIEditV2Dispatcher::titleHasBadge(int tab) const
{
    return tab == 0 ? pictureFree : tab == 1 ? textFree : false;
}

QString AIEditV2Dispatcher::titleText(int tab) const
{
    // A tab with the free badge shows the stock-in title whatever the flag says. Without the
    // badge, flag z gives the stock-in title and any other value the return title.
    if (titleHasBadge(tab))
        return QStringLiteral("AI入库");
    return request.flag == QLatin1String("z") ? QStringLiteral("AI入库") : QStringLiteral("AI退货");
}
