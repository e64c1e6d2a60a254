/*
 * Builds the stocktake list and detail pieces for the desktop and phone layouts. The list asks for
 * rows by index; each request reads the bill from the controller, fills a PddListCell and turns it
 * into four columns or one hand-painted cell, and a tap goes back to the controller's goToDetail.
 * The detail pieces read the controller's pddDetail at the moment they are called, so their texts
 * and lines have to be asked for again once another bill is loaded.
 */
#include "ui/pages/bill/pdd/common/pdd_list_views.h"

#include "common/style/i_colors.h"
#include "common/utils/i_date_time.h"
#include "ui/pages/bill/common/common_product_items_view.h"
#include "ui/pages/bill/common/stock_bill_views.h"
#include "ui/pages/bill/pdd/common/pdd_logic.h"
#include "ui/pages/shared/auth_checks.h"
#include "ui/pages/shared/bill_product_item.h"
#include "ui/pages/shared/func_setting_center.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

// ---- row ----

QString PddListCell::dateText(const PddTransItem &item)
{
    return IDateTime::commonFormatDateTime(item.bill_date, IDateFormat::ex_dot_y_mo_d);
}

// Uses the decimals stored with the bill, not the current setting, so an old bill keeps the
// precision it was made with.
QString PddListCell::diffText(const PddTransItem &item) { return stockviews::plainQty(item.diff_qty, int(item.qty_float_num)); }

QList<CommonListItem> PddListCell::headerColumns()
{
    return listColumns({{QStringLiteral("制单日期"), 1, Qt::AlignLeft},
                        {QStringLiteral("单据编号"), 1, Qt::AlignCenter},
                        {QStringLiteral("盈亏数量"), 1, Qt::AlignRight},
                        {QStringLiteral("制单人"), 1, Qt::AlignRight}});
}

// The lambdas hold copies of the bill and the match text and never this: the cell is a local of
// the row builder and is gone by the time the row is painted.
HDCommonListCell PddListCell::row() const
{
    const PddTransItem it = item;
    const QString m = match;
    const bool full = isFull;
    return stockviews::listRow<PddTransItem>(index, it, full, isSelected, [it, m, full] {
        if (full) {
            // Starting from the heading's own columns keeps stretch and alignment equal in heading
            // and rows; the indexes below follow the order in headerColumns.
            QList<CommonListItem> cols = headerColumns();
            cols[0].cellView = stockviews::dateCell(dateText(it), isVoided(it));
            cols[1].cellView = stockviews::matchCell(it.code, m);
            cols[2].text = diffText(it);
            cols[3].text = it.operator_name;
            return cols;
        }
        CommonListItem c;
        // Two lines painted by hand: code and difference above, date below. The difference is
        // measured first and the code gets what is left: in a cell 300 wide with a difference 40
        // wide, 300 - 40 - 12 = 248.
        c.cellView = [it, m](QPainter &p, const QRect &r) {
            stockviews::rowFont(p);
            const int lineH = p.fontMetrics().height();
            int y = r.top() + 8;
            const QString diff = diffText(it);
            const int dw = p.fontMetrics().horizontalAdvance(diff);
            stockviews::paintHighlight(p, QRect(r.left(), y, r.width() - dw - 12, lineH), it.code, m, IColors::c_text_black());
            p.setPen(IColors::c_text_black());
            p.drawText(QRect(r.right() - dw, y, dw, lineH), Qt::AlignRight | Qt::AlignVCenter, diff);
            y += lineH + 8;
            const QString d = dateText(it);
            p.setPen(IColors::c_text_black(Opa::p60));
            p.drawText(QRect(r.left(), y, r.width(), lineH), Qt::AlignLeft | Qt::AlignVCenter, d);
            // The mark starts 6 pixels after the measured date and is centred on the line as
            // something 20 high: with a line height of 24 it begins 2 pixels lower than the text
            // line.
            if (isVoided(it))
                stockviews::paintVoidedTag(p, r.left() + p.fontMetrics().horizontalAdvance(d) + 6, y + (lineH - 20) / 2);
        };
        return QList<CommonListItem>{c};
    }, onTap);
}

// ---- search bar ----

