/*
 * Turns purchase bills into what the user sees, both as rows of the bill list and as the pieces of
 * the detail pane. A row is built on request from the logic's current items, selection and search
 * text, and takes either a five-column form or a compact three-line form. Both row forms use the
 * same text helpers, so amounts and supplier names are masked alike in each. The detail builders
 * read the logic's purDetail() at the moment of the call, so their widgets have to be built again
 * when another bill is shown.
 */
#include "ui/pages/bill/pur/common/pur_list_views.h"

#include "common/style/i_colors.h"
#include "common/utils/i_date_time.h"
#include "common/utils/i_number.h"
#include "ui/pages/bill/common/common_product_items_view.h"
#include "ui/pages/bill/common/stock_bill_views.h"
#include "ui/pages/bill/pur/common/pur_logic.h"
#include "ui/pages/shared/auth_checks.h"
#include "ui/pages/shared/bill_product_item.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

// ---- row ----

QString PurListCell::dateText(const PurTransItem &item)
{
    return IDateTime::commonFormatDateTime(item.bill_date, IDateFormat::ex_dot_y_mo_d);
}

// The currency sign stays in front of the mask: without the cost price right the row reads "￥***".
QString PurListCell::amountText(const PurTransItem &item)
{
    return QStringLiteral("￥") + (AuthOther::pricePurCost() ? INumber::formatCurrency(item.pay_amt) : QStringLiteral("***"));
}

QString PurListCell::supplierText(const PurTransItem &item)
{
    return AuthPur::supplierSee() ? item.company_name : QStringLiteral("****");
}

// The order matters: the full form of row() fills these columns by index 0 to 4, so a column moved
// or added here must be changed there too.
QList<CommonListItem> PurListCell::headerColumns()
{
    return listColumns({{QStringLiteral("单据日期"), 2, Qt::AlignLeft},
                        {QStringLiteral("单据编号"), 3, Qt::AlignCenter},
                        {QStringLiteral("供应商"), 2, Qt::AlignCenter},
                        {QStringLiteral("实付金额"), 2, Qt::AlignRight},
                        {QStringLiteral("制单人"), 2, Qt::AlignRight}});
}

// For a content height of 70 and a font line of 20, the lines start at 0, 25 and 50. For a height
// of 45 the line is cut to 15, and they start at 0, 15 and 30 without overlapping.
QList<QRect> PurListCell::compactLines(const QRect &content, int lineHeight)
{
    // Supplier and amount at the top, the bill code at the bottom, the date half-way: three lines
    // of the row's font always stand inside the row, whatever the font's line height.
    const int h = std::min(lineHeight, content.height() / 3);
    const int top = content.top();
    // Worked out from top and height because QRect::bottom() lies one pixel short of top + height.
    const int bottom = content.top() + content.height() - h;
    return {QRect(content.left(), top, content.width(), h), QRect(content.left(), (top + bottom) / 2, content.width(), h),
            QRect(content.left(), bottom, content.width(), h)};
}

