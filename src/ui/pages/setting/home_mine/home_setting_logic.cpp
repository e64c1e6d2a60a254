/*
 * Turns a fixed table of entries, each paired with its see check, into the menu the settings hub
 * shows. offeredMenus filters the table, _reloadTabMenus stores the result and carries the current
 * choice over, and onTapMenu moves that choice and wakes the controllers of some areas.
 * initConstant comes first: it builds the first menu and records the combined rights status that
 * viewDidAppear later compares with.
 */
#include "ui/pages/setting/home_mine/home_setting_logic.h"

#include "api_center/api/func_setting_api.h"
#include "common/utils/mine_log_util.h"
#include "storage/other_storage.h"
#include "ui/base/di.h"
#include "ui/pages/func_module/print/setting/small_ticket_setting_logic.h"
#include "ui/pages/shared/auth_checks.h"
#include "ui/pages/setting/corp/corp_info_logic.h"
#include "ui/pages/setting/role_auth/role_auth_logic.h"
#include "ui/pages/setting/staff/staff_manage_logic.h"

namespace {

struct HubEntry {
    const char *title;
    MenuMark mark;
    bool (*see)();
};

bool hubAlways() { return true; }

// Row order is menu order. The nine rows above "关于" also make up the combined status in
// _allAuthStatus, so a row whose right should count there has to stand before "关于".
const HubEntry kHubEntries[] = {
    {"商户信息", MenuMark::setCorp, &AuthSetting::corpInfoSee},
    {"在线账户", MenuMark::setOnlineAcct, &AuthSetting::onlineAcctSee},
    {"员工管理", MenuMark::setStaff, &AuthSetting::staffSee},
    {"角色权限", MenuMark::setRoleAuth, &AuthSetting::roleAuthSee},
    {"打印设置", MenuMark::setPrint, &AuthSetting::printSetSee},
    {"收银设置", MenuMark::setCashier, &AuthSetting::cashierSetSee},
    {"副屏设置", MenuMark::setViceScreen, &AuthSetting::viceSetSee},
    {"会员设置", MenuMark::setMember, &AuthSetting::memberSetSee},
    {"通用设置", MenuMark::setGeneral, &AuthSetting::generalSetSee},
    {"关于", MenuMark::setAbout, &hubAlways},
    {"屏幕数据", MenuMark::setScreenData, &OtherStorage::getSeeScreenData},
};

} // namespace

HomeSettingLogic::HomeSettingLogic(std::function<void()> onlineAcctsOpened)
    : curMenu(IMenu{}), _onlineAcctsOpened(std::move(onlineAcctsOpened))
{
}

HomeSettingLogic *HomeSettingLogic::obtain(const std::function<void()> &onlineAcctsOpened)
{
    // The first caller decides the notice: when a controller is already registered, the notice
    // passed here is ignored.
    if (DI::isRegistered<HomeSettingLogic>())
        return DI::find<HomeSettingLogic>();
    return DI::put(new HomeSettingLogic(onlineAcctsOpened));
}

QList<IMenu> HomeSettingLogic::offeredMenus()
{
    QList<IMenu> out;
    for (const HubEntry &e : kHubEntries)
        if (e.see()) {
            IMenu m;
            m.title = QString::fromUtf8(e.title);
            m.mark = e.mark;
            out << m;
        }
    return out;
}

// Folds the nine see checks into one flag: nine passes give true, eight of nine give false.
bool HomeSettingLogic::_allAuthStatus()
{
    bool all = true;
    for (const HubEntry &e : kHubEntries) {
        // The scan ends here, so "屏幕数据", whose check is a stored switch, does not affect the
        // status.
        if (e.mark == MenuMark::setAbout)
            break;
        if (!e.see()) {
            all = false;
            break;
        }
    }
    MineLogUtil::log(QStringLiteral("当前tab所有菜单的权限是11: ") + (all ? "true" : "false"));
    return all;
}

void HomeSettingLogic::initConstant()
{
    // Taken before the menu is built, as the baseline for _checkNeedReloadTabMenus.
    _lastAllStatus = _allAuthStatus();
    _reloadTabMenus();
}

void HomeSettingLogic::viewWillAppear() { FuncSettingApi::queryAllSettings(this); }

void HomeSettingLogic::viewDidAppear()
{
    MineLogUtil::log(QStringLiteral("HomeSettingLogic viewDidAppear"));
    _checkNeedReloadTabMenus();
}

// Matches by mark. No match, or an empty menu, gives 0, which the caller cannot tell from a real
// match on the first entry.
int HomeSettingLogic::findIndexMenu() const
{
    for (int i = 0; i < menus.size(); ++i)
        if (menus.at(i).mark == curMenu().mark)
            return i;
    return 0;
}

void HomeSettingLogic::_reloadTabMenus()
{
    menus = offeredMenus();
    IMenu chosen = menus.first(); // "关于" is always offered
    // The choice follows its mark, not its position: if "商户信息" disappears while "员工管理" is chosen,
    // the latter moves from index 2 to 1 and stays chosen. A choice that is no longer offered
    // falls back to the first entry.
    for (const IMenu &m : std::as_const(menus))
        if (m.mark == curMenu().mark) {
            chosen = m;
            break;
        }
    curMenu.set(chosen);
    // Sent last, so listeners find menus and curMenu already matching.
    emit menusChanged();
}

bool HomeSettingLogic::_checkNeedReloadTabMenus()
{
    // The owner passes every check, so the owner's menu cannot change.
    if (AuthUser::isManager())
        return false;
    const bool status = _allAuthStatus();
    if (status == _lastAllStatus) {
        MineLogUtil::log(QStringLiteral("状态没有改变，不需要重新刷新"));
        return false;
    }
    MineLogUtil::log(QStringLiteral("状态有改变了，需要重新刷新tab菜单"));
    _reloadTabMenus();
    _lastAllStatus = status;
    return true;
}

void HomeSettingLogic::onTapMenu(const IMenu &menu)
{
    MineLogUtil::log(QStringLiteral("print setting tabIndex: ") + QString::fromStdString(menu.toJson().dump()));
    curMenu.set(menu);
    switch (menu.mark) {
    case MenuMark::setOnlineAcct:
        if (_onlineAcctsOpened)
            _onlineAcctsOpened();
        break;
    case MenuMark::setPrint:
        // The areas below are asked only when their controller is registered; a tap does not
        // create one.
        if (DI::isRegistered<SmallTicketSettingLogic>())
            DI::find<SmallTicketSettingLogic>()->_reloadPreViewData();
        break;
    case MenuMark::setRoleAuth:
        if (DI::isRegistered<RoleAuthLogic>())
            DI::find<RoleAuthLogic>()->viewDidAppearAfterReady();
        break;
    case MenuMark::setStaff:
        if (DI::isRegistered<StaffManageLogic>())
            DI::find<StaffManageLogic>()->viewWillAppear();
        break;
    case MenuMark::setCorp:
        if (DI::isRegistered<CorpInfoLogic>())
            DI::find<CorpInfoLogic>()->viewDidAppearAfterReady();
        break;
    default:
        break;
    }
}
