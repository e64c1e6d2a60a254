#pragma once
// Query of the stock report and of its export.
#include "common/utils/json_types.h"

#include <QString>
#include <cstdint>

struct StockStatisticRequest {
    QString start_date{};
    QString end_date{};
    int64_t page_num = 1;
    int64_t page_size = 10;
    QString strcmp{};
    int64_t product_type_id = 0; // 0: every category
    QString order_by = QStringLiteral("CUR_STOCK"); // or "CUR_AMT"
    bool desc = true;
    bool hide_no_stock = false;
    bool hide_stop = false;
    int64_t supplier_id = 0;

    // All eleven keys.
    Json toJson() const;
};