HDCommonListCell PurListCell::row() const
{
    const PurTransItem it = item;
    const QString m = match;
    const bool full = isFullList;
    // The lambda holds copies of the item, the search text and the form, so it doesn't depend on
    // this cell, which is a local in purListRows.
    HDCommonListCell cell = stockviews::listRow<PurTransItem>(index, it, full, isSelected, [it, m, full] {
        if (full) {
            QList<CommonListItem> cols = headerColumns();
            cols[0].cellView = stockviews::dateCell(dateText(it), isVoided(it));
            cols[1].cellView = stockviews::matchCell(it.code, m);
            cols[2].cellView = stockviews::matchCell(supplierText(it), m);
            cols[3].text = amountText(it);
            cols[4].text = it.operator_name;
            return cols;
        }
        // The compact form is a single column whose painter lays out the whole row itself.
        CommonListItem c;
        c.cellView = [it, m](QPainter &p, const QRect &r) {
            // Must come before any measuring: the line height and text widths below are taken from
            // the painter's current font.
            stockviews::rowFont(p);
            const QList<QRect> lines = compactLines(r, p.fontMetrics().height());
            const int lineH = lines[0].height();
            const QString amount = amountText(it);
            // The amount is measured first and the supplier gets what is left, less a gap of 12.
            // In a row 300 wide with an amount of 80, the supplier has 208.
            const int aw = p.fontMetrics().horizontalAdvance(amount);
            stockviews::paintHighlight(p, lines[0].adjusted(0, 0, -aw - 12, 0), supplierText(it), m, IColors::c_text_black());
            p.setPen(IColors::c_text_black());
            p.drawText(QRect(r.right() - aw, lines[0].top(), aw, lineH), Qt::AlignRight | Qt::AlignVCenter, amount);
            p.setPen(IColors::c_text_black(Opa::p60));
            p.drawText(lines[1], Qt::AlignLeft | Qt::AlignVCenter, dateText(it));
            // The code gives up 70 pixels at the right for the voided tag. In a width of 300, a
            // code measuring 260 is held to 230 and the tag starts at 236.
            const int cw = std::min(r.width() - 70, p.fontMetrics().horizontalAdvance(it.code) + 2);
            stockviews::paintHighlight(p, QRect(r.left(), lines[2].top(), cw, lineH), it.code, m, IColors::c_text_black(Opa::p60));
            // The tag is centred on the code line but kept 20 pixels above the lower edge. With a
            // content height of 60 and lines of 16, centring gives 42 and the limit moves it to
            // 40.
            if (isVoided(it))
                stockviews::paintVoidedTag(p, r.left() + cw + 6, std::min(lines[2].top() + (lineH - 20) / 2, r.top() + r.height() - 20));
        };
        return QList<CommonListItem>{c};
    }, onTap);
    if (!full)
        cell.padding = QMargins(HDCommonListCell::kDefaultPadding, kCompactPadding, HDCommonListCell::kDefaultPadding, kCompactPadding);
    return cell;
}

// ---- search bar ----

ISearchBar *PurSearchBar::build(PurLogic *logic, const QString &hint, QWidget *parent)
{
    BillListSearch::BarArgs a;
    a.fillColor = IColors::c_background();
    a.hint = hint.isEmpty() ? QStringLiteral("单据编号/供应商/商品名称/备注") : hint;
    a.objectName = QStringLiteral("purSearchBar");
    return BillListSearch::buildBar(logic, logic, a, parent);
}

// ---- list pane ----

namespace {

CommonRowBuilder purListRows(PurLogic *logic, bool scrollToRow)
{
    // The builder and the tap handler may outlive the logic; the guarded pointer turns null then,
    // and they fall back to a blank row or do nothing.
    QPointer<PurLogic> lp(logic);
    return [lp, scrollToRow](int i) {
        PurListCell cell;
        cell.index = i;
        // An index outside the current items leaves the default item in the cell instead of
        // reading past the list.
        if (lp && i >= 0 && i < lp->items().size())
            cell.item = lp->items()[i];
        cell.isFullList = lp ? lp->isFullList() : true;
        // A row is marked as selected only in the split form, even if the logic still holds a
        // selected index in the full form.
        cell.isSelected = lp && !lp->isFullList() && lp->selectedIndex() == i;
        cell.match = lp ? lp->searchText : QString();
        cell.onTap = [lp, scrollToRow](const PurTransItem &item, int index) {
            if (lp)
                lp->openRow(item, index, scrollToRow);
        };
        return cell.row();
    };
}

} // namespace

// The form is read once here for the first layout, and the connection below keeps it in step. The
// sum text is a callback, so each call reads the current total and cost price right; it holds the
// plain logic pointer, so the logic must live as long as the view can ask.
PurListView::PurListView(PurLogic *logic, bool scrollToRow, QWidget *parent)
    : StockBillListView(logic, purListRows(logic, scrollToRow),
                        {.prefix = QStringLiteral("pur"),
                         .sumName = QStringLiteral("purSumAmount"),
                         .rowHeight = double(PurListCell::kFullHeight),
                         .splitRowHeight = double(PurListCell::kCompactHeight),
                         .full = logic->isFullList(),
                         .fullStretch = {9, 2, 2},
                         .sumText = [logic] {
                             return AuthOther::pricePurCost()
                                        ? QStringLiteral("￥") + QStringLiteral(" ") + INumber::formatDoubleNumber(2, logic->purTrans.sum_pay_amt)
                                        : QStringLiteral("***");
                         }},
                        parent)
{
    // Both forms of the page are made at once: the bar takes the form of the list now showing.
    connect(&logic->isFullList, &RxBase::changed, this, [this, logic] { setFull(logic->isFullList()); });
}

// ---- detail builders ----

