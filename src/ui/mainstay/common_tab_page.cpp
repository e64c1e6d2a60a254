/*
 * Builds the logged-in frame: the tab bar at the left, a top bar with the title centre and the
 * tail of service and account buttons, and below it a stack with one page per menu. State flows
 * one way: the Rx values of CommonTabLogic change, and the connections made in the CommonTabPage
 * constructor rebuild the parts that show them. Taps flow back through callbacks into the logic,
 * the router or a dialog. registerPages has to run before the frame's route is opened, because its
 * page factory finds or creates the controller, which the account pop-up and the key scopes later
 * look up in the container.
 */
#include "ui/mainstay/common_tab_page.h"
#include "ui/view/other/double_tap_back_exit_app.h"

#include "common/helper_center/global.h"
#include "common/style/i_colors.h"
#include "common/style/i_size.h"
#include "common/utils/i_keyboard.h"
#include "common/utils/mine_log_util.h"
#include "router/i_build_page.h"
#include "router/i_router.h"
#include "ui/view/router/navigator_view.h"
#include "storage/other_storage.h"
#include "ui/base/di.h"
#include "ui/component/bar/i_app_bar.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/dialog/i_show_alert_sheet.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/key_event/i_key_event_handler.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/component/toast/i_toast.h"
#include "ui/component/toast/loading/loading_manager.h"
#include "ui/mainstay/common_tab_helper.h"
#include "common/helper_center/helper.h"
#include "ui/pages/func_module/second_screen/second_screen_helper.h"
#include "ui/mainstay/hd_mainstay_tab_bar.h"
#include "ui/pages/func_module/web/common_web_url.h"
#include "ui/pages/other/ad/i_ad_center.h"
#include "ui/pages/user_center/user/corp/hd_choose_industry_view.h"
#include "ui/pages/shared/auth_checks.h"
#include "ui/pages/shared/func_setting_center.h"
#include "ui/pages/setting/other/hd_customer_interact_pop_view.h"
#include "ui/pages/other/customer_service/hd_customer_service_pop_view.h"
#include "ui/pages/user_center/user/change_shifts/hd_change_shifts_view.h"
#include "ui/pages/user_center/user/login_register/common/login_center.h"
#include "ui/pages/user_center/user/user_info/user_info_pages.h"
#include "ui/component/i_widgets/i_widget_util.h"
#include "ui/view/base/rebuild_later.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Used both by the full rebuild of the tail and by the late insert of the group entry, so the two
// give the same button.
ICustomButton *tailButton(const QString &text, const QString &icon, std::function<void()> onTap, QWidget *parent)
{
    ICustomButtonArgs a;
    a.text = text;
    TextStyleSet style;
    style.color = IColors::c_text_black(Opa::p80);
    style.fontSize = IFontSize::mainSub;
    a.textStyleSet = style;
    IImageArgs i;
    i.size = QSizeF(18, 18);
    i.fileFormat = IFileFormat::svg;
    a.icon = IImage::assetSvg(icon, i);
    a.spacing = 4;
    a.height = 32;
    a.padding = QMargins(8, 0, 8, 0);
    a.backgroundColors = {Qt::transparent};
    a.borderWidth = 0;
    a.onTap = std::move(onTap);
    return new ICustomButton(a, parent);
}

ICommonText *tabTitle(const QString &text, QWidget *parent)
{
    return new ICommonText(TextSet::navigationTitle(text), {}, parent);
}

// A card of a top-right pop-up on a layer that closes on every outside tap.
class TopRightCardLayer {
public:
    // fromRight is the distance from the layer's right edge to the card's left edge, not a margin
    // beside the card. A layer 1280 wide with fromRight 370 puts the left edge at 910; a layer
    // narrower than 370 gives 0, so the card never starts outside it.
    static void place(QWidget *layer, QWidget *card, double fromRight)
    {
        const int top = int(IAppBar::appBarHeight()) + 15;
        const int left = std::max(0, layer->width() - int(fromRight));
        // The card sits in no layout of the layer, so it has to take its size from its own content
        // here.
        card->adjustSize();
        card->move(left, top);
    }
};

