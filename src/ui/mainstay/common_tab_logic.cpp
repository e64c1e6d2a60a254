/*
 * Decides which tabs a user sees, keeps the tab bar, the page index and the selected menu in step,
 * and starts the loads that refresh shared data. initConstant() builds the tabs from the rights in
 * force. A tap sets the menu, moves bar and page through slideToTabMenuAndJumpToPage() and then
 * starts an unforced load; viewWillAppear() starts a forced one. When the permission load calls
 * back, the rights are compared with the last snapshot and the tabs are rebuilt if they differ.
 * TabControllers is the process-wide table through which tabs supply their controllers and title
 * widgets.
 */
#include "ui/mainstay/common_tab_logic.h"

#include "common/helper_center/global.h"
#include "common/helper_center/process_state.h"
#include "common/utils/mine_log_util.h"
#include "ui/base/ports.h"

#include <QPointer>
#include <map>
#include "storage/bill_storage.h"
#include "storage/user_storage.h"
#include "ui/mainstay/common_tab_helper.h"
#include "ui/pages/choose/product/common/choose_ai_balance_product_logic.h"
#include "ui/pages/choose/product/common/choose_product_helper.h"
#include "ui/pages/other/ad/i_ad_center.h"
#include "ui/pages/shared/func_setting_center.h"
#include "ui/pages/shared/auth_checks.h"
#include "ui/pages/user_center/user/login_register/common/login_center.h"
#include "ui/pages/user_center/user/user_info/common/user_info_logic.h"

namespace {

QString boolText(bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); }

IMenu tabItem(const char *title, const char *remark, MenuMark mark)
{
    IMenu m;
    m.title = QString::fromUtf8(title);
    m.remark = QString::fromUtf8(remark);
    m.mark = mark;
    return m;
}

} // namespace

namespace {

std::map<MenuMark, TabEntry> &tabEntries()
{
    // Created on first use, so add() does not depend on the order in which static objects are set
    // up.
    static std::map<MenuMark, TabEntry> entries;
    // The comma expression registers the reset and yields true; as a static initialiser it runs
    // once, however often the table is asked for.
    static const bool registered = (ProcessState::addReset("TabControllers", [] { entries.clear(); }), true);
    Q_UNUSED(registered)
    return entries;
}

} // namespace

void TabControllers::add(MenuMark mark, TabEntry entry)
{
    std::map<MenuMark, TabEntry> &entries = tabEntries();
    // The first entry for a tab wins: a second one is reported as a fault and dropped.
    if (entries.count(mark)) {
        ProcessState::fault(QStringLiteral("TabControllers: the tab ") + enumName(mark) + QStringLiteral(" is filled twice"));
        return;
    }
    entries.emplace(mark, std::move(entry));
}

// Null means either that the tab has no entry or that its entry has no controller function, so
// callers have to test the result.
BaseController *TabControllers::controller(MenuMark mark)
{
    const auto it = tabEntries().find(mark);
    return it != tabEntries().end() && it->second.controller ? it->second.controller() : nullptr;
}

QWidget *TabControllers::titleCenter(MenuMark mark, QWidget *parent)
{
    const auto it = tabEntries().find(mark);
    return it != tabEntries().end() && it->second.titleCenter ? it->second.titleCenter(parent) : nullptr;
}

CommonTabLogic::CommonTabLogic(CommonTabPorts ports) : _ports(std::move(ports))
{
    // The ports named here are called later without a test for null. One that the code starts to
    // use belongs in this list too.
    Ports::require("CommonTabLogic",
                   {ORVANE_PORT(_ports, cashierLeavePage), ORVANE_PORT(_ports, startPopupChain), ORVANE_PORT(_ports, usageLogin),
                    ORVANE_PORT(_ports, loadUpgradeInfo), ORVANE_PORT(_ports, setKeyScope), ORVANE_PORT(_ports, hideKeyboard),
                    ORVANE_PORT(_ports, hideWindowsKeyboard), ORVANE_PORT(_ports, resetLoginReminder),
                    ORVANE_PORT(_ports, loadHomeSaleValue)});
}

