#include "ui/pages/bill/pur/mobile/mobile_stock_bill_pages.h"

#include "common/style/i_colors.h"
#include "router/i_router.h"
#include "ui/base/di.h"
#include "ui/component/bar/i_search_bar.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/key_event/i_key_event_handler.h"
#include "ui/component/picker/i_custom_date_view.h"
#include "ui/component/refresh/i_common_refresher.h"
#include "ui/pages/bill/pdd/common/pdd_logic.h"
#include "ui/pages/bill/pdd/hd/hd_pdd_page.h"
#include "ui/pages/bill/pur/common/pur_logic.h"
#include "ui/pages/bill/pur/hd/hd_pur_page.h"
#include "ui/pages/bill/pur/hd/stock_bill_views.h"
#include "ui/pages/filter/common_filter_logic.h"
#include "ui/pages/setting/home_mine/func_setting_center.h"
#include "ui/pages/setting/role_auth/auth_checks.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

void mobileStockClear(QLayout *layout)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        else if (QLayout *l = item->layout())
            mobileStockClear(l);
        delete item;
    }
}

// Label left, value right: the phone form of a detail piece.
QWidget *mobileStockPair(const QString &label, const QString &value, const QString &name, QWidget *parent)
{
    auto *w = new QWidget(parent);
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(16, 6, 16, 6);
    row->addWidget(stockviews::label(label, name + QStringLiteral("Label"), w, 14, false, IColors::c_text_gray()));
    row->addStretch();
    row->addWidget(stockviews::label(value, name, w));
    return w;
}

QWidget *mobileStockDivider(QWidget *parent)
{
    auto *d = new QWidget(parent);
    d->setFixedHeight(8);
    d->setAttribute(Qt::WA_StyledBackground);
    d->setStyleSheet(QStringLiteral("background: #E4F0F5;"));
    return d;
}

QWidget *mobileStockAddTail(bool allowed, std::function<void()> onTap, QWidget *parent)
{
    if (!allowed)
        return nullptr;
    return stockviews::iconButton(QStringLiteral("icon_add"), QStringLiteral("add"), parent, std::move(onTap));
}

template <typename Logic>
Logic *mobileStockLogic()
{
    return DI::isRegistered<Logic>() ? DI::find<Logic>() : DI::put<Logic>();
}

} // namespace

// ---- purchase list ----

MobilePurListPage::MobilePurListPage(QWidget *parent)
    : BaseStateful(parent), _logic(mobileStockLogic<PurLogic>()), _searchController(std::make_unique<ISearchBarController>())
{
    setObjectName(QStringLiteral("MobilePurListPage"));
    QPointer<PurLogic> lp(_logic);
    auto *content = new QWidget;
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    NavigationBarOptions nav;
    nav.titleText = QStringLiteral("进退货");
    if (QWidget *add = mobileStockAddTail(AuthPur::add(), [lp] { if (lp) lp->goToAddPur(); }, content))
        nav.tails = {add};
    col->addWidget(navigationBar(nav));
    col->addWidget(PurSearchBar::build(_logic, _searchController.get(), QStringLiteral("单号/供应商/商品/备注"), content));
    col->addWidget(new MobileTimeView(_logic->filter ? _logic->filter->timeRange() : TimeItem(),
                                      [lp](const TimeItem &t) {
                                          if (!lp || !lp->filter)
                                              return;
                                          lp->filter->timeRange = t;
                                          lp->onRefresh();
                                      },
                                      QMargins(16, 14, 16, 14), content));
    _list = new PurListView(_logic, false, content);
    col->addWidget(_list, 1);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    IKeyEventHandlerArgs ka;
    ka.handlerType = KeyEventHandlerType::mobilePurList;
    ka.scanCodeCallBack = [lp](const QString &code) {
        if (lp)
            lp->scanCodeCallBack(code);
    };
    outer->addWidget(new IKeyEventHandler(content, ka, this));
}

MobilePurListPage::~MobilePurListPage()
{
    if (_logic) {
        _logic->searchBarController.setText = nullptr;
        _logic->searchBarController.setLabelText = nullptr;
    }
}

// ---- purchase detail ----

