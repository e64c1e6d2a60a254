#pragma once
// SKU bundles (everything a bill line needs about one product), the queries that return them,
// the SKU row of the stock report and the records of the bulk goods operations.
#include "api_center/model/product/product_trans.h"

struct SkuBase {
    int64_t id = 0;
    QString name{};
    QString product_spec{};
    QString type_name{};
    int64_t status = 0;
    QString bar_code{};
    QString picture1{};
    QString picture2{};
    QString picture3{};
    QString picture4{};
    QString picture5{};
    QString remark{};
    bool use_batch = false;
    bool use_shelf_life = false;
    int64_t shelf_life = 0;
    double weight = 0.0;
    QString sku_number{};
    int64_t unit_num = 0;
    int64_t spec_num = 0;
    int64_t product_type = 0;
    QList<QString> spec_base_name_list{}; // an element that is not a text stops the read

    static SkuBase fromJson(const Json &map);
    Json toJson(WhatJson what = WhatJson::none) const;
};

// Stock of one SKU in one warehouse and batch (identified by all four together).
struct Stock {
    int64_t product_sku_id = 0;
    int64_t house_id = 0;
    QString batch_name{};
    QString production_date{};
    double cur_stock = 0.0;
    QList<UnitStocks> unit_stocks{}; // one per unit, in unit-chain order

    static Stock fromJson(const Json &map);
    Json toJson(WhatJson what = WhatJson::none) const;
};

struct BundleStock {
    int64_t house_id = 0;
    double stock = 0.0;
    QString house_name{};

    static BundleStock fromJson(const Json &map);
    Json toJson(WhatJson what = WhatJson::none) const;
};

struct Skus {
    SkuBase base{};
    QList<Unit> unit_list{};
    QList<SpecUnitSkuItem> spec_unit_sku_list{};
    QList<Stock> stock_list{};
    QList<Prc> prc_list{};
    QList<Json> custom_attribute_list{}; // never read; always written empty
    QList<BundleStock> product_bundle_stock_detail_list{};
    std::optional<MarketingProductDetail> activity{};

    // A list element or an activity that is not an object stops the read (RecordReadError).
    static Skus fromJson(const Json &map);
    Json toJson(WhatJson what = WhatJson::none) const; // activity only when there is one
};

// One SKU row of a stock-statistics report row.
struct SpecUnitSku {
    int64_t product_sku_id = 0;
    QString spec_detail_names{};
    int64_t unit_index = 0;
    QString code{};
    QString recent_batches{};
    QString sku_number{};
    int64_t status = 0;

    static SpecUnitSku fromJson(const Json &map);
    Json toJson(WhatJson what = WhatJson::none) const;
};

struct SkuItemRequest {
    int64_t product_id = 0;
    int64_t product_sku_id = 0;

    Json toJson() const;
};

// Body of the query by ids; absent values are left out.
struct SkuListByIdsRequest {
    QList<SkuItemRequest> sku_list{};
    std::optional<int64_t> company_id{};
    std::optional<int64_t> shop_id{};
    std::optional<int64_t> house_id{};
    std::optional<bool> need_stock_prc{};
    std::optional<bool> need_product_bundle{};
    std::optional<bool> need_activity{};

    Json toJson() const;
};

// Body of the paged SKU list; absent values stay in the body as null.
struct ProductSkuRequest {
    int64_t page_num = 1;
    int64_t page_size = 10;
    std::optional<int64_t> shop_id{};
    std::optional<int64_t> house_id{};
    std::optional<int64_t> company_id{};
    int64_t product_type_id = 0;
    std::optional<int64_t> supplier_id{};
    std::optional<QString> strcmp{};
    std::optional<bool> hide_stop{};
    std::optional<bool> hide_no_stock{};
    std::optional<int64_t> batch_opt_size{};
    std::optional<bool> need_batch_opt{};
    std::optional<bool> need_product_bundle{};
    std::optional<Json> wd_sale_status{};
    std::optional<bool> need_spec_unit_sku_detail{};

    Json toJson() const;
};

// One goods row of the bulk-edit list.
struct ProductBatchItem {
    QString bar_code{};
    QString name{};
    QString picture1{};
    QString sku_number{};
    QString product_spec{};
    // Kept as the cloud sent them: a name that is no text stops only its use (specBaseNames), not
    // the read of the row, so one bad row does not drop the page.
    QList<Json> spec_base_name_list{};
    QString spec_detail_names{};
    int64_t id = 0;
    int64_t product_sku_id = 0;

    // The specification names as texts; RecordReadError when one is not a text.
    QList<QString> specBaseNames() const;

    static ProductBatchItem fromJson(const Json &map);
    Json toJson(WhatJson what = WhatJson::none) const;
};

// One selected {product, SKU} of a bulk operation.
struct ProductBatchOpt {
    int64_t product_id = 0;
    int64_t product_sku_id = 0;

    static ProductBatchOpt of(const ProductBatchItem &item) { return {item.id, item.product_sku_id}; }
    Json toJson() const;
};