// Presses that no control takes pass on to the alert layer, which closes the pop-up.
class PopupCard : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0, 0, 0, 24), 1));
        p.setBrush(Qt::white);
        // A pen is centred on its path, so the path is drawn half a pixel inside the edge. On a
        // card 100 wide it runs from 0.5 to 99.5, and the 1 wide outline covers 0 to 100 without
        // being cut off.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
};

// A transparent button over the whole of its row. It follows the row's size, which the layout may
// give only later (a long name): a tap on any part of the row is the row's.
class RowTapCover : public QObject {
public:
    // The button is a child of the row but not an item of its layout, so it takes no room there
    // and its geometry is set by hand. The row owns both the button and the filter.
    static void over(QWidget *row, std::function<void()> onTap)
    {
        auto *tap = new ICustomButton(ICustomButtonArgs{.backgroundColors = {Qt::transparent}, .borderWidth = 0,
                                                        .onTap = std::move(onTap)},
                                      row);
        row->installEventFilter(new RowTapCover(row, tap));
        tap->setGeometry(row->rect());
        tap->raise();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        // A resize leaves the cover at its old size, and a child added later would lie above it
        // and take the taps. Both cases are met by fitting the cover to the row and raising it
        // again.
        if (_tap && watched == _row && (e->type() == QEvent::Resize || e->type() == QEvent::ChildAdded)) {
            _tap->setGeometry(_row->rect());
            _tap->raise();
        }
        // The events are only watched, so the row still gets them for its own layout.
        return false;
    }

private:
    RowTapCover(QWidget *row, QWidget *tap) : QObject(row), _row(row), _tap(tap) {}
    QWidget *_row;
    QPointer<QWidget> _tap;
};

} // namespace

// ---- TabMenuShowHideButton ----

TabMenuShowHideButton::TabMenuShowHideButton(bool hidden, std::function<void()> onTap, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TabMenuShowHideButton"));
    auto *lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    if (!hidden) {
        // The widget keeps its place in the bar at zero width instead of being left out, so the
        // title centre has index 1 whether the menu is hidden or not.
        setFixedWidth(0); // nothing while the menu is shown
        return;
    }
    ICustomButtonArgs a;
    IImageArgs i;
    i.size = QSizeF(24, 24);
    i.fileFormat = IFileFormat::svg;
    a.icon = IImage::assetSvg(QStringLiteral("icon_home_menu"), i);
    a.width = 50;
    a.height = 44;
    a.backgroundColors = {Qt::transparent};
    a.borderWidth = 0;
    a.onTap = std::move(onTap);
    _button = new ICustomButton(a, this);
    lay->addWidget(_button);
}

// ---- TabMenuCenterTitle ----

TabMenuCenterTitle::TabMenuCenterTitle(const IMenu &menu, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TabMenuCenterTitle"));
    auto *lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    // The goods, report and member tabs show their sub-tabs once their areas are in; until then
    // (an empty list of labels) their title.
    if (QWidget *tabs = TabControllers::titleCenter(menu.mark, this)) {
        lay->addWidget(tabs);
        return;
    }
    // A remark, when the menu has one, is shown in place of its title.
    _title = tabTitle(menu.remark.isEmpty() ? menu.title : menu.remark, this);
    // A plain title keeps the page's side padding off the menu's edge.
    lay->setContentsMargins(int(ISize::padding_lr), 0, 0, 0);
    lay->addWidget(_title);
}

// ---- TabMenuTailing ----

