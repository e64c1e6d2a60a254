/*
 * Loads the three parts of the sales report: the range's totals, the trend and the paged orders. A
 * refresh or a new range reloads all three, while a new sort goes to the list alone. Totals and
 * trend each draw a number from their own serial before asking, and an answer whose number is no
 * longer the latest is dropped; the list hands its ticket back to the base instead. Results land
 * in the observable fields, then rebuild tells the page to read them.
 */
#include "ui/pages/report/sale_analysis/sale_analysis_logic.h"
#include "ui/pages/report/sale_analysis/sale_analysis_views.h"

#include "api_center/api/report_api.h"
#include "common/utils/check.h"
#include "common/utils/i_date_time.h"
#include "storage/user_storage.h"
#include "common/utils/i_number.h"
#include "ui/base/filter_date_dispatcher.h"
#include "ui/base/ports.h"

#include <cmath>

SaleAnalysisLogic::SaleAnalysisLogic(ReportPorts ports) : _ports(std::move(ports))
{
    // A tap on an order row calls openSaleDetail without checking it, so the port is demanded
    // here, when the controller is made.
    Ports::require("SaleAnalysisLogic", {ORVANE_PORT(_ports, openSaleDetail)});
}

// Defined here, where SaleAnalysisViews is complete: the unique_ptr member cannot delete a class
// the header only forward-declares.
SaleAnalysisLogic::~SaleAnalysisLogic() = default;

SaleAnalysisViews::SaleAnalysisViews(SaleAnalysisLogic *logic) : _logic(logic) {}

SaleAnalysisLogic *SaleAnalysisViews::logic() const { return _logic; }

void SaleAnalysisLogic::initConstant()
{
    MineLogUtil::log(QStringLiteral("SaleAnalysisLogic initConstant"));
    // The page's constructor calls through this pointer unchecked, so it has to be set before a
    // page is built.
    saleAnalysisViews = std::make_unique<SaleAnalysisViews>(this);
}

void SaleAnalysisLogic::viewWillAppear()
{
    if (UserStorage::isLogin())
        onRefresh(false);
}

void SaleAnalysisLogic::onRefresh(bool showLoading)
{
    // The base is named in full because a plain onRefresh would call this method again without
    // end.
    BaseListController::onRefresh(showLoading);
    reloadSummaries();
}

void SaleAnalysisLogic::reloadSummaries()
{
    loadStatisticsData();
    loadTrendData(false);
}

void SaleAnalysisLogic::viewDidAppear()
{
    MineLogUtil::log(QStringLiteral("isNeedRefresh isNeedRefresh: ") + (isNeedRefresh ? QStringLiteral("true") : QStringLiteral("false")));
    if (isNeedRefresh)
        onRefresh(true);
}

int64_t SaleAnalysisLogic::groupType() const { return timeItem().timeType == TimeType::month ? 2 : 1; }

void SaleAnalysisLogic::loadStatisticsData()
{
    // If requests 4 and 5 are both under way and 4 answers last, isLatest(4) is false, so the old
    // range's totals cannot overwrite the new ones. The same test keeps an overtaken failure from
    // showing a toast.
    const quint64 serial = _statSerial.next();
    ReportApi::querySalesTrend(
        this, getStartDate(), getEndDate(), groupType(),
        [this, serial](BackCode, const QString &msg) {
            if (_statSerial.isLatest(serial))
                ReportHelper::toast(msg);
        },
        [this, serial](BackCode, const QString &, const Json &result) {
            if (!_statSerial.isLatest(serial))
                return; // an answer for an earlier range
            const Json &r = Check::checkMapValue(result);
            salesAmt = Check::checkDoubleValue(r.value("sales_amt", Json()));
            salesNum = Check::checkDoubleValue(r.value("sales_num", Json()));
            profit = Check::checkDoubleValue(r.value("profit", Json()));
            profitRate = Check::checkDoubleValue(r.value("profit_rate", Json()));
            // Sent once, after all four values are set, so the page redraws its tiles from one
            // complete answer.
            emit rebuild();
        });
}

