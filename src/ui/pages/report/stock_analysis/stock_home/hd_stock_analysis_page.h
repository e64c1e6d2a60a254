#pragma once
// The desktop page of the stock report: summary, tool row, filter row and the stock table with
// its stock-flow and cost-adjustment buttons.
#include "ui/base/base_page.h"
#include "ui/pages/bill/common/common_list_item.h"
#include "ui/pages/report/stock_analysis/stock_home/stock_analysis_logic.h"

#include <QPointer>

class CommonListView;
class QLabel;
class ISearchBar;
class ISelectiveCell;
class ISearchBarController;

class HDStockAnalysisViews {
public:
    static QList<CommonListItem> columns(const StockStatistic &row, bool heading);
    static QStringList actions();
    // The summary: "库存总量" and, under the purchase-cost right, "成本总额".
    static QList<QPair<QString, QString>> summary(const StockAnalysisLogic *logic);
};

class HDStockAnalysisPage : public BaseStateful {
    Q_OBJECT
public:
    explicit HDStockAnalysisPage(QWidget *parent = nullptr);
    ~HDStockAnalysisPage() override;

    StockAnalysisLogic *logic() const { return _logic; }
    CommonListView *table() const { return _table; }
    QWidget *exportEntry() const { return _export; }
    QWidget *aiButton() const { return _ai; }
    ISearchBar *searchBar() const { return _search; }
    QStringList summaryTexts() const;
    // The buttons of a row: 0 "库存流水", 1 "成本调整".
    void tapAction(int row, int action);

    static StockAnalysisLogic *obtainLogic();

private:
    void rebuildSummary();

    QPointer<StockAnalysisLogic> _logic;
    CommonListView *_table = nullptr;
    QWidget *_export = nullptr;
    QWidget *_ai = nullptr;
    ISearchBar *_search = nullptr;
    ISelectiveCell *_category = nullptr;
    QWidget *_filterRow = nullptr;
    QList<QLabel *> _summary;
    std::unique_ptr<ISearchBarController> _searchController;
};
