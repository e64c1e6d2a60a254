#include "api_center/api/bury_point_api.h"

#include "common/config_center/i_environment.h"
#include "common/utils/mine_log_util.h"

std::function<QString()> BuryPointApi::serviceDomain;

QString BuryPointApi::url()
{
    const QString base = serviceDomain ? serviceDomain() : IEnvironment::domain(DomainCfgKey::service);
    return base + QStringLiteral("/log/log/orvane/batchinsert");
}

void BuryPointApi::sendBuryPoint(ApiErrorCallBack errorCallBack, const QList<BuryPoint> &points,
                                 ApiSuccessCallBack successCallBack)
{
    const auto &isKeFu = HttpContext::current().isKeFuLogin;
    if (isKeFu && isKeFu()) {
        const QString text = QStringLiteral("当前是客服登录，不收集埋点");
        MineLogUtil::log(text);
        if (errorCallBack)
            errorCallBack(BackCode::fail, text);
        return;
    }
    Json data = Json::array();
    for (const BuryPoint &p : points)
        data.push_back(p.toJson());
    const QString address = url();
    MineLogUtil::log(QStringLiteral("path =") + address + QStringLiteral(" data=") + jsonText(data));
    Http().request(
        address,
        [errorCallBack, successCallBack](const ResponseData &r) { ApiCall::route(r, errorCallBack, successCallBack); },
        {.data = std::move(data)});
}
