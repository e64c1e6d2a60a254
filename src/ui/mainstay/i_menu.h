/*
 * Defines the menu item shared by the menus, its mark, and the text form of each mark. The mark is
 * the item's identity: comparison uses it alone, and toJson writes it by name beside the display
 * fields.
 */
#pragma once
// A menu item of the tab frame (and of the home, settings, AI and sub-tab menus): items are the
// same when their marks are.
#include "common/enum/enum_names.h"
#include "common/utils/json_types.h"

#include <QString>

enum class MenuMark {
    none, home, mine, ai, cashier, sale, product, member, marketing, report, setting, debug, center,
    proProduct, proPdd, proPur, memMember, memStoreRecord, rptSale, rptProduct, rptInv, rptAcct,
    setCorp, setOnlineAcct, setStaff, setRoleAuth, setPrint, setWeigh, setCashier, setViceScreen, setMember,
    setGeneral, setAbout, setScreenData, homeSaleValue, homeCashier, homeProduct, homePur, homePdd, homeMember,
    homeMarketing, homeSupplier, homeCustomerInteract, homeUser, homeHelp, homeKF, aiPur, aiActivity, aiPoster,
    aiShare, aiReport, aiProductDisc
};
// The texts follow the enumerators' order, counted from 0: cashier has value 4 and is entry 4
// here. A mark added to the enum needs its text at the same position, or later marks get the wrong
// name.
template <>
struct EnumNames<MenuMark> {
    static constexpr std::string_view type = "MenuMark";
    static constexpr auto names = std::to_array<std::string_view>(
        {"none", "home", "mine", "ai", "cashier", "sale", "product", "member", "marketing", "report", "setting",
         "debug", "center", "proProduct", "proPdd", "proPur", "memMember", "memStoreRecord", "rptSale",
         "rptProduct", "rptInv", "rptAcct", "setCorp", "setOnlineAcct", "setStaff", "setRoleAuth", "setPrint",
         "setWeigh", "setCashier", "setViceScreen", "setMember", "setGeneral", "setAbout", "setScreenData",
         "homeSaleValue", "homeCashier", "homeProduct", "homePur", "homePdd", "homeMember", "homeMarketing",
         "homeSupplier", "homeCustomerInteract", "homeUser", "homeHelp", "homeKF", "aiPur", "aiActivity",
         "aiPoster", "aiShare", "aiReport", "aiProductDisc"});
};

struct IMenu {
    QString routerKey{};
    QString icon{};
    QString activeIcon{};
    QString title{};
    QString tag{};
    QString remark{};
    MenuMark mark = MenuMark::none;

    // Lists of items compare equal even when titles or icons differ, so code that must notice such
    // a change has to compare those fields itself. Two default items are equal too, both having
    // none.
    bool operator==(const IMenu &other) const { return mark == other.mark; }
    Json toJson() const
    {
        return Json{{"routerKey", routerKey.toStdString()}, {"icon", icon.toStdString()},
                    {"activeIcon", activeIcon.toStdString()}, {"title", title.toStdString()},
                    {"tag", tag.toStdString()}, {"remark", remark.toStdString()},
                    {"mark", enumText(mark).toStdString()}};
    }
};
