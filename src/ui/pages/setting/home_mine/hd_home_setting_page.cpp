/*
 * Builds the settings hub, a vertical tab bar with one pane per menu entry, and registers the
 * routes of the settings area. The menu comes from a shared controller; when it reports a change,
 * the page makes a new bar and new panes instead of patching the old ones. Marks and panes are
 * kept as two lists in menu order, which is how a pane is found by its mark. The ports given at
 * registration travel with the page and supply the staff and online account panes with their
 * controllers.
 */
#include "ui/pages/setting/home_mine/hd_home_setting_page.h"

#include "common/style/i_colors.h"
#include "common/utils/mine_log_util.h"
#include "router/i_build_page.h"
#include "ui/base/di.h"
#include "ui/component/bar/i_tab_bar_view.h"
#include "ui/component/photos/i_photos.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/mainstay/common_tab_logic.h"
#include "ui/mainstay/tab_sub_pages.h"
#include "ui/pages/setting/about/about_page.h"
#include "ui/pages/setting/func_setting/hd_cashier_setting_view.h"
#include "ui/pages/setting/func_setting/hd_general_setting_view.h"
#include "ui/pages/setting/func_setting/hd_member_setting_view.h"
#include "ui/pages/setting/func_setting/hd_vice_screen_setting_view.h"
#include "ui/pages/setting/func_setting/cashier_setting_logic.h"
#include "ui/pages/setting/func_setting/general_setting_logic.h"
#include "ui/pages/setting/func_setting/member_setting_logic.h"
#include "ui/pages/setting/func_setting/vice_screen_setting_logic.h"
#include "ui/pages/setting/func_setting/mobile_setting_pages.h"
#include "ui/pages/setting/func_setting/print/hd_print_setting_view.h"
#include "ui/pages/setting/home_mine/home_setting_logic.h"
#include "ui/pages/setting/home_mine/mobile_mine_page.h"
#include "ui/pages/setting/other/hd_screen_data_view.h"
#include "ui/pages/setting/other/mobile_customer_interact_page.h"
#include "ui/pages/setting/corp/corp_info_views.h"
#include "ui/pages/setting/online_acct/online_acct_views.h"
#include "ui/pages/setting/role_auth/hd_role_auth_view.h"
#include "ui/pages/setting/role_auth/role_auth_pages.h"
#include "ui/pages/setting/staff/staff_views.h"
#include "ui/component/i_widgets/i_widget_util.h"

#include <QVBoxLayout>
#include <memory>
#include <utility>

namespace {

// The second-screen view with the photo controller it needs, owned together.
class HubViceScreenPane : public QWidget {
public:
    explicit HubViceScreenPane(QWidget *parent = nullptr) : QWidget(parent), _photos(std::make_unique<IPhotosController>())
    {
        auto *l = new QVBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(new HDViceScreenSettingView(_photos.get(), this));
    }
    // The view still uses the controller while it goes.
    ~HubViceScreenPane() override { qDeleteAll(findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)); }

private:
    // Members are destroyed after the destructor body but before QWidget deletes its children.
    // Without the explicit deletion in the destructor, the view would outlive this controller and
    // be left with a dangling raw pointer.
    std::unique_ptr<IPhotosController> _photos;
};

QWidget *hubPlaceholder(const QString &title)
{
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("HubPlaceholder"));
    w->setAttribute(Qt::WA_StyledBackground);
    w->setStyleSheet(QStringLiteral("#HubPlaceholder { background: white; border-radius: 6px; }"));
    auto *l = new QVBoxLayout(w);
    l->addWidget(new ICommonText(TextSet::hint(title + QStringLiteral("（即将开放）")), {.textAlign = Qt::AlignCenter}, w),
                 0, Qt::AlignCenter);
    return w;
}

} // namespace

// The argument is moved into _ports, so the body must read _ports; the parameter's callback can no
// longer be relied on.
HDHomeSettingPage::HDHomeSettingPage(SettingHubPorts ports, QWidget *parent) : BaseStateful(parent), _ports(std::move(ports))
{
    setObjectName(QStringLiteral("HDHomeSettingPage"));
    IWidgetUtil::fillBackground(this, IColors::c_background());
    _logic = HomeSettingLogic::obtain(_ports.onlineAcctsOpened);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    // The constructor builds once itself, as the signal only reports later changes to the menu.
    connect(_logic, &HomeSettingLogic::menusChanged, this, &HDHomeSettingPage::rebuild);
    rebuild();
}

namespace {

// The view the hub shows for an entry (placeholders for areas this program does not hold yet).
QWidget *hubPane(MenuMark mark, const QString &title, const SettingHubPorts &ports)
{
    // Panes are made without a parent, so whoever asks for them must take them over. The print
    // entry passes no role and therefore shows both the receipt and the label tab.
    switch (mark) {
    case MenuMark::setPrint: return new HDPrintSettingView(PrintType::none);
    case MenuMark::setCashier: return new HDCashierSettingView();
    case MenuMark::setViceScreen: return new HubViceScreenPane();
    case MenuMark::setMember: return new HDMemberSettingView();
    case MenuMark::setGeneral: return new HDGeneralSettingView();
    case MenuMark::setAbout: return new AboutPage();
    case MenuMark::setScreenData: return new HdScreenDataView();
    case MenuMark::setCorp: return new HDCorpInfoView();
    case MenuMark::setOnlineAcct: return new HDOnlineAcctView(obtainOnlineAcctLogic(ports.onlineAccts));
    case MenuMark::setStaff: return new HDStaffManageView(obtainStaffManageLogic(ports.staff));
    case MenuMark::setRoleAuth: return new HDRoleAuthView();
    default: return hubPlaceholder(title);
    }
}

} // namespace

