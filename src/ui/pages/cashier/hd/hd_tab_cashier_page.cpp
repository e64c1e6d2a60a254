/*
 * Builds the desktop cashier tab and connects the cashier to the screens it opens. The page lays
 * out cart, chooser and bottom bar, wraps them in one key handler that forwards keys and scans to
 * the controller, and passes the window's width to the three panels on resize. Registration stores
 * factories that create or find controllers only when a page is opened. The ports are a set of
 * callbacks through which the controller opens dialogs and pages; those that need the live page
 * find it through a weak static pointer set by the constructor.
 */
#include "ui/pages/cashier/hd/hd_tab_cashier_page.h"
#include "ui/pages/cashier/common/model/cashier_registrar.h"
#include "ui/pages/cashier/mobile/mobile_cashier_page.h"

#include "common/style/i_colors.h"
#include "common/utils/i_hotkey.h"
#include "router/i_build_page.h"
#include "router/i_router.h"
#include "ui/view/router/navigator_view.h"
#include "router/nest_navigator.h"
#include "ui/base/di.h"
#include "ui/component/bar/i_search_bar_view.h"
#include "ui/component/dialog/i_common_alert_view.h"
#include "ui/component/dialog/i_show_alert_sheet_view.h"
#include "ui/component/key_event/i_key_event_handler.h"
#include "ui/mainstay/common_tab_logic.h"
#include "ui/pages/cashier/common/model/cashier_ports.h"
#include "ui/pages/cashier/common/model/cashier_logic.h"
#include "ui/pages/cashier/common/view/wait_finish_sale_page.h"
#include "ui/pages/cashier/hd/hd_bottom_bar_view.h"
#include "ui/pages/cashier/common/view/bill_input_view.h"
#include "ui/pages/cashier/common/view/cashier_success_view.h"
#include "ui/pages/cashier/common/view/discount_view.h"
#include "ui/pages/cashier/common/view/remark_input_view.h"
#include "ui/pages/cashier/hd/hd_collect_money_view.h"
#include "ui/pages/cashier/hd/hd_scan_pay_timer_view.h"
#include "ui/pages/cashier/hd/hd_cashier_main_view.h"
#include "ui/pages/choose/product/common/choose_product_logic.h"
#include "ui/pages/choose/product/hd/hd_choose_product_view.h"
#include "ui/pages/other/newer_guide/hd_newer_guide_center.h"
#include "ui/component/i_widgets/i_widget_util.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Holds the page built last. The weak pointer turns null when that page is destroyed, so callers
// must test it on each use.
QPointer<HDTabCashierPage> &tabCashierPage()
{
    static QPointer<HDTabCashierPage> page;
    return page;
}

} // namespace