bool CommonTabLogic::_productSee() { return AuthProduct::see() || AuthPdd::see() || AuthPur::see(); }

bool CommonTabLogic::_reportSee()
{
    return AuthReport::saleAnalyseSee() || AuthReport::productAnalyseSee() || AuthReport::invAnalyseSee()
        || AuthReport::acctAnalyseSee();
}

// The flags are compared as a whole with the saved snapshot. Each right that decides a tab in
// _reloadTabMenus() needs a place here, or a change to it would not rebuild the tabs. The AI tab
// is absent because it is for managers, who skip the comparison.
QList<bool> CommonTabLogic::_allAuthStatus() const
{
    const QList<bool> status{AuthSale::add(), AuthSale::see(), _productSee(), AuthMember::see(), AuthMarketing::see(),
                             _reportSee()};
    QStringList texts;
    for (bool b : status)
        texts << boolText(b);
    MineLogUtil::log(QStringLiteral("allAuthStatus: [") + texts.join(QStringLiteral(", ")) + QLatin1Char(']'));
    return status;
}

void CommonTabLogic::initConstant()
{
    // Taken together with the first tab list, this is the base that later permission loads are
    // compared with.
    authStatus = _allAuthStatus();
    _reloadTabMenus();
    // A fresh operator record replaces the stored one when it comes.
    curOperator.set(UserStorage::getOperator<Operator>());
    _linkUserInfo();
}

void CommonTabLogic::_linkUserInfo()
{
    // Called again on network loads because the user logic may not be obtainable at the start.
    // Once linked, this return prevents a second connection.
    if (_userInfo)
        return;
    UserInfoLogic *user = UserInfoLogic::obtain();
    if (!user)
        return;
    _userInfo = user;
    // The signal reports later changes only, so the present value is copied by hand first.
    curOperator.set(user->curOperator());
    connect(&user->curOperator, &RxBase::changed, this, [this, user] { curOperator.set(user->curOperator()); });
}

void CommonTabLogic::viewWillAppear() { loadDataFromNetwork(true); }

void CommonTabLogic::_reloadTabMenus()
{
    // The order of these blocks is the order of the tabs, and page i belongs to item i.
    QList<IMenu> list;
    if (AuthUser::isManager() && AIStorage::aiUsable())
        list << tabItem("AI", "VelmoraAI零售", MenuMark::ai);
    if (AuthSale::add())
        list << tabItem("收银", "收银台", MenuMark::cashier);
    if (AuthSale::see())
        list << tabItem("订单", "", MenuMark::sale);
    if (_productSee())
        list << tabItem("商品", "", MenuMark::product);
    if (AuthMember::see())
        list << tabItem("会员", "", MenuMark::member);
    if (AuthMarketing::see())
        list << tabItem("营销", "", MenuMark::marketing);
    if (_reportSee())
        list << tabItem("报表", "", MenuMark::report);
    // Added without any condition, so the list is never empty and first() below has an element to
    // return.
    list << tabItem("设置", "", MenuMark::setting);

    // Keeps the selected tab if it is still there, otherwise falls back to the first. A user on 会员
    // who loses that right lands on the leftmost tab.
    IMenu keep = list.first();
    for (const IMenu &m : list)
        if (m.mark == menu().mark) {
            keep = m;
            break;
        }
    // The list compares by marks: set() tells the page only when the tabs really changed.
    menus.set(list);
    // Set after the list, so whoever reacts to the new menu finds it among the tabs.
    menu.set(keep);
}

void CommonTabLogic::_oftenCheckNeedReloadTabMenus()
{
    if (AuthUser::isManager())
        return;
    const QList<bool> fresh = _allAuthStatus();
    // This check also runs when the permission load was not due, so the usual outcome is no
    // change, and the tabs and the page stay untouched.
    if (fresh == authStatus) {
        MineLogUtil::log(QStringLiteral("状态没有改变，不需要重新刷新"));
        return;
    }
    MineLogUtil::log(QStringLiteral("状态有改变了，需要重新刷新tab菜单"));
    _reloadTabMenus();
    authStatus = fresh;
    // The selected tab may now have another index. If 收银 disappears in front of 订单, 订单 moves from
    // 1 to 0, and bar and page have to follow.
    slideToTabMenuAndJumpToPage();
}

