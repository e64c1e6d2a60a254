/*
 * Gives callers the goods requests as static methods, so no object has to be made or kept. Request
 * objects are turned into JSON before a method returns and need not outlive the call; answers come
 * later through the callbacks. The template at the end holds the one bit of logic here: it
 * converts records to JSON and passes them to the plain method of the same name, which does the
 * sending.
 */
#pragma once
// Goods endpoints: lists, detail, create/update/delete, units, attributes, codes, batches.
#include "api_center/api/api_call.h"
#include "api_center/model/product/add_spec_request.h"
#include "api_center/model/product/adjust_stock.h"
#include "api_center/model/product/product_detail.h"
#include "api_center/model/product/product_trans.h"
#include "api_center/model/product/skus.h"
#include "api_center/model/product/spec_prc_batch.h"
#include "api_center/model/product/unit.h"

#include <QList>
#include <concepts>

// The order of the callbacks differs between methods. Where both are required, the error callback
// comes first; where the error callback may be left out, it stands last with a null default. Some
// methods take no error callback at all. Check the signature before copying a call from one method
// to another.
class ProductApi {
public:
    static void queryProductList(const ApiContext &context, const ProductTransRequest &request, ApiErrorCallBack errorCallBack,
                                 ApiSuccessCallBack successCallBack);
    // The overloads differ in their number of arguments: three pick this one, four the one that
    // reports a failure.
    static void queryUnitList(const ApiContext &context, const UnitRequest &request, ApiSuccessCallBack successCallBack);
    // The same request with its failure reported, for the goods chooser alone: its road (a scan's
    // new goods, an AI batch item) must end when the units cannot be read.
    static void queryUnitList(const ApiContext &context, const UnitRequest &request, ApiErrorCallBack errorCallBack,
                              ApiSuccessCallBack successCallBack);
    static void createUnit(const ApiContext &context, const QString &name, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack);
    static void querySpecList(const ApiContext &context, const SpecRequest &request, ApiSuccessCallBack successCallBack);
    static void querySkuList(const ApiContext &context, const ProductSkuRequest &request, ApiSuccessCallBack successCallBack);
    // Picks what to code by plain ids, while batchSetProductBatchCodeBySkuId takes pairs of sku id
    // and unit index.
    static void batchSetProductBatchCodeByIds(const ApiContext &context, const QList<int64_t> &ids, ApiErrorCallBack errorCallBack,
                                              ApiSuccessCallBack successCallBack);

    // Sends the id alone. queryProductDetail has a path of its own and adds the company and the
    // flags to its body.
    static void queryProductDetailRaw(const ApiContext &context, int64_t id, ApiSuccessCallBack successCallBack,
                                      ApiErrorCallBack errorCallBack = nullptr);
    // companyId and id have the same type, as have the two flags between them, so the compiler
    // does not notice when they are swapped. Keep to company, bundle, stock price, goods id.
    static void queryProductDetail(const ApiContext &context, int64_t companyId, bool needProductBundle, bool needStockPrc, int64_t id,
                                   ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack);
    static void queryProductByCode(const ApiContext &context, const QString &code, ApiErrorCallBack errorCallBack,
                                   ApiSuccessCallBack successCallBack);
    static void queryProductFromCloud(const ApiContext &context, const QString &barcode, ApiSuccessCallBack successCallBack,
                                      ApiErrorCallBack errorCallBack = nullptr);
    // Marks newGoods, while updateProduct marks goods; using one in place of the other changes
    // which mark is set as well as the path.
    static void createProduct(const ApiContext &context, const ProductDetail &detail, ApiErrorCallBack errorCallBack,
                              ApiSuccessCallBack successCallBack);
    static void updateProduct(const ApiContext &context, const ProductDetail &detail, ApiErrorCallBack errorCallBack,
                              ApiSuccessCallBack successCallBack);
    static void deleteProduct(const ApiContext &context, const QList<int64_t> &ids, ApiErrorCallBack errorCallBack,
                              ApiSuccessCallBack successCallBack);
    // The adjustment goes out under the stored user's uid, whatever operator it holds.
    static void createStockAdjust(const ApiContext &context, AdjustStock adjust, ApiErrorCallBack errorCallBack,
                                  ApiSuccessCallBack successCallBack);
    // Takes a filter and reports success alone. Where a failure has to be shown,
    // stopProductBatchById can take an error callback.
    static void stopProductBatchByCondition(const ApiContext &context, const ProductTransRequest &filter, ApiSuccessCallBack successCallBack);
    static void stopProductBatchById(const ApiContext &context, const QList<int64_t> &ids, ApiSuccessCallBack successCallBack,
                                     ApiErrorCallBack errorCallBack = nullptr);
    static void recoverProductBatchByCondition(const ApiContext &context, const ProductTransRequest &filter, ApiSuccessCallBack successCallBack);
    static void recoverProductBatchByIds(const ApiContext &context, const QList<int64_t> &ids, ApiSuccessCallBack successCallBack,
                                         ApiErrorCallBack errorCallBack = nullptr);
    static void createSpecDetail(const ApiContext &context, const AddSpecRequest &request, ApiSuccessCallBack successCallBack);
    // The result's "plu_code" is the code the cloud holds for the goods afterwards.
    static void updateProductPlu(const ApiContext &context, int64_t productId, ApiSuccessCallBack successCallBack);
    static void deleteUnit(const ApiContext &context, int64_t id, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack);
    static void updateUnit(const ApiContext &context, int64_t id, const QString &name, ApiErrorCallBack errorCallBack,
                           ApiSuccessCallBack successCallBack);
    static void createProductCode(const ApiContext &context, ApiSuccessCallBack successCallBack);
    // Asks for count codes in one request, which saves calling createProductCode once for each.
    static void createProductCodeBatch(const ApiContext &context, int64_t count, ApiSuccessCallBack successCallBack);
    static void checkProductCode(const ApiContext &context, const QString &code, ApiErrorCallBack errorCallBack,
                                 ApiSuccessCallBack successCallBack);
    // The stored merchant's industry goes with the search text.
    static void intelligentSearchProduct(const ApiContext &context, const QString &strcmp, ApiErrorCallBack errorCallBack,
                                         ApiSuccessCallBack successCallBack);

    // Items are (product_sku_id, unit_index) requests in their JSON form; the record overload
    // takes any list of records that write that form.
    static void batchSetProductBatchCodeBySkuId(const ApiContext &context, const QList<Json> &items, ApiSuccessCallBack successCallBack);
    // A record type fits when toJson can be called on a const object and its result converts to
    // Json. For other types the overload drops out of the choice, so the mistake shows at the call
    // and not inside the body.
    template <typename R>
        requires requires(const R &r) { { r.toJson() } -> std::convertible_to<Json>; }
    static void batchSetProductBatchCodeBySkuId(const ApiContext &context, const QList<R> &items, ApiSuccessCallBack successCallBack)
    {
        // The list is converted in order: three records become three Json values, the first still
        // first.
        QList<Json> json;
        json.reserve(items.size());
        for (const R &item : items)
            json.append(item.toJson());
        // The argument is now a QList<Json>, which matches the plain overload exactly. A
        // non-template is preferred on an equal match, so this call leaves the template and does
        // not come back to it.
        batchSetProductBatchCodeBySkuId(context, json, std::move(successCallBack));
    }

    // After goods change: the stock report, then the sale list, reload when shown again.
    static void productChangeUpdateOther();
};
