/*
 * Turns goods calls into POST requests through ApiCall, with a JSON body built from the arguments
 * or from a request object's toJson, and passes the caller's callbacks on. Several methods that
 * change goods also hand over a last argument, productChangeUpdateOther or a lambda, which marks
 * the change through ApiHooks. Stock adjustment and the intelligent search also read the stored
 * user or merchant at the moment of the call. The class keeps no state of its own, so a result
 * reaches the caller through the callbacks alone.
 */
#include "api_center/api/product_api.h"

#include "api_center/api/api_hooks.h"
#include "api_center/api/json_ids.h"
#include "api_center/model/corporation/corporation.h"
#include "api_center/model/user/user.h"
#include "storage/user_storage.h"

// Passed by name to ApiCall::post as its last argument, which is why it takes no parameters and
// returns nothing. It marks one kind of change, so a method that needs another mark, as
// createProduct does, brings its own lambda.
void ProductApi::productChangeUpdateOther()
{
    ApiHooks::mark(CloudChange::goods);
}

void ProductApi::queryProductList(const ApiContext &context, const ProductTransRequest &request, ApiErrorCallBack errorCallBack,
                                  ApiSuccessCallBack successCallBack)
{
    ApiCall::post(context, QStringLiteral("/v1/baseinfo/product/query/list"), request.toJson(), std::move(errorCallBack),
                  std::move(successCallBack));
}

// Methods that take only a success callback give no word of a failure.
void ProductApi::queryUnitList(const ApiContext &context, const UnitRequest &request, ApiSuccessCallBack successCallBack)
{
    ApiCall::post(context, QStringLiteral("/v1/baseinfo/unit/query/list"), request.toJson(), nullptr,
                  std::move(successCallBack));
}

// Path and body match the shorter overload; a change to the request has to be made in both, or the
// two callers would get different unit lists.
void ProductApi::queryUnitList(const ApiContext &context, const UnitRequest &request, ApiErrorCallBack errorCallBack,
                               ApiSuccessCallBack successCallBack)
{
    ApiCall::post(context, QStringLiteral("/v1/baseinfo/unit/query/list"), request.toJson(), std::move(errorCallBack),
                  std::move(successCallBack));
}

void ProductApi::createUnit(const ApiContext &context, const QString &name, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack)
{
    // The body carries a fixed id of 0 here, while updateUnit sends the id it is given. Neither
    // unit call marks the goods as changed.
    ApiCall::post(context, QStringLiteral("/v1/baseinfo/unit/create"), Json{{"id", 0}, {"name", toStd(name)}},
                  std::move(errorCallBack), std::move(successCallBack));
}

void ProductApi::querySpecList(const ApiContext &context, const SpecRequest &request, ApiSuccessCallBack successCallBack)
{
    ApiCall::post(context, QStringLiteral("/v1/baseinfo/spec/query/list"), request.toJson(), nullptr,
                  std::move(successCallBack));
}

void ProductApi::querySkuList(const ApiContext &context, const ProductSkuRequest &request, ApiSuccessCallBack successCallBack)
{
    ApiCall::post(context, QStringLiteral("/v1/baseinfo/product/query/skulist"), request.toJson(), nullptr,
                  std::move(successCallBack));
}

void ProductApi::batchSetProductBatchCodeByIds(const ApiContext &context, const QList<int64_t> &ids, ApiErrorCallBack errorCallBack,
                                               ApiSuccessCallBack successCallBack)
{
    // need_gen_sku_code is fixed to true, so a caller cannot ask for batch codes without it. The
    // ids travel together in one request, and the callbacks therefore report on the whole list,
    // not on single ids.
    ApiCall::post(context, QStringLiteral("/v1/baseinfo/productbatch/gencode/by/id"),
                  Json{{"id_list", jsonIds(ids)}, {"need_gen_sku_code", true}}, std::move(errorCallBack),
                  std::move(successCallBack));
}

// The success callback comes first here because the error callback has a default in the header and
// defaults must stand last. ApiCall::post takes them the other way round, so the order is turned
// in the call below.
void ProductApi::queryProductDetailRaw(const ApiContext &context, int64_t id, ApiSuccessCallBack successCallBack, ApiErrorCallBack errorCallBack)
{
    ApiCall::post(context, QStringLiteral("/v1/baseinfo/product/query/detail/raw"), Json{{"id", id}}, std::move(errorCallBack),
                  std::move(successCallBack));
}

