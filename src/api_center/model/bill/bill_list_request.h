#pragma once
// Query bodies of the bill lists: sales and purchases share one, stocktakes have their own.
#include "api_center/model/record_fields.h"

// Body of the sale and purchase list queries; unset optional values are not sent.
struct CommonTransRequest {
    int64_t page_num = 1;
    int64_t page_size = 10;
    int64_t company_id = 0; // 0: every member or supplier, still sent
    bool desc = true;
    QString end_date{};
    QString fuzzy_code{};
    QString fuzzy_express_num{};
    QString fuzzy_remark{};
    std::optional<int64_t> operator_id{};
    std::optional<int64_t> maker_id{};
    QString order_by = QStringLiteral("BILL_DATE"); // or "PAY_AMT"
    std::optional<QString> pay_status{};          // "ALL" for any
    QString product_code{};
    int64_t product_id = 0;
    std::optional<int64_t> shop_id{};
    QString start_date{};
    std::optional<QString> type{}; // "ALL" for any
    QString status = QStringLiteral("NORMAL"); // or "ALL"
    QString strcmp{};
    std::optional<int64_t> delivery_status{};
    std::optional<int64_t> invoice_status{};
    std::optional<bool> need_batch_opt{};
    std::optional<int64_t> batch_opt_size{};
    std::optional<QList<int64_t>> house_ids{};
    std::optional<QString> item_type{}; // purchases: "PUR", "RETURN" or "ALL"
    std::optional<int64_t> sorder_id{};
    std::optional<int64_t> wd_sorder_id{};

    Json toJson() const;
};

// Body of the stocktake list query; nothing is left out.
struct PddTransRequest {
    bool desc = true;
    QString end_date{};
    bool hide_no_diff = false;
    int64_t house_id = 0; // 0: every warehouse, sent as ""
    int64_t operator_id = 0;
    int64_t maker_id = 0;
    int64_t page_num = 1;
    int64_t page_size = 10;
    QString start_date{};
    QString status = QStringLiteral("NORMAL"); // or "ALL"
    QString strcmp{};
    QString order_by = QStringLiteral("BILL_DATE");
    QString product_code{};

    Json toJson() const;
};