int CommonTabLogic::findIndexMenu() const
{
    MineLogUtil::log(QStringLiteral("findIndexMenu: menu must be set before"));
    const QList<IMenu> &list = menus();
    for (int i = 0; i < list.size(); ++i)
        if (list.at(i).mark == menu().mark)
            return i;
    // A menu that is not in the list falls back to the first tab.
    return 0;
}

void CommonTabLogic::slideToTabMenuAndJumpToPage()
{
    // The index is derived from menu(), so callers must set the menu first. The same number goes
    // to the bar and to the page, which keeps them together.
    const int index = findIndexMenu();
    if (tabBarController.onSelectIndex)
        tabBarController.onSelectIndex(index);
    pageIndex.set(index);
    if (menu().mark == MenuMark::cashier) {
        // The AI scale's tip, switch and unit may have changed since the cashier was last shown.
        BaseController *cashier = TabControllers::controller(MenuMark::cashier);
        if (ChooseProductHelper::findChooseProductLogic(BillType::sale))
            ChooseAiBalanceProductLogic::of(BillType::sale)->initSet();
        // This only hides the bar; no branch here sets the flag back to false.
        if (FuncSettingCenter::isCashierHideSidebar())
            isTabMenuHidden.set(true);
        if (cashier)
            cashier->rebuild();
    }
    // The frame may have opened this turn: its controllers' ready event is still to come.
    viewDidAppearAfterReady();
    if (menu().mark != MenuMark::cashier && menu().mark != MenuMark::product && menu().mark != MenuMark::sale)
        MineLogUtil::log(QStringLiteral("移除键盘监听123"));
    _ports.setKeyScope(menu().mark);
    _ports.hideWindowsKeyboard();
}

void CommonTabLogic::viewDidAppear()
{
    const MenuMark mark = menu().mark;
    MineLogUtil::log(QStringLiteral("CommonTabLogic viewDidAppear: ") + enumText(mark));
    BaseController *tab = TabControllers::controller(mark);
    // The marketing tab's controller is only got or created.
    if (tab && mark != MenuMark::marketing)
        tab->viewDidAppearAfterReady();
}

QString CommonTabLogic::routeKeyOf(MenuMark mark)
{
    switch (mark) {
    case MenuMark::ai: return QStringLiteral("/hd_tab_ai_home");
    case MenuMark::cashier: return QStringLiteral("/hd_tab_cashier");
    case MenuMark::sale: return QStringLiteral("/tab_sale");
    case MenuMark::product: return QStringLiteral("/hd_tab_product");
    case MenuMark::member: return QStringLiteral("/hd_tab_member");
    case MenuMark::marketing: return QStringLiteral("/hd_tab_marking");
    case MenuMark::report: return QStringLiteral("/tab_report");
    case MenuMark::setting: return QStringLiteral("/hd_home_setting");
    case MenuMark::debug: return QStringLiteral("/test_home");
    case MenuMark::home: return QStringLiteral("/mobile_home");
    case MenuMark::center: return QStringLiteral("/mobile_tab_ai_home");
    // A mark without a page gives an empty key, which pageRouteKeys() keeps as a placeholder.
    default: return QString();
    }
}

QStringList CommonTabLogic::pageRouteKeys() const
{
    QStringList keys;
    for (const IMenu &m : menus()) {
        const QString key = routeKeyOf(m.mark);
        // The key stays in the list (an empty page) so page i is still the page of item i.
        if (key.isEmpty())
            MineLogUtil::log(QStringLiteral("未实现 未实现 未实现 未实现"));
        keys << key;
    }
    return keys;
}

void CommonTabLogic::sendTabBarOutsideOnTap(const IMenu &item)
{
    if (tabBarOutsideOnTap)
        tabBarOutsideOnTap(item);
}

void CommonTabLogic::reloadInteractGroupEntry()
{
    emit interactGroupEntryChanged();
}

