#pragma once
// The fund-flow report: the income and expense overview of a range, each account's movement and
// the paged account changes narrowed by trade type and account.
#include "api_center/model/report/fund_flow_request.h"
#include "api_center/model/report/report_rows.h"
#include "ui/base/base_list_controller.h"
#include "ui/component/bar/model/filter_model.h"
#include "ui/pages/report/common/report_ports.h"

#include <QPointer>
#include <memory>

class ChooseAcctLogic;
class FinancialAnalysisViews;

// One part of a ring chart: an amount and its label.
struct FundChartPart {
    double amount = 0;
    QString label;
};

// One section of a ring chart as drawn.
struct FundRingSection {
    double value = 0;
    int colorIndex = 0;
    double radius = 14;
};

class FinancialAnalysisLogic : public BaseListController<FundFlowDetail> {
    Q_OBJECT
public:
    explicit FinancialAnalysisLogic(ReportPorts ports);
    ~FinancialAnalysisLogic() override;

    Rx<bool> isExpand{true};
    QPointer<ChooseAcctLogic> chooseAcctLogic;
    Rx<QList<FundAccount>> fundAccounts;
    FundOverview fundOverview;
    OperationItem tradeTypeItem;
    Rx<int> touchedIndex{0};
    Rx<QString> touchedName;
    // The page's view builder, bound to this controller; made by initConstant.
    std::unique_ptr<FinancialAnalysisViews> financialAnalysisViews;

    void initConstant() override;
    void viewWillAppear() override;
    // Reloads the list from page 1 and the report's other parts. The table's pull-to-refresh
    // reloads the list through the base and the other parts through reloadSummaries.
    void onRefresh(bool showLoading = false);
    void reloadSummaries();
    // A marked report reloads all its parts, with the overlay.
    void viewDidAppear() override;
    void queryAccountFundOverview();
    void queryAccountAnalysis();
    void loadData(const ListTicket &ticket) override;
    FundFlowRequest getRequest() const;
    int64_t currentAccountId() const;
    QString currentAccountName() const;
    void showAcctsSelectMenu();
    void showTradeTypeMenu();
    void chooseAcct(const Acct &acct);
    void chooseTradeType(const OperationItem &item);
    void changeTime(const TimeItem &item);
    void nextToBillDetailPage(const FundFlowDetail &row);
    void openWebViewAiChat();

    // The two ring charts' parts, in the legend's order.
    QList<FundChartPart> incomeParts() const;
    QList<FundChartPart> expenseParts() const;

    // Texts of a change row.
    static QString amountText(const FundFlowDetail &row);
    static QString refundMark(const FundFlowDetail &row);
    static QString dateText(const FundFlowDetail &row);
    // Texts of the overview; the purchase legend line reads "***" without the purchase-cost right.
    QString totalExpenseText() const;
    static QString legendAmountText(const FundChartPart &part);

private:
    ReportPorts _ports;
    ReportSerial _overviewSerial;
    ReportSerial _accountSerial;
};
