/*
 * Builds the text that takes a login or bind code into WeChat: a full web address for the two QR
 * code cases, a page path for all others. Both forms carry the code and the web environment, and
 * both are logged before they are returned.
 */
#include "ui/pages/user_center/user/login_register/common/auth3rd_helper.h"

#include "common/config_center/i_environment.h"
#include "common/utils/mine_log_util.h"

QString Auth3rdHelper::weiXinAuthUrlOrPath(const QString &code, WhereWxAuth where)
{
    // Binding is the one case marked in both forms: scanQrCodeBind ends in "&type=bind", while
    // scanQrCodeLoginRegister ends after the env value.
    const bool bind = where == WhereWxAuth::scanQrCodeBind || where == WhereWxAuth::openAppBind;
    const QString typePart = bind ? QStringLiteral("&type=bind") : QString();
    if (where == WhereWxAuth::scanQrCodeLoginRegister || where == WhereWxAuth::scanQrCodeBind) {
        const QString qrCode = IEnvironment::domain() + QStringLiteral("/miniprogram-config/orvane-bind?code=") + code +
                               QStringLiteral("&env=") + IEnvironment::getWebEnvParam() + typePart;
        MineLogUtil::log(QStringLiteral("qrCode qrCode: ") + qrCode);
        return qrCode;
    }
    QString path = QStringLiteral("/pages/index/index?code=") + code + QStringLiteral("&env=") +
                   IEnvironment::getWebEnvParam() + typePart;
    if (where == WhereWxAuth::openAppLoginIntl)
        path += QStringLiteral("&type=global_app_login");
    else if (where == WhereWxAuth::openAppRegisterIntl)
        path += QStringLiteral("&type=global_app_register");
    path += QStringLiteral("&app_type=retail");
    MineLogUtil::log(QStringLiteral("path path: ") + path);
    return path;
}
