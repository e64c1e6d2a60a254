#pragma once
// Goods endpoints: lists, detail, create/update/delete, units, specifications, codes, batches.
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

class ProductApi {
public:
    static void queryProductList(const ProductTransRequest &request, ApiErrorCallBack errorCallBack,
                                 ApiSuccessCallBack successCallBack);
    static void queryUnitList(const UnitRequest &request, ApiSuccessCallBack successCallBack);
    static void createUnit(const QString &name, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack);
    static void querySpecList(const SpecRequest &request, ApiSuccessCallBack successCallBack);
    static void querySkuList(const ProductSkuRequest &request, ApiSuccessCallBack successCallBack);
    static void batchSetProductBatchCodeByIds(const QList<int64_t> &ids, ApiErrorCallBack errorCallBack,
                                              ApiSuccessCallBack successCallBack);

    static void queryProductDetailRaw(int64_t id, ApiSuccessCallBack successCallBack,
                                      ApiErrorCallBack errorCallBack = nullptr);
    static void queryProductDetail(int64_t companyId, bool needProductBundle, bool needStockPrc, int64_t id,
                                   ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack);
    static void queryProductByCode(const QString &code, ApiErrorCallBack errorCallBack,
                                   ApiSuccessCallBack successCallBack);
    static void queryProductFromCloud(const QString &barcode, ApiSuccessCallBack successCallBack,
                                      ApiErrorCallBack errorCallBack = nullptr);
    static void createProduct(const ProductDetail &detail, ApiErrorCallBack errorCallBack,
                              ApiSuccessCallBack successCallBack);
    static void updateProduct(const ProductDetail &detail, ApiErrorCallBack errorCallBack,
                              ApiSuccessCallBack successCallBack);
    static void deleteProduct(const QList<int64_t> &ids, ApiErrorCallBack errorCallBack,
                              ApiSuccessCallBack successCallBack);
    // The adjustment goes out under the stored user's uid, whatever operator it holds.
    static void createStockAdjust(AdjustStock adjust, ApiErrorCallBack errorCallBack,
                                  ApiSuccessCallBack successCallBack);
    static void stopProductBatchByCondition(const ProductTransRequest &filter, ApiSuccessCallBack successCallBack);
    static void stopProductBatchById(const QList<int64_t> &ids, ApiSuccessCallBack successCallBack,
                                     ApiErrorCallBack errorCallBack = nullptr);
    static void recoverProductBatchByCondition(const ProductTransRequest &filter, ApiSuccessCallBack successCallBack);
    static void recoverProductBatchByIds(const QList<int64_t> &ids, ApiSuccessCallBack successCallBack,
                                         ApiErrorCallBack errorCallBack = nullptr);
    static void createSpecDetail(const AddSpecRequest &request, ApiSuccessCallBack successCallBack);
    // The result's "plu_code" is the code the cloud holds for the goods afterwards.
    static void updateProductPlu(int64_t productId, ApiSuccessCallBack successCallBack);
    static void deleteUnit(int64_t id, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack);
    static void updateUnit(int64_t id, const QString &name, ApiErrorCallBack errorCallBack,
                           ApiSuccessCallBack successCallBack);
    static void createProductCode(ApiSuccessCallBack successCallBack);
    static void createProductCodeBatch(int64_t count, ApiSuccessCallBack successCallBack);
    static void checkProductCode(const QString &code, ApiErrorCallBack errorCallBack,
                                 ApiSuccessCallBack successCallBack);
    // The stored merchant's industry goes with the search text.
    static void intelligentSearchProduct(const QString &strcmp, ApiErrorCallBack errorCallBack,
                                         ApiSuccessCallBack successCallBack);

    // Items are (product_sku_id, unit_index) requests in their JSON form; the record overload
    // takes any list of records that write that form.
    static void batchSetProductBatchCodeBySkuId(const QList<Json> &items, ApiSuccessCallBack successCallBack);
    template <typename R>
        requires requires(const R &r) { { r.toJson() } -> std::convertible_to<Json>; }
    static void batchSetProductBatchCodeBySkuId(const QList<R> &items, ApiSuccessCallBack successCallBack)
    {
        QList<Json> json;
        json.reserve(items.size());
        for (const R &item : items)
            json.append(item.toJson());
        batchSetProductBatchCodeBySkuId(json, std::move(successCallBack));
    }

    // After goods change: the stock report, then the sale list, reload when shown again.
    static void productChangeUpdateOther();
};