TabMenuTailing::TabMenuTailing(CommonTabLogic *logic, std::function<void(MenuMark)> onMark, QWidget *parent)
    : QWidget(parent), _logic(logic), _onMark(std::move(onMark))
{
    setObjectName(QStringLiteral("TabMenuTailing"));
    _row = new QHBoxLayout(this);
    _row->setContentsMargins(0, 0, 16, 0);
    _row->setSpacing(6);
    rebuild();
}

// Empties the row and fills it again from the ad centre's and the operator's current state. The
// order is a stretch, the optional group entry, 客服, 帮助 and the user area; reloadInteractGroupEntry
// counts on the stretch being item 0.
void TabMenuTailing::rebuild()
{
    // takeAt hands over the layout item but leaves its widget a child of this bar, so the two are
    // disposed of separately. The stretch is an item without a widget.
    while (QLayoutItem *item = _row->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide(); // gone from sight now, deleted when the loop comes back
            w->deleteLater();
        }
        delete item;
    }
    // The old button is about to be deleted, and reloadInteractGroupEntry reads this pointer to
    // tell whether the entry is on show.
    _interact = nullptr;
    auto mark = [this](MenuMark m) {
        return [this, m] {
            if (_onMark)
                _onMark(m);
        };
    };
    _row->addStretch(1);
    if (IAdCenter::instance().showsInteractGroupEntry()) {
        _interact = tailButton(QStringLiteral("交流群"), QStringLiteral("icon_interact_wx"), mark(MenuMark::homeCustomerInteract), this);
        _row->addWidget(_interact);
    }
    _row->addWidget(tailButton(QStringLiteral("客服"), QStringLiteral("icon_kefu"), mark(MenuMark::homeKF), this));
    _row->addWidget(tailButton(QStringLiteral("帮助"), QStringLiteral("icon_question"), mark(MenuMark::homeHelp), this));

    const Operator op = _logic ? _logic->curOperator() : Operator();
    auto *user = new QWidget(this);
    user->setObjectName(QStringLiteral("homeUser"));
    user->setCursor(Qt::PointingHandCursor);
    auto *userRow = new QHBoxLayout(user);
    userRow->setContentsMargins(6, 0, 0, 0);
    userRow->setSpacing(6);
    CircleAvatarCellArgs avatar;
    avatar.size = 32;
    avatar.image = op.avatar;
    // The same mark as the cover laid over the whole user area below, so the result does not
    // depend on which of them takes the tap.
    avatar.onTap = mark(MenuMark::homeUser);
    userRow->addWidget(new CircleAvatarCell(avatar, user));
    ICommonTextArgs nameArgs;
    nameArgs.maxLines = 1;
    nameArgs.overflow = TextOverflow::ellipsis;
    auto *name = new ICommonText(TextSet::normal(op.operator_name), nameArgs, user);
    name->setMaximumWidth(87);
    // Keeps the layout from squeezing a short name while capping a long one. A name with a hint of
    // 40 may be 48 to 87 wide; one with a hint of 120 gets 87 as both minimum and maximum and ends
    // in an ellipsis.
    name->setMinimumWidth(std::min(87, name->sizeHint().width() + 8));
    userRow->addWidget(name);
    IImageArgs arrow;
    arrow.size = QSizeF(12, 12);
    arrow.fileFormat = IFileFormat::svg;
    arrow.color = IColors::c_text_black(Opa::p60);
    userRow->addWidget(IImage::assetSvg(QStringLiteral("icon_triangle_down"), arrow, user));
    _user = user;
    // The whole area opens the account pop-up.
    RowTapCover::over(user, mark(MenuMark::homeUser));
    _row->addWidget(user);
}

