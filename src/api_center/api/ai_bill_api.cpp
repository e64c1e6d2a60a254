#include "api_center/api/ai_bill_api.h"

#include "api_center/model/ai/ai_recognition.h"
#include "api_center/model/other/task_records.h"

#include <QUrl>

namespace {

void upload(const QString &url, const QString &file, const ApiErrorCallBack &errorCallBack,
            const ApiSuccessCallBack &successCallBack)
{
    Http().uploadFile(url, {file}, [errorCallBack, successCallBack](const ResponseData &r) {
        ApiCall::route(r, errorCallBack, successCallBack);
    });
}

} // namespace

void AIBillApi::queryRecognitionImage(ApiErrorCallBack errorCallBack, const QString &file, const QString &picType,
                                      ApiSuccessCallBack successCallBack)
{
    // The kind goes into the query string: encoded, so it can never add parameters of its own.
    const QString url = ApiCall::url(QStringLiteral("/v1/info/recognition/by/pic")) + QStringLiteral("?pictype=")
                        + QString::fromLatin1(QUrl::toPercentEncoding(picType));
    upload(url, file, errorCallBack, successCallBack);
}

void AIBillApi::queryRecognitionCommonPic(ApiErrorCallBack errorCallBack, const QString &file,
                                          ApiSuccessCallBack successCallBack)
{
    upload(ApiCall::url(QStringLiteral("/v1/info/recognition/by/common/pic")) + QStringLiteral("?hand_writing=1"), file,
           errorCallBack, successCallBack);
}

void AIBillApi::queryRecognitionText(ApiErrorCallBack errorCallBack, bool isV2, ApiSuccessCallBack successCallBack,
                                     const QString &text)
{
    Json body = Json::object();
    body["product_recognition"] = true;
    body["text"] = toStd(text);
    body["need_bundle_info"] = true;
    ApiCall::post(isV2 ? QStringLiteral("/v1/info/recognition/by/text/v2") : QStringLiteral("/v1/info/recognition/by/text"),
                  std::move(body), std::move(errorCallBack), std::move(successCallBack));
}

void AIBillApi::queryRecognitionText2product(ApiErrorCallBack errorCallBack, const QList<AIPictureModel> &lines,
                                             ApiSuccessCallBack successCallBack)
{
    Json list = Json::array();
    for (const AIPictureModel &line : lines)
        list.push_back(line.toJson());
    Json body = Json::object();
    body["ptext"] = std::move(list);
    ApiCall::post(QStringLiteral("/v1/info/recognition/text2product"), std::move(body), std::move(errorCallBack),
                  std::move(successCallBack));
}

void AIBillApi::queryMatchProducts(ApiErrorCallBack errorCallBack, const AIProductCommon &common,
                                   ApiSuccessCallBack successCallBack)
{
    ApiCall::post(QStringLiteral("/v1/info/recognition/match/products"), common.toJson(), std::move(errorCallBack),
                  std::move(successCallBack));
}

void AIBillApi::queryTaskStatus(ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack,
                                int64_t taskId)
{
    ApiCall::post(QStringLiteral("/v1/baseinfo/recognition/record/query"), Json{{"task_id", taskId}},
                  std::move(errorCallBack), std::move(successCallBack));
}

void AIBillApi::getAiSpeechTransToken(ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack)
{
    ApiCall::post(QStringLiteral("/v1/dify/voice/analysis/query/token"), Json::object(), std::move(errorCallBack),
                  std::move(successCallBack));
}
