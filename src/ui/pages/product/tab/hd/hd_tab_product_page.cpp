/*
 * Builds the goods tab: a stack with one sub-page per permitted menu entry, plus the segment
 * control that stands in the title bar. TabProductLogic::pages() returns light holders, and each
 * holder makes its real page at its first show, so an unopened sub-tab costs almost nothing. The
 * title segment passes taps to the logic, and the page hears of a change through the logic's
 * tabChangeCallback, which ends in jumpTo. The logic may outlive the page, so the callback is
 * guarded and cleared in the destructor.
 */
#include "ui/pages/product/tab/hd/hd_tab_product_page.h"

#include "common/utils/mine_log_util.h"
#include "router/i_build_page.h"
#include "ui/component/key_event/i_key_event_handler.h"
#include "ui/mainstay/common_tab_logic.h"
#include "ui/mainstay/tab_sub_pages.h"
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

#include <utility>

namespace {

// A sub-tab's page: what it shows, and with it its controller, is made when it is first shown.
class ProductSubTabPage : public QWidget {
public:
    // The layout is made up front because showEvent adds the real page to it later.
    explicit ProductSubTabPage(std::function<QWidget *(QWidget *parent)> make) : _make(std::move(make))
    {
        auto *col = new QVBoxLayout(this);
        col->setContentsMargins(0, 0, 0, 0);
    }

protected:
    void showEvent(QShowEvent *e) override
    {
        QWidget::showEvent(e);
        if (!_make)
            return;
        // The member is emptied before the factory runs, so a show event that arrives while the
        // page is being made finds nothing to make, and later shows return early above.
        const auto make = std::exchange(_make, {});
        layout()->addWidget(make(this));
    }

private:
    std::function<QWidget *(QWidget *parent)> _make;
};

} // namespace

// The holders follow the order of tabMenus() and have no parent yet. A menu entry with another
// mark gets no holder.
QList<QWidget *> TabProductLogic::pages()
{
    QList<QWidget *> made;
    // A local copy lets the factories capture the ports by value instead of this, as they run long
    // after pages() has returned.
    const StockBillPorts ports = _stockBills;
    for (const IMenu &m : tabMenus()) {
        switch (m.mark) {
        case MenuMark::proProduct: made << new ProductSubTabPage([](QWidget *parent) { return new HDProductListPage(parent); }); break;
        case MenuMark::proPdd:
            made << new ProductSubTabPage([ports](QWidget *parent) { return new HDPddPage(stockBillLogic<PddLogic>(ports), parent); });
            break;
        case MenuMark::proPur:
            made << new ProductSubTabPage([ports](QWidget *parent) { return new HDPurPage(stockBillLogic<PurLogic>(ports), parent); });
            break;
        default: break;
        }
    }
    return made;
}

// The logic must not be null: it is used unguarded while the page is built.
HDTabProductPage::HDTabProductPage(TabProductLogic *logic, QWidget *parent) : BaseStateful(parent), _logic(logic)
{
    setObjectName(QStringLiteral("HDTabProductPage"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    _pages = new QStackedWidget(this);
    buildPageView();
    col->addWidget(_pages);
    QPointer<HDTabProductPage> self(this);
    // The logic has a single callback slot, so a page built later on the same logic takes it over
    // from an earlier one.
    _logic->tabChangeCallback = [self](int index) {
        MineLogUtil::log(QStringLiteral("product tab tab tab tab: ") + QString::number(index));
        if (self)
            self->jumpTo(index);
    };
    // Runs on the next turn of the event loop, once construction is complete. It brings the
    // logic's current menu and the stack to the logic's tab index; with this as context, it is
    // dropped if the page dies first.
    QTimer::singleShot(0, this, [self] {
        if (!self || !self->_logic)
            return;
        self->_logic->currentMenu = self->_logic->findTabMenu(self->_logic->tabIndex);
        if (self->_logic->tabIndex < self->_pages->count())
            self->_pages->setCurrentIndex(self->_logic->tabIndex);
        self->_logic->sendBuryPoint();
    });
}

// Clearing the slot leaves a surviving logic without a callback into a dead page. The logic may
// also be gone first, hence the check.
HDTabProductPage::~HDTabProductPage()
{
    MineLogUtil::log(QStringLiteral("HDTabProductPage"));
    if (_logic)
        _logic->tabChangeCallback = nullptr;
}

void HDTabProductPage::buildPageView()
{
    // Hidden while filled, so only the current page is shown, and made.
    fillTabSubPages(_pages, _marks, _logic->tabMenus(), _logic->tabIndex, [this] { return _logic->pages(); },
                    SubPagesFill::hiddenWhileFilling);
}

// The permitted sub-tabs can change while the page is hidden, so each show checks them again;
// _marks holds the state to compare with.
void HDTabProductPage::showEvent(QShowEvent *e)
{
    BaseStateful::showEvent(e);
    if (_logic)
        buildPageView();
}

// The current menu is set first because the switch below picks the key handler from it. An index
// outside the stack leaves the visible page as it is.
void HDTabProductPage::jumpTo(int index)
{
    _logic->currentMenu = _logic->findTabMenu(index);
    if (index >= 0 && index < _pages->count())
        _pages->setCurrentIndex(index);
    _logic->sendBuryPoint();
    switch (_logic->currentMenu.mark) {
    case MenuMark::proPur: IKeyEventHandlerBinding::setCurrentHandlerType(KeyEventHandlerType::purList); break;
    case MenuMark::proProduct: IKeyEventHandlerBinding::setCurrentHandlerType(KeyEventHandlerType::productList); break;
    case MenuMark::proPdd: IKeyEventHandlerBinding::setCurrentHandlerType(KeyEventHandlerType::pddList); break;
    // Any other menu turns list key handling off, so keys don't go on reaching the list that was
    // left.
    default: IKeyEventHandlerBinding::setCurrentHandlerType(KeyEventHandlerType::none); break;
    }
}

namespace {

// The sub-tab titles in the frame's title bar, one tab too; with none the frame keeps its plain title.
QWidget *productTitleTabs(TabProductLogic *logic, QWidget *parent)
{
    const QStringList tabs = logic->tabs();
    if (tabs.isEmpty())
        return nullptr;
    ISlidingSegmentArgs<int> a;
    for (int i = 0; i < tabs.size(); ++i)
        a.children.append({i, tabs[i]});
    // Segment values are the tab positions 0, 1, 2 and so on, so tabIndex serves directly as the
    // starting value.
    a.initialValue = logic->tabIndex;
    QPointer<TabProductLogic> guard(logic);
    a.onValueChanged = [guard](const int &i) {
        // A tap on the tab already open is ignored, so it neither switches nor reports an
        // appearance again.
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

// Nothing is obtained at registration: the lambdas keep a copy of the ports and call obtain when a
// page, controller or title is wanted. Title and page stay in step through the logic that obtain
// returns to both.
void registerProductTabPages(StockBillPorts stockBills)
{
    IBuildPage::registerPage(QStringLiteral("/hd_tab_product"),
                             [stockBills](const SendArguments &) { return new HDTabProductPage(TabProductLogic::obtain(stockBills)); });
    TabControllers::add(MenuMark::product, {[stockBills]() -> BaseController * { return TabProductLogic::obtain(stockBills); },
                                            [stockBills](QWidget *parent) { return productTitleTabs(TabProductLogic::obtain(stockBills), parent); }});
}
