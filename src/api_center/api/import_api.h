#pragma once
// Data imports of members and goods: the records, the templates and the upload of a filled sheet.
#include "api_center/api/api_call.h"
#include "common/enum/enum_names.h"

#include <QStringList>

enum class ImportType { member, product, none };
ORVANE_ENUM_NAMES(ImportType, "member", "product", "none");
// Its text in bodies: "member", "product", and "" for none.
QString importTypeText(ImportType type);

class ImportApi {
public:
    // A page of ImportTask rows: {list, total}.
    static void fetchImportRecords(const ApiContext &context, ImportType type, ApiErrorCallBack errorCallBack, int64_t pageNum,
                                   ApiSuccessCallBack successCallBack);
    // The result's "url" is the template's download address.
    static void fetchImportTemplate(const ApiContext &context, ImportType type, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack);
    // A multipart form upload (field "file"). `none` has no import path: errorCallBack(fail, "").
    static void importData(const ApiContext &context, ImportType type, const QStringList &files, ApiErrorCallBack errorCallBack,
                           ApiSuccessCallBack successCallBack);
};