void ProductApi::queryProductDetail(const ApiContext &context, int64_t companyId, bool needProductBundle, bool needStockPrc, int64_t id,
                                    ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack)
{
    // The caller decides on the bundle and the stock price through the two flags; need_activity is
    // fixed to true, as it is in queryProductByCode, so both lookups ask for the activity data
    // alike.
    ApiCall::post(context, QStringLiteral("/v1/baseinfo/product/query/detail"),
                  Json{{"company_id", companyId},
                       {"need_product_bundle", needProductBundle},
                       {"need_stock_prc", needStockPrc},
                       {"id", id},
                       {"need_activity", true}},
                  std::move(errorCallBack), std::move(successCallBack));
}

void ProductApi::queryProductByCode(const ApiContext &context, const QString &code, ApiErrorCallBack errorCallBack,
                                    ApiSuccessCallBack successCallBack)
{
    ApiCall::post(context, QStringLiteral("/v1/baseinfo/product/query/by/code"),
                  Json{{"code", toStd(code)}, {"need_activity", true}}, std::move(errorCallBack),
                  std::move(successCallBack));
}

void ProductApi::queryProductFromCloud(const ApiContext &context, const QString &barcode, ApiSuccessCallBack successCallBack,
                                       ApiErrorCallBack errorCallBack)
{
    // This lookup goes to a path outside baseinfo and names its key "barcode", where
    // queryProductByCode sends "code"; the two bodies cannot be exchanged.
    ApiCall::post(context, QStringLiteral("/v1/goods/query"), Json{{"barcode", toStd(barcode)}}, std::move(errorCallBack),
                  std::move(successCallBack));
}

void ProductApi::createProduct(const ApiContext &context, const ProductDetail &detail, ApiErrorCallBack errorCallBack,
                               ApiSuccessCallBack successCallBack)
{
    // Create and update both write the record in its WhatJson::request form, so a change to that
    // form reaches both endpoints.
    ApiCall::post(context, QStringLiteral("/v1/baseinfo/product/create"), detail.toJson(WhatJson::request),
                  std::move(errorCallBack), std::move(successCallBack), [] {
                      // A new product is marked as newGoods, not as goods, and an event is
                      // recorded before the mark. This is why productChangeUpdateOther is not
                      // passed here.
                      ApiHooks::buryPoint(QStringLiteral("addItemSuccess"));
                      ApiHooks::mark(CloudChange::newGoods);
                  });
}

void ProductApi::updateProduct(const ApiContext &context, const ProductDetail &detail, ApiErrorCallBack errorCallBack,
                               ApiSuccessCallBack successCallBack)
{
    // Unlike createProduct, an update records no event and marks the goods change.
    ApiCall::post(context, QStringLiteral("/v1/baseinfo/product/update"), detail.toJson(WhatJson::request),
                  std::move(errorCallBack), std::move(successCallBack), productChangeUpdateOther);
}

void ProductApi::deleteProduct(const ApiContext &context, const QList<int64_t> &ids, ApiErrorCallBack errorCallBack,
                               ApiSuccessCallBack successCallBack)
{
    // All ids go out in one request. An empty list is not held back here: the request is sent all
    // the same.
    ApiCall::post(context, QStringLiteral("/v1/baseinfo/product/delete"), Json{{"id_list", jsonIds(ids)}},
                  std::move(errorCallBack), std::move(successCallBack), productChangeUpdateOther);
}

void ProductApi::createStockAdjust(const ApiContext &context, AdjustStock adjust, ApiErrorCallBack errorCallBack,
                                   ApiSuccessCallBack successCallBack)
{
    // adjust is taken by value, so the operator is set on this method's own copy and the caller's
    // record stays as it was. The line has to come before toJson, or the old operator would be
    // sent.
    adjust.base.operator_id = UserStorage::getUser<BaseUser>().uid;
    ApiCall::post(context, QStringLiteral("/v1/bill/stock/adjust/create"), adjust.toJson(), std::move(errorCallBack),
                  std::move(successCallBack), productChangeUpdateOther);
}

void ProductApi::stopProductBatchByCondition(const ApiContext &context, const ProductTransRequest &filter, ApiSuccessCallBack successCallBack)
{
    // The filter has the type queryProductList takes, so a filter used for listing can be passed
    // on here. It is the filter that is sent, not a list of ids, so the goods to stop are picked
    // when the request is handled, not when the list was read.
    ApiCall::post(context, QStringLiteral("/v1/baseinfo/productbatch/stop/by/condition"), filter.toJson(), nullptr,
                  std::move(successCallBack), productChangeUpdateOther);
}

void ProductApi::stopProductBatchById(const ApiContext &context, const QList<int64_t> &ids, ApiSuccessCallBack successCallBack,
                                      ApiErrorCallBack errorCallBack)
{
    ApiCall::post(context, QStringLiteral("/v1/baseinfo/productbatch/stop/by/id"), Json{{"id_list", jsonIds(ids)}},
                  std::move(errorCallBack), std::move(successCallBack), productChangeUpdateOther);
}