ISearchBar *PddSearchBar::build(PddLogic *logic, const QString &hint, QWidget *parent)
{
    BillListSearch::BarArgs a;
    a.hint = hint.isEmpty() ? QStringLiteral("单据编号/商品名称/备注") : hint;
    a.objectName = QStringLiteral("pddSearchBar");
    return BillListSearch::buildBar(logic, logic, a, parent);
}

// ---- list ----

namespace {

// The builder may be called after the controller is gone or with an index past the loaded bills;
// the row then shows a default item instead of reading out of range.
CommonRowBuilder pddListRows(PddLogic *logic, bool isFull)
{
    QPointer<PddLogic> lp(logic);
    return [lp, isFull](int i) {
        PddListCell cell;
        cell.index = i;
        if (lp && i >= 0 && i < lp->items().size())
            cell.item = lp->items()[i];
        cell.isFull = isFull;
        // Only the split layout marks a row, since there the detail stands beside the list.
        cell.isSelected = lp && !lp->isFullList() && lp->selectedIndex() == i;
        cell.match = lp ? lp->searchText : QString();
        cell.onTap = [lp, isFull](const PddTransItem &item, int index) {
            if (lp)
                lp->goToDetail(item, index, isFull);
        };
        return cell.row();
    };
}

} // namespace

// The sum bar shows the total that came with the last list answer, in the decimals of the current
// setting, while the rows use each bill's own. The controller has to outlive this view, because
// the sum text reads it through a plain pointer.
PddListView::PddListView(PddLogic *logic, bool isFull, QWidget *parent)
    : StockBillListView(logic, pddListRows(logic, isFull),
                        {.prefix = QStringLiteral("pdd"),
                         .sumName = QStringLiteral("pddSumDiff"),
                         .rowHeight = double(PddListCell::kFullHeight),
                         .splitRowHeight = double(PddListCell::kCompactHeight),
                         .full = isFull,
                         .fullStretch = {2, 1, 1},
                         .sumText = [logic] { return stockviews::plainQty(logic->pddTrans.sum_diff_qty, FuncSettingCenter::qtyDigit()); }},
                        parent)
{
}

// ---- detail pieces ----

QString PddDetailViews::codeText() const
{
    // Without a code, as before the first bill is loaded, the whole text is empty rather than a
    // label with nothing behind it.
    const QString code = _logic->pddDetail().base.code;
    return code.isEmpty() ? QString() : QStringLiteral("单据编号：") + code;
}
QString PddDetailViews::billDateText() const { return QStringLiteral("单据日期：") + _logic->pddDetail().base.bill_date; }
QString PddDetailViews::operatorText() const
{
    return QStringLiteral("制单人") + QStringLiteral("：") + _logic->pddDetail().base.operator_name;
}
QString PddDetailViews::remarkText() const { return QStringLiteral("备注：") + _logic->pddDetail().base.remark; }

QWidget *MobilePddDetailViews::getList(const Pdd &bill, QWidget *parent, bool isEnableDelete, BillLineCallBack removeOnTap)
{
    QList<BillProductItem> items = BillProductsDispatcher::toProductItemsWith(isEnableDelete, bill.items, ValueStatus::all);
    // Emptiness is judged after this filter, so a bill whose lines all carry another flag also
    // gives nullptr. Callers must be ready for that.
    items.removeIf([](const BillProductItem &l) { return l.flag != QStringLiteral("z"); });
    if (items.isEmpty())
        return nullptr;
    auto *view = new CommonProductItemsView(BillType::pdd, items, QStringLiteral("z"), std::move(removeOnTap),
                                            int(bill.base.qty_float_num), parent);
    view->setObjectName(QStringLiteral("pddDetailLines"));
    return view;
}

QWidget *PddDetailViews::lines(QWidget *parent) const { return MobilePddDetailViews::getList(_logic->pddDetail(), parent); }

QWidget *PddDetailViews::bottom(QWidget *parent, bool spanWidth) const
{
    // All three conditions must hold before the button is made; otherwise the caller gets nullptr
    // and has nothing to lay out.
    if (!_logic->isShowDetailBottom || _logic->isInvalid() || !AuthPdd::scrap())
        return nullptr;
    QPointer<PddLogic> lp(_logic);
    return stockviews::actionBar(QStringLiteral("pddDetailActions"), parent, spanWidth,
                                 {{QStringLiteral("作废"), QStringLiteral("pddInvalidButton"), false, [lp] {
                                       if (lp)
                                           lp->toInvalidThisBill();
                                   }}});
}
