#pragma once
// One line of a sale or purchase bill, and the goods data the cashier and the editors need
// while it is edited.
#include "api_center/model/bill/custom_header_item.h"
#include "api_center/model/marketing/marketing.h"
#include "api_center/model/product/spec_prc_batch.h"
#include "api_center/model/product/unit.h"

// The ten custom prices of a line.
struct PrcDetail {
    double custom_prc1 = 0.0;
    double custom_prc2 = 0.0;
    double custom_prc3 = 0.0;
    double custom_prc4 = 0.0;
    double custom_prc5 = 0.0;
    double custom_prc6 = 0.0;
    double custom_prc7 = 0.0;
    double custom_prc8 = 0.0;
    double custom_prc9 = 0.0;
    double custom_prc10 = 0.0;

    static PrcDetail fromJson(const Json &map);
    static bool same(const PrcDetail &a, const PrcDetail &b);
    Json toJson(WhatJson what = WhatJson::none) const;
};

struct SaleItem {
    int64_t id = 0;
    int64_t sale_id = 0;
    QString product_status = QStringLiteral("NORMAL"); // a read line without the key holds ""
    int64_t product_type = 1;
    int64_t product_id = 0;
    QString product_name{};
    int64_t product_sku_id = 0;
    QString spec_detail_names{};
    QList<SpecItem> spec_list{};
    int64_t unit_index = 0;
    QString unit_name{};
    double pur_prc = 0.0;
    double oprc = 0.0;
    double disc = 0.0; // local only: the request sends prc / oprc instead
    double prc = 0.0;
    double qty = 0.0;  // may be negative; the request sends it as a text with 6 decimals
    double amt = 0.0;  // the request sends it as a text with 2 decimals
    QString trust_column{}; // "PRC", "DISC" or "AMT": what the user entered last
    QString remark{};
    QString picture1{};
    QString picture2{};
    QString picture3{};
    QString picture4{};
    QString picture5{};
    QString bar_code{};
    QString spec_code{};
    int64_t house_id = 0;
    QString house_name{};
    QList<BatchItem> batches_items{};
    QList<CustomHeaderItem> custom_header_data_list{}; // the request leaves out empty values
    QString product_spec{};
    QString sku_number{};
    int64_t sorder_item_id = 0;
    int64_t wd_sorder_item_id = 0;
    bool use_batch = false;
    bool use_shelf_life = false;
    double last_stock_prc = 0.0;
    bool is_short_stock = false;
    int64_t sku_status = 0;
    double tax_oprc = 0.0;
    double tax_prc = 0.0;
    double tax_rate = 0.0; // read only
    double subtotal_amt = 0.0;
    QList<Json> bundle_detail{}; // carried as it comes
    double origin_qty = 0.0;
    std::optional<ActivityDetail> activity_detail{};
    QString production_date{};
    QString batch_name{};
    std::optional<PrcDetail> prc_detail{};
    int64_t spec_num = 0;
    QString flag = QStringLiteral("z"); // "f" on a line whose quantity is negative
    int64_t spec_detail1st_id = 0;
    int64_t spec_detail2nd_id = 0;
    int64_t spec_detail3rd_id = 0;
    std::optional<MarketingProductDetail> activity{};
    double cur_stock = 0.0;
    bool is_new = false;
    double custom_prc2 = 0.0;
    double custom_prc1 = 0.0;
    double refund_prc = 0.0;
    bool is_show_activity = false;
    bool is_modify_weight = false; // written, never read: a copy is not being weighed
    bool is_show_stock_tip = false;
    bool is_use_member_prc = false;
    QList<Unit> units{};
    QList<PrcItem> prcs{};

    // A list element of batches, custom columns, units, prices or attributes that is not
    // an object stops the read (RecordReadError).
    static SaleItem fromJson(const Json &map);
    // Whether the two lines write alike in every shape, compared field by field without writing
    // either (a line that stands as it was is not written again for the second window).
    static bool same(const SaleItem &a, const SaleItem &b);
    // Local shape: every field as held. Request shape: without the local-only fields, with
    // qty and amt as texts and disc computed from the prices.
    Json toJson(WhatJson what = WhatJson::none) const;
};
