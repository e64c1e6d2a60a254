/*
 * Builds the phone screens for purchase and stocktake bills from two shared frames. A list page
 * passes its title, callbacks and widget makers to build() once, which stacks navigation bar,
 * search, dates and list inside a key handler. A detail page overrides detail() to describe the
 * bill, and rebuild() clears the column and lays it out anew whenever the bill or the loading flag
 * changes. The concrete pages hold little layout of their own; they read the controller and guard
 * their stored callbacks with a QPointer.
 */
#include "ui/pages/bill/pur/mobile/mobile_stock_bill_pages.h"

#include "common/style/i_colors.h"
#include "router/i_router.h"
#include "ui/component/bar/i_search_bar_view.h"
#include "ui/component/picker/i_custom_date_view.h"
#include "ui/component/refresh/i_common_refresher.h"
#include "ui/pages/bill/common/stock_bill_panes.h"
#include "ui/pages/bill/common/stock_bill_views.h"
#include "ui/pages/bill/pdd/common/pdd_list_views.h"
#include "ui/pages/bill/pdd/common/pdd_logic.h"
#include "ui/pages/bill/pur/common/pur_list_views.h"
#include "ui/pages/bill/pur/common/pur_logic.h"
#include "ui/pages/filter/common_filter_logic.h"
#include "ui/pages/shared/auth_checks.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Empties a layout and those nested in it, so that rebuild() can fill the same column again.
void mobileStockClear(QLayout *layout)
{
    // takeAt(0) removes the item and passes its ownership to this loop, so the next item moves to
    // index 0 until null ends it.
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        else if (QLayout *l = item->layout())
            mobileStockClear(l);
        // Frees the layout item, not the widget it held. For a nested layout the item is the
        // layout itself, which the recursion has emptied by now.
        delete item;
    }
}

// Label left, value right: the phone form of a detail piece; a filling value takes the rest of
// the row from the label on and wraps there.
QWidget *mobileStockPair(const MobileStockBillFact &fact, QWidget *parent)
{
    auto *w = new QWidget(parent);
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(16, 6, 16, 6);
    // The label's object name comes from the value's: mobilePurCode gives mobilePurCodeLabel. Top
    // alignment keeps it beside the first line when the value wraps.
    row->addWidget(stockviews::label(fact.label, fact.name + QStringLiteral("Label"), w, 14, false, IColors::c_text_gray()), 0,
                   Qt::AlignTop);
    QLabel *value = stockviews::label(fact.value, fact.name, w);
    if (fact.fills) {
        value->setWordWrap(true);
        value->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // Ignoring the width hint stops a long text from widening the whole page; the label takes
        // the width that is left and grows downwards.
        value->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row->addWidget(value, 1);
        return w;
    }
    row->addStretch();
    row->addWidget(value);
    return w;
}

QWidget *mobileStockDivider(QWidget *parent)
{
    auto *d = new QWidget(parent);
    d->setFixedHeight(8);
    // Lets the style sheet's background be painted on this otherwise empty widget.
    d->setAttribute(Qt::WA_StyledBackground);
    d->setStyleSheet(QStringLiteral("background: #E4F0F5;"));
    return d;
}

// One template serves both controllers; it needs just a QObject type with scanCodeCallBack(). The
// guarded pointer makes a scan after log-out do nothing.
template <typename Logic>
IKeyEventHandlerArgs mobileStockKeys(Logic *logic, KeyEventHandlerType type)
{
    QPointer<Logic> lp(logic);
    IKeyEventHandlerArgs ka;
    ka.handlerType = type;
    ka.scanCodeCallBack = [lp](const QString &code) {
        if (lp)
            lp->scanCodeCallBack(code);
    };
    return ka;
}

} // namespace

// ---- shared frames ----

