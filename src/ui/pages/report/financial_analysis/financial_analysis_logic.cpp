/*
 * Holds the state of the fund-flow report and fetches its three parts: the income and expense
 * overview, the movement per account and the paged list of changes. Choosing a date range, an
 * account or a trade type stores the choice and then calls onRefresh, which restarts the list and
 * both summaries. The summaries are stored in public fields and announced with rebuild, while list
 * answers go to the base through loadSuc and loadFail. initConstant has to run before the view
 * builder and the account chooser can be used.
 */
#include "ui/pages/report/financial_analysis/financial_analysis_logic.h"
#include "ui/pages/report/financial_analysis/financial_analysis_views.h"

#include "api_center/api/report_api.h"
#include "common/helper_center/helper.h"
#include "common/utils/check.h"
#include "common/utils/i_date_time.h"
#include "common/utils/i_number.h"
#include "storage/user_storage.h"
#include "ui/base/di.h"
#include "ui/base/ports.h"
#include "ui/pages/choose/acct/choose_acct_logic.h"
#include "ui/pages/shared/auth_checks.h"

#include <cmath>

FinancialAnalysisLogic::FinancialAnalysisLogic(ReportPorts ports) : _ports(std::move(ports))
{
    // openWebView is not in this list because that port is optional.
    Ports::require("FinancialAnalysisLogic", {ORVANE_PORT(_ports, openSaleDetail), ORVANE_PORT(_ports, openPurDetail),
                                              ORVANE_PORT(_ports, openPddDetail), ORVANE_PORT(_ports, showTradeTypeMenu),
                                              ORVANE_PORT(_ports, showAcctsMenu)});
    // The starting choice. getRequest() sends its id as trade type 0 until another item is chosen.
    tradeTypeItem.name = QStringLiteral("全部");
    tradeTypeItem.id = QStringLiteral("0");
}

// Defaulted here and not in the header, where FinancialAnalysisViews is only declared: the
// unique_ptr needs the complete type to delete it.
FinancialAnalysisLogic::~FinancialAnalysisLogic() = default;

FinancialAnalysisViews::FinancialAnalysisViews(FinancialAnalysisLogic *logic) : _logic(logic) {}

FinancialAnalysisLogic *FinancialAnalysisViews::logic() const { return _logic; }

void FinancialAnalysisLogic::initConstant()
{
    MineLogUtil::log(QStringLiteral("isPhone = false"));
    financialAnalysisViews = std::make_unique<FinancialAnalysisViews>(this);
    chooseAcctLogic = ChooseAcctLogicHelper::chooseAcct(true);
}

void FinancialAnalysisLogic::viewWillAppear()
{
    // Without a login no request is sent. This reload asks for no loading overlay, unlike the ones
    // that follow a user's choice.
    if (UserStorage::isLogin())
        onRefresh(false);
}

void FinancialAnalysisLogic::onRefresh(bool showLoading)
{
    BaseListController::onRefresh(showLoading);
    reloadSummaries();
}

void FinancialAnalysisLogic::reloadSummaries()
{
    queryAccountAnalysis();
    queryAccountFundOverview();
}

void FinancialAnalysisLogic::viewDidAppear()
{
    MineLogUtil::log(QStringLiteral("isNeedRefresh isNeedRefresh: ") + (isNeedRefresh ? QStringLiteral("true") : QStringLiteral("false")));
    if (isNeedRefresh)
        onRefresh(true);
}

void FinancialAnalysisLogic::queryAccountFundOverview()
{
    // Quick changes of the range can leave several requests under way. If requests 1 and 2 are
    // both open, the answer to 1 is dropped even when it arrives last, and its error is not
    // toasted either. A failure of the latest request leaves the previous figures in place.
    const quint64 serial = _overviewSerial.next();
    ReportApi::queryAccountFundOverview(
        this, getStartDate(), getEndDate(),
        [this, serial](BackCode, const QString &msg) {
            if (_overviewSerial.isLatest(serial))
                ReportHelper::toast(msg);
        },
        [this, serial](BackCode, const QString &, const Json &result) {
            if (!_overviewSerial.isLatest(serial))
                return;
            FrameworkHooks::callDismissLoading();
            fundOverview = FundOverview::fromJson(Check::checkMapValue(result));
            emit rebuild();
        });
}

