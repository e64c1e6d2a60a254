#pragma once
// The stock flow page of one goods item: its header, the export entry and the flow table whose
// last row is the opening stock.
#include "ui/view/base/base_page.h"
#include "ui/pages/shared/common_list_item.h"
#include "ui/pages/report/stock_analysis/stock_home/stock_statistic_list_logic.h"

#include <QPointer>

class CommonListView;

class HDStockStatisticListViews {
public:
    static QList<CommonListItem> columns(const StockStatisticListLogic *logic, const StockFlowItem &line, bool heading);
};

class HDStockStatisticListPage : public BaseStateful {
    Q_OBJECT
public:
    explicit HDStockStatisticListPage(const ReportPorts &ports, QWidget *parent = nullptr);
    ~HDStockStatisticListPage() override;

    StockStatisticListLogic *logic() const { return _logic; }
    CommonListView *table() const { return _table; }
    QWidget *exportEntry() const { return _export; }

private:
    QPointer<StockStatisticListLogic> _logic;
    CommonListView *_table = nullptr;
    QWidget *_export = nullptr;
    bool _ownsLogic = false;
};
