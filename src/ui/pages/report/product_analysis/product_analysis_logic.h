#pragma once
// The goods report: the five best sellers and the category shares of a range, and the paged,
// searchable, sortable goods list with its sums.
#include "api_center/model/report/chart_detail.h"
#include "api_center/model/report/report_rows.h"
#include "ui/base/base_list_controller.h"
#include "ui/component/bar/i_search_bar.h"
#include "ui/pages/report/common/report_ports.h"
#include "ui/pages/shared/i_category.h"

#include <memory>

class ProductAnalysisViews;

class ProductAnalysisLogic : public BaseListController<ReportProductStatistic> {
    Q_OBJECT
public:
    static constexpr int kHotSaleRows = 5;

    explicit ProductAnalysisLogic(ReportPorts ports);
    ~ProductAnalysisLogic() override;
    // The page's view builder, bound to this controller; made by initConstant.
    std::unique_ptr<ProductAnalysisViews> views;

    Rx<bool> isExpand{true};
    Rx<QList<HomeProductHotSale>> hotSaleList;
    Rx<QString> searchText;
    Rx<ICategoryPtr> category;
    Rx<QList<ChartDetail>> chartDetails;
    Rx<double> sumProductCount{0.0};
    Rx<double> sumTotalAmt{0.0};
    Rx<double> sumProfitAmt{0.0};
    Rx<double> sumProfitRate{0.0};
    // The page's search field, which a scanned code is put into.
    ISearchBarController searchBarController;
    std::function<void(const QString &)> setSearchFieldText;

    void initConstant() override;
    void viewWillAppear() override;
    // Reloads the list from page 1 and the report's other parts. The table's pull-to-refresh
    // reloads the list through the base and the other parts through reloadSummaries.
    void onRefresh(bool showLoading = false);
    void reloadSummaries();
    // A marked report reloads all its parts, with the overlay.
    void viewDidAppear() override;
    void loadProductHotSaleData();
    void queryProductTypeChart();
    void loadData(const ListTicket &ticket) override;
    void changeSort(const ListSortType &sort);
    void changeTime(const TimeItem &item);
    void toChangeCategory(const ICategoryPtr &category);
    QString categoryName() const;
    void openWebViewAiChat();
    // A new search text (typing, after its debounce, or a submit) reloads without the overlay.
    void changeSearch(const QString &text);
    // A scanned code becomes the search text and goes into the field.
    void scanned(const QString &code);

    // "SALE", "TOTAL_AMT" or "PROFIT_AMT" from the sort; desc false only for ascending.
    QString sortKey() const;
    bool isDesc() const { return sort.type != SortType::asc; }
    // The list query sends no category for "全部分类" (null); the export sends 0.
    Json listQuery() const;
    Json exportQuery() const;

private:
    ReportPorts _ports;
    ReportSerial _hotSerial;
    ReportSerial _chartSerial;
};