HDTabCashierPage::HDTabCashierPage(CashierLogic *logic, std::optional<double> screenWidth, QWidget *parent)
    : BaseStateful(parent), _logic(logic)
{
    setObjectName(QStringLiteral("HDTabCashierPage"));
    IWidgetUtil::fillBackground(this, IColors::c_background());
    // A second page takes the place of the first here, so guide redraws and cart scrolling go to
    // the newer one.
    tabCashierPage() = this;
    // Until the page has its size the navigator's stands in; resizeEvent follows the real one.
    _fixedWidth = screenWidth.has_value();
    const double width = screenWidth.value_or(dialogWindowSize().width());

    auto *content = new QWidget;
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto *body = new QHBoxLayout;
    body->setContentsMargins(8, 8, 0, 0);
    body->setSpacing(8);
    _main = new HDCashierMainView(width, content);
    // The stretch factor gives the cart panel the width that the chooser beside it leaves free.
    body->addWidget(_main, 1);
    _chooser = new HDChooseProductView(BillType::sale, width, content);
    body->addWidget(_chooser);
    col->addLayout(body, 1);
    _bar = new HDBottomBarView(kButtonHeight, content);
    col->addWidget(_bar);
    // The newbie guide's cards lie over the whole tab and point at the first cart row. The builder
    // is the cashier's; a controller holds no widgets, so the first page to need it makes it.
    if (_logic && !_logic->guideCenter)
        _logic->guideCenter = new HDNewerGuideCenter(_logic);
    // With a cashier, a later page reuses the builder stored in it; without one, the page makes
    // its own.
    _guide = _logic ? _logic->guideCenter.data() : new HDNewerGuideCenter(this);
    QPointer<HDCashierMainView> mainView(_main);
    QPointer<CashierLogic> cashier(_logic);
    // The builder may be shared between pages, so each new page puts its own callback here. It can
    // also outlive the page, which is why both captures are weak. An empty rectangle means there
    // is no row to point at: no cashier, no anchor, or a hidden one.
    _guide->firstCartRowRect = [mainView, cashier]() -> QRect {
        if (mainView)
            mainView->placeGuideAnchor(); // the row may have moved since the last redraw
        const auto *anchor = cashier ? qobject_cast<QWidget *>(cashier->guideListAnchor.data()) : nullptr;
        if (!anchor || !anchor->isVisible())
            return QRect();
        // The rectangle is in window coordinates, not the page's: a 400 by 60 anchor lying 20
        // right and 120 down in the window gives (20, 120, 400, 60).
        return QRect(anchor->mapTo(anchor->window(), QPoint(0, 0)), anchor->size());
    };
    // The cast yields null if the view is of another type, so users of the overlay test it first.
    _guideOverlay = qobject_cast<HDNewerGuideOverlay *>(_guide->scanView(content));

    IKeyEventHandlerArgs ka;
    ka.handlerType = KeyEventHandlerType::cashierHome;
    QPointer<CashierLogic> lp(_logic);
    // Both key callbacks hold the controller weakly; a key or scan that comes after it has gone is
    // dropped.
    ka.hotkeyCallBack = [lp](Hotkey k) {
        if (lp)
            lp->hotkeyCallBack(k);
    };
    ka.scanCodeCallBack = [lp](const QString &code) {
        if (lp)
            lp->scanCodeCallBack(code);
    };
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    _keys = new IKeyEventHandler(content, ka, this);
    outer->addWidget(_keys);
}

CashierLogic *HDTabCashierPage::logic() const { return _logic; }

HDNewerGuideCenter *HDTabCashierPage::guideCenter() const { return _guide; }

HDTabCashierPage::~HDTabCashierPage() = default;

void HDTabCashierPage::resizeEvent(QResizeEvent *e)
{
    BaseStateful::resizeEvent(e);
    followScreenWidth();
}

void HDTabCashierPage::followScreenWidth()
{
    // A width given to the constructor stays in force whatever size the window takes.
    if (_fixedWidth)
        return;
    const QWidget *w = window();
    // Until the page is placed inside a window, window() returns the page itself, whose width says
    // nothing about the screen. The width from the constructor then stays.
    if (!w || w == this || w->width() <= 0)
        return;
    const double screen = w->width();
    // All three panels get the window's width, not the page's: a page 1100 wide in a 1200 window
    // passes 1200, so they work from the same figure.
    _main->setScreenWidth(screen);
    _chooser->setScreenWidth(screen);
    _bar->setScreenWidth(screen);
}

// Each factory captures its own copy of the ports, so they must be complete before this call;
// later changes to the caller's object don't reach them. The returned function also asks for the
// collection only when it is called.
std::function<CollectMoneyLogic *()> HDTabCashierPage::registerPages(CashierPorts ports)
{
    // A registered cashier stays the one every cashier screen uses.
    IBuildPage::registerPage(QStringLiteral("/hd_tab_cashier"),
                             [ports](const SendArguments &) { return new HDTabCashierPage(CashierControllers::cashier(ports)); });
    IBuildPage::registerPage(QStringLiteral("/wait_finish_sale"),
                             [](const SendArguments &) { return new WaitFinishSalePage(DI::find<CashierLogic>()); });
    registerMobileCashierPages(ports);
    TabControllers::add(MenuMark::cashier, {[ports]() -> BaseController * { return CashierControllers::cashier(ports); }});
    return [ports] { return CashierControllers::collectMoney(ports); };
}