// Brings the entry in line with the ad centre without touching the other buttons. When the wanted
// state is already the present one it returns, so a repeated signal adds no second button.
void TabMenuTailing::reloadInteractGroupEntry()
{
    const bool shown = IAdCenter::instance().showsInteractGroupEntry();
    if (shown == (_interact != nullptr))
        return;
    if (!shown) {
        // A hidden widget takes no room in the row, so the gap closes at once although the
        // deletion comes later.
        _interact->hide();
        _interact->deleteLater();
        _interact = nullptr;
        return;
    }
    // Only the entry is added; the rest of the bar stays as it is.
    _interact = tailButton(QStringLiteral("交流群"), QStringLiteral("icon_interact_wx"), [this] {
        if (_onMark)
            _onMark(MenuMark::homeCustomerInteract);
    }, this);
    // Index 1 is the place right after the stretch, where rebuild puts the entry as well; index 0
    // would send it to the left end of the bar.
    _row->insertWidget(1, _interact);
}

// ---- CommonTabPage ----

void CommonTabPage::registerPages(CommonTabPorts ports)
{
    // These ports are filled before the page is registered, because the factory below copies the
    // struct as it is at that moment. A port set afterwards would not reach the controller. Values
    // the caller gave for these five are replaced; the others pass through.
    ports.resetLoginReminder = [] { LoginCenter::instance().loginReminder._reminding = false; };
    ports.hideKeyboard = [] { IKeyboard::hide(); };
    ports.hideWindowsKeyboard = [] { IKeyboard::hideWindowsKeyboard(); };
    ports.setKeyScope = [](MenuMark mark) {
        switch (mark) {
        case MenuMark::cashier: IKeyEventHandlerBinding::setCurrentHandlerType(KeyEventHandlerType::cashierHome); break;
        case MenuMark::product: IKeyEventHandlerBinding::setCurrentHandlerType(KeyEventHandlerType::productList); break;
        case MenuMark::sale: IKeyEventHandlerBinding::setCurrentHandlerType(KeyEventHandlerType::saleList); break;
        // A tab without keys of its own switches to none, so the scope of the tab just left does
        // not stay active.
        default: IKeyEventHandlerBinding::setCurrentHandlerType(KeyEventHandlerType::none); break;
        }
    };
    ports.showChangeShifts = [] { HDChangeShiftsView::show(); };
    // The frame's controller lives in the container for the other areas. A frame opened in place
    // of the old one (a merchant switch) does not find the old one's: that goes with its route.
    IBuildPage::registerPage(QStringLiteral("/common_tab"), [ports](const SendArguments &) {
        // A controller already in the container is reused with the ports it was made with; only
        // when none is found is a new one created and put there.
        CommonTabLogic *logic = DI::find<CommonTabLogic>();
        return new CommonTabPage(logic ? logic : DI::put(new CommonTabLogic(ports)));
    });
    // The main-tab bound key scopes (cashier, orders, goods) listen only while their menu is selected.
    IKeyEventHandler::setMainTabMarkHook([] {
        // The controller is looked up at each call and not captured, so the hook stays valid from
        // one frame to the next. With no frame open the answer is "none".
        const CommonTabLogic *logic = DI::find<CommonTabLogic>();
        return logic ? enumName(logic->menu().mark) : QStringLiteral("none");
    });
    registerUserInfoPages();
}

