#include "ui/pages/bill/pur/hd/hd_pur_page.h"

#include "common/style/i_colors.h"
#include "common/utils/i_date_time.h"
#include "common/utils/i_number.h"
#include "router/i_router.h"
#include "ui/base/di.h"
#include "ui/component/bar/i_search_bar.h"
#include "ui/component/dialog/i_show_alert_sheet.h"
#include "ui/component/empty/i_empty_view.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/i_widgets/i_widget_util.h"
#include "ui/component/key_event/i_key_event_handler.h"
#include "ui/component/picker/i_custom_date_view.h"
#include "ui/component/refresh/i_common_refresher.h"
#include "ui/pages/basic_material/supplier/hd_supplier_list_view.h"
#include "ui/pages/bill/common/bill_product_item.h"
#include "ui/pages/bill/common/common_list_view.h"
#include "ui/pages/bill/common/common_product_items_view.h"
#include "ui/pages/bill/pur/common/pur_logic.h"
#include "ui/pages/bill/pur/common/stock_bill_hooks.h"
#include "ui/pages/bill/pur/hd/stock_bill_views.h"
#include "ui/pages/bill/pur/mobile/mobile_stock_bill_pages.h"
#include "ui/pages/filter/common_filter_logic.h"
#include "ui/pages/setting/role_auth/auth_checks.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

CommonListItem purPageColumn(const QString &title, int flex, Qt::Alignment align)
{
    CommonListItem c;
    c.title = title;
    c.flex = flex;
    c.titleAlignment = align;
    return c;
}

QWidget *purPageEmpty()
{
    auto *empty = new IEmptyView({.icon = QStringLiteral("icon_none_bill"), .gap = 12, .text = QStringLiteral("暂无数据")});
    empty->setObjectName(QStringLiteral("purEmptyView"));
    return empty;
}

} // namespace

// ---- row ----

QString PurListCell::dateText(const PurTransItem &item)
{
    return IDateTime::commonFormatDateTime(item.bill_date, IDateFormat::ex_dot_y_mo_d);
}

QString PurListCell::amountText(const PurTransItem &item)
{
    return QStringLiteral("￥") + (AuthOther::pricePurCost() ? INumber::formatCurrency(item.pay_amt) : QStringLiteral("***"));
}

QString PurListCell::supplierText(const PurTransItem &item)
{
    return AuthPur::supplierSee() ? item.company_name : QStringLiteral("****");
}

QList<CommonListItem> PurListCell::headerColumns()
{
    return {purPageColumn(QStringLiteral("单据日期"), 2, Qt::AlignLeft), purPageColumn(QStringLiteral("单据编号"), 3, Qt::AlignCenter),
            purPageColumn(QStringLiteral("供应商"), 2, Qt::AlignCenter), purPageColumn(QStringLiteral("实付金额"), 2, Qt::AlignRight),
            purPageColumn(QStringLiteral("制单人"), 2, Qt::AlignRight)};
}

