/*
 * Lists import records, fetches the template to fill in and uploads filled sheets, for the kind of
 * data an ImportType names. The first two are JSON posts through ApiCall; the upload goes to Http
 * directly with a callback made by ApiCall::routed.
 */
#include "api_center/api/import_api.h"

// The text is both the "type" value in bodies and a part of the upload route, so changing one here
// changes the address importData uses.
QString importTypeText(ImportType type)
{
    switch (type) {
    case ImportType::member: return QStringLiteral("member");
    case ImportType::product: return QStringLiteral("product");
    case ImportType::none: break;
    }
    return QString();
}

void ImportApi::fetchImportRecords(const ApiContext &context, ImportType type, ApiErrorCallBack errorCallBack, int64_t pageNum,
                                   ApiSuccessCallBack successCallBack)
{
    Json body = Json::object();
    body["type"] = toStd(importTypeText(type));
    body["page_num"] = pageNum;
    body["page_size"] = 30;
    ApiCall::post(context, QStringLiteral("/v1/baseinfo/import/query"), std::move(body), std::move(errorCallBack),
                  std::move(successCallBack));
}

void ImportApi::fetchImportTemplate(const ApiContext &context, ImportType type, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack)
{
    ApiCall::post(context, QStringLiteral("/v1/baseinfo/import/template"), Json{{"type", toStd(importTypeText(type))}},
                  std::move(errorCallBack), std::move(successCallBack));
}

void ImportApi::importData(const ApiContext &context, ImportType type, const QStringList &files, ApiErrorCallBack errorCallBack,
                           ApiSuccessCallBack successCallBack)
{
    // For member this gives "/v1/baseinfo/import/member/create".
    const QString path = QStringLiteral("/v1/baseinfo/import/") + importTypeText(type) + QStringLiteral("/create");
    // An empty callback from routed means no upload starts.
    if (auto done = ApiCall::routed(context, errorCallBack, successCallBack))
        Http().uploadFile(ApiCall::url(path), files, std::move(done));
}