MobilePurDetailPage::MobilePurDetailPage(QWidget *parent) : BaseStateful(parent), _logic(mobileStockLogic<PurLogic>())
{
    setObjectName(QStringLiteral("MobilePurDetailPage"));
    _col = new QVBoxLayout(this);
    _col->setContentsMargins(0, 0, 0, 0);
    _col->setSpacing(0);
    rebuild();
    connect(&_logic->purDetail, &RxBase::changed, this, [this] { rebuild(); });
    connect(&_logic->detailLoading, &RxBase::changed, this, [this] { rebuild(); });
}

void MobilePurDetailPage::rebuild()
{
    mobileStockClear(_col);
    NavigationBarOptions nav;
    nav.titleText = QStringLiteral("进退货单详情");
    nav.leadCallback = [](const QString &) { IRouter::pop(); };
    _col->addWidget(navigationBar(nav));
    if (_logic->detailLoading()) {
        _col->addWidget(ICommonRefresher::loadingItem(this), 1);
        return;
    }
    const PurDetailViews views(_logic);
    const PurBase &b = _logic->purDetail().base;
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *body = new QWidget(scroll);
    body->setObjectName(QStringLiteral("mobilePurDetailBody"));
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, 8, 0, 8);
    col->setSpacing(0);
    col->addWidget(mobileStockPair(QStringLiteral("供应商："), AuthPur::supplierSee() ? b.company_name : QStringLiteral("****"),
                                   QStringLiteral("mobilePurSupplier"), body));
    col->addWidget(mobileStockPair(QStringLiteral("单据编号："), b.code, QStringLiteral("mobilePurCode"), body));
    col->addWidget(mobileStockPair(QStringLiteral("单据日期："), b.bill_date, QStringLiteral("mobilePurDate"), body));
    col->addWidget(mobileStockPair(QStringLiteral("备注："), b.remark, QStringLiteral("mobilePurRemark"), body));
    col->addWidget(mobileStockDivider(body));
    if (QWidget *l = views.layoutPurList(body, true))
        col->addWidget(l);
    if (QWidget *l = views.layoutPurList(body, false))
        col->addWidget(l);
    auto *sums = new QVBoxLayout;
    sums->setContentsMargins(16, 8, 16, 8);
    sums->addWidget(views.layoutDiscount(body), 0, Qt::AlignRight);
    sums->addWidget(views.layoutTotalAmt(body), 0, Qt::AlignRight);
    col->addLayout(sums);
    col->addStretch();
    scroll->setWidget(body);
    _col->addWidget(scroll, 1);
    if (_logic->isInvalid()) {
        QWidget *stamp = stockviews::voidedStamp(body);
        stamp->move(1366 / 2 - 120, 10);
        stamp->show();
        stamp->raise();
    }
    if (QWidget *bottom = views.layoutBottomLayout(this, true))
        _col->addWidget(bottom);
}

// ---- stocktake list ----

MobilePddListPage::MobilePddListPage(QWidget *parent)
    : BaseStateful(parent), _logic(mobileStockLogic<PddLogic>()), _searchController(std::make_unique<ISearchBarController>())
{
    setObjectName(QStringLiteral("MobilePddListPage"));
    QPointer<PddLogic> lp(_logic);
    auto *content = new QWidget;
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    NavigationBarOptions nav;
    nav.titleText = QStringLiteral("盘点");
    if (QWidget *add = mobileStockAddTail(AuthPdd::add(), [lp] { if (lp) lp->goToAddPdd(); }, content))
        nav.tails = {add};
    col->addWidget(navigationBar(nav));
    col->addWidget(PddSearchBar::build(_logic, _searchController.get(), QString(), content));
    col->addWidget(new MobileTimeView(_logic->filter ? _logic->filter->timeRange() : TimeItem(),
                                      [lp](const TimeItem &t) {
                                          if (lp)
                                              lp->changeTime(t);
                                      },
                                      QMargins(16, 14, 16, 14), content));
    auto *head = new QHBoxLayout;
    head->setContentsMargins(16, 4, 16, 4);
    head->addWidget(stockviews::label(QStringLiteral("单据"), QStringLiteral("mobilePddHeadBill"), content, 14, true));
    head->addStretch();
    head->addWidget(stockviews::label(QStringLiteral("盈亏数量"), QStringLiteral("mobilePddHeadDiff"), content, 14, true));
    col->addLayout(head);
    _list = new PddListView(_logic, false, content);
    col->addWidget(_list, 1);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    IKeyEventHandlerArgs ka;
    ka.handlerType = KeyEventHandlerType::mobilePddList;
    ka.scanCodeCallBack = [lp](const QString &code) {
        if (lp)
            lp->scanCodeCallBack(code);
    };
    outer->addWidget(new IKeyEventHandler(content, ka, this));
}

