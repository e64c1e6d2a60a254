/*
 * Turns the arguments of a web page and its extra query pairs into Json, and masks login codes in
 * addresses so that the result can be logged.
 */
#include "ui/pages/func_module/web/common_web_send.h"

#include "common/utils/check.h"

#include <QRegularExpression>

// Masks in two passes: first the known code wherever it stands, then the value of any auth_code or
// authCode parameter, which also works when the code is not known. "?auth_code=abc&x=1" becomes
// "?auth_code=***&x=1".
QString webUrlWithoutCode(const QString &url, const QString &authCode)
{
    QString out = url;
    if (!authCode.isEmpty())
        out.replace(authCode, QStringLiteral("***"));
    static const QRegularExpression codeParam(QStringLiteral("((?:auth_code|authCode)=)[^&#]*"));
    out.replace(codeParam, QStringLiteral("\\1***"));
    return out;
}

UrlOtherKV UrlOtherKV::fromJson(const Json &json)
{
    const auto at = [&json](const char *key) { return json.is_object() && json.contains(key) ? json[key] : Json(); };
    return UrlOtherKV{Check::checkStringValue(at("k")), Check::checkStringValue(at("v"))};
}

Json UrlOtherKV::toJson() const { return Json{{"k", k.toStdString()}, {"v", v.toStdString()}}; }

Json CommonWebSendBase::toJson() const
{
    Json j = IParams::toJson();
    j["title"] = title.toStdString();
    j["url"] = webUrlWithoutCode(url, authCode).toStdString();
    // Still shows whether a code was present: empty without one, stars with one.
    j["authCode"] = authCode.isEmpty() ? "" : "***";
    return j;
}

// Builds on the base version, so the masking there holds here as well.
Json CommonWebSend::toJson() const
{
    Json j = CommonWebSendBase::toJson();
    j["needApiLoadAuthCode"] = needApiLoadAuthCode;
    j["entrance"] = enumName(entrance).toStdString();
    j["defMessage"] = defMessage.toStdString();
    return j;
}
