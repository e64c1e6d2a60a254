#pragma once
// What the member controllers ask of screens they do not own: alerts, sheets, pickers and routes.
// The start-up hands the real ones (memberScreenPorts) to registerMemberPages, whose routes make
// every member controller with them; tests hand recorders. An unset optional port does nothing.
#include "api_center/model/company/company.h"
#include "common/enum/enum_names.h"
#include "router/router_arguments.h"

#include <QList>
#include <QStringList>
#include <functional>
#include <optional>

class CommonFilterLogic;
enum class FilterType;

// What the points, recharge and refund sheet does. No index is sent anywhere.
enum class MemberOperation { recharge, points, refund };
ORVANE_ENUM_NAMES(MemberOperation, "recharge", "points", "refund");

struct MemberAlert {
    QString title{};
    QString message{};
    std::optional<QString> leftButtonText{};  // none: "取消"
    std::optional<QString> rightButtonText{}; // none: "确定"
    std::function<void()> leftOnTap{};
    std::function<void()> rightOnTap{};
};

struct MemberPorts {
    // An alert with two buttons; either closes it and then runs its callback.
    std::function<void(const MemberAlert &)> showAlert;
    // The points, recharge and refund sheet over a member; done gets the member as the sheet left it.
    std::function<void(const Company &member, MemberOperation operation, std::function<void(const Company &)> done)> openOtherEdit;
    // The editor as a right-hand panel; saved gets the edited record after an update.
    std::function<void(const SendArguments &arguments, std::function<void(const CompanyDetail &)> saved)> openEditDialog;
    // A page on the main navigator; closed runs when it is popped.
    std::function<void(const SendArguments &arguments, std::function<void()> closed)> openPage;
    std::function<void()> openImport;
    // The scan page inside the sheet's nested navigator, and its close.
    std::function<void(double price, std::function<void()> closed)> openScanPage;
    std::function<void()> closeScanPage;
    // Closes the points, recharge and refund sheet.
    std::function<void()> closeSheet;
    // The online payment account application at an https address.
    std::function<void(const QString &url, std::function<void()> closed)> openApplyView;
    // Editor pickers: the region (province, city, region names), the birthday ("yyyy-MM-dd"), the gender tag.
    std::function<void(const QStringList &names, std::function<void(const QStringList &names)> chosen)> chooseArea;
    std::function<void(const QString &preset, std::function<void(const QString &day)> chosen)> chooseBirthday;
    std::function<void(std::function<void(const QString &tag)> chosen)> chooseSex;
    // Closes the editor page or panel; canPop: the current navigator has a page to pop.
    std::function<void()> closeEditor;
    std::function<bool()> canPop;
    // The filter sheet of a record list.
    std::function<void(CommonFilterLogic *filter, const QList<FilterType> &types, std::function<void()> onSure)> showFilter;
};
