/*
 * Each method builds one JSON body and hands it to ApiCall::post, which adds the retail host and
 * routes the answer to the two callbacks. Nothing is kept between calls and no refresh mark is set
 * here, so a caller that shows the tree has to ask for it again after a change.
 */
#include "api_center/api/category_api.h"

#include "api_center/api/json_ids.h"

// The success callback comes first in this signature while ApiCall::post takes the error callback
// first, so the two swap places in the call below. With strcmp left out the body is {}; with "tea"
// it is {"strcmp":"tea"}.
void CategoryApi::queryProductType(const ApiContext &context, ApiSuccessCallBack successCallBack, ApiErrorCallBack errorCallBack,
                                   std::optional<QString> strcmp)
{
    Json body = Json::object();
    if (strcmp)
        body["strcmp"] = toStd(*strcmp);
    ApiCall::post(context, QStringLiteral("/v1/baseinfo/product/type/query/list"), std::move(body), std::move(errorCallBack),
                  std::move(successCallBack));
}

void CategoryApi::createProductType(const ApiContext &context, const QString &name, int64_t parentId, ApiErrorCallBack errorCallBack,
                                    ApiSuccessCallBack successCallBack)
{
    ApiCall::post(context, QStringLiteral("/v1/baseinfo/product/type/create"),
                  Json{{"name", toStd(name)}, {"parent_id", parentId}}, std::move(errorCallBack),
                  std::move(successCallBack));
}

// The body carries both name and parent_id, so a caller changing only the name still has to pass a
// parent id.
void CategoryApi::updateProductType(const ApiContext &context, int64_t id, const QString &name, int64_t parentId, ApiErrorCallBack errorCallBack,
                                    ApiSuccessCallBack successCallBack)
{
    ApiCall::post(context, QStringLiteral("/v1/baseinfo/product/type/update"),
                  Json{{"id", id}, {"name", toStd(name)}, {"parent_id", parentId}}, std::move(errorCallBack),
                  std::move(successCallBack));
}

void CategoryApi::deleteProductType(const ApiContext &context, int64_t id, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack)
{
    ApiCall::post(context, QStringLiteral("/v1/baseinfo/product/type/delete"), Json{{"id", id}}, std::move(errorCallBack),
                  std::move(successCallBack));
}

void CategoryApi::sortProductType(const ApiContext &context, int64_t id, const QList<int64_t> &siblingIds, int64_t targetParentId,
                                  ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack)
{
    ApiCall::post(context, QStringLiteral("/v1/baseinfo/product/type/sort"),
                  Json{{"id", id}, {"sort_product_type_ids", jsonIds(siblingIds)}, {"target_parent_id", targetParentId}},
                  std::move(errorCallBack), std::move(successCallBack));
}

void CategoryApi::moveTypeByCondition(const ApiContext &context, int64_t sourceTypeId, int64_t targetTypeId, ApiErrorCallBack errorCallBack,
                                      ApiSuccessCallBack successCallBack)
{
    // The body names a source category instead of product ids, and the caller cannot change the
    // hide_stop and page values. The path holds no "query", so the request is not sent again when
    // the connection closes unanswered.
    ApiCall::post(context, QStringLiteral("/v1/baseinfo/productbatch/movetype/by/condition"),
                  Json{{"hide_stop", false},
                       {"product_type_id", sourceTypeId},
                       {"target_type_id", targetTypeId},
                       {"page_num", 1},
                       {"page_size", 99}},
                  std::move(errorCallBack), std::move(successCallBack));
}

// No source category is sent: the products are named by id, where moveTypeByCondition names the
// category they come from.
void CategoryApi::moveTypeById(const ApiContext &context, const QList<int64_t> &productIds, int64_t targetTypeId, ApiErrorCallBack errorCallBack,
                               ApiSuccessCallBack successCallBack)
{
    ApiCall::post(context, QStringLiteral("/v1/baseinfo/productbatch/movetype/by/id"),
                  Json{{"target_type_id", targetTypeId}, {"id_list", jsonIds(productIds)}}, std::move(errorCallBack),
                  std::move(successCallBack));
}
