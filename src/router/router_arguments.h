#pragma once
// The records a route is opened with and returns, and the ids of the navigators.
#include "common/enum/enum_names.h"
#include "common/enum/shared_enums.h"
#include "common/utils/i_params.h"
#include "common/utils/json_types.h"

#include <QString>
#include <memory>

enum class ITransition { push = 0, present = 1, none = 2 };
ORVANE_ENUM_NAMES(ITransition, "push", "present", "none");

// Numbers as the navigators know them; declaration order is the order of the names table.
enum class NestNavID { loginRegister = 1, bindWeiXin = 2, goldenDivide = 3, logOff = 4, test = 99, appMain = 0 };
int nestNavNumber(NestNavID id);
QString nestNavName(NestNavID id);


class SendArguments {
public:
    SendArguments() = default;
    explicit SendArguments(QString routerKey, ITransition transition = ITransition::push, FromWhere where = FromWhere::none,
                           QString remark = QString(), QString tag = QString(), IParamsPtr params = IParams::empty())
        : routerKey(std::move(routerKey)), transition(transition), where(where), remark(std::move(remark)),
          tag(std::move(tag)), params(params ? std::move(params) : IParams::empty())
    {
    }

    QString routerKey;
    QString backToRouterKey; // never set in this program; kept for the log form
    ITransition transition = ITransition::push;
    FromWhere where = FromWhere::none;
    QString remark;
    QString tag;
    IParamsPtr params = IParams::empty();

    Json toJson() const;

    // The payload as type P, or nullptr when it is of another type.
    template <typename P>
    const P *paramsAs() const { return dynamic_cast<const P *>(params.get()); }
};

class PopArguments {
public:
    PopArguments() = default;
    // The empty result: isEmpty true, every text "", the shared empty payload.
    static PopArguments emptyResult() { return PopArguments(); }
    // A result carrying data.
    static PopArguments make(IParamsPtr params = IParams::empty(), QString remark = QString(), QString tag = QString(),
                             QString removeToRouterKey = QString(), QString routerKey = QString());

    bool isEmpty = true;
    QString routerKey;
    QString removeToRouterKey; // for popUntil: "" or "/root" = the navigator's first route
    QString remark;
    QString tag;
    IParamsPtr params = IParams::empty();

    Json toJson() const;

    template <typename P>
    const P *paramsAs() const { return dynamic_cast<const P *>(params.get()); }
};
