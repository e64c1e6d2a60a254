#pragma once
// The stock flow of one goods item or SKU: every bill that changed its stock, 100 lines a page,
// with the opening stock as the last line.
#include "api_center/model/report/report_rows.h"
#include "router/router_arguments.h"
#include "ui/base/base_list_controller.h"
#include "ui/pages/report/common/report_ports.h"

class StockStatisticListLogic : public BaseListController<StockFlowItem> {
    Q_OBJECT
public:
    static constexpr int kPageSize = 100;

    explicit StockStatisticListLogic(ReportPorts ports, SendArguments arguments = SendArguments());

    StockStatistic stock;
    double lastQty = 0.0;

    void initConstant() override;
    void viewWillAppear() override;
    Json getRequest() const;
    void loadData(const ListTicket &ticket) override;
    // Opens the line's bill after the shop-and-warehouse flag and the see-right of its kind.
    void nextToBillDetailPage(const StockFlowItem &line);

    // Run each time the table is drawn: every opening-stock line leaves items and a new one with
    // the current lastQty is appended, so it is always the last line.
    void placeOpeningLine();
    // The change column: "" for the opening line, "+" before an increase; red unless above 0.
    QString changeText(const StockFlowItem &line) const;
    bool changeIsIncrease(const StockFlowItem &line) const;

private:
    ReportPorts _ports;
    SendArguments _arguments;
};
