#pragma once
// The desktop page of the stock report: summary, tool row, filter row and the stock table with
// its stock-flow and cost-adjustment buttons.
#include "ui/view/base/base_page.h"
#include "ui/pages/shared/common_list_item.h"
#include "ui/pages/report/stock_analysis/stock_home/stock_analysis_logic.h"

#include <QPointer>

class CommonListView;
class QLabel;
class ISearchBar;
class ISelectiveCell;
class ISearchBarController;

// What the stock table shows by the user's rights and the decimals, read once when the page is
// built (painted rows do not read the stores again).
struct StockTableRights {
    bool cost = false;   // the cost columns and the cost total (purchase-cost right)
    bool adjust = false; // "成本调整" (cost-adjust right and purchase-cost right)
    int qtyDigit = 2;
    int priceDigit = 2;
    QStringList actions; // the row buttons' titles
    static StockTableRights current();
};

class HDStockAnalysisViews {
public:
    static QList<CommonListItem> columns(const StockStatistic &row, bool heading, const StockTableRights &rights);
    static QList<CommonListItem> columns(const StockStatistic &row, bool heading) { return columns(row, heading, StockTableRights::current()); }
    static QStringList actions(const StockTableRights &rights);
    static QStringList actions() { return actions(StockTableRights::current()); }
    // The summary: "库存总量" and, under the purchase-cost right, "成本总额".
    static QList<QPair<QString, QString>> summary(const StockAnalysisLogic *logic);
};

class HDStockAnalysisPage : public BaseStateful {
    Q_OBJECT
public:
    explicit HDStockAnalysisPage(const ReportPorts &ports, QWidget *parent = nullptr);
    ~HDStockAnalysisPage() override;

    StockAnalysisLogic *logic() const { return _logic; }
    const StockTableRights &rights() const { return _rights; }
    CommonListView *table() const { return _table; }
    QWidget *exportEntry() const { return _export; }
    QWidget *aiButton() const { return _ai; }
    ISearchBar *searchBar() const { return _search; }
    QStringList summaryTexts() const;
    // The buttons of a row: 0 "库存流水", 1 "成本调整".
    void tapAction(int row, int action);

    static StockAnalysisLogic *obtainLogic(const ReportPorts &ports);

private:
    void rebuildSummary();

    QPointer<StockAnalysisLogic> _logic;
    StockTableRights _rights;
    CommonListView *_table = nullptr;
    QWidget *_export = nullptr;
    QWidget *_ai = nullptr;
    ISearchBar *_search = nullptr;
    ISelectiveCell *_category = nullptr;
    QWidget *_filterRow = nullptr;
    QList<QLabel *> _summary;
};
