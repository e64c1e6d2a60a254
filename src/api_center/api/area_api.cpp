#include "api_center/api/area_api.h"

#include "api_center/api/api_hooks.h"
#include "common/utils/check.h"
#include "common/utils/i_date_time.h"
#include "storage/other_storage.h"

std::function<void(const Json &table)> AreaApi::initOverseasArea;
const QString AreaApi::areaFile = QStringLiteral("area");
const QString AreaApi::overseasAreaFile = QStringLiteral("overseasArea");

namespace {

const QString kPath = QStringLiteral("/v1/system/area/query/area");

QString today() { return IDateTime::commonFormatDateTime(); }

// The map a cached text holds; an empty map for an empty or unreadable text.
Json decoded(const QString &text)
{
    if (text.isEmpty())
        return Json::object();
    const std::optional<Json> j = parseJson(text);
    return j ? Json(Check::checkMapValue(*j)) : Json::object();
}

void install(const Json &table)
{
    if (AreaApi::initOverseasArea && !table.empty())
        AreaApi::initOverseasArea(table);
}

// Keeps the day's copy; the day is stored only once the file holds the table, so a copy that
// could not be written is asked for again.
bool keep(const Json &table, const QString &file, void (*saveDate)(const QString &))
{
    if (!ApiHooks::writeFile(jsonText(table), file))
        return false;
    saveDate(today());
    return true;
}

} // namespace

void AreaApi::getWorldAreaInfo(const ApiContext &context, ApiSuccessCallBack successCallBack)
{
    fetchOverseasAreaInfo(context, [context, successCallBack](BackCode, const QString &, const Json &) { fetchAreaInfo(context, successCallBack); });
}

void AreaApi::fetchOverseasAreaInfo(const ApiContext &context, ApiSuccessCallBack callback)
{
    if (OtherStorage::getOverseasAreaApiDate() == today()) {
        const Json table = decoded(ApiHooks::readFile(overseasAreaFile));
        install(table);
        if (callback)
            callback(BackCode::success, QString(), table);
        return;
    }
    // The day's copy is kept whoever asked: a picker closed early does not ask again the same day.
    const auto stored = [](const ResponseData &r) {
        if (r.code == BackCode::success && !r.result.empty()) {
            keep(r.result, overseasAreaFile, &OtherStorage::saveOverseasAreaApiDate);
            install(r.result);
        }
    };
    ApiCall::postStoring(context, kPath, Json{{"type", "2"}}, stored, [callback](const ResponseData &r) {
        const bool got = r.code == BackCode::success && !r.result.empty();
        if (callback)
            callback(BackCode::success, QString(), got ? r.result : Json::object());
    });
}

void AreaApi::fetchAreaInfo(const ApiContext &context, ApiSuccessCallBack callback)
{
    if (OtherStorage::getAreaApiDate() == today()) {
        const Json table = decoded(ApiHooks::readFile(areaFile));
        if (callback)
            callback(BackCode::success, QString(), table);
        return;
    }
    const auto stored = [](const ResponseData &r) {
        if (r.code == BackCode::success)
            keep(r.result, areaFile, &OtherStorage::saveAreaApiDate);
    };
    ApiCall::postStoring(context, kPath, Json::object(), stored, [callback](const ResponseData &r) {
        if (r.code == BackCode::success && callback)
            callback(r.code, r.msg, r.result);
    });
}