void HDTabCashierPage::guideSaleBarcode(const QString &code, std::function<void()> finish)
{
    // With no cashier registered, or no chooser in it, nothing is queried and finish is not called
    // from here.
    CashierLogic *c = DI::find<CashierLogic>();
    if (ChooseProductLogic *chooser = c ? c->saleChooser() : nullptr)
        chooser->queryProductDetailFromBarcode(code, std::move(finish));
}

void HDTabCashierPage::rebuildGuide()
{
    // Does nothing when no page is alive or it has no overlay, so it may be called at any time.
    HDTabCashierPage *page = tabCashierPage();
    if (page && page->guideOverlay())
        page->guideOverlay()->rebuild();
}

// Fills in the callbacks this layer can serve and returns them by value, leaving the caller free
// to set others before registration. They look up the cashier, page or navigator when called, so
// the ports can be built before any of these exist.
CashierPorts cashierScreenPorts()
{
    CashierPorts h;
    // The cashier's dialogs.
    h.inputRemark = [](const QString &remark, std::function<void(const QString &)> done) {
        RemarkInputView::show(std::move(done), remark);
    };
    h.inputAmount = [](BillInputType type, double current, std::function<void(double)> done) {
        BillInputView::show(std::move(done), type, current);
    };
    h.openDiscountView = [] { DiscountView::show(); };
    // The panel renders the registered collection, the one the opener collects with.
    h.openCollectView = [](CollectMoneyLogic *, std::function<void()> closed) { HDCollectMoneyView::show(std::move(closed)); };
    h.showSuccessView = [](const QString &text) { CashierSuccessView::show(text); };
    h.showScanPayWaitPopup = [](CollectMoneyLogic *logic) { HdScanPayTimerView::showPopup(logic); };
    h.openWebPage = [](const SendArguments &arguments, std::function<void()> popped) {
        // The callback moves into the pop handler and runs when the opened page is popped. It may
        // be empty, hence the test; the pop's arguments are not passed on.
        IRouter::jumpToNextPage(arguments, NestNavID::appMain, [popped = std::move(popped)](const PopArguments &) {
            if (popped)
                popped();
        });
    };
    // The page's own screens.
    h.showAlert = [](const CashierAlert &a) {
        ICommonAlertViewArgs args;
        args.title = a.title;
        args.subtitle = a.subtitle;
        args.message = a.message;
        // An empty confirm text leaves the dialog's own default label in place.
        if (!a.confirmText.isEmpty())
            args.rightButtonText = a.confirmText;
        if (a.onlyConfirm)
            args.alertStyle = AlertStyle::onlyRightButton;
        args.rightOnTap = a.onConfirm;
        ICommonAlertView::show(args);
    };
    h.openWaitFinishSaleList = [] {
        if (CashierLogic *c = DI::find<CashierLogic>())
            WaitFinishSalePage::show(c);
    };
    h.showHotkeyHelp = [] { IHotkey::showHotkeyView(); };
    // Only a pop-up the cashier opened is closed, never the page under it.
    h.closeTopPage = [] {
        Navigator *nav = IRouter::navigatorOf(NestNavID::appMain);
        // An absent navigator or an empty stack leaves nothing to close.
        if (nav && nav->topRoute() && nav->topRoute()->kind() != RouteKind::page)
            nav->pop();
    };
    h.scrollCartTo = [](int index, int count) {
        HDTabCashierPage *page = tabCashierPage();
        if (!page || !page->mainView() || count <= 0)
            return;
        // The count serves only as the test for an empty cart; the limit comes from the list
        // model's own rows. With 5 rows, index 7 scrolls to row 4 and index -1 to row 0.
        if (QListView *v = page->mainView()->cartList()->listView())
            v->scrollTo(v->model()->index(std::clamp(index, 0, v->model()->rowCount() - 1), 0));
    };
    // The phone's: the guide's bubbles and the confirmation page.
    h.showGuide = showMobileCashierGuide;
    h.openCashierSurePage = [] { IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_cashier_sure"))); };
    return h;
}
