#include "ui/pages/bill/pdd/hd/hd_pdd_page.h"

#include "common/style/i_colors.h"
#include "common/utils/i_date_time.h"
#include "common/utils/i_number.h"
#include "common/utils/mine_log_util.h"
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
#include "ui/pages/bill/common/bill_product_item.h"
#include "ui/pages/bill/common/common_list_view.h"
#include "ui/pages/bill/common/common_product_items_view.h"
#include "ui/pages/bill/pdd/common/pdd_logic.h"
#include "ui/pages/bill/pur/hd/stock_bill_views.h"
#include "ui/pages/bill/pur/mobile/mobile_stock_bill_pages.h"
#include "ui/pages/filter/common_filter_logic.h"
#include "ui/pages/setting/home_mine/func_setting_center.h"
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

CommonListItem pddPageColumn(const QString &title, Qt::Alignment align)
{
    CommonListItem c;
    c.title = title;
    c.flex = 1;
    c.titleAlignment = align;
    return c;
}

QWidget *pddPageEmpty()
{
    auto *empty = new IEmptyView({.icon = QStringLiteral("icon_none_bill"), .gap = 12, .text = QStringLiteral("暂无数据")});
    empty->setObjectName(QStringLiteral("pddEmptyView"));
    return empty;
}

} // namespace

// ---- row ----

QString PddListCell::dateText(const PddTransItem &item)
{
    return IDateTime::commonFormatDateTime(item.bill_date, IDateFormat::ex_dot_y_mo_d);
}

QString PddListCell::diffText(const PddTransItem &item) { return stockviews::plainQty(item.diff_qty, int(item.qty_float_num)); }

QList<CommonListItem> PddListCell::headerColumns()
{
    return {pddPageColumn(QStringLiteral("制单日期"), Qt::AlignLeft), pddPageColumn(QStringLiteral("单据编号"), Qt::AlignCenter),
            pddPageColumn(QStringLiteral("盈亏数量"), Qt::AlignRight), pddPageColumn(QStringLiteral("制单人"), Qt::AlignRight)};
}

HDCommonListCell PddListCell::row() const
{
    HDCommonListCell row;
    row.index = index;
    if (item.id == 0)
        return row;
    const PddTransItem it = item;
    const QString m = match;
    if (isFull) {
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
        cols[2].text = diffText(it);
        cols[3].text = it.operator_name;
        row.items = cols;
    } else {
        CommonListItem c;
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
            if (isVoided(it))
                stockviews::paintVoidedTag(p, r.left() + p.fontMetrics().horizontalAdvance(d) + 6, y + (lineH - 20) / 2);
        };
        row.items = {c};
        row.background = isSelected ? IColors::c_main_default(Opa::p10) : QColor(Qt::white);
    }
    row.data = it;
    auto tap = onTap;
    if (tap)
        row.onTap = [tap](const std::any &d, int i) { tap(std::any_cast<PddTransItem>(d), i); };
    return row;
}

// ---- search bar ----

ISearchBar *PddSearchBar::build(PddLogic *logic, ISearchBarController *controller, const QString &hint, QWidget *parent)
{
    BillListSearch::BarArgs a;
    a.controller = controller;
    a.hint = hint.isEmpty() ? QStringLiteral("单据编号/商品名称/备注") : hint;
    a.objectName = QStringLiteral("pddSearchBar");
    return BillListSearch::buildBar(logic, logic, a, parent);
}

// ---- list ----