void FinancialAnalysisLogic::queryAccountAnalysis()
{
    // A serial of its own, so a new overview request does not make an account answer stale, or the
    // other way round.
    const quint64 serial = _accountSerial.next();
    ReportApi::queryAccountAnalysis(
        this, getStartDate(), getEndDate(),
        [this, serial](BackCode, const QString &msg) {
            if (_accountSerial.isLatest(serial))
                ReportHelper::toast(msg);
        },
        [this, serial](BackCode, const QString &, const Json &result) {
            if (!_accountSerial.isLatest(serial))
                return;
            FrameworkHooks::callDismissLoading();
            fundAccounts = reportRowsOf<FundAccount>(Check::checkMapValue(result).value("list", Json()));
            emit rebuild();
        });
}

int64_t FinancialAnalysisLogic::currentAccountId() const
{
    // 0 stands for all accounts, and is also the answer while there is no chooser.
    return chooseAcctLogic ? chooseAcctLogic->currentAcct().account_id : 0;
}

QString FinancialAnalysisLogic::currentAccountName() const
{
    return chooseAcctLogic ? chooseAcctLogic->currentAcct().account_name : ChooseAcctLogic::allAccountsEntry().account_name;
}

// Serves the list and the export alike, so both follow the same filters. Account 0 leaves acct_ids
// unset, while account 7 gives [7]. trade_types holds a single id, and an id that is not a number
// becomes 0.
FundFlowRequest FinancialAnalysisLogic::getRequest() const
{
    FundFlowRequest r;
    r.page_num = pageNum;
    r.page_size = 10;
    r.start_date = getStartDate();
    r.end_date = getEndDate();
    r.is_desc = 1;
    if (const int64_t acct = currentAccountId(); acct != 0)
        r.acct_ids = QList<int64_t>{acct};
    r.trade_types = QList<int64_t>{tradeTypeItem.id.toLongLong()};
    return r;
}

void FinancialAnalysisLogic::loadData(const ListTicket &ticket)
{
    MineLogUtil::log(QStringLiteral("chooseAcctLogic.currentAcct.value.account_id =") + QString::number(currentAccountId()));
    // The ticket travels with the request and is handed back with either outcome, so the base can
    // tell which load the answer belongs to.
    ReportApi::queryAccountChangeList(
        this, getRequest(), [this, ticket](BackCode, const QString &msg) { loadFail(ticket, msg); },
        [this, ticket](BackCode, const QString &, const Json &result) {
            const Json &r = Check::checkMapValue(result);
            loadSuc(ticket, reportRowsOf<FundFlowDetail>(r.value("list", Json())), int(Check::checkIntValue(r.value("total", Json()))));
        });
}

void FinancialAnalysisLogic::showAcctsSelectMenu()
{
    // The menu may call back after this controller is gone. The guard is tested before this is
    // used.
    if (const auto &hook = _ports.showAcctsMenu)
        hook(chooseAcctLogic, [this, guard = QPointer<FinancialAnalysisLogic>(this)](const Acct &a) {
            if (guard)
                chooseAcct(a);
        });
}

void FinancialAnalysisLogic::showTradeTypeMenu()
{
    if (const auto &hook = _ports.showTradeTypeMenu)
        hook([this, guard = QPointer<FinancialAnalysisLogic>(this)](const OperationItem &item) {
            if (guard)
                chooseTradeType(item);
        });
}

void FinancialAnalysisLogic::chooseAcct(const Acct &acct)
{
    // The selection is stored before the refresh because getRequest() reads the account from the
    // chooser. The account narrows the list only: the summaries are asked for by dates alone, so
    // their requests stay the same.
    if (chooseAcctLogic)
        chooseAcctLogic->onSelect(acct);
    onRefresh(true);
}