// logic must not be null: the builders and connections below use it straight away. The page is
// wired in a fixed order: widgets first, then one run of each builder, then the connections, and
// initConstant last.
CommonTabPage::CommonTabPage(CommonTabLogic *logic, QWidget *parent) : BaseStateful(parent), _logic(logic)
{
    setObjectName(QStringLiteral("CommonTabPage"));
    IWidgetUtil::fillBackground(this, QColor(0xF4F7F9));

    // The frame's route is never left by a back request.
    auto *body = new QWidget;
    auto *guardLay = new QVBoxLayout(this);
    guardLay->setContentsMargins(0, 0, 0, 0);
    guardLay->addWidget(new DoubleTapBackExitApp(body, this));
    _row = new QHBoxLayout(body);
    _row->setContentsMargins(0, 0, 0, 0);
    _row->setSpacing(0);

    _work = new QWidget(body);
    auto *col = new QVBoxLayout(_work);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto *bar = new QWidget(_work);
    bar->setObjectName(QStringLiteral("CommonTabTopBar"));
    IWidgetUtil::fillBackground(bar, Qt::white);
    bar->setFixedHeight(int(IAppBar::appBarHeight()));
    _barRow = new QHBoxLayout(bar);
    _barRow->setContentsMargins(0, 0, 0, 0);
    _barRow->setSpacing(0);
    _tailing = new TabMenuTailing(_logic, [this](MenuMark m) { onTailingMark(m); }, bar);
    _barRow->addWidget(_tailing, 1);
    col->addWidget(bar);
    _pages = new QStackedWidget(_work);
    col->addWidget(_pages, 1);
    _row->addWidget(_work, 1);

    // The builders need the bar row, the tail and the page stack made above. The show-hide button
    // comes before the centre, which takes its index from it: button 0, centre 1, tail 2.
    rebuildShowHide();
    rebuildCenter();
    rebuildTabBar();
    rebuildPages();

    connect(&logic->menus, &RxBase::changed, this, [this] {
        rebuildTabBar();
        rebuildPages();
    });
    // The pages are not rebuilt here: which page is visible follows pageIndex, not menu.
    connect(&logic->menu, &RxBase::changed, this, [this] {
        rebuildTabBar();
        rebuildCenter();
        rebuildShowHide();
        _tailing->rebuild();
    });
    connect(&logic->isTabMenuHidden, &RxBase::changed, this, [this] {
        if (_tabBar)
            _tabBar->setVisible(!_logic->isTabMenuHidden());
        rebuildShowHide();
    });
    // The operator's detail lands soon after the frame opens, maybe under a finger on 客服 or 帮助.
    new RebuildLater(_tailing, {&logic->curOperator}, [this] { _tailing->rebuild(); });
    connect(&logic->pageIndex, &RxBase::changed, this, [this] {
        // An index beyond the stack is ignored here, as when index 4 arrives while there are 3
        // pages; rebuildPages applies it after it has filled the stack.
        if (_logic->pageIndex() < _pages->count())
            _pages->setCurrentIndex(_logic->pageIndex());
    });
    connect(logic, &CommonTabLogic::interactGroupEntryChanged, this, [this] { _tailing->reloadInteractGroupEntry(); });
    initConstant();
}

CommonTabPage::~CommonTabPage()
{
    // The callback captures this page, while the controller lives in the container and may outlast
    // it. Clearing it keeps a later outside tap from reaching a destroyed page.
    if (_logic)
        _logic->tabBarOutsideOnTap = nullptr;
}

void CommonTabPage::initConstant()
{
    IKeyboard::hide();
    LoginCenter::instance().loginReminder._reminding = false;
    // initConstant runs inside the constructor, so the jump waits for the next turn of the event
    // loop. With this page as the timer's context, the call is dropped if the page goes first.
    QTimer::singleShot(0, this, [this] {
        if (_logic)
            _logic->slideToTabMenuAndJumpToPage();
    });
    // The customer-facing window opens with every frame and starts on its welcome pictures.
    SecondScreenHelper::instance().showSecondScreen();
    Helper::delayed(this, [] { SecondScreenHelper::instance().sendDataToSecondScreen(SecondScreenType::welcome); }, 1);
    QTimer::singleShot(500, this, [this] { _popChooseIndustryView(); });
    _logic->tabBarOutsideOnTap = [this](const IMenu &item) {
        if (_logic)
            _logic->_onOutsideTap(item);
    };
}