PddListView::PddListView(PddLogic *logic, bool isFull, QWidget *parent) : QWidget(parent), _logic(logic)
{
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    QPointer<PddLogic> lp(logic);
    _table = CommonListDetailView::forList(
        logic,
        [lp, isFull](int i) {
            PddListCell cell;
            cell.index = i;
            if (lp && i >= 0 && i < lp->items().size())
                cell.item = lp->items()[i];
            cell.isFull = isFull;
            cell.isSelected = lp && !lp->isFullList() && lp->selectedIndex() == i;
            cell.match = lp ? lp->searchText : QString();
            cell.onTap = [lp, isFull](const PddTransItem &item, int index) {
                if (lp)
                    lp->openRow(item, index, isFull);
            };
            return cell.row();
        },
        {.rowHeight = double(PddListCell::kFullHeight), .splitRowHeight = double(PddListCell::kCompactHeight),
         .emptyWidget = [] { return pddPageEmpty(); }},
        this);
    col->addWidget(_table, 1);
    _sum = new QWidget(this);
    _sum->setObjectName(QStringLiteral("pddSumBar"));
    _sum->setAttribute(Qt::WA_StyledBackground);
    _sum->setStyleSheet(QStringLiteral("#pddSumBar { background: #EFF9FE; }"));
    auto *row = new QHBoxLayout(_sum);
    row->setContentsMargins(16, 10, 16, 10);
    _count = stockviews::label(QString(), QStringLiteral("pddSumCount"), _sum, 14, true);
    _diff = stockviews::label(QString(), QStringLiteral("pddSumDiff"), _sum, 14, true);
    _diff->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (isFull) {
        row->addWidget(_count, 2);
        row->addWidget(_diff, 1);
        row->addStretch(1);
    } else {
        row->addWidget(_count);
        row->addStretch();
        row->addWidget(_diff);
    }
    col->addWidget(_sum);
    updateSum();
    connect(&logic->total, &RxBase::changed, this, [this] { updateSum(); });
    connect(&logic->items, &RxBase::changed, this, [this] { updateSum(); });
    connect(&logic->selectedIndex, &RxBase::changed, this, [this] { _table->reloadItems(); });
}

void PddListView::updateSum()
{
    _sum->setVisible(_logic->total() != 0 && !_logic->items().isEmpty());
    _count->setText(QStringLiteral("合计：共") + QString::number(_logic->total()) + QStringLiteral("单"));
    _diff->setText(stockviews::plainQty(_logic->pddTrans.sum_diff_qty, FuncSettingCenter::qtyDigit()));
}

// ---- detail pieces ----

QString PddDetailViews::codeText() const
{
    const QString code = _logic->pddDetail().base.code;
    return code.isEmpty() ? QString() : QStringLiteral("单据编号：") + code;
}
QString PddDetailViews::billDateText() const { return QStringLiteral("单据日期：") + _logic->pddDetail().base.bill_date; }
QString PddDetailViews::operatorText() const
{
    return QStringLiteral("制单人") + QStringLiteral("：") + _logic->pddDetail().base.operator_name;
}
QString PddDetailViews::remarkText() const { return QStringLiteral("备注：") + _logic->pddDetail().base.remark; }

QWidget *PddDetailViews::lines(QWidget *parent) const
{
    const Pdd &pdd = _logic->pddDetail();
    if (pdd.items.isEmpty())
        return nullptr;
    const QList<BillProductItem> items = BillProductsDispatcher::toProductItemsWith(false, pdd.items, ValueStatus::all);
    auto *view = new CommonProductItemsView(BillType::pdd, items, QStringLiteral("z"), {},
                                            int(pdd.base.qty_float_num > 0 ? pdd.base.qty_float_num : 2), parent);
    view->setObjectName(QStringLiteral("pddDetailLines"));
    return view;
}

QWidget *PddDetailViews::bottom(QWidget *parent, bool spanWidth) const
{
    if (!_logic->isShowDetailBottom || _logic->isInvalid() || !AuthPdd::scrap())
        return nullptr;
    auto *w = new QWidget(parent);
    w->setObjectName(QStringLiteral("pddDetailActions"));
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(16, 8, 16, 8);
    if (!spanWidth)
        row->addStretch();
    QPointer<PddLogic> lp(_logic);
    row->addWidget(stockviews::button(QStringLiteral("作废"), QStringLiteral("pddInvalidButton"), w,
                                      [lp] {
                                          if (lp)
                                              lp->toInvalidThisBill();
                                      },
                                      false),
                   spanWidth ? 1 : 0);
    return w;
}