QPair<QString, QString> SaleAnalysisLogic::trendDays() const
{
    const QDate today = FilterDateDispatcher::today();
    // Both ends count. If today is the 31st, 6 days back is the 25th, and 25 to 31 makes seven
    // days; 29 back is the 2nd, which makes thirty.
    const QDate first = today.addDays(isThirtyDays() ? -29 : -6);
    return {first.toString(QStringLiteral("yyyy-MM-dd")), today.toString(QStringLiteral("yyyy-MM-dd"))};
}

void SaleAnalysisLogic::loadTrendData(bool showLoading)
{
    const auto [start, end] = trendDays();
    const quint64 serial = _trendSerial.next();
    if (showLoading)
        FrameworkHooks::callShowLoading();
    // Grouped as the selected range is, whatever the trend's own span.
    ReportApi::querySalesTrend(
        this, start, end, groupType(),
        [this, serial, showLoading](BackCode, const QString &msg) {
            if (!_trendSerial.isLatest(serial))
                return;
            if (showLoading)
                FrameworkHooks::callDismissLoading();
            ReportHelper::toast(msg);
        },
        [this, serial, showLoading](BackCode, const QString &, const Json &result) {
            if (!_trendSerial.isLatest(serial))
                return;
            if (showLoading)
                FrameworkHooks::callDismissLoading();
            trendData = installSaleTrendSpots(result);
            emit rebuild();
        });
}

TrendData SaleAnalysisLogic::installSaleTrendSpots(const Json &result)
{
    const Json &r = Check::checkMapValue(result);
    QList<TrendOriginData> days;
    for (const Json &e : Check::checkListValue(r.value("items", Json())))
        days.append(TrendOriginData::fromJson(e));
    return TrendViewHelper::installDayTrend(days, Check::checkDoubleValue(r.value("item_max_sales_amt", Json())),
                                            Check::checkDoubleValue(r.value("item_min_sales_amt", Json())));
}

SaleCensusRequest SaleAnalysisLogic::getRequest() const
{
    SaleCensusRequest r;
    r.page_num = pageNum;
    r.start_date = getStartDate();
    r.end_date = getEndDate();
    r.page_size = 10;
    r.order_by = orderBy;
    r.strcmp = QString();
    r.desc = desc;
    return r;
}

Json SaleAnalysisLogic::exportQuery() const
{
    // Follows the list's range and sort but carries no page number or size.
    Json out = Json::object();
    out["start_date"] = toStd(getStartDate());
    out["end_date"] = toStd(getEndDate());
    out["desc"] = desc;
    out["order_by"] = orderBy;
    return out;
}

void SaleAnalysisLogic::loadData(const ListTicket &ticket)
{
    ReportApi::queryProductCensusDetail(
        this, getRequest(), [this, ticket](BackCode, const QString &msg) { loadFail(ticket, msg); },
        [this, ticket](BackCode, const QString &, const Json &result) {
            const Json &r = Check::checkMapValue(result);
            loadSuc(ticket, reportRowsOf<CustomerSaleCensusItem>(r.value("list", Json())),
                    int(Check::checkIntValue(r.value("total", Json()))));
        });
}

void SaleAnalysisLogic::changeSort(const ListSortType &s)
{
    sort = s;
    // These fields must be set before the list is refreshed, as getRequest reads them. Only asc
    // turns desc off: the amount column with SortType::normal gives orderBy 2 and desc true.
    orderBy = s.name == SortTypeName::reportSaleAmt ? 2 : 1;
    desc = s.type != SortType::asc;
    onRefreshList(true);
}

void SaleAnalysisLogic::changeTime(const TimeItem &item)
{
    // Stored first, because groupType reads it for both summary requests.
    timeItem = item;
    onRefresh(true);
}

void SaleAnalysisLogic::openWebViewAiChat()
{
    ReportHelper::openAiChat(_ports, WebEntrance::aiReportSaleAnalyse, ReportHelper::aiFactor(timeItem()));
}

QString SaleAnalysisLogic::refundMark(const CustomerSaleCensusItem &row)
{
    if (row.refund_amt == 0 || row.type != QStringLiteral("SALE"))
        return QString();
    // The refund counts by size, whatever its sign: with a total of 100, -100 gives the full mark
    // and -30 the partial one with the amount 30.
    if (std::abs(row.refund_amt) >= row.total_amt)
        return QStringLiteral("(已全额退款)");
    return QStringLiteral("(已退") + INumber::formatCurrency(std::abs(row.refund_amt)) + QStringLiteral(")");
}
