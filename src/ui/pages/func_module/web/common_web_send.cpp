#include "ui/pages/func_module/web/common_web_send.h"

#include <QRegularExpression>

QString webUrlWithoutCode(const QString &url, const QString &authCode)
{
    QString out = url;
    if (!authCode.isEmpty())
        out.replace(authCode, QStringLiteral("***"));
    static const QRegularExpression codeParam(QStringLiteral("((?:auth_code|authCode)=)[^&#]*"));
    out.replace(codeParam, QStringLiteral("\\1***"));
    return out;
}

Json CommonWebSendBase::toJson() const
{
    Json j = IParams::toJson();
    j["title"] = title.toStdString();
    j["url"] = webUrlWithoutCode(url, authCode).toStdString();
    j["authCode"] = authCode.isEmpty() ? "" : "***";
    return j;
}

Json CommonWebSend::toJson() const
{
    Json j = CommonWebSendBase::toJson();
    j["needApiLoadAuthCode"] = needApiLoadAuthCode;
    j["entrance"] = enumName(entrance).toStdString();
    j["defMessage"] = defMessage.toStdString();
    return j;
}
