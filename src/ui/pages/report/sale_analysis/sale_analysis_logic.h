#pragma once
// The sales report: the overview of a range, the 7- or 30-day trend and the range's paged sale
// orders, with their sort, the export query and the AI hand-off.
#include "api_center/model/report/report_rows.h"
#include "api_center/model/report/sale_census_request.h"
#include "ui/base/base_list_controller.h"
#include "ui/component/trend/trend_view_helper.h"
#include "ui/pages/report/common/report_ports.h"

#include <memory>

class SaleAnalysisViews;

class SaleAnalysisLogic : public BaseListController<CustomerSaleCensusItem> {
    Q_OBJECT
public:
    // The ports its pages use too (a row opening its bill).
    const ReportPorts &ports() const { return _ports; }
    explicit SaleAnalysisLogic(ReportPorts ports);
    ~SaleAnalysisLogic() override;
    // The page's view builder, bound to this controller; made by initConstant.
    std::unique_ptr<SaleAnalysisViews> saleAnalysisViews;
    Rx<TrendData> trendData;
    Rx<bool> isExpand{true};
    int orderBy = 1; // 1 bill date, 2 sales amount
    bool desc = true;
    Rx<double> salesAmt{0.0};
    Rx<double> salesNum{0.0};
    Rx<double> profit{0.0};
    Rx<double> profitRate{0.0};
    Rx<bool> isThirtyDays{false};

    void initConstant() override;
    void viewWillAppear() override;
    // Reloads the list from page 1 and the report's other parts. The table's pull-to-refresh
    // reloads the list through the base and the other parts through reloadSummaries.
    void onRefresh(bool showLoading = false);
    void reloadSummaries();
    // A marked report reloads all its parts, with the overlay.
    void viewDidAppear() override;
    void loadStatisticsData();
    void loadTrendData(bool showLoading = false);
    static TrendData installSaleTrendSpots(const Json &result);
    void loadData(const ListTicket &ticket) override;
    void changeSort(const ListSortType &sort);
    void changeTime(const TimeItem &item);
    void openWebViewAiChat();

    // The order-list query of the current page, and the export query (they differ on purpose).
    SaleCensusRequest getRequest() const;
    Json exportQuery() const;
    // group_type of the overview and the trend: 2 for a month range, else 1.
    int64_t groupType() const;
    // The refund mark under a sale's amount ("" for none): "(已全额退款)" or "(已退" amount ")".
    static QString refundMark(const CustomerSaleCensusItem &row);
    // The two days of the trend, "yyyy-MM-dd".
    QPair<QString, QString> trendDays() const;

private:
    ReportPorts _ports;
    ReportSerial _statSerial;
    ReportSerial _trendSerial;
};
