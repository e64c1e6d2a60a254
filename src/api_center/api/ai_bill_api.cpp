/*
 * Sends pictures, texts and corrected lines for recognition, and asks for a task's state. Pictures
 * go through the local upload helper as files, with their options in the URL; everything else is a
 * JSON body given to ApiCall::post. Both ways pass through ApiCall::bind, so a pending save slot
 * and a closed page are treated alike. Of the posted paths, only the task status and token ones
 * contain "query" and count as reads.
 */
#include "api_center/api/ai_bill_api.h"

#include "api_center/model/ai/ai_recognition.h"
#include "api_center/model/other/task_records.h"


namespace {

void upload(const ApiContext &context, const QString &url, const QString &file, const ApiErrorCallBack &errorCallBack,
            const ApiSuccessCallBack &successCallBack)
{
    // routed gives back an empty callback when the context's save slot is already pending; then
    // nothing is uploaded and neither callback runs. The context's token is not handed to
    // uploadFile: cancelling it only keeps the answer from the callbacks.
    if (auto done = ApiCall::routed(context, errorCallBack, successCallBack))
        Http().uploadFile(url, {file}, std::move(done));
}

} // namespace

void AIBillApi::queryRecognitionImage(const ApiContext &context, ApiErrorCallBack errorCallBack, const QString &file, const QString &picType,
                                      ApiSuccessCallBack successCallBack)
{
    const QString url = ApiCall::url(QStringLiteral("/v1/info/recognition/by/pic")) + QStringLiteral("?pictype=") + picType;
    upload(context, url, file, errorCallBack, successCallBack);
}

void AIBillApi::queryRecognitionCommonPic(const ApiContext &context, ApiErrorCallBack errorCallBack, const QString &file,
                                          ApiSuccessCallBack successCallBack)
{
    upload(context, ApiCall::url(QStringLiteral("/v1/info/recognition/by/common/pic")) + QStringLiteral("?hand_writing=1"), file,
           errorCallBack, successCallBack);
}

void AIBillApi::queryRecognitionText(const ApiContext &context, ApiErrorCallBack errorCallBack, bool isV2, ApiSuccessCallBack successCallBack,
                                     const QString &text)
{
    // isV2 changes only the path; both versions get this same body.
    Json body = Json::object();
    body["product_recognition"] = true;
    body["text"] = toStd(text);
    body["need_bundle_info"] = true;
    ApiCall::post(context, isV2 ? QStringLiteral("/v1/info/recognition/by/text/v2") : QStringLiteral("/v1/info/recognition/by/text"),
                  std::move(body), std::move(errorCallBack), std::move(successCallBack));
}

void AIBillApi::queryRecognitionText2product(const ApiContext &context, ApiErrorCallBack errorCallBack, const QList<AIPictureModel> &lines,
                                             ApiSuccessCallBack successCallBack)
{
    // Starts as an array so that an empty list of lines is sent as "ptext": [] and not as null.
    Json list = Json::array();
    for (const AIPictureModel &line : lines)
        list.push_back(line.toJson());
    Json body = Json::object();
    body["ptext"] = std::move(list);
    ApiCall::post(context, QStringLiteral("/v1/info/recognition/text2product"), std::move(body), std::move(errorCallBack),
                  std::move(successCallBack));
}

void AIBillApi::queryMatchProducts(const ApiContext &context, ApiErrorCallBack errorCallBack, const AIProductCommon &common,
                                   ApiSuccessCallBack successCallBack)
{
    // The product's own JSON is the whole body; post would put an empty object in place of
    // anything that is not a JSON object.
    ApiCall::post(context, QStringLiteral("/v1/info/recognition/match/products"), common.toJson(), std::move(errorCallBack),
                  std::move(successCallBack));
}

void AIBillApi::queryTaskStatus(const ApiContext &context, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack,
                                int64_t taskId)
{
    // One call brings one state of the task; nothing here repeats it, so following the progress is
    // up to the caller.
    ApiCall::post(context, QStringLiteral("/v1/baseinfo/recognition/record/query"), Json{{"task_id", taskId}},
                  std::move(errorCallBack), std::move(successCallBack));
}

void AIBillApi::getAiSpeechTransToken(const ApiContext &context, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack)
{
    ApiCall::post(context, QStringLiteral("/v1/dify/voice/analysis/query/token"), Json::object(), std::move(errorCallBack),
                  std::move(successCallBack));
}
