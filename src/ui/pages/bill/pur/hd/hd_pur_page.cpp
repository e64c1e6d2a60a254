/*
 * Builds the desktop purchase screens around one shared PurLogic: the full table, the compact list
 * beside a detail pane, and the pane on its own as a pop-up. HDPurPage chooses the phone list or
 * builds both desktop pages and hands them to the base class with the controller's full-list flag.
 * User input runs one way: a callback changes the controller's filter or sort, the controller
 * refreshes, and its change signals redraw headings, supplier name and buttons. Callbacks that can
 * outlive the controller hold it in a QPointer and do nothing once it is gone.
 */
#include "ui/pages/bill/pur/hd/hd_pur_page.h"

#include "common/style/i_colors.h"
#include "common/utils/mine_log_util.h"
#include "ui/component/bar/i_search_bar_view.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/i_widgets/i_widget_util.h"
#include "ui/pages/basic_material/supplier/hd_supplier_list_view.h"
#include "ui/pages/bill/common/stock_bill_views.h"
#include "ui/pages/bill/pur/common/pur_logic.h"
#include "ui/pages/bill/pur/mobile/mobile_stock_bill_pages.h"
#include "ui/pages/filter/common_filter_logic.h"
#include "ui/pages/shared/auth_checks.h"
#include "ui/pages/shared/common_list_view.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

// ---- detail pane ----

HDPurDetailView::HDPurDetailView(PurLogic *logic, QWidget *parent)
    : StockBillDetailPane(logic, logic->purDetail, QStringLiteral("HDPurDetailView"), parent), _logic(logic)
{
    // The first build has to happen here: while the base constructor runs, a virtual call would
    // not reach this class's detail(), and _logic is not set yet.
    rebuild();
}

// Describes the bill as data plus two builder functions and leaves the layout to the base class.
// The builders capture the views object by value, because they may run after this function has
// returned.
StockBillDetail HDPurDetailView::detail() const
{
    const PurDetailViews views(_logic);
    // Designated initializers must follow the order in which the struct declares its fields, so a
    // new entry has to go in its declared place. A bill id of 0 counts as no bill.
    return {.prefix = QStringLiteral("pur"),
            .title = QStringLiteral("进退货单"),
            .hasBill = _logic->purDetail().base.id != 0,
            .voided = _logic->isInvalid(),
            .code = views.codeText(),
            .date = views.billDateText(),
            .fact = views.companyText(),
            .factName = QStringLiteral("Company"),
            .remark = views.remarkText(),
            .content =
                [views](QVBoxLayout *col, QWidget *body) {
                    auto *line = new QFrame(body);
                    line->setFrameShape(QFrame::HLine);
                    line->setStyleSheet(QStringLiteral("color: #F1F5F9;"));
                    col->addWidget(line);
                    // The same call with true and then false gives the two groups of bill lines.
                    // Either may give null, in which case nothing is added for it.
                    if (QWidget *lines = views.layoutPurList(body, true))
                        col->addWidget(lines);
                    if (QWidget *lines = views.layoutPurList(body, false))
                        col->addWidget(lines);
                    auto *sums = new QHBoxLayout;
                    // The stretch comes first so that the total and the discount sit at the right
                    // edge.
                    sums->addStretch();
                    sums->addWidget(views.layoutTotalAmt(body));
                    sums->addWidget(views.layoutDiscount(body));
                    col->addLayout(sums);
                },
            .bottom = [views](QWidget *parent) { return views.layoutBottomLayout(parent); }};
}

// The caller supplies the bill id and a callback, and the pop-up helper asks the lambda for the
// view once it has a controller to pass in.
void HDPurDetailView::showView(const StockBillPorts &ports, int64_t id, std::function<void()> closed)
{
    showStockBillPopup<PurLogic>(ports, QStringLiteral("report_pur"), id,
                                 [](PurLogic *logic) {
                                     // Must be set before the view is made, since the view's
                                     // constructor already runs rebuild(); a later change would
                                     // miss that first build.
                                     logic->showActions = false;
                                     return new HDPurDetailView(logic);
                                 },
                                 std::move(closed));
}

// ---- full list ----

