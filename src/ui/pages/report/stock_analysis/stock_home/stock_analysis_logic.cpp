/*
 * Holds the search, category, sort and hide settings of the stock report and loads its rows page
 * by page. Each setter stores its value first and then calls onRefresh(true), because getRequest
 * reads the fields when a load is made. The answer's quantity and cost sums go into the Rx totals,
 * while its rows and total go to loadSuc with the ticket of the load they belong to.
 */
#include "ui/pages/report/stock_analysis/stock_home/stock_analysis_logic.h"

#include "api_center/api/report_api.h"
#include "common/utils/check.h"
#include "storage/user_storage.h"
#include "ui/pages/filter/common_filter_logic.h"

// The category starts as an entry with id 0, the same id getRequest sends when there is no
// category.
StockAnalysisLogic::StockAnalysisLogic(ReportPorts ports)
    : category(ICategory::create(0, QStringLiteral("全部分类"))), _ports(std::move(ports))
{
}

void StockAnalysisLogic::initConstant()
{
    // The page offers no filter sheet; the filter state is kept for the list base only. It is
    // shared with any other stock report still open and goes with the last of them.
    CommonFilterLogic *filter = CommonFilterLogic::obtain(QStringLiteral("stockAnalysisFilter"), FilterLogicTagType::stockAnalysisFilter, this);
    if (filter) {
        filter->tagType = FilterLogicTagType::stockAnalysisFilter;
        filter->hideStopProduct = false;
    }
    filterLogic = filter;
}

void StockAnalysisLogic::viewWillAppear()
{
    // With no user logged in, showing the page requests nothing.
    if (UserStorage::isLogin())
        onRefresh(false);
}

StockStatisticRequest StockAnalysisLogic::getRequest() const
{
    StockStatisticRequest r;
    r.page_num = pageNum;
    r.page_size = 10;
    r.strcmp = searchText();
    r.product_type_id = category() ? category()->id : 0;
    // Both sort fields have a fallback: a name other than reportStockTotalPrice orders by
    // CUR_STOCK, and a type other than asc is descending. Total price with asc sends CUR_AMT and
    // desc false.
    r.order_by = sort.name == SortTypeName::reportStockTotalPrice ? QStringLiteral("CUR_AMT") : QStringLiteral("CUR_STOCK");
    r.desc = sort.type != SortType::asc;
    r.hide_no_stock = hideNoStock();
    r.hide_stop = hideStop();
    r.supplier_id = 0;
    return r;
}

void StockAnalysisLogic::loadData(const ListTicket &ticket)
{
    ReportApi::queryStockStatistics(
        this, getRequest(), [this, ticket](BackCode, const QString &msg) { loadFail(ticket, msg); },
        [this, ticket](BackCode, const QString &, const Json &result) {
            const Json &r = Check::checkMapValue(result);
            const int total = int(Check::checkIntValue(r.value("total", Json())));
            // An answer to an outdated load must not overwrite the sums of a newer one, so they
            // are written only for the current ticket.
            if (isCurrent(ticket)) {
                if (r.contains("extra")) {
                    const Json &extra = Check::checkMapValue(r["extra"]);
                    sumLastQty = Check::checkDoubleValue(extra.value("sum_last_qty", Json()));
                    sumLastAmt = Check::checkDoubleValue(extra.value("sum_last_amt", Json()));
                }
                // An answer without "extra" leaves the former sums standing. Clearing them at
                // total 0 keeps a search that finds nothing from showing the previous search's
                // sums.
                if (total == 0) {
                    sumLastQty = 0.0;
                    sumLastAmt = 0.0;
                }
            }
            loadSuc(ticket, reportRowsOf<StockStatistic>(r.value("list", Json())), total);
        });
}

QString StockAnalysisLogic::categoryName() const { return category() ? category()->name : QString(); }

void StockAnalysisLogic::toChangeCategory(const ICategoryPtr &c)
{
    // A null choice becomes the id 0 entry, so category is not left null here.
    category = c ? c : ICategory::create(0, QStringLiteral("全部分类"));
    onRefresh(true);
}

void StockAnalysisLogic::changeSort(const ListSortType &s)
{
    sort = s;
    onRefresh(true);
}

void StockAnalysisLogic::changeSearch(const QString &text)
{
    searchText = text;
    onRefresh(true);
}

void StockAnalysisLogic::scanned(const QString &code)
{
    searchText = code;
    // The callback is optional. searchText is set directly above, so the scan searches even when
    // no field is there to show the code.
    if (setSearchFieldText)
        setSearchFieldText(code);
    onRefresh(true);
}

void StockAnalysisLogic::setHideNoStock(bool hide)
{
    hideNoStock = hide;
    onRefresh(true);
}

void StockAnalysisLogic::setHideStop(bool hide)
{
    hideStop = hide;
    onRefresh(true);
}

void StockAnalysisLogic::openWebViewAiChat() { ReportHelper::openAiChat(_ports, WebEntrance::aiReportInvAnalyse, QString()); }