// A merchant just created without an industry is asked for one, once on this machine.
void CommonTabPage::_popChooseIndustryView()
{
    LoginCenter &center = LoginCenter::instance();
    const bool first = OtherStorage::isFirstWork();
    MineLogUtil::log(QStringLiteral("isFirst isFirst: ") + (center.needFirstChooseIndustry ? QStringLiteral("true") : QStringLiteral("false"))
                     + QStringLiteral(" ") + (first ? QStringLiteral("true") : QStringLiteral("false")));
    // Both conditions have to hold: the login asked for the industry, and this machine has not yet
    // recorded the question.
    if (!center.needFirstChooseIndustry || !first)
        return;
    if (CommonTabHelper *helper = ICommonTabHelper())
        helper->loadIndustryInfo(this, [](BackCode, const QList<Industry> &) {
            // The result code and the list are not looked at, so the question opens whatever the
            // load reports. Both marks are written only in this callback; without a helper or
            // without an answer, the question stays due for the next frame.
            HDChooseIndustryView::show({}, Industry{}, FromWhere::hdHomeUpdateIndustry);
            LoginCenter::instance().needFirstChooseIndustry = false;
            OtherStorage::setFirstWork(OtherCfgKey::firstAlertIndustry);
        });
}

// Goes straight to the switch, whereas a tap on the bar passes through onTabBarTap and its cashier
// question.
void CommonTabPage::_onTapCommonTab(const IMenu &item)
{
    if (_logic)
        _logic->_onTapCommonTab(item);
}

// The first call creates the bar, and later ones hand the new values to the same widget. The
// controller argument points into the logic, which is why the logic is passed along as its owner.
void CommonTabPage::rebuildTabBar()
{
    HDMainstayTabBarArgs a;
    a.selectedIndex = _logic->findIndexMenu();
    a.menus = _logic->menus();
    a.controller = &_logic->tabBarController;
    a.controllerOwner = _logic.data();
    a.onTap = [this](const IMenu &m) {
        if (_logic)
            _logic->onTabBarTap(m);
    };
    a.onLogoTap = [this] {
        // The logo hides the menu only on the cashier tab and only with the setting on. The button
        // in the top bar, which appears once the menu is hidden, brings it back.
        if (_logic && _logic->menu().mark == MenuMark::cashier && FuncSettingCenter::isCashierHideSidebar())
            _logic->isTabMenuHidden.set(true);
    };
    // The bar keeps its state across the frame's rebuilds; it takes the new values.
    if (_tabBar) {
        _tabBar->didUpdate(std::move(a));
        return;
    }
    _tabBar = new HDMainstayTabBar(a, this);
    _tabBar->setVisible(!_logic->isTabMenuHidden());
    // The work area is already in the row, so the bar has to be inserted in front of it to stand
    // at the left.
    _row->insertWidget(0, _tabBar);
}

void CommonTabPage::rebuildPages()
{
    const QStringList keys = _logic->pageRouteKeys();
    // With unchanged keys the pages stay, along with whatever state they hold. Order counts, since
    // a page's position is its index: A, B turning into B, A rebuilds both.
    if (keys == _pageKeys && _pages->count() == keys.size())
        return;
    _pageKeys = keys;
    while (_pages->count() > 0) {
        QWidget *w = _pages->widget(0);
        // removeWidget only takes the page out of the stack and does not delete it; the count
        // falls by one each turn, which ends the loop.
        _pages->removeWidget(w);
        w->deleteLater();
    }
    // Tabs rebuilt after the frame opened (the rights came in) belong to the frame's route as the
    // first ones do: their controllers go with the frame at a log-out instead of serving the next sign-in.
    std::optional<DI::RouteScope> scope;
    // The optional lets the scope outlive this if and cover the page creation below; without a
    // route none is opened.
    if (Route *route = Route::of(this))
        scope.emplace(route->id());
    for (const QString &key : keys) {
        QWidget *page = nullptr;
        if (std::optional<PageBindings> b = IBuildPage::createFullPageBindings(SendArguments(key)))
            page = b->page ? b->page() : nullptr;
        // A key that yields no page still gets an empty widget, so that stack positions keep
        // matching the menus. If the second of three keys has no page, the third is still at index
        // 2.
        _pages->addWidget(page ? page : new QWidget());
    }
    // Emptying the stack lost the current page, so the index held by the logic is applied again.
    if (_logic->pageIndex() < _pages->count())
        _pages->setCurrentIndex(_logic->pageIndex());
}