HDCommonListCell PurListCell::row() const
{
    HDCommonListCell row;
    row.index = index;
    if (item.id == 0)
        return row;
    const PurTransItem it = item;
    const QString m = match;
    if (isFullList) {
        QList<CommonListItem> cols = headerColumns();
        cols[0].cellView = [it](QPainter &p, const QRect &r) {
        stockviews::rowFont(p);
            const QString d = dateText(it);
            p.setPen(IColors::c_text_black());
            p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, d);
            if (isVoided(it))
                stockviews::paintVoidedTag(p, r.left() + p.fontMetrics().horizontalAdvance(d) + 6, r.center().y() - 10);
        };
        cols[1].cellView = [it, m](QPainter &p, const QRect &r) {
        stockviews::rowFont(p);
            stockviews::paintHighlight(p, r, it.code, m, IColors::c_text_black(), Qt::AlignHCenter);
        };
        cols[2].cellView = [it, m](QPainter &p, const QRect &r) {
        stockviews::rowFont(p);
            stockviews::paintHighlight(p, r, supplierText(it), m, IColors::c_text_black(), Qt::AlignHCenter);
        };
        cols[3].text = amountText(it);
        cols[4].text = it.operator_name;
        row.items = cols;
    } else {
        CommonListItem c;
        c.flex = 1;
        c.cellView = [it, m](QPainter &p, const QRect &r) {
        stockviews::rowFont(p);
            const int lineH = p.fontMetrics().height();
            int y = r.top() + 6;
            const QString amount = amountText(it);
            const int aw = p.fontMetrics().horizontalAdvance(amount);
            stockviews::paintHighlight(p, QRect(r.left(), y, r.width() - aw - 12, lineH), supplierText(it), m, IColors::c_text_black());
            p.setPen(IColors::c_text_black());
            p.drawText(QRect(r.right() - aw, y, aw, lineH), Qt::AlignRight | Qt::AlignVCenter, amount);
            y += lineH + 6;
            p.setPen(IColors::c_text_black(Opa::p60));
            p.drawText(QRect(r.left(), y, r.width(), lineH), Qt::AlignLeft | Qt::AlignVCenter, dateText(it));
            y += lineH + 6;
            const int cw = std::min(r.width() - 70, p.fontMetrics().horizontalAdvance(it.code) + 2);
            stockviews::paintHighlight(p, QRect(r.left(), y, cw, lineH), it.code, m, IColors::c_text_black(Opa::p60));
            if (isVoided(it))
                stockviews::paintVoidedTag(p, r.left() + cw + 6, y + (lineH - 20) / 2);
        };
        row.items = {c};
        row.background = isSelected ? IColors::c_main_default(Opa::p10) : QColor(Qt::white);
    }
    row.data = it;
    auto tap = onTap;
    if (tap)
        row.onTap = [tap](const std::any &d, int i) { tap(std::any_cast<PurTransItem>(d), i); };
    return row;
}

// ---- search bar ----

ISearchBar *PurSearchBar::build(PurLogic *logic, ISearchBarController *controller, const QString &hint, QWidget *parent)
{
    BillListSearch::BarArgs a;
    a.controller = controller;
    a.fillColor = IColors::c_background();
    a.hint = hint.isEmpty() ? QStringLiteral("单据编号/供应商/商品名称/备注") : hint;
    a.objectName = QStringLiteral("purSearchBar");
    return BillListSearch::buildBar(logic, logic, a, parent);
}

// ---- list pane ----

PurListView::PurListView(PurLogic *logic, bool scrollToRow, QWidget *parent) : QWidget(parent), _logic(logic)
{
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    QPointer<PurLogic> lp(logic);
    _table = CommonListDetailView::forList(
        logic,
        [lp, scrollToRow](int i) {
            PurListCell cell;
            cell.index = i;
            if (lp && i >= 0 && i < lp->items().size())
                cell.item = lp->items()[i];
            cell.isFullList = lp ? lp->isFullList() : true;
            cell.isSelected = lp && !lp->isFullList() && lp->selectedIndex() == i;
            cell.match = lp ? lp->searchText : QString();
            cell.onTap = [lp, scrollToRow](const PurTransItem &item, int index) {
                if (lp)
                    lp->openRow(item, index, scrollToRow);
            };
            return cell.row();
        },
        {.rowHeight = double(PurListCell::kFullHeight), .splitRowHeight = double(PurListCell::kCompactHeight),
         .emptyWidget = [] { return purPageEmpty(); }},
        this);
    col->addWidget(_table, 1);
    _sum = new QWidget(this);
    _sum->setObjectName(QStringLiteral("purSumBar"));
    _sum->setAttribute(Qt::WA_StyledBackground);
    _sum->setStyleSheet(QStringLiteral("#purSumBar { background: #EFF9FE; }"));
    auto *row = new QHBoxLayout(_sum);
    row->setContentsMargins(16, 10, 16, 10);
    _count = stockviews::label(QString(), QStringLiteral("purSumCount"), _sum, 14, true);
    _amount = stockviews::label(QString(), QStringLiteral("purSumAmount"), _sum, 14, true);
    _amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (logic->isFullList()) {
        row->addWidget(_count, 9);
        row->addWidget(_amount, 2);
        row->addStretch(2);
    } else {
        row->addWidget(_count, 1);
        row->addWidget(_amount, 1);
    }
    col->addWidget(_sum);
    updateSum();
    connect(&logic->total, &RxBase::changed, this, [this] { updateSum(); });
    connect(&logic->items, &RxBase::changed, this, [this] { updateSum(); });
    connect(&logic->selectedIndex, &RxBase::changed, this, [this] { _table->reloadItems(); });
}