void MobileStockBillListPage::build(const MobileStockBillList &l)
{
    // Everything is put on one content widget, because the key handler at the end wraps a single
    // widget.
    auto *content = new QWidget;
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    NavigationBarOptions nav;
    nav.titleText = l.title;
    // A plain value, read when the page is made: a right that changes later does not add or remove
    // the button on this page.
    if (l.canAdd) {
        nav.tails = {stockviews::iconButton(QStringLiteral("icon_add"), QStringLiteral("add"), content, l.onAdd)};
        // The bar takes the tap on its tail item (the item itself is drawn only).
        nav.tailCallback = [onAdd = l.onAdd](const QString &) {
            if (onAdd)
                onAdd();
        };
    }
    col->addWidget(navigationBar(nav));
    col->addWidget(l.search(content));
    // Starts from the filter's current range, or from a default TimeItem when the list has no
    // filter.
    auto *dates = new MobileTimeView(l.time ? (*l.time)() : TimeItem(), l.onTime, QMargins(16, 14, 16, 14), content);
    // Keeps the bar in step when the range is changed elsewhere. The bar is the receiver, so the
    // connection ends when it is destroyed.
    if (Rx<TimeItem> *time = l.time)
        connect(time, &RxBase::changed, dates, [dates, time] { dates->setTimeItem((*time)()); });
    col->addWidget(dates);
    // The column heading is optional: the stocktake list sets a sum heading and gets it, the
    // purchase list sets none and goes straight to its rows. With the prefix mobilePdd the names
    // become mobilePddHeadBill and mobilePddHeadDiff.
    if (!l.sumHeading.isEmpty()) {
        auto *head = new QHBoxLayout;
        head->setContentsMargins(16, 4, 16, 4);
        head->addWidget(stockviews::label(QStringLiteral("单据"), l.headingPrefix + QStringLiteral("HeadBill"), content, 14, true));
        head->addStretch();
        head->addWidget(stockviews::label(l.sumHeading, l.headingPrefix + QStringLiteral("HeadDiff"), content, 14, true));
        col->addLayout(head);
    }
    // The stretch of 1 gives the list all the height that the bars above leave over.
    col->addWidget(l.list(content), 1);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new IKeyEventHandler(content, l.keys, this));
}

// Prepares the column and the two signals but builds nothing: detail() belongs to the subclasses
// and reads their _logic, so each of them calls rebuild() at the end of its own constructor.
void MobileStockBillDetailPage::_setUp(const QString &objectName, RxBase &bill, RxBase &loading)
{
    setObjectName(objectName);
    _col = new QVBoxLayout(this);
    _col->setContentsMargins(0, 0, 0, 0);
    _col->setSpacing(0);
    connect(&bill, &RxBase::changed, this, [this] { rebuild(); });
    connect(&loading, &RxBase::changed, this, [this] { rebuild(); });
}

// Makes the whole page again on each change instead of updating single labels, so no widget can
// keep a value of the former bill. The scroll position starts over as well.
void MobileStockBillDetailPage::rebuild()
{
    mobileStockClear(_col);
    // Asked for even while loading, because the navigation bar needs the title.
    const MobileStockBillDetail d = detail();
    NavigationBarOptions nav;
    nav.titleText = d.title;
    nav.leadCallback = [](const QString &) { IRouter::pop(); };
    _col->addWidget(navigationBar(nav));
    // While loading, the page has just the bar and the spinner, so the user can still go back and
    // sees no figures of an earlier bill.
    if (_loading()) {
        _col->addWidget(ICommonRefresher::loadingItem(this), 1);
        return;
    }
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the body follow the width of the viewport; without it the body would keep its own size
    // inside the scroll area.
    scroll->setWidgetResizable(true);
    auto *body = new QWidget(scroll);
    body->setObjectName(d.bodyName);
    body->setAttribute(Qt::WA_StyledBackground);
    // The body's object name serves as the selector, giving for example #mobilePurDetailBody, so
    // the white background does not spread to the child widgets.
    body->setStyleSheet(QStringLiteral("#%1 { background: white; }").arg(d.bodyName));
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, 8, 0, 8);
    col->setSpacing(0);
    for (const MobileStockBillFact &f : d.facts)
        col->addWidget(mobileStockPair(f, body));
    col->addWidget(mobileStockDivider(body));
    if (d.content)
        d.content(col, body);
    // Keeps a short bill at the top instead of spreading its rows over the height.
    col->addStretch();
    // Made after the rows and put in no layout: a later child is stacked above its siblings, so
    // the stamp lies over them.
    if (d.voided)
        stockviews::voidedStamp(body);
    scroll->setWidget(body);
    _col->addWidget(scroll, 1);
    // The bottom bar stands outside the scroll area and so stays in view. Both the function and
    // the widget it returns may be null.
    if (QWidget *bottom = d.bottom ? d.bottom(this) : nullptr)
        _col->addWidget(bottom);
}

