/*
 * Maps each sort key to the fixed heading words of its column. The sale and product amount keys
 * share the same words, so a heading cannot be turned back into its key.
 */
#include "ui/base/list_sort_type.h"

QString sortTypeNameText(SortTypeName name)
{
    switch (name) {
    case SortTypeName::productCreateTime: return QStringLiteral("时间");
    case SortTypeName::productStock: return QStringLiteral("库存");
    case SortTypeName::reportSaleCreateTime: return QStringLiteral("单据日期");
    case SortTypeName::reportSaleAmt: return QStringLiteral("销售额");
    case SortTypeName::reportProductQty: return QStringLiteral("销量");
    case SortTypeName::reportProductAmt: return QStringLiteral("销售额");
    case SortTypeName::reportProductProfitAmt: return QStringLiteral("毛利");
    case SortTypeName::reportStockQty: return QStringLiteral("库存数量");
    case SortTypeName::reportStockTotalPrice: return QStringLiteral("成本总额");
    case SortTypeName::none: return QStringLiteral("无");
    }
    // No case is a default, so a compiler can warn about a new key without words; only a value
    // outside the enumeration gets here.
    return QString();
}