void CommonTabPage::rebuildCenter()
{
    if (_center) {
        _barRow->removeWidget(_center);
        // The deletion comes only later, so without hiding it the old title would still be visible
        // beside the new one.
        _center->hide();
        _center->deleteLater();
    }
    _center = new TabMenuCenterTitle(_logic->menu(), _tailing->parentWidget());
    _barRow->insertWidget(_showHide ? 1 : 0, _center);
    // A child created while its parent is already on screen stays hidden until it is shown.
    _center->show();
}

void CommonTabPage::rebuildShowHide()
{
    if (_showHide) {
        _barRow->removeWidget(_showHide);
        _showHide->hide();
        // A tap on this button sets isTabMenuHidden, whose change leads back into this method. The
        // button may therefore still be handling its tap and must not be deleted on the spot.
        _showHide->deleteLater();
        _showHide = nullptr;
    }
    _showHide = new TabMenuShowHideButton(_logic->isTabMenuHidden(), [this] {
        if (_logic)
            _logic->isTabMenuHidden.set(false);
    }, _tailing->parentWidget());
    _barRow->insertWidget(0, _showHide);
}

// The account mark opens its pop-up at once. The other marks first load the customer service info
// under a loading sign and act in the callback.
void CommonTabPage::onTailingMark(MenuMark mark)
{
    MineLogUtil::log(QStringLiteral("tailing mark mark mark: ") + enumText(mark));
    if (mark == MenuMark::homeUser) {
        HDMainstayPopupView::show();
        return;
    }
    IToast::showLoading();
    const auto failed = [](BackCode, const QString &msg) {
        // A failure that brings no message shows no toast.
        if (!msg.isEmpty())
            IToast::showToast(msg);
    };
    // The answer may come after the page is gone, so the callback holds a guarded pointer and uses
    // it just for the window's width.
    QPointer<CommonTabPage> self(this);
    IAdCenter::instance().loadCustomerServiceInfo(this, [mark, self] {
        IAdCenter &ad = IAdCenter::instance();
        // Type 0 ends here with the toast, before the group pop-up is reached.
        if (mark == MenuMark::homeCustomerInteract && ad.getInteractGroupInfo().type == 0) {
            IToast::showToast(QStringLiteral("暂无交流群"));
            return;
        }
        LoadingManager::dismiss();
        if (mark == MenuMark::homeHelp) {
            // The help-centre item's page, or the default help page when it names none.
            CommonWebUrl::jumpToWebView(WebEntrance::helperCenter);
        } else if (mark == MenuMark::homeKF) {
            // The card hangs under the top bar's right end, like the account pop-up.
            const int width = self ? self->window()->width() : 0;
            // In a window 1280 wide the left padding is 880, which leaves 400 for the card. With
            // the page gone the width counts as 0 and the padding is held at 0 instead of -400.
            HDCustomerServicePopView::show({.mainAxisAlignment = Qt::AlignTop,
                                            .padding = QMargins(std::max(0, width - 400), int(IAppBar::appBarHeight()) + 15, 0, 0)});
        } else {
            // Of the marks the tail sends, only homeCustomerInteract gets this far.
            HDCustomerInteractPopView::show();
        }
    }, failed);
}

// ---- HDMainstayPopupView ----

