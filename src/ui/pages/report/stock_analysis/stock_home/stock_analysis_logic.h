#pragma once
// The stock report: the merchant's current stock per goods item or SKU with its total quantity and
// cost, searched, narrowed to a category, stripped of zero-stock or stopped goods and sorted.
#include "api_center/model/report/report_rows.h"
#include "api_center/model/report/stock_statistic_request.h"
#include "router/router_arguments.h"
#include "ui/base/base_list_controller.h"
#include "ui/component/bar/i_search_bar.h"
#include "ui/pages/report/common/report_ports.h"
#include "ui/pages/shared/i_category.h"

// The argument of the stock flow page: the row it shows.
class HDStockStatisticListSend : public IParams {
public:
    explicit HDStockStatisticListSend(StockStatistic stock = {}) : stock(std::move(stock)) {}
    StockStatistic stock;
    Json toJson() const override { return Json{{"stock", stock.toJson()}}; }
    QString typeName() const override { return QStringLiteral("HDStockStatisticListSend"); }
};

class StockAnalysisLogic : public BaseListController<StockStatistic> {
    Q_OBJECT
public:
    explicit StockAnalysisLogic(ReportPorts ports);

    Rx<QString> searchText;
    Rx<double> sumLastQty{0.0};
    Rx<double> sumLastAmt{0.0};
    Rx<bool> hideNoStock{false};
    Rx<bool> hideStop{false};
    Rx<ICategoryPtr> category;
    ISearchBarController searchBarController;
    std::function<void(const QString &)> setSearchFieldText;

    void initConstant() override;
    void viewWillAppear() override;
    void loadData(const ListTicket &ticket) override;
    StockStatisticRequest getRequest() const;
    QString categoryName() const;
    void toChangeCategory(const ICategoryPtr &category);
    void changeSort(const ListSortType &sort);
    void changeSearch(const QString &text);
    void scanned(const QString &code);
    void setHideNoStock(bool hide);
    void setHideStop(bool hide);
    void openWebViewAiChat();

private:
    ReportPorts _ports;
};
