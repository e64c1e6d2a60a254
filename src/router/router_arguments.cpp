/*
 * Writes the records a route is opened with and returns as JSON, and gives the navigator ids their
 * numbers and text. A null payload is replaced by the shared empty one, both when a pop result is
 * made and when either record is written, so toJson never calls through a null params.
 */
#include "router/router_arguments.h"

int nestNavNumber(NestNavID id) { return int(id); }

QString nestNavName(NestNavID id)
{
    switch (id) {
    case NestNavID::loginRegister: return QStringLiteral("NestNavID.loginRegister");
    case NestNavID::bindWeiXin: return QStringLiteral("NestNavID.bindWeiXin");
    case NestNavID::goldenDivide: return QStringLiteral("NestNavID.goldenDivide");
    case NestNavID::logOff: return QStringLiteral("NestNavID.logOff");
    case NestNavID::test: return QStringLiteral("NestNavID.test");
    case NestNavID::appMain: return QStringLiteral("NestNavID.appMain");
    }
    // Reached only by a value that has no enumerator: 7 cast to NestNavID gives "NestNavID.7".
    return QStringLiteral("NestNavID.") + QString::number(int(id));
}

const std::shared_ptr<const IParams> &IParams::empty()
{
    static const std::shared_ptr<const IParams> shared = std::make_shared<const IParams>();
    return shared;
}

Json SendArguments::toJson() const
{
    Json j = Json::object();
    j["routerKey"] = routerKey.toStdString();
    j["backToRouterKey"] = "";
    j["transition"] = enumText(transition).toStdString();
    j["where"] = enumText(where).toStdString();
    j["remark"] = remark.toStdString();
    j["tag"] = tag.toStdString();
    j["params"] = (params ? params : IParams::empty())->toJson();
    return j;
}

PopArguments PopArguments::make(IParamsPtr params, QString remark, QString tag, QString removeToRouterKey,
                                QString routerKey)
{
    PopArguments p;
    // A default PopArguments counts as empty, so the flag is cleared here: a result made with
    // every argument left at its default still counts as carrying data.
    p.isEmpty = false;
    p.params = params ? std::move(params) : IParams::empty();
    p.remark = std::move(remark);
    p.tag = std::move(tag);
    p.removeToRouterKey = std::move(removeToRouterKey);
    p.routerKey = std::move(routerKey);
    return p;
}

Json PopArguments::toJson() const
{
    Json j = Json::object();
    j["isEmpty"] = isEmpty;
    j["routerKey"] = routerKey.toStdString();
    j["removeToRouterKey"] = removeToRouterKey.toStdString();
    j["remark"] = remark.toStdString();
    j["tag"] = tag.toStdString();
    j["params"] = (params ? params : IParams::empty())->toJson();
    return j;
}