MobilePddListPage::~MobilePddListPage()
{
    if (_logic) {
        _logic->searchBarController.setText = nullptr;
        _logic->searchBarController.setLabelText = nullptr;
    }
}

// ---- stocktake detail ----

MobilePddDetailPage::MobilePddDetailPage(QWidget *parent) : BaseStateful(parent), _logic(mobileStockLogic<PddLogic>())
{
    setObjectName(QStringLiteral("MobilePddDetailPage"));
    _col = new QVBoxLayout(this);
    _col->setContentsMargins(0, 0, 0, 0);
    _col->setSpacing(0);
    rebuild();
    connect(&_logic->pddDetail, &RxBase::changed, this, [this] { rebuild(); });
    connect(&_logic->detailLoading, &RxBase::changed, this, [this] { rebuild(); });
}

void MobilePddDetailPage::rebuild()
{
    mobileStockClear(_col);
    NavigationBarOptions nav;
    nav.titleText = QStringLiteral("盘点单详情");
    nav.leadCallback = [](const QString &) { IRouter::pop(); };
    _col->addWidget(navigationBar(nav));
    if (_logic->detailLoading()) {
        _col->addWidget(ICommonRefresher::loadingItem(this), 1);
        return;
    }
    const PddDetailViews views(_logic);
    const PddBase &b = _logic->pddDetail().base;
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *body = new QWidget(scroll);
    body->setObjectName(QStringLiteral("mobilePddDetailBody"));
    body->setAttribute(Qt::WA_StyledBackground);
    body->setStyleSheet(QStringLiteral("#mobilePddDetailBody { background: white; }"));
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, 8, 0, 8);
    col->setSpacing(0);
    col->addWidget(mobileStockPair(QStringLiteral("单据编号："), b.code, QStringLiteral("mobilePddCode"), body));
    col->addWidget(mobileStockPair(QStringLiteral("制单人："), b.operator_name, QStringLiteral("mobilePddOperator"), body));
    col->addWidget(mobileStockPair(QStringLiteral("单据日期："), b.bill_date, QStringLiteral("mobilePddDate"), body));
    col->addWidget(mobileStockPair(QStringLiteral("备注："), b.remark, QStringLiteral("mobilePddRemark"), body));
    col->addWidget(mobileStockDivider(body));
    if (QWidget *l = views.lines(body))
        col->addWidget(l);
    col->addWidget(mobileStockDivider(body));
    const int digits = int(b.qty_float_num > 0 ? b.qty_float_num : 2);
    const bool negative = b.diff_qty < 0;
    auto *difRow = new QHBoxLayout;
    difRow->setContentsMargins(16, 8, 16, 8);
    difRow->addWidget(stockviews::label(QStringLiteral("盈亏数："), QStringLiteral("mobilePddDifLabel"), body));
    difRow->addStretch();
    difRow->addWidget(stockviews::label((negative ? QString() : QStringLiteral("+")) + QStringLiteral(" ") +
                                            stockviews::plainQty(b.diff_qty, digits),
                                        QStringLiteral("mobilePddDif"), body, 16, true,
                                        negative ? IColors::c_text_red() : IColors::c_main_default()));
    col->addLayout(difRow);
    col->addStretch();
    scroll->setWidget(body);
    _col->addWidget(scroll, 1);
    if (_logic->isInvalid()) {
        QWidget *stamp = stockviews::voidedStamp(body);
        stamp->move(1366 / 2 - 120, 10);
        stamp->show();
        stamp->raise();
    }
    if (QWidget *bottom = views.bottom(this, true))
        _col->addWidget(bottom);
}
