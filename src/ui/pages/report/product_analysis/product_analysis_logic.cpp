/*
 * Turns the report's filters (range, category, search text and sort) into three independent
 * requests and publishes the answers as reactive values. Two serials and the list's ticket keep a
 * late answer from replacing a newer one. A changed range or search text reloads all three
 * requests, while a changed sort or category reloads the list alone, because the two summary
 * requests take nothing but the dates. The summaries announce themselves through rebuild, and the
 * list goes back to the base through loadSuc and loadFail. initConstant has to run before views is
 * used.
 */
#include "ui/pages/report/product_analysis/product_analysis_logic.h"
#include "ui/pages/report/product_analysis/product_analysis_views.h"

#include "api_center/api/report_api.h"
#include "common/utils/check.h"
#include "storage/user_storage.h"

// Id 0 means all categories, so the list starts out unfiltered.
ProductAnalysisLogic::ProductAnalysisLogic(ReportPorts ports)
    : category(ICategory::create(0, QStringLiteral("全部分类"))), _ports(std::move(ports))
{
}

// Defined here because the unique_ptr needs the complete ProductAnalysisViews to delete it, and
// the header only declares that class.
ProductAnalysisLogic::~ProductAnalysisLogic() = default;

ProductAnalysisViews::ProductAnalysisViews(ProductAnalysisLogic *logic) : _logic(logic) {}

ProductAnalysisLogic *ProductAnalysisViews::logic() const { return _logic; }

void ProductAnalysisLogic::initConstant()
{
    MineLogUtil::log(QStringLiteral("ProductAnalysisLogic initConstant"));
    views = std::make_unique<ProductAnalysisViews>(this);
}

void ProductAnalysisLogic::viewWillAppear()
{
    // Passing the present range through changeTime reloads the whole report with the overlay;
    // nothing is requested while logged out.
    if (UserStorage::isLogin())
        changeTime(timeItem());
}

void ProductAnalysisLogic::onRefresh(bool showLoading)
{
    BaseListController::onRefresh(showLoading);
    reloadSummaries();
}

void ProductAnalysisLogic::reloadSummaries()
{
    loadProductHotSaleData();
    queryProductTypeChart();
}

void ProductAnalysisLogic::viewDidAppear()
{
    MineLogUtil::log(QStringLiteral("isNeedRefresh isNeedRefresh: ") + (isNeedRefresh ? QStringLiteral("true") : QStringLiteral("false")));
    if (isNeedRefresh)
        onRefresh(true);
}

void ProductAnalysisLogic::loadProductHotSaleData()
{
    // If the range changes twice quickly, the first request's answer or error no longer has the
    // latest serial and is dropped, even when it arrives last. The chart has its own serial, so
    // reloading one summary doesn't discard the other's answer.
    const quint64 serial = _hotSerial.next();
    ReportApi::queryProductHotSaleList(
        this, getStartDate(), getEndDate(),
        [this, serial](BackCode, const QString &msg) {
            if (_hotSerial.isLatest(serial))
                ReportHelper::toast(msg);
        },
        [this, serial](BackCode, const QString &, const Json &result) {
            if (!_hotSerial.isLatest(serial))
                return;
            QList<HomeProductHotSale> rows;
            for (const HomeProductHotSale &row : reportRowsOf<HomeProductHotSale>(Check::checkMapValue(result).value("list", Json()))) {
                // Rows without a positive quantity take no place: 9, 0, 4, 3, 2, 1, 1 gives 9, 4,
                // 3, 2, 1, and the loop stops at the sixth row.
                if (row.mqty > 0)
                    rows.append(row);
                if (rows.size() >= kHotSaleRows)
                    break;
            }
            // Stored before the signal, since the page reads the list in its rebuild slot. An
            // empty result also replaces the old rows.
            hotSaleList = rows;
            emit rebuild();
        });
}

void ProductAnalysisLogic::queryProductTypeChart()
{
    const quint64 serial = _chartSerial.next();
    ReportApi::queryProductTypeChart(
        this, getStartDate(), getEndDate(),
        [this, serial](BackCode, const QString &msg) {
            if (_chartSerial.isLatest(serial))
                ReportHelper::toast(msg);
        },
        [this, serial](BackCode, const QString &, const Json &result) {
            if (!_chartSerial.isLatest(serial))
                return;
            chartDetails.set(reportRowsOf<ChartDetail>(Check::checkMapValue(result).value("detail_list", Json())));
            emit rebuild();
        });
}

