#pragma once
// Rows of the sales, goods, stock and fund reports as the cloud sends them. Every key is read
// through Check (a missing or mistyped value gives 0, 0.0, "" or an empty list); toJson writes the
// keys back in the cloud's order.
#include "api_center/model/product/skus.h"
#include "api_center/model/record_fields.h"

#include <QList>
#include <QString>

// One sale order of the sales report.
struct CustomerSaleCensusItem {
    QString bill_date{};
    QString code{};
    int64_t company_id = 0;
    QString company_name{};
    double cost_amt = 0.0;
    double product_count = 0.0;
    int64_t id = 0;
    double profit_amt = 0.0;
    double profit_rate = 0.0;
    QString profit_rate_percent{};
    int64_t shop_id = 0;
    QString shop_name{};
    double total_amt = 0.0;
    double refund_amt = 0.0;
    QString type{}; // "SALE" for a sale
    double sales = 0.0;
    QString company_type_name{};
    double tax_amt = 0.0;

    static CustomerSaleCensusItem fromJson(const Json &map);
    Json toJson() const;
};

// One row of the best-seller ranking.
struct HomeProductHotSale {
    QString product_name{};
    QString unit_name{};
    QString spec_name{};
    double mqty = 0.0;
    QString product_spec{};

    static HomeProductHotSale fromJson(const Json &map);
    Json toJson() const;
};

// One goods row of the goods report.
struct ReportProductStatistic {
    int64_t product_id = 0;
    QString product_name{};
    QString product_spec{};
    QString bar_code{};
    QString spec_code{};
    QString product_type_name{};
    int64_t product_sku_id = 0;
    QString spec_detail_names{};
    QString sku_number{};
    QString main_unit_name{};
    double total_amt = 0.0;
    double product_count = 0.0;
    double cost_amt = 0.0;
    int64_t tax_amt = 0; // a fractional value is cut to its whole part
    double profit_amt = 0.0;
    double profit_rate = 0.0; // a fraction
    QList<QString> pics{};
    QString display_pcode{};

    static ReportProductStatistic fromJson(const Json &map);
    Json toJson() const;
};

// The income and expense overview of a range; the totals are the server's.
struct FundOverview {
    double sale_net_amt = 0.0;
    double recharge_amt = 0.0;
    double pur_return_amt = 0.0;
    double total_income = 0.0;
    double pur_net_amt = 0.0;
    double refund_amt = 0.0;
    double total_expense = 0.0;

    static FundOverview fromJson(const Json &map);
    // Six keys; total_income is not written.
    Json toJson() const;
};

// One settlement account's movement in a range.
struct FundAccount {
    int64_t acct_id = 0;
    QString acct_name{};
    double in_amt = 0.0;
    double out_amt = 0.0;
    double net_amt = 0.0;

    static FundAccount fromJson(const Json &map);
    Json toJson() const;
};

// One account change row of the fund flow.
struct FundFlowDetail {
    int64_t id = 0;
    int64_t fund_id = 0;
    QString fund_type{};
    int64_t amt_type = 0;
    QString code{}; // "XSD…" a sale bill, "JHD…" a purchase bill
    QString bill_date{}; // read only
    double in_amt = 0.0;
    double out_amt = 0.0;
    double sale_refund_amt = 0.0;
    double net_amt = 0.0;
    double adjust_amt = 0.0;
    QString project_name{};
    QString project_detail_name{};
    int64_t operator_id = 0;
    int64_t company_id = 0;
    int64_t shop_id = 0;
    int64_t acct_id = 0;
    QString operator_name{};
    QString company_name{};
    QString shop_name{};
    QString bill_remark{};
    QString acct_name{};
    QString create_at{};
    bool multi_acct = false; // null false, a boolean itself, anything else true
    double total_amt = 0.0;
    QString bill_type{}; // of the first bill_bases entry
    int64_t bill_id = 0;

    static FundFlowDetail fromJson(const Json &map);
    Json toJson() const;
};

// One row of the stock report: a goods item or SKU with its stock and cost.
struct StockStatistic {
    int64_t id = 0;
    QString name{};
    QString product_spec{};
    int64_t product_sku_id = 0;
    QString spec_detail_names{};
    QString sku_number{};
    QString bar_code{};
    QString type_name{};
    QString main_unit_name{};
    QString picture1{};
    QString picture2{};
    QString picture3{};
    QString picture4{};
    QString picture5{};
    double last_amt = 0.0;
    double last_qty = 0.0;
    double cost_prc = 0.0;
    double cur_stock = 0.0;
    double cost_amt = 0.0;
    QList<SpecUnitSku> sku_list{};

    static StockStatistic fromJson(const Json &map);
    Json toJson() const;
    // The code shown: the first SKU entry's code, else the barcode.
    QString shownCode() const;
};

// One line of a goods item's stock flow.
struct StockFlowItem {
    QString bill_date{};
    QString code{};
    QString company_name{};
    QString bill_type_name{};
    double in_qty = 0.0;
    double out_qty = 0.0;
    double last_qty = 0.0;
    int64_t bill_id = 0;
    int64_t bill_type = 0; // 30 purchase, 40 sales return, 50 stocktake, 60 sale
    bool has_shop_and_house_auth = false; // missing false, a boolean itself, anything else true

    static StockFlowItem fromJson(const Json &map);
    Json toJson() const;
    // The opening-stock line the page adds below the server's lines.
    static StockFlowItem openingLine(double lastQty);
    bool isOpeningLine() const;
};

// Rows of a reply's list in order; an element that is not a map reads as an empty row.
template <typename R>
QList<R> reportRowsOf(const Json &list)
{
    QList<R> out;
    if (!list.is_array())
        return out;
    for (const Json &e : list)
        out.append(R::fromJson(e));
    return out;
}