void PurListView::updateSum()
{
    const bool shown = _logic->total() != 0 && !_logic->items().isEmpty();
    _sum->setVisible(shown);
    _count->setText(QStringLiteral("合计：共") + QString::number(_logic->total()) + QStringLiteral("单"));
    _amount->setText(AuthOther::pricePurCost()
                         ? QStringLiteral("￥") + QStringLiteral(" ") + INumber::formatDoubleNumber(2, _logic->purTrans.sum_pay_amt)
                         : QStringLiteral("***"));
}

// ---- detail builders ----

QString PurDetailViews::codeText() const
{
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
    const PurBase &b = _logic->purDetail().base;
    return AuthOther::pricePurCost() ? INumber::formatCurrency(b.fund_pay_amt + b.bill_pay_amt + b.deduction_amt) : QStringLiteral("***");
}

QString PurDetailViews::discountText() const
{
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
    if (!any)
        return nullptr;
    const QList<BillProductItem> lines =
        BillProductsDispatcher::toProductItemsWith(false, pur.items, ValueStatus::all, int(pur.base.price_float_num));
    auto *view = new CommonProductItemsView(BillType::pur, lines, flag, {}, int(pur.base.qty_float_num > 0 ? pur.base.qty_float_num : 2),
                                            parent);
    view->setObjectName(isPositive ? QStringLiteral("purDetailPurLines") : QStringLiteral("purDetailReturnLines"));
    return view;
}

