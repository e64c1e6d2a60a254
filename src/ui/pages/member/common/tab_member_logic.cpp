/*
 * Decides from the user's rights which member sub-tabs exist and which one is current. tabMenus
 * rebuilds the list, initConstant picks the current entry from it, and viewDidAppear and
 * sendBuryPoint act on that entry's mark. Controllers are shared through DI, so the tab and its
 * pages meet the same instances.
 */
#include "ui/pages/member/common/tab_member_logic.h"

#include "ui/pages/member/common/member_ports.h"
#include "ui/base/di.h"
#include "ui/pages/member/common/member_home_logic.h"
#include "ui/pages/member/common/store_record_logic.h"
#include "ui/pages/other/growing_io/growing_io_center.h"
#include "ui/pages/shared/auth_checks.h"

namespace {

IMenu tabMemberMenu(const char *title, MenuMark mark)
{
    IMenu m;
    m.title = QString::fromUtf8(title);
    m.mark = mark;
    return m;
}

// make runs only when DI holds no T yet, so a controller is created once and later callers share
// it.
template <typename T>
T *tabMemberController(std::function<T *()> make)
{
    if (T *found = DI::find<T>())
        return found;
    return DI::put(make());
}

} // namespace

TabMemberLogic::TabMemberLogic(MemberPorts ports, QObject *parent) : BaseController(parent), _ports(std::move(ports)) {}

TabMemberLogic *TabMemberLogic::obtain(const MemberPorts &ports)
{
    return tabMemberController<TabMemberLogic>([ports] { return new TabMemberLogic(ports); });
}

void TabMemberLogic::initConstant()
{
    tabMenus();
    if (menus.isEmpty())
        return;
    // Keeps the current sub-tab if it is still permitted, taking the newly built entry, and
    // otherwise falls back to the first.
    for (const IMenu &m : menus)
        if (m.mark == currentMenu.mark) {
            currentMenu = m;
            return;
        }
    currentMenu = menus.first();
}

// Rebuilds menus on each call, so tabs() also picks up changed rights. An index has no fixed
// meaning: with only the record right, 储值记录 is at 0.
QList<IMenu> TabMemberLogic::tabMenus()
{
    menus.clear();
    if (AuthMember::member())
        menus << tabMemberMenu("会员", MenuMark::memMember);
    if (AuthMember::storeRecord())
        menus << tabMemberMenu("储值记录", MenuMark::memStoreRecord);
    return menus;
}

QStringList TabMemberLogic::tabs()
{
    QStringList labels;
    for (const IMenu &m : tabMenus())
        labels << m.title;
    return labels;
}

// tabIndex is stored before the handler runs, so the handler can read the new value. currentMenu
// is not touched here.
void TabMemberLogic::sendTabBarOnTap(int index)
{
    tabIndex = index;
    if (onTabChanged)
        onTabChanged(index);
}

// An index outside the list, such as -1, or 2 with two menus, gives the first entry; an empty list
// gives a default IMenu.
IMenu TabMemberLogic::findTabMenu(int index) const
{
    if (menus.isEmpty())
        return IMenu();
    if (index < 0 || index >= menus.size())
        return menus.first();
    return menus.at(index);
}

void TabMemberLogic::sendBuryPoint()
{
    if (currentMenu.mark == MenuMark::memMember)
        GrowingIOCenter::sendBuryPoint(GrowingIOEvent::memberView);
    else if (currentMenu.mark == MenuMark::memStoreRecord)
        GrowingIOCenter::sendBuryPoint(GrowingIOEvent::memberTopUpRecordView);
}

// Creates the sub-tab's controller if its page has not done so yet. A mark other than these two
// does nothing.
void TabMemberLogic::viewDidAppear()
{
    // By the mark of the sub-tab shown, never by its index: the set follows the rights.
    if (currentMenu.mark == MenuMark::memMember)
        tabMemberController<MemberHomeLogic>([this] { return new MemberHomeLogic(_ports); })->viewDidAppearAfterReady();
    else if (currentMenu.mark == MenuMark::memStoreRecord)
        tabMemberController<StoreRecordLogic>([] { return new StoreRecordLogic(); })->viewDidAppearAfterReady();
}
