#pragma once
// Query of the account change list (and of its export).
#include "common/utils/json_types.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

struct FundFlowRequest {
    int64_t page_num = 1;
    int64_t page_size = 10;
    std::optional<int64_t> amt_type{};
    QString start_date{}; // "yyyy-MM-dd"
    QString end_date{};
    std::optional<QString> fuzzy_code{};
    std::optional<QString> fuzzy_link_code{};
    std::optional<QString> fuzzy_remark{};
    int64_t is_desc = 1;
    QList<int64_t> project_ids{};
    std::optional<QList<int64_t>> acct_ids{}; // none: every account
    QList<int64_t> trade_types{};

    // All twelve keys, unset ones as null; the list query drops those, the export does not.
    Json toJson() const;
};