HDPurListPage::HDPurListPage(PurLogic *logic, QWidget *parent) : QWidget(parent), _logic(logic)
{
    // The widgets' callbacks can fire after log-out has removed the controller, so they capture
    // this guarded pointer and not the raw one.
    QPointer<PurLogic> lp(logic);
    // May be null. The time range, the ticks and the supplier signal are then left out, and the
    // supplier name stays empty.
    CommonFilterLogic *filter = logic->filter;
    const StockBillFullFrame f = stockBillFullFrame(
        this, QStringLiteral("HDPurListPage"),
        [this, logic](QWidget *top) { return _search = PurSearchBar::build(logic, QString(), top); },
        filter ? &filter->timeRange : nullptr,
        [lp](const TimeItem &t) {
            // Controller and filter are checked separately, as a living controller may still have
            // no filter.
            if (!lp || !lp->filter)
                return;
            // The filter changes before the refresh is asked for; in the other order the refresh
            // would start with the old range.
            lp->filter->changeTime(t);
            lp->onRefresh(std::nullopt, true);
        });
    f.topRow->addWidget(stockviews::label(QStringLiteral("供应商："), QStringLiteral("purSupplierLabel"), f.top));
    // The label's own text is empty: the box shows the name label and the arrow laid out inside
    // it, and serves as their shared tap area.
    _supplierBox = new ITapLabel(QString(), [lp] {
        // The right is asked for at the moment of the tap, so a right lost since the page was
        // built already blocks the list.
        if (!lp || !AuthPur::supplierSee())
            return;
        QPointer<PurLogic> lp2 = lp;
        // The list opens with the company chosen now, or 0 without a filter. The choice comes back
        // later, which is why the inner callback checks the controller and the filter again.
        HDSupplierListView::show({.companyId = lp->filter ? lp->filter->selectedCompany().id : 0,
                                  .tag = QStringLiteral("filter_pur"),
                                  .onSelectItem = [lp2](const Company &c) {
                                      if (!lp2 || !lp2->filter)
                                          return;
                                      lp2->filter->changeCompany(c);
                                      lp2->onRefresh(std::nullopt, true);
                                  }});
    }, f.top);
    _supplierBox->setObjectName(QStringLiteral("purSupplierBox"));
    _supplierBox->setFixedSize(180, 36);
    // The id selector keeps the border on the box itself; a bare rule would be inherited by the
    // labels inside it.
    _supplierBox->setStyleSheet(QStringLiteral("#purSupplierBox { border: 1px solid #B0B0B0; border-radius: 4px; }"));
    auto *boxRow = new QHBoxLayout(_supplierBox);
    boxRow->setContentsMargins(8, 0, 8, 0);
    _supplierName = stockviews::label(QString(), QStringLiteral("purSupplierName"), _supplierBox, 14, false);
    boxRow->addWidget(_supplierName, 1);
    boxRow->addWidget(IImage::assetSvg(QStringLiteral("icon_drop_down_shap"), {.iconSize = QSizeF(12, 12)}, _supplierBox));
    f.topRow->addWidget(_supplierBox);
    f.topRow->addStretch();
    // The frame struct is a local that ends with the constructor, while refreshRights() needs the
    // bar and its row each time it makes buttons. Both members, and _supplierName, must be set
    // before the first call below.
    _top = f.top;
    _topRow = f.topRow;
    refreshRights();
    // The rights are read again on every controller update: a permission reload may take one away.
    connect(logic, &BaseController::rebuild, this, &HDPurListPage::refreshRights);
    // Wraps each tick so that a change is applied to the filter first and the list refreshed after
    // it. The frame is captured by reference, which holds only because tick is called inside this
    // constructor; the stored inner callback copies what it needs.
    auto tick = [&f, lp](const QString &text, const QString &name, RxBase *source, std::function<bool()> checked,
                         std::function<void(bool)> changed) {
        stockBillTick(f, text, name, source, std::move(checked), [lp, changed](bool on) {
            if (!lp)
                return;
            changed(on);
            lp->onRefresh(std::nullopt, true);
        });
    };
    if (filter) {
        tick(QStringLiteral("隐藏作废单据"), QStringLiteral("purHideInvalid"), &filter->hideInvalid,
             [filter] { return filter->hideInvalid(); }, [filter](bool on) { filter->changeHideInvalid(on); });
        // This tick and the next watch the same purStatuses list and are shown as checked when it
        // contains their status. The handlers ignore the new tick state and pass just the status
        // to changePurStatus, so the list remains the one source of what is checked.
        tick(QStringLiteral("进货"), QStringLiteral("purKindPur"), &filter->purStatuses,
             [filter] { return filter->purStatuses().contains(PurStatus::onlyPur); },
             [filter](bool) { filter->changePurStatus(PurStatus::onlyPur); });
        tick(QStringLiteral("退货"), QStringLiteral("purKindReturn"), &filter->purStatuses,
             [filter] { return filter->purStatuses().contains(PurStatus::onlyPurReturn); },
             [filter](bool) { filter->changePurStatus(PurStatus::onlyPurReturn); });
    }

    QList<CommonListItem> heads = PurListCell::headerColumns();
    // The amount column is picked by position, so this index must move along with any change to
    // the order of PurListCell::headerColumns(). Its title becomes a small widget, as it has to
    // carry the sort mark.
    heads[3].titleView = [lp](QWidget *parent) -> QWidget * {
        auto *w = new QWidget(parent);
        auto *r = new QHBoxLayout(w);
        r->setContentsMargins(0, 0, 0, 0);
        r->setSpacing(4);
        r->addStretch();
        r->addWidget(stockviews::label(QStringLiteral("实付金额"), QStringLiteral("purAmountHead"), w, 14, true));
        // Read once for each heading built, which is why a change of order needs a new heading.
        // Without a controller the mark shows the normal state.
        const SortType s = lp ? lp->sortType() : SortType::normal;
        auto *mark = new ITapLabel(QString(), [lp] {
            if (lp)
                lp->nextSort();
        }, w);
        mark->setObjectName(QStringLiteral("purSortMark"));
        mark->setProperty("sortIcon", CommonListTitleView::sortIconName(s));
        mark->setFixedSize(16, 16);
        QWidget *icon = IImage::assetSvg(CommonListTitleView::sortIconName(s), {.iconSize = QSizeF(14, 14)}, mark);
        // Placed by hand, without a layout: a 14 pixel icon in a 16 pixel mark leaves (16 - 14) /
        // 2 = 1 pixel on each side.
        icon->setGeometry(1, 1, 14, 14);
        // Clicks on the icon pass through to the mark beneath it, which holds the tap callback.
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        r->addWidget(mark);
        return w;
    };
    // Used for the first heading and for each one that replaces it. The columns are captured by
    // value, so they are still there when the sort signal arrives after the constructor has ended.
    auto makeHeader = [this, heads] {
        auto *h = new CommonListTitleView(heads, {}, std::nullopt, this);
        h->setObjectName(QStringLiteral("purListHeader"));
        IWidgetUtil::fillBackground(h, QColor(0xEFF9FE));
        return h;
    };
    CommonListTitleView *header = makeHeader();
    f.col->addWidget(header);
    // The sort mark shows the new order: the heading is made again.
    connect(&logic->sortType, &RxBase::changed, this, [col = f.col, makeHeader, header]() mutable {
        CommonListTitleView *fresh = makeHeader();
        // replaceWidget() puts the new heading in the old one's place and gives back the old
        // layout item, which then belongs to the caller; deleting it frees the item but not the
        // old heading widget.
        delete col->replaceWidget(header, fresh);
        // Deferred because the change may come from a tap on the mark inside this very heading;
        // deleting it at once would destroy the widget whose callback is still running.
        header->deleteLater();
        // The lambda is mutable so that it can remember the current heading; otherwise the second
        // sort change would try to replace one that is already gone.
        header = fresh;
    });

    // True asks for the table form; the split view and the phone page pass false to the same
    // class.
    _list = new PurListView(logic, true, this);
    f.col->addWidget(_list, 1);
    // Shows the company that is already selected; the signal connected next reports later changes
    // only.
    refreshFilters();
    if (filter)
        connect(&filter->selectedCompany, &RxBase::changed, this, [this] { refreshFilters(); });
}