HDMainstayPopupView::HDMainstayPopupView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("HDMainstayPopupView"));
    _card = new PopupCard(this);
    _card->setMaximumWidth(360);
    auto *col = new QVBoxLayout(_card);
    col->setContentsMargins(16, 14, 16, 10);
    col->setSpacing(6);
    // The operator is read once, while the pop-up is built; a later change shows the next time it
    // opens.
    const CommonTabLogic *logic = DI::find<CommonTabLogic>();
    const Operator op = logic ? logic->curOperator() : Operator();

    auto *row = new QWidget(_card);
    auto *rowLay = new QHBoxLayout(row);
    rowLay->setContentsMargins(0, 0, 0, 6);
    rowLay->setSpacing(10);
    CircleAvatarCellArgs avatar;
    avatar.size = 32;
    avatar.image = op.avatar;
    rowLay->addWidget(new CircleAvatarCell(avatar, row));
    ICommonTextArgs one;
    one.maxLines = 1;
    one.overflow = TextOverflow::ellipsis;
    rowLay->addWidget(new ICommonText(TextSet::medium(op.operator_name + QStringLiteral(" >")), one, row), 1);
    RowTapCover::over(row, [] {
        MineLogUtil::log(QStringLiteral("点击去账户信息页面"));
        // The pop-up is closed before the next page opens; in the reverse order the pop would take
        // away the new page. The handlers here capture nothing, so they do not depend on the
        // pop-up still existing.
        IRouter::pop();
        IRouter::jumpToNextPage(SendArguments(QStringLiteral("/hd_user_info")));
    });
    _userRow = row;
    col->addWidget(row);

    auto button = [this](const QString &text, std::function<void()> tap) {
        ICustomButtonArgs a;
        a.text = text;
        TextStyleSet s;
        s.color = IColors::c_text_black(Opa::p80);
        a.textStyleSet = s;
        a.alignment = IAxisAlignment::start;
        a.height = 44;
        a.backgroundColors = {Qt::transparent};
        a.borderWidth = 0;
        a.onTap = std::move(tap);
        return new ICustomButton(a, _card);
    };
    _switch = button(QStringLiteral("切换商户"), [] {
        IRouter::pop();
        IRouter::jumpToNextPage(SendArguments(QStringLiteral("/choose_corp"), ITransition::push, FromWhere::settingSwitchCorporation));
    });
    col->addWidget(_switch);
    auto *line = new QWidget(_card);
    line->setFixedHeight(1);
    line->setAttribute(Qt::WA_StyledBackground);
    line->setStyleSheet(QStringLiteral("background: #EEF1F4;"));
    col->addWidget(line);
    // The text is chosen once, at build time, while the tap asks again and follows the answer
    // valid at that moment.
    _last = button(_enableChangeShifts() ? QStringLiteral("交接班") : QStringLiteral("退出登录"), [] {
        IRouter::pop();
        // The setting or the right may have changed while the pop-up was open.
        if (_enableChangeShifts()) {
            MineLogUtil::log(QStringLiteral("交接班"));
            // Without a frame controller in the container, the tap only closes the pop-up.
            if (const CommonTabLogic *frame = DI::find<CommonTabLogic>())
                frame->showChangeShifts();
        } else {
            MineLogUtil::log(QStringLiteral("点击退出登录"));
            LoginCenter::instance().loginReminder.logout();
        }
    });
    col->addWidget(_last);
}

Route *HDMainstayPopupView::show(std::function<void()> onClosed)
{
    CommonAlertArgs args;
    // The frame stays undimmed behind the card, and a tap outside the card closes the pop-up.
    args.barrierColor = Qt::transparent;
    args.barrierDismissible = true;
    args.onClosed = std::move(onClosed);
    return iShowCommonAlert(new HDMainstayPopupView, args);
}

// Both the shop's setting and the operator's right are needed; if either is missing, the last
// button logs out instead.
bool HDMainstayPopupView::_enableChangeShifts()
{
    return FuncSettingCenter::isEnableOperatorShift() && AuthSetting::changeShiftsSet();
}

void HDMainstayPopupView::resizeEvent(QResizeEvent *)
{
    // The layer's width is not known in the constructor, so the card is placed at each resize and
    // follows the window. The card is at most 360 wide, so 370 leaves at least 10 free at the
    // right edge while the layer is 370 or wider.
    TopRightCardLayer::place(this, _card, 370);
}
