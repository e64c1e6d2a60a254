/*
 * Describes how a list is sorted as a pair of direction and column, with names for both
 * enumerations and a lookup for the heading words. The defaults, normal and none, stand for an
 * unsorted list.
 */
#pragma once
#include "common/enum/enum_names.h"

#include <QString>

enum class SortType { normal = 0, asc = 1, desc = 2 };
ORVANE_ENUM_NAMES(SortType, "normal", "asc", "desc");

enum class SortTypeName {
    productCreateTime, productStock, reportSaleCreateTime, reportSaleAmt, reportProductQty, reportProductAmt,
    reportProductProfitAmt, reportStockQty, reportStockTotalPrice, none
};
// The strings follow the order of the enumerators, so a new key goes into both lists at the same
// place.
ORVANE_ENUM_NAMES(SortTypeName, "productCreateTime", "productStock", "reportSaleCreateTime", "reportSaleAmt",
                  "reportProductQty", "reportProductAmt", "reportProductProfitAmt", "reportStockQty",
                  "reportStockTotalPrice", "none");

// The text shown in the column heading.
QString sortTypeNameText(SortTypeName name);

// The sort state of a list.
struct ListSortType {
    SortType type = SortType::normal;
    SortTypeName name = SortTypeName::none;
    bool operator==(const ListSortType &) const = default;
};