// ---- purchase ----

MobilePurListPage::MobilePurListPage(PurLogic *logic, QWidget *parent) : MobileStockBillListPage(parent)
{
    setObjectName(QStringLiteral("MobilePurListPage"));
    QPointer<PurLogic> lp(logic);
    build({.title = QStringLiteral("进退货"),
           .canAdd = AuthPur::add(),
           .onAdd =
               [lp] {
                   if (lp)
                       lp->goToAddPur();
               },
           .search =
               [this, logic](QWidget *parent) {
                   return PurSearchBar::build(logic, QStringLiteral("单号/供应商/商品/备注"), parent);
               },
           .time = logic->filter ? &logic->filter->timeRange : nullptr,
           .onTime =
               [lp](const TimeItem &t) {
                   // The filter is checked as well as the controller, because this page writes the
                   // range into it directly.
                   if (!lp || !lp->filter)
                       return;
                   // Assigned before the refresh, so that the list is not loaded for the old
                   // range.
                   lp->filter->timeRange = t;
                   lp->onRefresh();
               },
           .list = [this, logic](QWidget *parent) { return _list = new PurListView(logic, false, parent); },
           .keys = mobileStockKeys(logic, KeyEventHandlerType::mobilePurList)});
}

MobilePurDetailPage::MobilePurDetailPage(PurLogic *logic, QWidget *parent)
    : MobileStockBillDetailPage(logic, logic->purDetail, QStringLiteral("MobilePurDetailPage"), parent), _logic(logic)
{
    // Comes after _logic is set, since detail() reads the bill through it.
    rebuild();
}

MobileStockBillDetail MobilePurDetailPage::detail() const
{
    const PurDetailViews views(_logic);
    // A reference is enough here: its fields are used while the result is being built, and the
    // builder functions below do not capture it.
    const PurBase &b = _logic->purDetail().base;
    // Without the right to see suppliers the name is replaced by asterisks, but the row stays, so
    // the layout is the same for all users.
    return {.title = QStringLiteral("进退货单详情"),
            .bodyName = QStringLiteral("mobilePurDetailBody"),
            .facts = {{QStringLiteral("供应商："), AuthPur::supplierSee() ? b.company_name : QStringLiteral("****"),
                       QStringLiteral("mobilePurSupplier")},
                      // No code, no label: the row stays empty.
                      {b.code.isEmpty() ? QString() : QStringLiteral("单据编号："), b.code, QStringLiteral("mobilePurCode")},
                      {QStringLiteral("单据日期："), b.bill_date, QStringLiteral("mobilePurDate")},
                      {QStringLiteral("备注："), b.remark, QStringLiteral("mobilePurRemark")}},
            .content =
                [views](QVBoxLayout *col, QWidget *body) {
                    if (QWidget *l = views.layoutPurList(body, true))
                        col->addWidget(l);
                    if (QWidget *l = views.layoutPurList(body, false))
                        col->addWidget(l);
                    // On the phone the two sums stand one above the other, discount first, each at
                    // the right edge.
                    auto *sums = new QVBoxLayout;
                    sums->setContentsMargins(16, 8, 16, 8);
                    sums->addWidget(views.layoutDiscount(body), 0, Qt::AlignRight);
                    sums->addWidget(views.layoutTotalAmt(body), 0, Qt::AlignRight);
                    col->addLayout(sums);
                },
            .voided = _logic->isInvalid(),
            .bottom = [views](QWidget *parent) { return views.layoutBottomLayout(parent); }};
}

