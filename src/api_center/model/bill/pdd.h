#pragma once
// Stocktake bills: the counted quantity of each product in one warehouse against its book
// quantity. One JSON shape each.
#include "api_center/model/product/product_detail.h"

struct PddBase {
    double actual_qty = 0.0;  // counted, all lines
    double current_qty = 0.0; // book, all lines
    double diff_qty = 0.0;
    int64_t house_id = 0;
    int64_t operator_id = 0;
    QString remark{};
    QString pictures{};
    QString bill_date{};
    QString operator_name{};
    int64_t maker_id = 0;
    QString maker_name{};
    QString house_name{};
    QString invalid_at{};
    QString create_at{};
    int64_t id = 0;
    QString code{};
    int64_t print_times = 0;
    int64_t qty_float_num = 0;

    static PddBase fromJson(const Json &map);
    Json toJson(WhatJson what = WhatJson::none) const;
};

// One batch of a line.
struct PddBatchItem {
    double actual_qty = 0.0;
    double current_qty = 0.0;
    double diff_qty = 0.0;
    int64_t product_id = 0;
    int64_t product_sku_id = 0;
    int64_t unit_index = 0;
    QString unit_name{};
    QString production_date{};
    QString expired_date{};
    QString batch_name{};
    bool use_batch = false;
    bool use_shelf_life = false;
    QList<UnitStockItem> unit_stocks{};
    bool isCreate = false;
    QList<Unit> units{};

    static PddBatchItem fromJson(const Json &map);
    Json toJson(WhatJson what = WhatJson::none) const;
};

// One product SKU counted in one unit.
struct PddItem {
    int64_t id = 0; // the product id for lines the goods chooser makes
    double actual_qty = 0.0;
    QList<PddBatchItem> batches_items{};
    double current_qty = 0.0;
    double diff_qty = 0.0; // actual less current; set by the editor, never recomputed here
    int64_t product_id = 0;
    int64_t product_sku_id = 0;
    int64_t unit_index = 0;
    QString remark{};
    int64_t spec_num = 0;
    QString product_spec{};
    QString unit_name{};
    QString picture1{};
    QString product_name{};
    QString bar_code{};
    QString spec_detail_names{};
    QString spec_code{};
    int64_t house_id = 0;
    int64_t unit_id = 0;
    QString production_date{};
    QString expired_date{};
    QString batch_name{};
    bool use_batch = false;
    bool use_shelf_life = false;
    QList<UnitStockItem> unit_stocks{};
    bool isCreate = false;
    QString sku_number{};
    int64_t sku_status = 0;
    int64_t spec_detail1st_id = 0;
    int64_t spec_detail2nd_id = 0;
    int64_t spec_detail3rd_id = 0;
    QList<Unit> units{};
    bool is_new = false; // added for a product the chooser had just created

    // A batch, unit or unit-stock element that is not an object stops the read.
    static PddItem fromJson(const Json &map);
    // Writing repairs a zero unit rate to 1.0 in the line's own units.
    Json toJson(WhatJson what = WhatJson::none) const;
};

struct Pdd {
    PddBase base{};
    QList<PddItem> items{};
    bool init_finish = false; // never read; always written false

    // {} and a missing or empty header give the empty header.
    static Pdd fromJson(const Json &map);
    Json toJson(WhatJson what = WhatJson::none) const;
};

struct PddTransItem {
    QString bill_date{};
    QString code{};
    QString create_at{};
    double diff_qty = 0.0;
    QString house_name{};
    int64_t id = 0;
    QString operator_name{};
    QString remark{};
    QString status{}; // "INVALID" for a voided bill
    int64_t qty_float_num = 0;

    static PddTransItem fromJson(const Json &map);
    Json toJson(WhatJson what = WhatJson::none) const;
};

struct PddTrans {
    int64_t total = 0; // every page
    QList<PddTransItem> list{};
    double sum_diff_qty = 0.0;

    static PddTrans fromJson(const Json &map);
    Json toJson(WhatJson what = WhatJson::none) const;
};
