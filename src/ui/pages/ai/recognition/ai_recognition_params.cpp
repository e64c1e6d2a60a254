/*
 * Builds the JSON of the page arguments and gives the recognition pages small helpers for copying
 * a line, naming a SKU and reading a setting. An absent company becomes JSON null, so the
 * "company" key is present either way.
 */
#include "ui/pages/ai/recognition/ai_recognition_params.h"

#include "api_center/model/product/product_trans.h"
#include "common/utils/check.h"

namespace {

Json aiParamsCompanyJson(const std::optional<Company> &company) { return company ? company->toJson() : Json(); }

template <typename T>
Json aiParamsList(const QList<T> &rows)
{
    // Starting from Json::array() makes an empty list come out as [] and not as null.
    Json out = Json::array();
    for (const T &r : rows)
        out.push_back(r.toJson());
    return out;
}

} // namespace

Json AIRecognitionResultV2Send::toJson() const
{
    return Json{{"productCommon", productCommon.toJson()}, {"company", aiParamsCompanyJson(company)}};
}

Json AIProductListV2SendPop::toJson() const
{
    return Json{{"products", aiParamsList(products)},
                {"company", aiParamsCompanyJson(company)},
                {"needUpdatePrc", needUpdatePrc},
                {"trust_column", trust_column.toStdString()}};
}

Json AIRecognitionResultSend::toJson() const { return Json{{"ptext", aiParamsList(ptext)}}; }

Json AIProductListSendPop::toJson() const { return Json{{"products", aiParamsList(products)}}; }

// What toJson writes and fromJson reads back is what reaches the copy; nothing else is carried
// over.
AIProductModel aiCopyProduct(const AIProductModel &line) { return AIProductModel::fromJson(line.toJson()); }

QString aiJoinedSpecNames(const SpecUnitSkuItem &sku)
{
    QString s = sku.spec_detail1st_name;
    // An empty name adds no slash: "Red", "" and "L" give "Red/L".
    if (!sku.spec_detail2nd_name.isEmpty())
        s += QLatin1Char('/') + sku.spec_detail2nd_name;
    if (!sku.spec_detail3rd_name.isEmpty())
        s += QLatin1Char('/') + sku.spec_detail3rd_name;
    return s;
}

bool aiSettingFlag(const Json &settings, const char *key)
{
    // A stored null counts as absent. The object test comes first because settings may hold no map
    // at all.
    if (!settings.is_object() || !settings.contains(key) || settings[key].is_null())
        return false;
    const Json &v = settings[key];
    return v.is_boolean() ? v.get<bool>() : true;
}