void HDPurListPage::refreshFilters()
{
    const QString name = _logic && _logic->filter ? _logic->filter->selectedCompany().name : QString();
    // The box is 180 wide; margins of 8 on both sides and the 12 pixel arrow leave 152. Cutting
    // the name at 140 leaves 12 for the gap between them.
    _supplierName->setText(_supplierName->fontMetrics().elidedText(name, Qt::ElideRight, 140));
}

// Runs once from the constructor and again on each controller update, so it has to be cheap when
// nothing has changed.
void HDPurListPage::refreshRights()
{
    const bool seeSupplier = AuthPur::supplierSee();
    const bool canAdd = AuthPur::add();
    QPalette pal = _supplierName->palette();
    pal.setColor(QPalette::WindowText, seeSupplier ? IColors::c_text_black() : IColors::c_text_gray());
    _supplierName->setPalette(pal);
    // Leaves existing buttons alone while both rights are the same. The optional is empty on the
    // first call, so that call goes on to the buttons even when both rights are false; after
    // (true, true), another (true, true) stops here, while (true, false) rebuilds.
    if (_rightsShown && *_rightsShown == std::pair(seeSupplier, canAdd))
        return;
    _rightsShown = std::pair(seeSupplier, canAdd);
    // The buttons end the top row, in this order; each is there only while its right holds.
    delete _supplierButton;
    // Both buttons go even if just one right changed: adding the supplier button back alone would
    // place it behind the add button.
    delete _addButton;
    _supplierButton = nullptr;
    _addButton = nullptr;
    if (seeSupplier)
        _topRow->addWidget(_supplierButton = stockviews::button(
                               QStringLiteral("供应商"), QStringLiteral("purSupplierButton"), _top,
                               [] {
                                   HDSupplierListView::show({.onPopInvokedWithResult = [](bool, const std::any &) {
                                       MineLogUtil::log(QStringLiteral("from SupplierHomePage pop"));
                                   }});
                               },
                               false, QStringLiteral("icon_supplier")));
    QPointer<PurLogic> lp = _logic;
    if (canAdd)
        _topRow->addWidget(_addButton = stockviews::button(QStringLiteral("新增进退货"), QStringLiteral("purAddButton"), _top,
                                                           [lp] {
                                                               if (lp)
                                                                   lp->goToAddPur();
                                                           },
                                                           true, QStringLiteral("icon_add")));
}

