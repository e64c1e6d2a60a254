/*
 * Loads the stock flow of one goods item and keeps a made-up opening line at the end of the
 * server's lines. loadData stores the opening balance in lastQty before handing the lines to
 * loadSuc, and placeOpeningLine, called by the page on each redraw, turns that balance into the
 * last line. Because this line sits in items with the real ones, the paging count and the change
 * text treat it separately.
 */
#include "ui/pages/report/stock_analysis/stock_home/stock_statistic_list_logic.h"

#include "api_center/api/report_api.h"
#include "common/i18n/i18n_text.h"
#include "common/utils/check.h"
#include "common/utils/i_date_time.h"
#include "common/utils/i_number.h"
#include "ui/base/ports.h"
#include "ui/pages/report/common/report_ports.h"
#include "ui/pages/report/stock_analysis/stock_home/stock_analysis_logic.h"
#include "ui/pages/shared/func_setting_center.h"

StockStatisticListLogic::StockStatisticListLogic(ReportPorts ports, SendArguments arguments)
    : _ports(std::move(ports)), _arguments(std::move(arguments))
{
    Ports::require("StockStatisticListLogic", {ORVANE_PORT(_ports, openSaleDetail), ORVANE_PORT(_ports, openPurDetail),
                                               ORVANE_PORT(_ports, openPddDetail)});
}

void StockStatisticListLogic::initConstant()
{
    // Without an argument of this type the pointer is null and stock stays default-built; the
    // request then carries that default's ids.
    if (const auto *send = _arguments.paramsAs<HDStockStatisticListSend>())
        stock = send->stock;
}

void StockStatisticListLogic::viewWillAppear() { onRefresh(false); }

// Used by loadData and by the page's export button, so a change here alters both. The date range
// is fixed in code and is not a choice of the user.
Json StockStatisticListLogic::getRequest() const
{
    Json out = Json::object();
    out["start_date"] = "2018-01-01";
    out["end_date"] = toStd(IDateTime::afterDaysStrDate(30));
    out["page_num"] = pageNum;
    out["page_size"] = kPageSize;
    out["product_id"] = stock.id;
    out["product_sku_id"] = stock.product_sku_id;
    out["sort_type"] = 1;
    return out;
}

void StockStatisticListLogic::loadData(const ListTicket &ticket)
{
    ReportApi::queryStockStatisticQtyList(
        this, getRequest(), [this, ticket](BackCode, const QString &msg) { loadFail(ticket, msg); },
        [this, ticket](BackCode, const QString &, const Json &result) {
            const Json &r = Check::checkMapValue(result);
            // Only the current load may change the balance. It is stored before loadSuc, so a
            // redraw caused by the new lines already places the opening line with the new value.
            if (isCurrent(ticket) && r.contains("extra"))
                lastQty = Check::checkDoubleValue(Check::checkMapValue(r["extra"]).value("last_qty", Json()));
            const QList<StockFlowItem> lines = reportRowsOf<StockFlowItem>(r.value("list", Json()));
            // The opening line held in items is not one of the server's: the end-of-data test
            // leaves it out, so the server's last line is still asked for.
            int opening = 0;
            // With 100 server lines and one opening line, items holds 101. If the server's total
            // is 101, a plain size test would take the list as complete with one line still to
            // fetch.
            for (const StockFlowItem &l : items())
                if (l.isOpeningLine())
                    ++opening;
            loadSuc(ticket, lines, int(Check::checkIntValue(r.value("total", Json()))), opening);
        });
}

void StockStatisticListLogic::placeOpeningLine()
{
    // Lines added behind the old opening line leave it in the middle, so it is filtered out before
    // a new one is appended: a, b, opening, c becomes a, b, c, opening.
    QList<StockFlowItem> lines;
    for (const StockFlowItem &l : items())
        if (!l.isOpeningLine())
            lines.append(l);
    // From here lines has at least one entry. The size comparison comes first in the test below,
    // so items().last() is not reached on an empty list.
    lines.append(StockFlowItem::openingLine(lastQty));
    // Drawing again after this changes nothing, so the table's redraw stops here.
    if (lines.size() == items().size() && items().last().isOpeningLine() && items().last().last_qty == lastQty)
        return;
    items.set(lines);
}

bool StockStatisticListLogic::changeIsIncrease(const StockFlowItem &line) const
{
    // Same operation and digits as in changeText, so the colour and the sign are decided on the
    // same number. Change both together.
    const double change = INumber::toDoubleFromCalcDoubles(QStringLiteral("-"), line.in_qty, line.out_qty, FuncSettingCenter::qtyDigit());
    return change > 0;
}

QString StockStatisticListLogic::changeText(const StockFlowItem &line) const
{
    if (line.isOpeningLine())
        return QString();
    const int digits = FuncSettingCenter::qtyDigit();
    const double change = INumber::toDoubleFromCalcDoubles(QStringLiteral("-"), line.in_qty, line.out_qty, digits);
    // A negative number brings its own minus, so only the plus is added: 2 in and 5 out gives
    // "-3". A change of zero gets no sign.
    return (change > 0 ? QStringLiteral("+") : QString()) + INumber::formatDoubleInvalidDigits(digits, change);
}

void StockStatisticListLogic::nextToBillDetailPage(const StockFlowItem &line)
{
    // A line without the flag ends here with a toast, before its bill type is turned into a kind.
    if (!line.has_shop_and_house_auth) {
        ReportHelper::toast(iTr(QStringLiteral("当前用户无查看该单据的权限")));
        return;
    }
    ReportHelper::openBill(_ports, ReportHelper::kindOfStockBill(line.bill_type), line.bill_id);
}