QString PurDetailViews::codeText() const
{
    // A bill without a code gives an empty text, not a bare label.
    const QString code = _logic->purDetail().base.code;
    return code.isEmpty() ? QString() : QStringLiteral("单据编号：") + code;
}

QString PurDetailViews::billDateText() const { return QStringLiteral("单据日期：") + _logic->purDetail().base.bill_date; }

QString PurDetailViews::companyText() const
{
    return QStringLiteral("供应商：") + (AuthPur::supplierSee() ? _logic->purDetail().base.company_name : QStringLiteral("****"));
}

QString PurDetailViews::remarkText() const { return QStringLiteral("备注：") + _logic->purDetail().base.remark; }

QString PurDetailViews::totalAmtText() const
{
    // The total is the sum of three parts, so 100, 50 and 10 show as 160. The list row shows
    // pay_amt instead.
    const PurBase &b = _logic->purDetail().base;
    return AuthOther::pricePurCost() ? INumber::formatCurrency(b.fund_pay_amt + b.bill_pay_amt + b.deduction_amt) : QStringLiteral("***");
}

QString PurDetailViews::discountText() const
{
    // A bill with no preferential amount set counts as 0.
    return AuthOther::pricePurCost() ? INumber::formatCurrency(_logic->purDetail().base.preferential_amt.value_or(0.0))
                                     : QStringLiteral("***");
}

QWidget *PurDetailViews::layoutPurList(QWidget *parent, bool isPositive) const
{
    const Pur &pur = _logic->purDetail();
    const QString flag = isPositive ? QStringLiteral("z") : QStringLiteral("f");
    bool any = false;
    for (const SaleItem &l : pur.items)
        any = any || (l.flag == flag);
    // The caller must expect null: a bill with purchase lines only has no return list.
    if (!any)
        return nullptr;
    // Lines of both flags are converted; the flag goes to the view along with them.
    const QList<BillProductItem> lines =
        BillProductsDispatcher::toProductItemsWith(false, pur.items, ValueStatus::all, int(pur.base.price_float_num));
    auto *view = new CommonProductItemsView(BillType::pur, lines, flag, {}, int(pur.base.qty_float_num),
                                            parent);
    view->setObjectName(isPositive ? QStringLiteral("purDetailPurLines") : QStringLiteral("purDetailReturnLines"));
    return view;
}

QWidget *PurDetailViews::layoutTotalAmt(QWidget *parent) const
{
    auto *w = new QWidget(parent);
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    // No spacing here, since the gaps come from the blanks inside the label texts.
    row->setSpacing(0);
    row->addWidget(stockviews::label(QStringLiteral("本单实付：¥ "), QStringLiteral("purTotalLabel"), w));
    row->addWidget(stockviews::label(totalAmtText(), QStringLiteral("purTotalAmt"), w, 16, true, IColors::c_main_default()));
    row->addWidget(stockviews::label(QStringLiteral(" ") + _logic->purDetail().base.acct_name + QStringLiteral("  "),
                                     QStringLiteral("purTotalAcct"), w));
    return w;
}

QWidget *PurDetailViews::layoutDiscount(QWidget *parent) const
{
    return stockviews::label(QStringLiteral("已优惠：¥ ") + discountText(), QStringLiteral("purDiscount"), parent);
}

bool PurDetailViews::showsInvalidButton() const { return _logic->isNormal() && AuthPur::scrap(); }
bool PurDetailViews::showsModifyButton() const { return AuthPur::modify(); }

QWidget *PurDetailViews::layoutBottomLayout(QWidget *parent) const
{
    // Null means no bar at all, here and below when neither button is allowed. The button handlers
    // guard the logic pointer because a click can come after the logic is gone.
    if (!_logic->showActions || _logic->isInvalid())
        return nullptr;
    QPointer<PurLogic> lp(_logic);
    QList<stockviews::Action> actions;
    if (showsInvalidButton())
        actions << stockviews::Action{QStringLiteral("作废"), QStringLiteral("purInvalidButton"), false, [lp] {
                       if (lp)
                           lp->toInvalidThisBill();
                   }};
    if (showsModifyButton())
        actions << stockviews::Action{QStringLiteral("修改"), QStringLiteral("purModifyButton"), true, [lp] {
                       if (lp)
                           lp->toModifyThisBill();
                   }};
    return actions.isEmpty() ? nullptr : stockviews::actionBar(QStringLiteral("purDetailActions"), parent, false, actions);
}