QString ProductAnalysisLogic::sortKey() const
{
    // The quantity column has no case of its own: it and any other sort name fall to "SALE".
    switch (sort.name) {
    case SortTypeName::reportProductProfitAmt: return QStringLiteral("PROFIT_AMT");
    case SortTypeName::reportProductAmt: return QStringLiteral("TOTAL_AMT");
    default: return QStringLiteral("SALE");
    }
}

Json ProductAnalysisLogic::listQuery() const
{
    // A null category pointer counts as id 0, which is then sent as null below.
    const int64_t typeId = category() ? category()->id : 0;
    Json out = Json::object();
    out["start_date"] = toStd(getStartDate());
    out["end_date"] = toStd(getEndDate());
    out["page_num"] = pageNum;
    out["page_size"] = 10;
    out["order_by"] = toStd(sortKey());
    out["desc"] = isDesc();
    out["strcmp"] = toStd(searchText());
    out["product_type_id"] = typeId > 0 ? Json(typeId) : Json();
    return out;
}

Json ProductAnalysisLogic::exportQuery() const
{
    // Same filters and order as the list query, but without page fields.
    Json out = Json::object();
    out["start_date"] = toStd(getStartDate());
    out["end_date"] = toStd(getEndDate());
    out["product_type_id"] = category() ? category()->id : 0;
    out["strcmp"] = toStd(searchText());
    out["order_by"] = toStd(sortKey());
    out["desc"] = isDesc();
    return out;
}

void ProductAnalysisLogic::loadData(const ListTicket &ticket)
{
    ReportApi::queryProductSaleStatistic(
        this, getStartDate(), getEndDate(), pageNum, sortKey(), isDesc(), category() ? category()->id : 0, searchText(),
        [this, ticket](BackCode, const QString &msg) { loadFail(ticket, msg); },
        [this, ticket](BackCode, const QString &, const Json &result) {
            const Json &r = Check::checkMapValue(result);
            // An outdated answer must not touch the sums. They are set before loadSuc, so a redraw
            // it causes finds sums and rows of the same answer.
            if (isCurrent(ticket)) {
                sumProductCount = Check::checkDoubleValue(r.value("sum_product_count", Json()));
                sumTotalAmt = Check::checkDoubleValue(r.value("sum_total_amt", Json()));
                sumProfitAmt = Check::checkDoubleValue(r.value("sum_profit_amt", Json()));
                sumProfitRate = Check::checkDoubleValue(r.value("sum_profit_rate", Json()));
            }
            loadSuc(ticket, reportRowsOf<ReportProductStatistic>(r.value("list", Json())),
                    int(Check::checkIntValue(r.value("total", Json()))));
        });
}

void ProductAnalysisLogic::changeSort(const ListSortType &s)
{
    // Set before the reload, because loadData reads the sort when it builds the request.
    sort = s;
    onRefreshList(true);
}

void ProductAnalysisLogic::changeTime(const TimeItem &item)
{
    timeItem = item;
    onRefresh(true);
}

void ProductAnalysisLogic::toChangeCategory(const ICategoryPtr &c)
{
    // A null choice clears the filter instead of leaving a null pointer in category.
    category = c ? c : ICategory::create(0, QStringLiteral("全部分类"));
    onRefreshList(true);
}

QString ProductAnalysisLogic::categoryName() const { return category() ? category()->name : QString(); }

void ProductAnalysisLogic::changeSearch(const QString &text)
{
    searchText = text;
    onRefresh(false);
}

void ProductAnalysisLogic::scanned(const QString &code)
{
    searchText = code;
    // The callback may be empty: the page clears it in its destructor, while this controller can
    // live on.
    if (setSearchFieldText)
        setSearchFieldText(code);
    onRefresh(false);
}

void ProductAnalysisLogic::openWebViewAiChat()
{
    // Only the range goes along to the chat, not the category, search text or sort.
    ReportHelper::openAiChat(_ports, WebEntrance::aiReportProductAnalyse, ReportHelper::aiFactor(timeItem()));
}
