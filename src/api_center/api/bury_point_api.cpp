/*
 * Packs the usage events into one JSON array and sends them in a single request. It calls Http
 * itself because ApiCall::post would put the retail host before the path; ApiCall::routed still
 * ties the callbacks to the context.
 */
#include "api_center/api/bury_point_api.h"

#include "common/config_center/i_environment.h"
#include "common/utils/mine_log_util.h"

std::function<QString()> BuryPointApi::serviceDomain;

QString BuryPointApi::url()
{
    const QString base = serviceDomain ? serviceDomain() : IEnvironment::domain(DomainCfgKey::service);
    return base + QStringLiteral("/log/log/orvane/batchinsert");
}

void BuryPointApi::sendBuryPoint(const ApiContext &context, ApiErrorCallBack errorCallBack, const QList<BuryPoint> &points,
                                 ApiSuccessCallBack successCallBack)
{
    const auto &isKeFu = HttpContext::current().isKeFuLogin;
    if (isKeFu && isKeFu()) {
        MineLogUtil::log(QStringLiteral("当前是客服登录，不收集埋点"));
        return;
    }
    Json data = Json::array();
    for (const BuryPoint &p : points)
        data.push_back(p.toJson());
    const QString address = url();
    MineLogUtil::log(QStringLiteral("path =") + address + QStringLiteral(" data=") + jsonText(data));
    CancelTokenPtr token;
    // routed gives nullptr when the context's save slot is taken, and then nothing is sent. It
    // also fills token, so it must run before the request is built.
    if (auto done = ApiCall::routed(context, errorCallBack, successCallBack, &token))
        Http().request(address, std::move(done), {.cancelToken = token, .data = std::move(data)});
}