void CommonTabLogic::onTabBarTap(const IMenu &item)
{
    MineLogUtil::log(QStringLiteral("tab tap new: ") + jsonText(item.toJson()) + QStringLiteral(" old: ")
                     + jsonText(menu().toJson()));
    _ports.hideKeyboard();
    if (menu().mark == MenuMark::cashier) {
        // The cashier decides when, or whether, the switch goes on, and its answer may come after
        // this object is gone or closed. Hence the guarded pointer, and the item captured by
        // value. Until the callback runs the old tab stays selected.
        QPointer<CommonTabLogic> self(this);
        _ports.cashierLeavePage([self, item] {
            if (self && !self->isClosed())
                self->_onTapCommonTab(item);
        });
        return;
    }
    _onTapCommonTab(item);
}

void CommonTabLogic::_onTapCommonTab(const IMenu &item)
{
    _ports.resetLoginReminder();
    // The menu comes first because the slide reads it. The load after it is unforced, so quick
    // switching between tabs sends interval-bound requests only when they are due.
    menu.set(item);
    slideToTabMenuAndJumpToPage();
    loadDataFromNetwork(false);
    if (item.mark == MenuMark::home)
        _ports.loadHomeSaleValue();
}

void CommonTabLogic::_onOutsideTap(const IMenu &item)
{
    MineLogUtil::log(QStringLiteral("接收到TabBar外部的回调：") + jsonText(item.toJson()));
    // A tap on the current tab does nothing. Other taps go straight to the switch, without the
    // keyboard and cashier steps of onTabBarTap().
    if (item.mark == menu().mark) {
        MineLogUtil::log(QStringLiteral("TabBar 相同TabBar 相同TabBar 相同TabBar 相同"));
        return;
    }
    _onTapCommonTab(item);
}


void CommonTabLogic::loadDataFromNetwork(bool once)
{
    if (!UserStorage::isLogin())
        return;
    CommonTabHelper *helper = ICommonTabHelper();
    if (!helper)
        return;
    LoginCenter &center = LoginCenter::instance();
    // Both flags must be set for the shortcut. They are cleared here, so permissions and settings
    // are skipped for this one call and loaded again from the next. usageLogin runs here only on a
    // forced call, but on each call in the other branch.
    if (center.justLoggedInUser && center.justLoggedInCorp) {
        MineLogUtil::log(QStringLiteral("刚登录的时候已经获取过一次了，这里就先不用获取了，等下次吧"));
        center.justLoggedInUser = false;
        center.justLoggedInCorp = false;
        _ports.startPopupChain();
        if (once)
            _ports.usageLogin();
    } else {
        MineLogUtil::log(QStringLiteral("免登录进来的 33333333"));
        _ports.usageLogin();
        if (once)
            _ports.startPopupChain();
        QPointer<CommonTabLogic> self(this);
        // The callback also comes when the load is not due or the user is a manager, and may run
        // before this call returns. The guard covers a reply that arrives after this object is
        // gone.
        helper->loadOneUserPermission(this, once, [self] {
            if (self)
                self->_oftenCheckNeedReloadTabMenus();
        });
        helper->loadAllSettings(this, once);
    }
    helper->refreshCorporationToken(this);
    helper->loadCorpFullDetailInfo(this, once, nullptr, [this] { _ports.usageLogin(); });
    QPointer<CommonTabLogic> self(this);
    IAdCenter::instance().loadCustomerServiceInfo(this, [self] {
        if (self)
            self->reloadInteractGroupEntry();
    });
    helper->loadShopList(this, once);
    // Tried again before the next step, which needs _userInfo; while the user logic is still not
    // there, the operator load is left out.
    _linkUserInfo();
    if (auto *user = qobject_cast<UserInfoLogic *>(_userInfo.data()))
        user->loadOperatorDetailInfo(once);
    _ports.loadUpgradeInfo();
    // Comes after the permission load because both share one interval entry. In the branch just
    // after login this call has made no permission load, so an unforced print load can itself be
    // the one that is due.
    helper->loadPrintSettingInfo(this, once);
    helper->loadAiPackOrigin(this);
}
