#include "ui/pages/product/tab/hd/hd_tab_product_page.h"

#include "common/utils/mine_log_util.h"
#include "router/i_build_page.h"
#include "ui/component/key_event/i_key_event_handler.h"
#include "ui/mainstay/common_tab_logic.h"
#include "ui/component/segment/i_sliding_segment_control.h"
#include "ui/pages/bill/pdd/common/pdd_logic.h"
#include "ui/pages/bill/pdd/hd/hd_pdd_page.h"
#include "ui/pages/bill/pur/common/pur_logic.h"
#include "ui/pages/bill/pur/hd/hd_pur_page.h"
#include "ui/pages/product/tab/common/tab_product_logic.h"
#include "ui/pages/product/tab/hd/hd_product_list_page.h"

#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

HDTabProductPage::HDTabProductPage(TabProductLogic *logic, QWidget *parent) : BaseStateful(parent), _logic(logic)
{
    setObjectName(QStringLiteral("HDTabProductPage"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    _pages = new QStackedWidget(this);
    // A sub-tab's page, and with it its controller, is made when the sub-tab is first shown.
    for (const IMenu &m : _logic->tabMenus()) {
        _marks << m.mark;
        _pages->addWidget(new QWidget(_pages));
    }
    col->addWidget(_pages);
    QPointer<HDTabProductPage> self(this);
    _logic->tabChangeCallback = [self](int index) {
        MineLogUtil::log(QStringLiteral("product tab tab tab tab: ") + QString::number(index));
        if (self)
            self->jumpTo(index);
    };
    QTimer::singleShot(0, this, [self] {
        if (!self || !self->_logic)
            return;
        self->_logic->currentMenu = self->_logic->findTabMenu(self->_logic->tabIndex);
        if (self->_logic->tabIndex < self->_pages->count())
            self->showPage(self->_logic->tabIndex);
        self->_logic->sendBuryPoint();
    });
}

HDTabProductPage::~HDTabProductPage()
{
    MineLogUtil::log(QStringLiteral("HDTabProductPage"));
    if (_logic)
        _logic->tabChangeCallback = nullptr;
}

void HDTabProductPage::jumpTo(int index)
{
    _logic->currentMenu = _logic->findTabMenu(index);
    if (index >= 0 && index < _pages->count())
        showPage(index);
    _logic->sendBuryPoint();
    switch (_logic->currentMenu.mark) {
    case MenuMark::proPur: IKeyEventHandlerBinding::setCurrentHandlerType(KeyEventHandlerType::purList); break;
    case MenuMark::proProduct: IKeyEventHandlerBinding::setCurrentHandlerType(KeyEventHandlerType::productList); break;
    case MenuMark::proPdd: IKeyEventHandlerBinding::setCurrentHandlerType(KeyEventHandlerType::pddList); break;
    default: IKeyEventHandlerBinding::setCurrentHandlerType(KeyEventHandlerType::none); break;
    }
}

void HDTabProductPage::showPage(int index)
{
    if (_built.contains(index)) {
        _pages->setCurrentIndex(index);
        return;
    }
    QWidget *page = nullptr;
    switch (_marks.value(index)) {
    case MenuMark::proProduct: page = new HDProductListPage(_pages); break;
    case MenuMark::proPdd: page = new HDPddPage(stockBillLogic<PddLogic>(_logic->stockBills()), _pages); break;
    case MenuMark::proPur: page = new HDPurPage(stockBillLogic<PurLogic>(_logic->stockBills()), _pages); break;
    default: break;
    }
    _built << index;
    if (page) {
        QWidget *stand = _pages->widget(index);
        _pages->insertWidget(index, page);
        _pages->removeWidget(stand);
        delete stand;
    }
    _pages->setCurrentIndex(index);
}

namespace {

// The sub-tab titles in the frame's title bar; with fewer than two the frame keeps its plain title.
QWidget *productTitleTabs(TabProductLogic *logic, QWidget *parent)
{
    const QStringList tabs = logic->tabs();
    if (tabs.size() < 2)
        return nullptr;
    ISlidingSegmentArgs<int> a;
    for (int i = 0; i < tabs.size(); ++i)
        a.children.append({i, tabs[i]});
    a.initialValue = logic->tabIndex;
    QPointer<TabProductLogic> guard(logic);
    a.onValueChanged = [guard](const int &i) {
        if (!guard || i == guard->tabIndex)
            return;
        guard->sendTabBarOnTap(i);
        guard->viewDidAppear();
    };
    auto *seg = new ISlidingSegmentControl<int>(a, parent);
    seg->setObjectName(QStringLiteral("ProductTitleTabs"));
    return seg;
}

} // namespace

void registerProductTabPages(StockBillPorts stockBills)
{
    IBuildPage::registerPage(QStringLiteral("/hd_tab_product"),
                             [stockBills](const SendArguments &) { return new HDTabProductPage(TabProductLogic::obtain(stockBills)); });
    TabControllers::add(MenuMark::product, {[stockBills]() -> BaseController * { return TabProductLogic::obtain(stockBills); },
                                            [stockBills](QWidget *parent) { return productTitleTabs(TabProductLogic::obtain(stockBills), parent); }});
}