// Returns one new widget per menu entry, in menu order, and an entry without a view of its own
// still gets a placeholder. Skipping one would shift the panes after it against the tabs and
// marks. Each call makes a new set, so this is not a lookup.
QList<QWidget *> HomeSettingLogic::pages(const SettingHubPorts &ports) const
{
    QList<QWidget *> made;
    for (const IMenu &m : menus)
        made << hubPane(m.mark, m.title, ports);
    return made;
}

// Runs at construction and on each menu change. A pane pointer taken before a rebuild must not be
// kept, because the widget behind it is about to be deleted.
void HDHomeSettingPage::rebuild()
{
    MineLogUtil::log(QStringLiteral("HDHomeSettingPage HDHomeSettingPage"));
    if (!_logic)
        return;
    // Each build takes the menu and a fresh view per entry; the views' controllers live in the
    // container, so an area still offered finds its own again. Panes made after the page opened
    // (the rights came in) belong to its route as the first ones do.
    std::optional<DI::RouteScope> scope;
    // The optional is declared outside this block so that the scope lasts to the end of the
    // method. A scope local to the block would end before the panes are made.
    if (Route *route = Route::of(this))
        scope.emplace(route->id());
    const QList<QWidget *> panes = _logic->pages(_ports);
    // Deletion waits for the event loop, so the old bar is hidden now; otherwise it would share
    // the layout with the new one until then. Waiting also lets a tap handler of the old bar
    // return before the bar goes.
    if (_bar) {
        _bar->hide();
        _bar->deleteLater();
    }
    for (QWidget *p : std::as_const(_panes))
        if (p) {
            // If the bar's deletion has already destroyed a pane as its child, Qt discards that
            // pane's pending deletion, so asking for both does no double delete.
            p->hide();
            p->deleteLater();
        }
    // Both lists must be replaced together, as pane() uses an index from one in the other.
    _marks = menuMarks(_logic->menus);
    _panes = panes;
    // The tap handler holds a guarded pointer because the controller belongs to the container, not
    // to this page, and may go before the bar does.
    QPointer<HomeSettingLogic> logic = _logic;
    // The selected entry is asked of the controller, since the old bar that showed it is being
    // dropped.
    _bar = new IVerticalTabBar<IMenu>({.selectedIndex = _logic->findIndexMenu(),
                                       .menus = _logic->menus,
                                       .pages = panes,
                                       .look = {.tabWidth = 120,
                                                .tabHeight = 52,
                                                .selectedTabColor = IColors::c_main_default(Opa::p10),
                                                .tabColor = IColors::c_white(),
                                                .selectedTextStyle = TextStyleSet{.color = IColors::c_main_default(),
                                                                                  .fontSize = IFontSize::s17},
                                                .textStyle = TextStyleSet{.fontSize = IFontSize::s17},
                                                .backgroundColor = IColors::c_background(),
                                                .radius = 8},
                                       .onTap =
                                           [logic](const IMenu &m) {
                                               if (logic)
                                                   logic->onTapMenu(m);
                                           }},
                                      this);
    layout()->addWidget(_bar);
}

QWidget *HDHomeSettingPage::pane(MenuMark mark) const
{
    // The mark's position is also the pane's: with print and about in the menu, about is found at
    // 1 and gives the second pane. A mark the menu does not offer gives null.
    const int i = _marks.indexOf(mark);
    return i < 0 ? nullptr : _panes.at(i);
}

// The ports are gathered once and each closure copies them, so every opening of the hub works with
// the same callbacks. The tab entry and the page's constructor both obtain the controller with the
// same onlineAcctsOpened.
void registerSettingPages(std::function<void()> onlineAcctsOpened)
{
    // The callback is moved into hub here, so the lines below must take it from hub and not from
    // the parameter.
    const SettingHubPorts hub{staffScreenPorts(), onlineAcctScreenPorts(), std::move(onlineAcctsOpened)};
    IBuildPage::registerPage(QStringLiteral("/hd_home_setting"), [hub](const SendArguments &) { return new HDHomeSettingPage(hub); });
    IBuildPage::registerPage(QStringLiteral("/about"), [](const SendArguments &) { return new AboutPage(); });
    registerMobileSettingPages();
    registerMobileMinePage(hub.onlineAcctsOpened);
    registerMobileCustomerInteractPage();
    registerPrintSettingPages();
    registerCompanyStaffPages(hub.staff, hub.onlineAccts);
    // The frame asks for the hub's controller each time the settings tab becomes current.
    TabControllers::add(MenuMark::setting, {[hub]() -> BaseController * { return HomeSettingLogic::obtain(hub.onlineAcctsOpened); }});
}