QWidget *PurDetailViews::layoutTotalAmt(QWidget *parent) const
{
    auto *w = new QWidget(parent);
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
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

QWidget *PurDetailViews::layoutBottomLayout(QWidget *parent, bool spanWidth) const
{
    if (!_logic->showActions || _logic->isInvalid())
        return nullptr;
    const bool inval = showsInvalidButton();
    const bool modify = showsModifyButton();
    if (!inval && !modify)
        return nullptr;
    auto *w = new QWidget(parent);
    w->setObjectName(QStringLiteral("purDetailActions"));
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(16, 8, 16, 8);
    if (!spanWidth)
        row->addStretch();
    QPointer<PurLogic> lp(_logic);
    if (inval)
        row->addWidget(stockviews::button(QStringLiteral("作废"), QStringLiteral("purInvalidButton"), w,
                                          [lp] {
                                              if (lp)
                                                  lp->toInvalidThisBill();
                                          },
                                          false),
                       spanWidth ? 1 : 0);
    if (modify)
        row->addWidget(stockviews::button(QStringLiteral("修改"), QStringLiteral("purModifyButton"), w,
                                          [lp] {
                                              if (lp)
                                                  lp->toModifyThisBill();
                                          },
                                          true),
                       spanWidth ? 1 : 0);
    return w;
}

// ---- detail pane ----

HDPurDetailView::HDPurDetailView(PurLogic *logic, QWidget *parent) : QWidget(parent), _logic(logic)
{
    setObjectName(QStringLiteral("HDPurDetailView"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#HDPurDetailView { background: white; }"));
    _col = new QVBoxLayout(this);
    _col->setContentsMargins(0, 0, 0, 0);
    _col->setSpacing(0);
    rebuild();
    connect(&logic->purDetail, &RxBase::changed, this, [this] { rebuild(); });
    connect(&logic->detailLoading, &RxBase::changed, this, [this] { rebuild(); });
}

void HDPurDetailView::rebuild()
{
    IWidgetUtil::clearLayout(_col);
    _stamp = nullptr;
    PurLogic *logic = _logic;
    QPointer<PurLogic> lp(logic);
    PurDetailViews views(logic);
    if (logic->isDetailMode) {
        NavigationBarOptions o;
        o.titleText = QStringLiteral("进退货单");
        o.leadCallback = [](const QString &) { IRouter::pop(); };
        _col->addWidget(BasePageBar::build(o, this));
    }
    auto *title = new QWidget(this);
    auto *titleRow = new QHBoxLayout(title);
    titleRow->setContentsMargins(16, 10, 16, 6);
    if (!logic->isDetailMode) {
        QWidget *close = IImage::assetSvg(QStringLiteral("icon_close"), {.iconSize = QSizeF(20, 20)}, title);
        auto *closeHit = new ITapLabel(QString(), [lp] {
            if (lp)
                lp->closeDetail();
        }, title);
        closeHit->setObjectName(QStringLiteral("purDetailClose"));
        closeHit->setFixedSize(24, 24);
        close->setParent(closeHit);
        close->setGeometry(2, 2, 20, 20);
        titleRow->addWidget(closeHit);
    }
    titleRow->addStretch();
    titleRow->addWidget(stockviews::label(views.codeText(), QStringLiteral("purDetailCode"), title));
    _col->addWidget(title);

    const Pur &pur = logic->purDetail();
    if (logic->detailLoading()) {
        QWidget *loading = ICommonRefresher::loadingItem(this);
        loading->setObjectName(QStringLiteral("purDetailLoading"));
        _col->addWidget(loading, 1);
        return;
    }
    if (pur.base.id == 0) {
        _col->addWidget(purPageEmpty(), 1);
        return;
    }
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *body = new QWidget(scroll);
    body->setObjectName(QStringLiteral("purDetailBody"));
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(16, 8, 16, 16);
    col->setSpacing(10);
    if (!logic->isDetailMode)
        col->addWidget(stockviews::label(QStringLiteral("进退货单"), QStringLiteral("purDetailHeading"), body, 18, true), 0, Qt::AlignHCenter);
    auto *facts = new QHBoxLayout;
    facts->addStretch();
    facts->addWidget(stockviews::label(views.billDateText(), QStringLiteral("purDetailDate"), body));
    facts->addSpacing(24);
    facts->addWidget(stockviews::label(views.companyText(), QStringLiteral("purDetailCompany"), body));
    facts->addStretch();
    col->addLayout(facts);
    col->addWidget(stockviews::label(views.remarkText(), QStringLiteral("purDetailRemark"), body));
    auto *line = new QFrame(body);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: #F1F5F9;"));
    col->addWidget(line);
    if (QWidget *lines = views.layoutPurList(body, true))
        col->addWidget(lines);
    if (QWidget *lines = views.layoutPurList(body, false))
        col->addWidget(lines);
    auto *sums = new QHBoxLayout;
    sums->addStretch();
    sums->addWidget(views.layoutTotalAmt(body));
    sums->addWidget(views.layoutDiscount(body));
    col->addLayout(sums);
    col->addStretch();
    scroll->setWidget(body);
    _col->addWidget(scroll, 1);
    if (QWidget *bottom = views.layoutBottomLayout(this))
        _col->addWidget(bottom);
    if (logic->isInvalid()) {
        _stamp = stockviews::voidedStamp(this);
        _stamp->show();
        _stamp->raise();
        resizeEvent(nullptr);
    }
}

void HDPurDetailView::resizeEvent(QResizeEvent *)
{
    if (_stamp)
        _stamp->move(width() - _stamp->width() - 24, 60);
}

void HDPurDetailView::showView(int64_t id, std::function<void()> closed)
{
    const QString tag = QStringLiteral("report_pur");
    const bool registered = DI::isRegistered<PurLogic>(tag);
    MineLogUtil::log(QStringLiteral("isRegistered =") + (registered ? QStringLiteral("true") : QStringLiteral("false")));
    PurLogic *logic = registered ? DI::find<PurLogic>(tag) : DI::put(new PurLogic(int(id), true), tag);
    if (!logic)
        return;
    logic->showActions = false;
    CommonAlertArgs a;
    a.isGoldenScreen = true;
    a.barrierDismissible = true;
    a.onClosed = [tag, closed] {
        MineLogUtil::log(QStringLiteral("onPopInvoked"));
        DI::remove<PurLogic>(tag, true);
        if (closed)
            closed();
    };
    iShowCommonAlert(new HDPurDetailView(logic), a);
}

// ---- full list ----

HDPurListPage::HDPurListPage(PurLogic *logic, QWidget *parent)
    : QWidget(parent), _logic(logic), _searchController(std::make_unique<ISearchBarController>())
{
    setObjectName(QStringLiteral("HDPurListPage"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#HDPurListPage { background: white; }"));
    QPointer<PurLogic> lp(logic);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    auto *top = new QWidget(this);
    auto *topRow = new QHBoxLayout(top);
    topRow->setContentsMargins(16, 10, 16, 6);
    topRow->setSpacing(12);
    _search = PurSearchBar::build(logic, _searchController.get(), QString(), top);
    _search->setFixedWidth(int(1366 * 0.3));
    topRow->addWidget(_search);
    topRow->addWidget(stockviews::label(QStringLiteral("供应商："), QStringLiteral("purSupplierLabel"), top));
    const bool seeSupplier = AuthPur::supplierSee();
    _supplierBox = new ITapLabel(QString(), [lp, seeSupplier] {
        if (!lp || !seeSupplier)
            return;
        QPointer<PurLogic> lp2 = lp;
        HDSupplierListView::show({.companyId = lp->filter ? lp->filter->selectedCompany().id : 0,
                                  .tag = QStringLiteral("filter_pur"),
                                  .onSelectItem = [lp2](const Company &c) {
                                      if (!lp2 || !lp2->filter)
                                          return;
                                      lp2->filter->changeCompany(c);
                                      lp2->onRefresh(std::nullopt, true);
                                  }});
    }, top);
    _supplierBox->setObjectName(QStringLiteral("purSupplierBox"));
    _supplierBox->setFixedSize(180, 36);
    _supplierBox->setStyleSheet(QStringLiteral("#purSupplierBox { border: 1px solid #B0B0B0; border-radius: 4px; }"));
    auto *boxRow = new QHBoxLayout(_supplierBox);
    boxRow->setContentsMargins(8, 0, 8, 0);
    _supplierName = stockviews::label(QString(), QStringLiteral("purSupplierName"), _supplierBox, 14, false,
                                      seeSupplier ? IColors::c_text_black() : IColors::c_text_gray());
    boxRow->addWidget(_supplierName, 1);
    boxRow->addWidget(IImage::assetSvg(QStringLiteral("icon_drop_down_shap"), {.iconSize = QSizeF(12, 12)}, _supplierBox));
    topRow->addWidget(_supplierBox);
    topRow->addStretch();
    if (seeSupplier)
        topRow->addWidget(stockviews::button(QStringLiteral("供应商"), QStringLiteral("purSupplierButton"), top,
                                             [] {
                                                 HDSupplierListView::show({.onPopInvokedWithResult = [](bool, const std::any &) {
                                                     MineLogUtil::log(QStringLiteral("from SupplierHomePage pop"));
                                                 }});
                                             },
                                             false, QStringLiteral("icon_supplier")));
    if (AuthPur::add())
        topRow->addWidget(stockviews::button(QStringLiteral("新增进退货"), QStringLiteral("purAddButton"), top,
                                             [lp] {
                                                 if (lp)
                                                     lp->goToAddPur();
                                             },
                                             true, QStringLiteral("icon_add")));
    col->addWidget(top);

    auto *second = new QWidget(this);
    auto *secondRow = new QHBoxLayout(second);
    secondRow->setContentsMargins(16, 0, 16, 6);
    CommonFilterLogic *filter = logic->filter;
    ICustomDateViewArgs da;
    da.timeItem = filter ? filter->timeRange() : TimeItem();
    da.dateType = DateType::trans;
    da.margin = QMargins();
    da.onChanged = [lp](const TimeItem &t) {
        if (!lp || !lp->filter)
            return;
        lp->filter->changeTime(t);
        lp->onRefresh(std::nullopt, true);
    };
    secondRow->addWidget(new ICustomDateView(da, second), 1);
    auto tick = [second, secondRow, lp](const QString &text, const QString &name, bool checked, std::function<void(bool)> changed) {
        auto *box = new QCheckBox(text, second);
        box->setObjectName(name);
        box->setChecked(checked);
        QObject::connect(box, &QCheckBox::toggled, second, [lp, changed](bool on) {
            if (!lp)
                return;
            changed(on);
            lp->onRefresh(std::nullopt, true);
        });
        secondRow->addWidget(box);
    };
    if (filter) {
        tick(QStringLiteral("隐藏作废单据"), QStringLiteral("purHideInvalid"), filter->hideInvalid(),
             [filter](bool on) { filter->changeHideInvalid(on); });
        tick(QStringLiteral("进货"), QStringLiteral("purKindPur"), filter->purStatuses().contains(PurStatus::onlyPur),
             [filter](bool) { filter->changePurStatus(PurStatus::onlyPur); });
        tick(QStringLiteral("退货"), QStringLiteral("purKindReturn"), filter->purStatuses().contains(PurStatus::onlyPurReturn),
             [filter](bool) { filter->changePurStatus(PurStatus::onlyPurReturn); });
    }
    col->addWidget(second);

    QList<CommonListItem> heads = PurListCell::headerColumns();
    heads[3].titleView = [lp](QWidget *parent) -> QWidget * {
        auto *w = new QWidget(parent);
        auto *r = new QHBoxLayout(w);
        r->setContentsMargins(0, 0, 0, 0);
        r->setSpacing(4);
        r->addStretch();
        r->addWidget(stockviews::label(QStringLiteral("实付金额"), QStringLiteral("purAmountHead"), w, 14, true));
        const SortType s = lp ? lp->sortType() : SortType::normal;
        auto *mark = new ITapLabel(QString(), [lp] {
            if (lp)
                lp->nextSort();
        }, w);
        mark->setObjectName(QStringLiteral("purSortMark"));
        mark->setProperty("sortIcon", CommonListTitleView::sortIconName(s));
        mark->setFixedSize(16, 16);
        QWidget *icon = IImage::assetSvg(CommonListTitleView::sortIconName(s), {.iconSize = QSizeF(14, 14)}, mark);
        icon->setGeometry(1, 1, 14, 14);
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        r->addWidget(mark);
        return w;
    };
    auto *header = new CommonListTitleView(heads, {}, std::nullopt, this);
    header->setObjectName(QStringLiteral("purListHeader"));
    header->setAttribute(Qt::WA_StyledBackground);
    header->setStyleSheet(QStringLiteral("#purListHeader { background: #EFF9FE; }"));
    col->addWidget(header);
    connect(&logic->sortType, &RxBase::changed, this, [this, col, heads, header]() mutable {
        auto *fresh = new CommonListTitleView(heads, {}, std::nullopt, this);
        fresh->setObjectName(QStringLiteral("purListHeader"));
        fresh->setAttribute(Qt::WA_StyledBackground);
        fresh->setStyleSheet(QStringLiteral("#purListHeader { background: #EFF9FE; }"));
        delete col->replaceWidget(header, fresh);
        header->deleteLater();
        header = fresh;
    });

    _list = new PurListView(logic, true, this);
    col->addWidget(_list, 1);
    refreshFilters();
    if (filter)
        connect(&filter->selectedCompany, &RxBase::changed, this, [this] { refreshFilters(); });
}

HDPurListPage::~HDPurListPage()
{
    if (_logic) {
        _logic->searchBarController.setText = nullptr;
        _logic->searchBarController.setLabelText = nullptr;
    }
}

void HDPurListPage::refreshFilters()
{
    const QString name = _logic && _logic->filter ? _logic->filter->selectedCompany().name : QString();
    _supplierName->setText(_supplierName->fontMetrics().elidedText(name, Qt::ElideRight, 140));
}

// ---- split view ----

HDPurLisAndDetailPage::HDPurLisAndDetailPage(PurLogic *logic, QWidget *parent)
    : QWidget(parent), _logic(logic), _searchController(std::make_unique<ISearchBarController>())
{
    setObjectName(QStringLiteral("HDPurLisAndDetailPage"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#HDPurLisAndDetailPage { background: #E4F0F5; } #purLeftPane { background: white; border-radius: 8px; }"));
    QPointer<PurLogic> lp(logic);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 8, 0, 0);
    row->setSpacing(8);
    auto *left = new QWidget(this);
    left->setObjectName(QStringLiteral("purLeftPane"));
    left->setAttribute(Qt::WA_StyledBackground);
    auto *col = new QVBoxLayout(left);
    col->setContentsMargins(8, 8, 8, 8);
    col->setSpacing(6);
    auto *tools = new QHBoxLayout;
    _search = PurSearchBar::build(logic, _searchController.get(), QStringLiteral("搜索"), left);
    tools->addWidget(_search, 1);
    tools->addWidget(stockviews::iconButton(QStringLiteral("icon_filter"), QStringLiteral("purFilterButton"), left, [lp] {
        if (lp)
            lp->showFilter();
    }));
    if (AuthPur::add())
        tools->addWidget(stockviews::iconButton(QStringLiteral("icon_add"), QStringLiteral("purSplitAdd"), left, [lp] {
            if (lp)
                lp->goToAddPur();
        }));
    col->addLayout(tools);
    auto *head = new QHBoxLayout;
    head->setContentsMargins(8, 4, 8, 4);
    head->addWidget(stockviews::label(QStringLiteral("单据"), QStringLiteral("purSplitHeadBill"), left, 14, true));
    head->addStretch();
    head->addWidget(stockviews::label(QStringLiteral("实付金额"), QStringLiteral("purSplitHeadAmount"), left, 14, true));
    col->addLayout(head);
    _list = new PurListView(logic, false, left);
    col->addWidget(_list, 1);
    row->addWidget(left, 1);
    _detail = new HDPurDetailView(logic, this);
    row->addWidget(_detail);
    resizeEvent(nullptr);
}

HDPurLisAndDetailPage::~HDPurLisAndDetailPage()
{
    if (_logic) {
        _logic->searchBarController.setText = nullptr;
        _logic->searchBarController.setLabelText = nullptr;
    }
}

void HDPurLisAndDetailPage::resizeEvent(QResizeEvent *)
{
    const QWidget *win = window();
    _detail->setFixedWidth(int((win && win->width() > 0 ? win->width() : 1366) * 0.618));
}

// ---- the page ----

PurLogic *HDPurPage::purLogic()
{
    if (DI::isRegistered<PurLogic>())
        return DI::find<PurLogic>();
    return DI::put<PurLogic>();
}

HDPurPage::HDPurPage(QWidget *parent) : BaseStateful(parent), _logic(purLogic())
{
    setObjectName(QStringLiteral("HDPurPage"));
    if (_logic->isPhone) {
        auto *phone = new QVBoxLayout(this);
        phone->setContentsMargins(0, 0, 0, 0);
        _mobile = new MobilePurListPage(this);
        phone->addWidget(_mobile);
        return;
    }
    auto *content = new QWidget;
    _stack = new QStackedLayout(content);
    _full = new HDPurListPage(_logic, content);
    _split = new HDPurLisAndDetailPage(_logic, content);
    _stack->addWidget(_full);
    _stack->addWidget(_split);
    _stack->setCurrentWidget(_logic->isFullList() ? static_cast<QWidget *>(_full) : _split);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    QPointer<PurLogic> lp(_logic);
    IKeyEventHandlerArgs ka;
    ka.handlerType = KeyEventHandlerType::purList;
    ka.scanCodeCallBack = [lp](const QString &code) {
        if (lp)
            lp->scanCodeCallBack(code);
    };
    outer->addWidget(new IKeyEventHandler(content, ka, this));
    connect(&_logic->isFullList, &RxBase::changed, this, [this] {
        _stack->setCurrentWidget(_logic->isFullList() ? static_cast<QWidget *>(_full) : _split);
    });
}
