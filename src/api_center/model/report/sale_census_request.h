#pragma once
// Query of the sales report's order list.
#include "common/utils/json_types.h"

#include <QString>
#include <cstdint>
#include <optional>

struct SaleCensusRequest {
    int64_t page_num = 1;
    QString start_date{}; // "yyyy-MM-dd"
    QString end_date{};
    std::optional<int64_t> shop_id{};
    std::optional<int64_t> company_id{};
    std::optional<int64_t> company_type_id{};
    std::optional<int64_t> operator_id{};
    int64_t page_size = 10;
    int64_t order_by = 0;
    QString strcmp{};
    bool desc = true;

    // All eleven keys, unset ones as null.
    Json toJson() const;
};