void ProductApi::recoverProductBatchByCondition(const ApiContext &context, const ProductTransRequest &filter, ApiSuccessCallBack successCallBack)
{
    ApiCall::post(context, QStringLiteral("/v1/baseinfo/productbatch/recover/by/condition"), filter.toJson(), nullptr,
                  std::move(successCallBack), productChangeUpdateOther);
}

void ProductApi::recoverProductBatchByIds(const ApiContext &context, const QList<int64_t> &ids, ApiSuccessCallBack successCallBack,
                                          ApiErrorCallBack errorCallBack)
{
    ApiCall::post(context, QStringLiteral("/v1/baseinfo/productbatch/recover/by/id"), Json{{"id_list", jsonIds(ids)}},
                  std::move(errorCallBack), std::move(successCallBack));
}

void ProductApi::createSpecDetail(const ApiContext &context, const AddSpecRequest &request, ApiSuccessCallBack successCallBack)
{
    // A new attribute value passes the goods mark along, which the unit calls of this class do not
    // do.
    ApiCall::post(context, QStringLiteral("/v1/baseinfo/spec/detail/create"), request.toJson(), nullptr,
                  std::move(successCallBack), productChangeUpdateOther);
}

void ProductApi::updateProductPlu(const ApiContext &context, int64_t productId, ApiSuccessCallBack successCallBack)
{
    ApiCall::post(context, QStringLiteral("/v1/baseinfo/product/plu/upsert"), Json{{"plu_code", ""}, {"product_id", productId}},
                  nullptr, std::move(successCallBack));
}

void ProductApi::deleteUnit(const ApiContext &context, int64_t id, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack)
{
    ApiCall::post(context, QStringLiteral("/v1/baseinfo/unit/delete"), Json{{"id", id}}, std::move(errorCallBack),
                  std::move(successCallBack));
}

void ProductApi::updateUnit(const ApiContext &context, int64_t id, const QString &name, ApiErrorCallBack errorCallBack,
                            ApiSuccessCallBack successCallBack)
{
    ApiCall::post(context, QStringLiteral("/v1/baseinfo/unit/update"), Json{{"id", id}, {"name", toStd(name)}},
                  std::move(errorCallBack), std::move(successCallBack));
}

void ProductApi::createProductCode(const ApiContext &context, ApiSuccessCallBack successCallBack)
{
    // There is nothing to choose for a single code, so the body is an empty object;
    // createProductCodeBatch has its own path and sends the number wanted as "gen_num".
    ApiCall::post(context, QStringLiteral("/v1/baseinfo/product/gencode/get"), Json::object(), nullptr,
                  std::move(successCallBack));
}

void ProductApi::createProductCodeBatch(const ApiContext &context, int64_t count, ApiSuccessCallBack successCallBack)
{
    ApiCall::post(context, QStringLiteral("/v1/baseinfo/product/gencode/batch/get"), Json{{"gen_num", count}}, nullptr,
                  std::move(successCallBack));
}

void ProductApi::checkProductCode(const ApiContext &context, const QString &code, ApiErrorCallBack errorCallBack,
                                  ApiSuccessCallBack successCallBack)
{
    // Nothing in the answer is read here; whether the code can be used is for the callbacks to
    // tell.
    ApiCall::post(context, QStringLiteral("/v1/baseinfo/product/check/code"), Json{{"code", toStd(code)}},
                  std::move(errorCallBack), std::move(successCallBack));
}

void ProductApi::intelligentSearchProduct(const ApiContext &context, const QString &strcmp, ApiErrorCallBack errorCallBack,
                                          ApiSuccessCallBack successCallBack)
{
    // The industry is read on each search, not kept, so a change of the stored merchant counts
    // from the next search on. The limit of 5 is fixed, and callers cannot ask for more.
    const QString industry = UserStorage::getBaseCorp<BaseCorporation>().industry;
    ApiCall::post(context, QStringLiteral("/v1/intelligent/product/search"),
                  Json{{"strcmp", toStd(strcmp)}, {"limit_num", 5}, {"industry", toStd(industry)}},
                  std::move(errorCallBack), std::move(successCallBack));
}

void ProductApi::batchSetProductBatchCodeBySkuId(const ApiContext &context, const QList<Json> &items, ApiSuccessCallBack successCallBack)
{
    // Starting from Json::array() keeps an empty list as [], where a default Json would be sent as
    // null. Two items a and b give {"list": [a, b]}, in the order of the caller.
    Json list = Json::array();
    for (const Json &item : items)
        list.push_back(item);
    ApiCall::post(context, QStringLiteral("/v1/baseinfo/productbatch/gencode/by/skuid"), Json{{"list", list}}, nullptr,
                  std::move(successCallBack));
}

