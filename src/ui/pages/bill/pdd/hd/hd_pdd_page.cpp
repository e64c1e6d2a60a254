/*
 * Builds the desktop stocktake screens on top of the shared stock bill frames. HDPddPage makes
 * either the phone list alone, or a full list and a split page that are both handed to
 * buildDesktop along with the logic's isFullList. The list and split pages pass user actions to
 * PddLogic through weakly held pointers, and the detail pane turns the logic's current bill into
 * the description the shared pane draws. The same pane also serves as a pop-up for one bill.
 */
#include "ui/pages/bill/pdd/hd/hd_pdd_page.h"

#include "common/utils/mine_log_util.h"
#include "ui/component/bar/i_search_bar_view.h"
#include "ui/pages/bill/common/stock_bill_views.h"
#include "ui/pages/bill/pdd/common/pdd_logic.h"
#include "ui/pages/bill/pur/mobile/mobile_stock_bill_pages.h"
#include "ui/pages/filter/common_filter_logic.h"
#include "ui/pages/shared/auth_checks.h"
#include "ui/pages/shared/common_list_view.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

// ---- detail pane ----

HDPddDetailView::HDPddDetailView(PddLogic *logic, QWidget *parent)
    : StockBillDetailPane(logic, logic->pddDetail, QStringLiteral("HDPddDetailView"), parent), _logic(logic)
{
    // Has to run here and not in the base constructor: while the base is being constructed, a call
    // to detail() would not reach this class's override, and _logic would not be set yet.
    rebuild();
}

// Describes the bill held in pddDetail at the moment of the call. An id of 0 means no bill is
// loaded, which hasBill reports to the shared pane.
StockBillDetail HDPddDetailView::detail() const
{
    // Captured by value in the two builders below, because they are stored in the returned
    // description and run after this local has gone.
    const PddDetailViews views(_logic);
    return {.prefix = QStringLiteral("pdd"),
            .title = QStringLiteral("盘点单"),
            .hasBill = _logic->pddDetail().base.id != 0,
            .voided = _logic->isInvalid(),
            .code = views.codeText(),
            .date = views.billDateText(),
            .fact = views.operatorText(),
            .factName = QStringLiteral("Operator"),
            .remark = views.remarkText(),
            .content =
                [views](QVBoxLayout *col, QWidget *body) {
                    // lines() may give null, and then nothing is added to the column.
                    if (QWidget *l = views.lines(body))
                        col->addWidget(l);
                },
            .bottom = [views](QWidget *parent) { return views.bottom(parent); }};
}

void HDPddDetailView::showView(const StockBillPorts &ports, int64_t id, std::function<void()> closed)
{
    // The factory captures nothing and gets its logic as an argument, so the pop-up does not
    // depend on an open stocktake page or on that page's logic.
    showStockBillPopup<PddLogic>(ports, QStringLiteral("report_pdd"), id, [](PddLogic *logic) { return new HDPddDetailView(logic); },
                                 std::move(closed));
}

// ---- full list ----

HDPddListPage::HDPddListPage(PddLogic *logic, QWidget *parent) : QWidget(parent)
{
    // The callbacks below hold this weak pointer and test it, since a widget can still deliver a
    // click or a time change after the logic has been destroyed.
    QPointer<PddLogic> lp(logic);
    const StockBillFullFrame f = stockBillFullFrame(
        this, QStringLiteral("HDPddListPage"),
        [this, logic](QWidget *top) { return _search = PddSearchBar::build(logic, QString(), top); },
        logic->filter ? &logic->filter->timeRange : nullptr,
        [lp](const TimeItem &t) {
            if (lp)
                lp->changeTime(t);
        });
    f.topRow->addStretch();
    // The right is read once, while the page is built: without it the button is never created, and
    // a right granted later shows only on a new page.
    if (AuthPdd::add())
        f.topRow->addWidget(stockviews::button(QStringLiteral("新增盘点单"), QStringLiteral("pddAddButton"), f.top,
                                               [lp] {
                                                   if (lp)
                                                       lp->goToAddPdd();
                                               },
                                               true, QStringLiteral("icon_add")));
    // A logic may come without a filter. The time range and the tick then get a null source, and
    // the tick reads as on.
    CommonFilterLogic *filter = logic->filter;
    stockBillTick(f, QStringLiteral("隐藏作废单据"), QStringLiteral("pddHideInvalid"), filter ? &filter->hideInvalid : nullptr,
                  [filter] { return filter ? filter->hideInvalid() : true; },
                  [lp](bool on) {
                      if (lp)
                          lp->changeHideInvalid(on);
                  });
    // The titles take their columns from PddListCell, the class that also lays out the rows, so a
    // column changed there moves in both places.
    auto *header = new CommonListTitleView(PddListCell::headerColumns(), {}, std::nullopt, this);
    header->setObjectName(QStringLiteral("pddListHeader"));
    f.col->addWidget(header);
    _list = new PddListView(logic, true, this);
    // The stretch of 1 gives the list the height left over by the top row and the header.
    f.col->addWidget(_list, 1);
}

// ---- split ----

HDPddLisAndDetailPage::HDPddLisAndDetailPage(PddLogic *logic, QWidget *parent) : StockBillSplitPage(parent)
{
    QPointer<PddLogic> lp(logic);
    // The list and detail builders also store what they create, so listView() and detail() return
    // null until build() has run them. The add right is passed as a function here, not as a value
    // read now.
    build(QStringLiteral("HDPddLisAndDetailPage"),
          {.prefix = QStringLiteral("pdd"),
           .search = [this, logic](QWidget *left) { return PddSearchBar::build(logic, QStringLiteral("搜索"), left); },
           .onFilter =
               [lp] {
                   if (lp)
                       lp->showFilter();
               },
           .canAdd = &AuthPdd::add,
           .onAdd =
               [lp] {
                   if (lp)
                       lp->goToAddPdd();
               },
           .sumHeading = QStringLiteral("盈亏数量"),
           .sumHeadingName = QStringLiteral("SplitHeadDiff"),
           .list = [this, logic](QWidget *left) { return _list = new PddListView(logic, false, left); },
           .detail = [this, logic](QWidget *page) { return _detail = new HDPddDetailView(logic, page); }});
}

// ---- page ----

HDPddPage::HDPddPage(PddLogic *logic, QWidget *parent) : StockBillPage(parent), _logic(logic)
{
    setObjectName(QStringLiteral("HDPddPage"));
    MineLogUtil::log(QStringLiteral("HDPddPage HDPddPage HDPddPage"));
    // The phone layout returns early, so listPage() and splitPage() stay null there, just as
    // mobilePage() stays null on the desktop. Callers must test what they get.
    if (_logic->isPhone) {
        buildPhone(_mobile = new MobilePddListPage(_logic, this));
        return;
    }
    auto *content = new QWidget;
    _full = new HDPddListPage(_logic, content);
    _split = new HDPddLisAndDetailPage(_logic, content);
    QPointer<PddLogic> lp(_logic);
    IKeyEventHandlerArgs ka;
    // Registers the page as the stocktake list's key handler, so a scanned code goes to the logic
    // whichever of the two desktop pages is showing.
    ka.handlerType = KeyEventHandlerType::pddList;
    ka.scanCodeCallBack = [lp](const QString &code) {
        if (lp)
            lp->scanCodeCallBack(code);
    };
    buildDesktop(content, _full, _split, _logic->isFullList, ka);
}

PddLogic *HDPddDetailView::logic() const { return _logic; }
PddLogic *HDPddPage::logic() const { return _logic; }