void FinancialAnalysisLogic::chooseTradeType(const OperationItem &item)
{
    tradeTypeItem = item;
    onRefresh(true);
}

void FinancialAnalysisLogic::changeTime(const TimeItem &item)
{
    // The range is stored ahead of the requests made for it. The closing rebuild lets the page
    // show the new range at once, before any answer arrives.
    timeItem = item;
    onRefresh(true);
    emit rebuild();
}

void FinancialAnalysisLogic::nextToBillDetailPage(const FundFlowDetail &row)
{
    MineLogUtil::log(QStringLiteral("item = ") + jsonText(row.toJson()));
    ReportHelper::openBill(_ports, ReportHelper::kindOfFundBill(row.bill_type), row.bill_id);
}

void FinancialAnalysisLogic::openWebViewAiChat()
{
    MineLogUtil::log(QStringLiteral("_logic.timeItem.value: ") + jsonText(timeItem().toJson()));
    ReportHelper::openAiChat(_ports, WebEntrance::aiReportAcctAnalyse, ReportHelper::aiFactor(timeItem()));
}

// The position of a part picks its colour and its legend line. The labels are untranslated keys
// that also identify a part: touch() stores them and legendAmountText() compares them, so a
// renamed label must be changed there too.
QList<FundChartPart> FinancialAnalysisLogic::incomeParts() const
{
    return {{fundOverview.sale_net_amt, QStringLiteral("销售收入")},
            {fundOverview.recharge_amt, QStringLiteral("充值金额")},
            {fundOverview.pur_return_amt, QStringLiteral("库存退货")}};
}

QList<FundChartPart> FinancialAnalysisLogic::expenseParts() const
{
    return {{fundOverview.pur_net_amt, QStringLiteral("进货金额")}, {fundOverview.refund_amt, QStringLiteral("退款金额")}};
}

QString FinancialAnalysisLogic::amountText(const FundFlowDetail &row)
{
    // Purchase rows are masked without the purchase-cost right. Other rows show the net amount:
    // 120 in and 20 out gives 100, and 0 in and 50 out gives -50.
    if (row.bill_type == QStringLiteral("PUR") && !AuthOther::pricePurCost())
        return QStringLiteral("***");
    return INumber::formatCurrency(row.in_amt - row.out_amt);
}

QString FinancialAnalysisLogic::refundMark(const FundFlowDetail &row)
{
    if (row.sale_refund_amt == 0 || row.bill_type != QStringLiteral("SALE"))
        return QString();
    // Signs are dropped before comparing, so a refund stored as -30 counts as 30. On a row of 100
    // in and 0 out, 30 gives the mark with the refunded amount and 100 gives the full-refund mark.
    const double refunded = std::abs(row.sale_refund_amt);
    // With multi_acct set, the refund is measured against total_amt and not this row's own amount,
    // and a partial refund is marked without a figure.
    if (row.multi_acct)
        return refunded >= std::abs(row.total_amt) ? QStringLiteral("(已全额退款)") : QStringLiteral("(已部分退款)");
    if (refunded >= std::abs(row.in_amt - row.out_amt))
        return QStringLiteral("(已全额退款)");
    return QStringLiteral("(已退") + INumber::formatCurrency(refunded) + QStringLiteral(")");
}

QString FinancialAnalysisLogic::dateText(const FundFlowDetail &row)
{
    return IDateTime::commonFormatDateTime(row.bill_date, IDateFormat::ex_dot_y_mo_d);
}

QString FinancialAnalysisLogic::totalExpenseText() const
{
    return INumber::formatCurrency(fundOverview.total_expense);
}

QString FinancialAnalysisLogic::legendAmountText(const FundChartPart &part)
{
    // The purchase part is recognised by its untranslated label, so parts must be passed in as
    // expenseParts() makes them.
    if (part.label == QStringLiteral("进货金额") && !AuthOther::pricePurCost())
        return QStringLiteral("***");
    return INumber::formatCurrency(part.amount);
}