// ---- split view ----

HDPurLisAndDetailPage::HDPurLisAndDetailPage(PurLogic *logic, QWidget *parent) : StockBillSplitPage(parent)
{
    QPointer<PurLogic> lp(logic);
    // The base class gets its parts as functions. Those for search, list and detail also store the
    // widget they make, so the accessors of this page give null until build() has called them. The
    // right to add is passed as a function, not as its present value, so it can be asked again.
    build(QStringLiteral("HDPurLisAndDetailPage"),
          {.prefix = QStringLiteral("pur"),
           .search =
               [this, logic](QWidget *left) {
                   return _search = PurSearchBar::build(logic, QStringLiteral("搜索"), left);
               },
           .onFilter =
               [lp] {
                   if (lp)
                       lp->showFilter();
               },
           .canAdd = &AuthPur::add,
           .onAdd =
               [lp] {
                   if (lp)
                       lp->goToAddPur();
               },
           .sumHeading = QStringLiteral("实付金额"),
           .sumHeadingName = QStringLiteral("SplitHeadAmount"),
           .list = [this, logic](QWidget *left) { return _list = new PurListView(logic, false, left); },
           .detail = [this, logic](QWidget *page) { return _detail = new HDPurDetailView(logic, page); }});
    // A permission reload may take the right to add away; the next controller update shows it.
    connect(logic, &BaseController::rebuild, this, &HDPurLisAndDetailPage::refreshRights);
}

// ---- the page ----

HDPurPage::HDPurPage(PurLogic *logic, QWidget *parent) : StockBillPage(parent), _logic(logic)
{
    setObjectName(QStringLiteral("HDPurPage"));
    if (_logic->isPhone) {
        buildPhone(_mobile = new MobilePurListPage(_logic, this));
        // On the phone neither desktop page is made, so listPage() and splitPage() stay null there
        // and mobilePage() is null on the desktop.
        return;
    }
    // Serves as the parent of both desktop pages, which exist side by side from the start.
    auto *content = new QWidget;
    _full = new HDPurListPage(_logic, content);
    _split = new HDPurLisAndDetailPage(_logic, content);
    QPointer<PurLogic> lp(_logic);
    IKeyEventHandlerArgs ka;
    ka.handlerType = KeyEventHandlerType::purList;
    // Scanned codes go to the controller, not to one of the pages, so they work the same in both
    // views.
    ka.scanCodeCallBack = [lp](const QString &code) {
        if (lp)
            lp->scanCodeCallBack(code);
    };
    buildDesktop(content, _full, _split, _logic->isFullList, ka);
}

// Gives null once the controller has been deleted. Both accessors are defined here because the
// header itself just forward-declares PurLogic, and QPointer needs the complete type for the
// conversion.
PurLogic *HDPurDetailView::logic() const { return _logic; }
PurLogic *HDPurPage::logic() const { return _logic; }