// ---- detail pane ----

HDPddDetailView::HDPddDetailView(PddLogic *logic, QWidget *parent) : QWidget(parent), _logic(logic)
{
    setObjectName(QStringLiteral("HDPddDetailView"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#HDPddDetailView { background: white; }"));
    _col = new QVBoxLayout(this);
    _col->setContentsMargins(0, 0, 0, 0);
    _col->setSpacing(0);
    rebuild();
    connect(&logic->pddDetail, &RxBase::changed, this, [this] { rebuild(); });
    connect(&logic->detailLoading, &RxBase::changed, this, [this] { rebuild(); });
}

void HDPddDetailView::rebuild()
{
    IWidgetUtil::clearLayout(_col);
    _stamp = nullptr;
    PddLogic *logic = _logic;
    QPointer<PddLogic> lp(logic);
    PddDetailViews views(logic);
    if (logic->isDetailMode) {
        NavigationBarOptions o;
        o.titleText = QStringLiteral("盘点单");
        o.leadCallback = [](const QString &) { IRouter::pop(); };
        _col->addWidget(BasePageBar::build(o, this));
    }
    auto *title = new QWidget(this);
    auto *titleRow = new QHBoxLayout(title);
    titleRow->setContentsMargins(16, 10, 16, 6);
    if (!logic->isDetailMode) {
        auto *close = new ITapLabel([lp] {
            if (lp)
                lp->closeDetail();
        }, title);
        close->setObjectName(QStringLiteral("pddDetailClose"));
        close->setFixedSize(20, 20);
        QWidget *icon = IImage::assetSvg(QStringLiteral("icon_close"), {.iconSize = QSizeF(20, 20)}, close);
        icon->setGeometry(0, 0, 20, 20);
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        titleRow->addWidget(close);
    }
    titleRow->addStretch();
    titleRow->addWidget(stockviews::label(views.codeText(), QStringLiteral("pddDetailCode"), title));
    _col->addWidget(title);
    if (logic->detailLoading()) {
        QWidget *loading = ICommonRefresher::loadingItem(this);
        loading->setObjectName(QStringLiteral("pddDetailLoading"));
        _col->addWidget(loading, 1);
        return;
    }
    if (logic->pddDetail().base.id == 0) {
        _col->addWidget(pddPageEmpty(), 1);
        return;
    }
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *body = new QWidget(scroll);
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(16, 8, 16, 16);
    col->setSpacing(10);
    if (!logic->isDetailMode)
        col->addWidget(stockviews::label(QStringLiteral("盘点单"), QStringLiteral("pddDetailHeading"), body, 18, true), 0, Qt::AlignHCenter);
    auto *facts = new QHBoxLayout;
    facts->addStretch();
    facts->addWidget(stockviews::label(views.billDateText(), QStringLiteral("pddDetailDate"), body));
    facts->addSpacing(24);
    facts->addWidget(stockviews::label(views.operatorText(), QStringLiteral("pddDetailOperator"), body));
    facts->addStretch();
    col->addLayout(facts);
    col->addWidget(stockviews::label(views.remarkText(), QStringLiteral("pddDetailRemark"), body));
    if (QWidget *l = views.lines(body))
        col->addWidget(l);
    col->addStretch();
    scroll->setWidget(body);
    _col->addWidget(scroll, 1);
    if (QWidget *b = views.bottom(this))
        _col->addWidget(b);
    if (logic->isInvalid()) {
        _stamp = stockviews::voidedStamp(this);
        _stamp->show();
        _stamp->raise();
        resizeEvent(nullptr);
    }
}

void HDPddDetailView::resizeEvent(QResizeEvent *)
{
    if (_stamp)
        _stamp->move(width() - _stamp->width() - 24, 60);
}

void HDPddDetailView::showView(int64_t id, std::function<void()> closed)
{
    const QString tag = QStringLiteral("report_pdd");
    const bool registered = DI::isRegistered<PddLogic>(tag);
    MineLogUtil::log(QStringLiteral("isRegistered =") + (registered ? QStringLiteral("true") : QStringLiteral("false")));
    PddLogic *logic = registered ? DI::find<PddLogic>(tag) : DI::put(new PddLogic(int(id), true), tag);
    if (!logic)
        return;
    CommonAlertArgs a;
    a.isGoldenScreen = true;
    a.barrierDismissible = true;
    a.onClosed = [tag, closed] {
        MineLogUtil::log(QStringLiteral("onPopInvoked"));
        DI::remove<PddLogic>(tag, true);
        if (closed)
            closed();
    };
    iShowCommonAlert(new HDPddDetailView(logic), a);
}

// ---- full list ----

HDPddListPage::HDPddListPage(PddLogic *logic, QWidget *parent)
    : QWidget(parent), _logic(logic), _searchController(std::make_unique<ISearchBarController>())
{
    setObjectName(QStringLiteral("HDPddListPage"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#HDPddListPage { background: white; }"));
    QPointer<PddLogic> lp(logic);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto *top = new QWidget(this);
    auto *topRow = new QHBoxLayout(top);
    topRow->setContentsMargins(16, 10, 16, 6);
    _search = PddSearchBar::build(logic, _searchController.get(), QString(), top);
    _search->setFixedWidth(int(1366 * 0.3));
    topRow->addWidget(_search);
    topRow->addStretch();
    if (AuthPdd::add())
        topRow->addWidget(stockviews::button(QStringLiteral("新增盘点单"), QStringLiteral("pddAddButton"), top,
                                             [lp] {
                                                 if (lp)
                                                     lp->goToAddPdd();
                                             },
                                             true, QStringLiteral("icon_add")));
    col->addWidget(top);
    auto *second = new QWidget(this);
    auto *secondRow = new QHBoxLayout(second);
    secondRow->setContentsMargins(16, 0, 16, 6);
    ICustomDateViewArgs da;
    da.timeItem = logic->filter ? logic->filter->timeRange() : TimeItem();
    da.dateType = DateType::trans;
    da.margin = QMargins();
    da.onChanged = [lp](const TimeItem &t) {
        if (lp)
            lp->changeTime(t);
    };
    secondRow->addWidget(new ICustomDateView(da, second), 1);
    auto *hide = new QCheckBox(QStringLiteral("隐藏作废单据"), second);
    hide->setObjectName(QStringLiteral("pddHideInvalid"));
    hide->setChecked(logic->filter ? logic->filter->hideInvalid() : true);
    connect(hide, &QCheckBox::toggled, this, [lp](bool on) {
        if (lp)
            lp->changeHideInvalid(on);
    });
    secondRow->addWidget(hide);
    col->addWidget(second);
    auto *header = new CommonListTitleView(PddListCell::headerColumns(), {}, std::nullopt, this);
    header->setObjectName(QStringLiteral("pddListHeader"));
    col->addWidget(header);
    _list = new PddListView(logic, true, this);
    col->addWidget(_list, 1);
}

HDPddListPage::~HDPddListPage()
{
    if (_logic) {
        _logic->searchBarController.setText = nullptr;
        _logic->searchBarController.setLabelText = nullptr;
    }
}

// ---- split ----

HDPddLisAndDetailPage::HDPddLisAndDetailPage(PddLogic *logic, QWidget *parent)
    : QWidget(parent), _logic(logic), _searchController(std::make_unique<ISearchBarController>())
{
    setObjectName(QStringLiteral("HDPddLisAndDetailPage"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#HDPddLisAndDetailPage { background: #E4F0F5; } #pddLeftPane { background: white; border-radius: 8px; }"));
    QPointer<PddLogic> lp(logic);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 8, 0, 0);
    row->setSpacing(8);
    auto *left = new QWidget(this);
    left->setObjectName(QStringLiteral("pddLeftPane"));
    left->setAttribute(Qt::WA_StyledBackground);
    auto *col = new QVBoxLayout(left);
    col->setContentsMargins(8, 8, 8, 8);
    auto *tools = new QHBoxLayout;
    tools->addWidget(PddSearchBar::build(logic, _searchController.get(), QStringLiteral("搜索"), left), 1);
    tools->addWidget(stockviews::iconButton(QStringLiteral("icon_filter"), QStringLiteral("pddFilterButton"), left, [lp] {
        if (lp)
            lp->showFilter();
    }));
    if (AuthPdd::add())
        tools->addWidget(stockviews::iconButton(QStringLiteral("icon_add"), QStringLiteral("pddSplitAdd"), left, [lp] {
            if (lp)
                lp->goToAddPdd();
        }));
    col->addLayout(tools);
    auto *head = new QHBoxLayout;
    head->addWidget(stockviews::label(QStringLiteral("单据"), QStringLiteral("pddSplitHeadBill"), left, 14, true));
    head->addStretch();
    head->addWidget(stockviews::label(QStringLiteral("盈亏数量"), QStringLiteral("pddSplitHeadDiff"), left, 14, true));
    col->addLayout(head);
    _list = new PddListView(logic, false, left);
    col->addWidget(_list, 1);
    row->addWidget(left, 1);
    _detail = new HDPddDetailView(logic, this);
    row->addWidget(_detail);
    resizeEvent(nullptr);
}

HDPddLisAndDetailPage::~HDPddLisAndDetailPage()
{
    if (_logic) {
        _logic->searchBarController.setText = nullptr;
        _logic->searchBarController.setLabelText = nullptr;
    }
}

void HDPddLisAndDetailPage::resizeEvent(QResizeEvent *)
{
    const QWidget *win = window();
    _detail->setFixedWidth(int((win && win->width() > 0 ? win->width() : 1366) * 0.618));
}

// ---- page ----

PddLogic *HDPddPage::pddLogic()
{
    if (DI::isRegistered<PddLogic>())
        return DI::find<PddLogic>();
    return DI::put<PddLogic>();
}

HDPddPage::HDPddPage(QWidget *parent) : BaseStateful(parent), _logic(pddLogic())
{
    setObjectName(QStringLiteral("HDPddPage"));
    MineLogUtil::log(QStringLiteral("HDPddPage HDPddPage HDPddPage"));
    if (_logic->isPhone) {
        auto *phone = new QVBoxLayout(this);
        phone->setContentsMargins(0, 0, 0, 0);
        _mobile = new MobilePddListPage(this);
        phone->addWidget(_mobile);
        return;
    }
    auto *content = new QWidget;
    _stack = new QStackedLayout(content);
    _full = new HDPddListPage(_logic, content);
    _split = new HDPddLisAndDetailPage(_logic, content);
    _stack->addWidget(_full);
    _stack->addWidget(_split);
    _stack->setCurrentWidget(_logic->isFullList() ? static_cast<QWidget *>(_full) : _split);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    QPointer<PddLogic> lp(_logic);
    IKeyEventHandlerArgs ka;
    ka.handlerType = KeyEventHandlerType::pddList;
    ka.scanCodeCallBack = [lp](const QString &code) {
        if (lp)
            lp->scanCodeCallBack(code);
    };
    outer->addWidget(new IKeyEventHandler(content, ka, this));
    connect(&_logic->isFullList, &RxBase::changed, this, [this] {
        _stack->setCurrentWidget(_logic->isFullList() ? static_cast<QWidget *>(_full) : _split);
    });
}
