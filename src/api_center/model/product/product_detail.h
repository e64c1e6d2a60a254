#pragma once
// The full description of one goods item, as the goods detail queries return it and the goods
// editor saves it.
#include "api_center/model/product/product_trans.h"
#include "common/utils/i_params.h"

// The base facts of a goods item.
struct Base {
    int64_t id = 0; // 0: not saved yet
    int64_t has_bill = 0;
    int64_t bind_bundle = 0;
    QString bar_code{};
    int64_t brand_id = 0;
    QString name{};
    QString origin{};
    QString picture1{};
    QString picture2{};
    QString picture3{};
    QString picture4{};
    QString picture5{};
    int64_t product_type_id = 0;
    QString remark{};
    QList<int64_t> supplier_ids{};
    QList<QString> supplier_names{};
    bool use_batch = false;
    bool use_shelf_life = false;
    bool use_spec = false;
    QString weight{};
    int64_t shelf_life_warn = 0; // above 0: the warning is on
    QString product_type_name = QStringLiteral("未分类");
    bool use_shelf_life_warn = false;
    int64_t shelf_life = 0;
    int64_t shelf_life_date_type = 0;
    QString product_spec{};
    bool update_product_spec = false;
    QString sku_number{};
    int64_t status = 1; // 1 in use, 2 stopped
    int64_t product_type = 1;
    int64_t spec_num = 0;
    int64_t unit_num = 0;
    int64_t wd_sale_status = 0;
    int64_t wd_sell_status = 0;
    double qty = 0.0;

    static Base fromJson(const Json &map);
    // Request form (a goods save): id "" for a new goods item, empty values as null, the warning
    // switch from shelf_life_warn, and no supplier_names or qty.
    Json toJson(WhatJson what = WhatJson::none) const;
};

struct CustomAttributeItem {
    QString custom_attribute_detail_name{};
    int64_t custom_attribute_id = 0;
    QString custom_attribute_name{};
    QList<Json> details{};
    int64_t select_custom_attribute_detail_id = 0;
    QString type{}; // "INPUT": the value is typed in
    QString input_custom_attribute_name{}; // read from custom_attribute_detail_name

    static CustomAttributeItem fromJson(const Json &map);
    Json toJson(WhatJson what = WhatJson::none) const; // the typed value only for "INPUT"
};

// A category with up to four ancestors.
struct ProductType {
    int64_t id = 0;
    QString name{};
    int64_t parent1st_id = 0;
    int64_t parent2nd_id = 0;
    int64_t parent3rd_id = 0;
    int64_t parent4th_id = 0;

    static ProductType fromJson(const Json &map);
    Json toJson(WhatJson what = WhatJson::none) const;
};

struct StockWarn {
    bool open_stock_warn = false; // null or missing false; anything but a boolean stops the read
    bool same_warn_for_all_spec = false;
    QList<Json> stock_warn_items{};

    static StockWarn fromJson(const Json &map);
    Json toJson(WhatJson what = WhatJson::none) const;
};

// Stock in one unit.
struct UnitStockItem {
    int64_t unit_index = 0;
    double cur_stock = 0.0;

    static UnitStockItem fromJson(const Json &map);
    Json toJson(WhatJson what = WhatJson::none) const;
};

// The stock of one SKU and unit in one warehouse, optionally in one batch.
struct StockListItem {
    int64_t batch_id = 0;
    QString batch_name{};
    double cur_stock = 0.0;
    int64_t house_id = 0;
    std::optional<double> init_prc{}; // a read row always has one
    double init_stock = 0.0;
    int64_t product_sku_id = 0;
    QString production_date{};
    int64_t spec_detail1st_id = 0;
    int64_t spec_detail2nd_id = 0;
    int64_t spec_detail3rd_id = 0;
    int64_t spec_detail4th_id = 0;
    int64_t spec_detail5th_id = 0;
    int64_t unit_index = 0;
    QList<UnitStockItem> unit_stocks{};
    double qty = 0.0;

    static StockListItem fromJson(const Json &map);
    // batch_id and product_sku_id not above 0, and an absent init_prc, as null.
    Json toJson(WhatJson what = WhatJson::none) const;
};

// Also a page payload: the goods detail can be handed to a page as it is.
struct ProductDetail : IParams {
    Base base{};
    QList<CustomAttributeItem> custom_attribute_list{};
    QList<PrcItem> prc_list{};
    QList<SpecItem> spec_list{};
    QList<SpecUnitSkuItem> spec_unit_sku_list{};
    QList<StockListItem> stock_list{};
    StockWarn stock_warn{};
    QList<Unit> unit_list{};
    std::optional<ProductType> product_type{};
    std::optional<MarketingProductDetail> activity{};

    // A missing base reads as a Base of missing values ("" category name, status 0).
    static ProductDetail fromJson(const Json &map);
    // `what` goes to the base; an empty production date is left out of a stock row,
    // product_type only when there is one, activity always (null when none).
    Json toJson() const override { return toJson(WhatJson::none); }
    Json toJson(WhatJson what) const;
    QString typeName() const override { return QStringLiteral("ProductDetail"); }
};