// ---- stocktake ----

MobilePddListPage::MobilePddListPage(PddLogic *logic, QWidget *parent) : MobileStockBillListPage(parent)
{
    setObjectName(QStringLiteral("MobilePddListPage"));
    QPointer<PddLogic> lp(logic);
    // Unlike the purchase list, this one sets a sum heading and so gets the heading row above its
    // list.
    build({.title = QStringLiteral("盘点"),
           .canAdd = AuthPdd::add(),
           .onAdd =
               [lp] {
                   if (lp)
                       lp->goToAddPdd();
               },
           .search = [this, logic](QWidget *parent) { return PddSearchBar::build(logic, QString(), parent); },
           .time = logic->filter ? &logic->filter->timeRange : nullptr,
           .onTime =
               [lp](const TimeItem &t) {
                   if (lp)
                       lp->changeTime(t);
               },
           .headingPrefix = QStringLiteral("mobilePdd"),
           .sumHeading = QStringLiteral("盈亏数量"),
           .list = [this, logic](QWidget *parent) { return _list = new PddListView(logic, false, parent); },
           .keys = mobileStockKeys(logic, KeyEventHandlerType::mobilePddList)});
}

MobilePddDetailPage::MobilePddDetailPage(PddLogic *logic, QWidget *parent)
    : MobileStockBillDetailPage(logic, logic->pddDetail, QStringLiteral("MobilePddDetailPage"), parent), _logic(logic)
{
    rebuild();
}

MobileStockBillDetail MobilePddDetailPage::detail() const
{
    const PddDetailViews views(_logic);
    // A copy, not a reference: the content function captures it and may run after the controller's
    // bill has been replaced.
    const PddBase b = _logic->pddDetail().base;
    return {.title = QStringLiteral("盘点单详情"),
            .bodyName = QStringLiteral("mobilePddDetailBody"),
            .facts = {{QStringLiteral("单据编号："), b.code, QStringLiteral("mobilePddCode")},
                      {QStringLiteral("制单人："), b.operator_name, QStringLiteral("mobilePddOperator")},
                      {QStringLiteral("单据日期："), b.bill_date, QStringLiteral("mobilePddDate")},
                      {QStringLiteral("备注："), b.remark, QStringLiteral("mobilePddRemark"), true}},
            .content =
                [views, b](QVBoxLayout *col, QWidget *body) {
                    // Null when there are no lines to show; the divider and the difference row
                    // follow in either case.
                    if (QWidget *l = views.lines(body))
                        col->addWidget(l);
                    col->addWidget(mobileStockDivider(body));
                    const int digits = int(b.qty_float_num);
                    // Zero counts as not negative, so an even stocktake shows a plus sign in the
                    // main colour.
                    const bool negative = b.diff_qty < 0;
                    auto *difRow = new QHBoxLayout;
                    difRow->setContentsMargins(16, 8, 16, 8);
                    difRow->addWidget(stockviews::label(QStringLiteral("盈亏数："), QStringLiteral("mobilePddDifLabel"), body));
                    difRow->addStretch();
                    // The plus is added here and the quantity follows after a space: a difference
                    // of 3.5 with one decimal reads "+ 3.5". A negative one gets no plus and is
                    // shown in red.
                    difRow->addWidget(stockviews::label((negative ? QString() : QStringLiteral("+")) + QStringLiteral(" ") +
                                                            stockviews::plainQty(b.diff_qty, digits),
                                                        QStringLiteral("mobilePddDif"), body, 16, true,
                                                        negative ? IColors::c_text_red() : IColors::c_main_default()));
                    col->addLayout(difRow);
                },
            .voided = _logic->isInvalid(),
            .bottom = [views](QWidget *parent) { return views.bottom(parent, true); }};
}

// As with the desktop pages, both accessors give null after the controller has been deleted.
PurLogic *MobilePurDetailPage::logic() const { return _logic; }
PddLogic *MobilePddDetailPage::logic() const { return _logic; }
