#pragma once
// The goods list: its query body, one page of the reply, one goods row and one SKU of a goods.
#include "api_center/model/marketing/marketing.h"
#include "api_center/model/product/spec_prc_batch.h"
#include "api_center/model/product/unit.h"
#include "api_center/model/record_fields.h"

#include <optional>
#include <utility>

// One SKU: a combination of up to five attribute values and one unit. A value id of 0
// means the SKU has no value for that attribute.
struct SpecUnitSkuItem {
    QString code{};
    int64_t product_sku_id = 0; // 0: not saved yet
    int64_t spec_detail1st_id = 0;
    QString spec_detail1st_name{};
    int64_t spec_detail2nd_id = 0;
    QString spec_detail2nd_name{};
    int64_t spec_detail3rd_id = 0;
    QString spec_detail3rd_name{};
    int64_t spec_detail4th_id = 0;
    QString spec_detail4th_name{};
    int64_t spec_detail5th_id = 0;
    QString spec_detail5th_name{};
    int64_t unit_id = 0;
    int64_t unit_index = 0;
    int64_t status = 0;
    QString sku_number{};
    QString spec1st_name{};
    QString spec2nd_name{};
    QString picture{};
    QString spec_detail_names{};

    static SpecUnitSkuItem fromJson(const Json &map);
    // product_sku_id and unit_id not above 0 and an empty sku_number are written as null.
    Json toJson(WhatJson what = WhatJson::none) const;

    // The SKU's value of the attribute named `specName` ("" when neither name matches);
    // when both names are equal the second attribute's value wins.
    QString getSpecDetailName(const QString &specName) const;
};

// Query body of the goods list (and of the bulk stop and recover of goods).
struct ProductTransRequest {
    // The six values every caller gives.
    bool need_prc = false;
    bool need_product_bundle = false;
    bool need_stock = false;
    int64_t page_num = 1;
    int64_t product_type_id = 0; // 0: every category
    QString strcmp{};

    std::optional<int64_t> company_id{};
    std::optional<QList<int64_t>> custom_attribute_list = QList<int64_t>{};
    std::optional<bool> hide_no_stock = false;
    std::optional<bool> hide_stop = true;
    int64_t page_size = 10;
    std::optional<int64_t> sorting_type{}; // 2/3 creation time newest/oldest first, 4/5 stock ascending/descending
    std::optional<bool> only_weight_unit{};
    std::optional<QList<QString>> plu_codes{};
    bool need_spec_unit_sku_detail = false;
    // Fixed: sum_stock_house_id is always an empty list and need_activity always true.

    // Absent values of the first part are left out; the last three keys are always present,
    // with null when absent.
    Json toJson() const;
};

// One goods row of the list.
struct ProductTransItem {
    int64_t id = 0;
    QString name{};
    QString type_name{};
    QString unit_name{};
    int64_t status = 0; // 1 in use, 2 stopped
    QString picture1{};
    QString picture2{};
    QString picture3{};
    QString picture4{};
    QString picture5{};
    double sum_stock = 0.0;
    int64_t spec_num = 0; // 0: no attributes
    QString bar_code{};
    QString bar_code1{}; // further barcodes joined by "/"
    double min_custom_prc1 = 0.0;
    double min_custom_prc2 = 0.0;
    double min_custom_prc3 = 0.0;
    double min_custom_prc4 = 0.0;
    double min_custom_prc5 = 0.0;
    double min_custom_prc6 = 0.0;
    double min_custom_prc7 = 0.0;
    double min_custom_prc8 = 0.0;
    double min_custom_prc9 = 0.0;
    double min_custom_prc10 = 0.0;
    double max_custom_prc1 = 0.0;
    double max_custom_prc2 = 0.0;
    double max_custom_prc3 = 0.0;
    double max_custom_prc4 = 0.0;
    double max_custom_prc5 = 0.0;
    double max_custom_prc6 = 0.0;
    double max_custom_prc7 = 0.0;
    double max_custom_prc8 = 0.0;
    double max_custom_prc9 = 0.0;
    double max_custom_prc10 = 0.0;
    double min_pur_prc = 0.0;
    double max_pur_prc = 0.0;
    bool use_batch = false;
    bool use_shelf_life = false;
    QString product_spec{};
    QList<int64_t> product_sku_ids{}; // the first is the SKU of a goods without attributes
    QList<QString> spec_base_name_list{};
    QString remark{};
    int64_t product_type = 1;
    int64_t wd_sale_status = 0;
    std::optional<MarketingProductDetail> activity{};
    QList<Unit> unit_list{};
    int64_t unit_num = 0;
    QString sku_number{};
    QString plu_code{};
    double printNum = 1.0; // label copies
    QList<SpecItem> spec_list{};
    QList<SpecUnitSkuItem> spec_unit_sku_list{};
    QList<PrcItem> prc_list{};

    // Reads every key, so a missing printNum or product_type is 0, not 1. A nested element
    // that is not an object, or a list element of the wrong kind, stops the read.
    static ProductTransItem fromJson(const Json &map);
    Json toJson(WhatJson what = WhatJson::none) const; // activity only when there is one

    // The label prices (retail, VIP): each the row's minimum price unless that is zero, then its
    // maximum, written with priceDigits decimals. Records cannot read the settings, so the
    // caller passes the price decimals (ApiHooks::prices()).
    std::pair<QString, QString> getRetailAndVipPrice(int priceDigits) const;
};
// Every member is a Qt value, a number or an optional of such records, so a row may be moved by
// copying its bytes: a long goods list then grows by reallocating instead of moving row by row.
Q_DECLARE_TYPEINFO(ProductTransItem, Q_RELOCATABLE_TYPE);

// One page of the goods list.
struct ProductTrans {
    int64_t total = 0;
    QList<ProductTransItem> list{};

    static ProductTrans fromJson(const Json &map);
    Json toJson(WhatJson what = WhatJson::none) const;
};
