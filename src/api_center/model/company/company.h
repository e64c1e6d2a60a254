#pragma once
// Members and suppliers: one model, told apart only by the endpoint that reads or writes it.
#include "api_center/model/record_fields.h"

// One row of the member or supplier list; the shared member value of the program.
struct Company {
    int64_t id = 0;
    int64_t type = 1;
    QString name{};
    QString sys_name{}; // "零售客户" for the walk-in customer row
    QString type_name{};
    QString price_level_name{};
    QString link_man{};
    QString ccode{};
    QString phone{};
    QString belong_user_name{};
    double disc = 1.0;
    double init_bonus = 0.0;
    double init_amt = 0.0;
    double cur_bonus = 0.0;
    double cur_amt = 0.0;
    double prepaid_amt = 0.0;      // gift part included
    double prepaid_gift_amt = 0.0; // the gift part
    QString remark{};
    int64_t status = 0; // 1 enabled, 2 stopped
    int64_t is_sys = 0; // 1: the walk-in customer or a filter's "all" entry
    int64_t price_level_invalid = 0;
    int64_t price_level_id = 0;
    QString mail{};
    QString currency{};
    QString currency_name{};
    QString currency_symbol{};
    int64_t prc_field = 1;

    // Read values, not the defaults above: {} gives disc 0.0, type 0, prc_field 0.
    static Company fromJson(const Json &map);
    Json toJson(WhatJson what = WhatJson::none) const;
};

struct CCategory {
    int64_t id = 0;
    QString name{};
    int64_t is_sys = 0;
    int64_t parent1st_id = 0;
    int64_t parent2nd_id = 0;
    int64_t parent3rd_id = 0;
    int64_t parent4th_id = 0;

    static CCategory fromJson(const Json &map);
    Json toJson(WhatJson what = WhatJson::none) const;
};

struct CompanyContact {
    QString area_name{};
    QString ccode{};
    QString city_code{};
    QString detail_address{};
    int64_t is_default = 0; // 1: the default address
    QString link_man{};
    QString phone{};
    QString province_code{};
    QString region_code{};

    static CompanyContact fromJson(const Json &map);
    Json toJson(WhatJson what = WhatJson::none) const;
};

struct CompanyDetail {
    CCategory type{};
    QString name{};
    QString link_man{};
    QString ccode{};
    QString phone{};
    QString province_code{}; // "0" reads as ""
    QString city_code{};
    QString region_code{};
    QString detail_address{};
    int64_t belong_uid = 0;
    QList<int64_t> belong_uids{};
    QList<QString> belong_user_names{};
    int64_t price_level_id = 0;
    double disc = 1.0;
    double init_bonus = 0.0;
    double init_amt = 0.0;
    double cur_bonus = 0.0;
    double cur_amt = 0.0;
    double prepaid_amt = 0.0;
    double prepaid_gift_amt = 0.0;
    QString tel{};
    QString mail{};
    QString fax{};
    QString bank_name{};
    QString bank_card_code{};
    QString wechat_nick_name{};
    QString wechat_account{};
    QString qq_account{};
    QString birthday{};
    QString picture{};
    QString remark{};
    int64_t status = 1;
    int64_t is_sys = 0;
    QString create_at{};
    QString revise_at{};
    double sum_total_amt = 0.0;
    double sum_sales = 0.0; // number of sales
    QString last_sales_times{};
    QString last_receipt_times{};
    QString wd_phone{};
    QString currency{};
    QString currency_name{};
    QString currency_symbol{};
    QString gender = QStringLiteral("2"); // "1" male, "0" female, "2" not given
    QString price_level_name{};
    bool exist_fund = false;
    int64_t member_id = 0;
    QList<CompanyContact> contacts_list{};

    // A contact that is not an object, or a belong_user_names element that is not a text,
    // stops the read.
    static CompanyDetail fromJson(const Json &map);
    Json toJson(WhatJson what = WhatJson::none) const;
};

// Body of the member and supplier list query; unset values are not sent.
struct CompanyListRequest {
    int64_t page_num = 0; // given by every caller
    int64_t page_size = 0;
    std::optional<QString> keyword{}; // "" matches all
    std::optional<int64_t> enable_double_role{};
    std::optional<int64_t> hide_stopped{};
    std::optional<int64_t> price_level_id{};
    std::optional<int64_t> type_id{};
    int64_t hide_sys = 0;
    std::optional<int64_t> belong_uid{};
    std::optional<QList<int64_t>> belong_uids{};
    std::optional<int64_t> hide_zero{};
    std::optional<int64_t> hide_wd_member{};
    std::optional<int64_t> order_type{};
    std::optional<int64_t> force_double_role{};

    Json toJson() const;
};

// A points adjustment; only the set values are written.
struct BonusChange {
    std::optional<int64_t> acct_id{};
    std::optional<double> change_value{}; // new points less the current points
    std::optional<int64_t> company_id{};
    std::optional<int64_t> company_type{};
    std::optional<double> origin_value{};
    std::optional<double> real_value{}; // the new points
    std::optional<QString> remark{};

    Json toJson() const;
};

// Body of adding or updating a member or supplier. Unset values are written as null; the
// endpoints remove the nulls before posting.
struct CompanyEditRequest {
    std::optional<int64_t> id{}; // unset when adding
    std::optional<QString> name{};
    std::optional<int64_t> type_id{};
    std::optional<int64_t> price_level_id{};
    double disc = 1.0;
    int64_t init_bonus = 0;
    int64_t cur_bonus = 0;
    std::optional<double> init_amt{}; // never set
    std::optional<double> cur_amt{};
    int64_t belong_uid = 0;
    std::optional<QList<int64_t>> belong_uids{};
    std::optional<BonusChange> bonus_change{};
    std::optional<double> amt_change{}; // never set
    QString tel{};
    QString mail{};
    QString fax{};
    QString bank_name{};
    QString bank_card_code{};
    std::optional<QString> birthday{};
    QString wechat_account{};
    QString qq_account{};
    QString remark{};
    QString phone{};
    std::optional<int64_t> member_id{};
    QString currency{};
    std::optional<QList<CompanyContact>> contacts_list{}; // written only when set
    std::optional<QString> link_man{};
    std::optional<QString> detail_address{};
    std::optional<QString> province_code{};
    std::optional<QString> city_code{};
    std::optional<QString> region_code{};
    std::optional<QString> gender{};
    double init_prepaid_amt = 0.0;

    Json toJson() const;
};
