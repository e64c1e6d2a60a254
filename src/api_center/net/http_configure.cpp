/*
 * Decides which token a request carries by looking up its full URL in lists built from fixed paths
 * and the current domain. The constructor fills only the paths, so reloadTokenUrlsWhenNeed must
 * run before whatToken can give anything but crop, and again after each domain change. Matching is
 * by exact string: a query, a trailing slash or another host makes a URL miss the lists.
 */
#include "api_center/net/http_configure.h"

#include "api_center/net/http_context.h"

HttpConfigure::HttpConfigure()
{
    noNeedTokenPaths = {
        QStringLiteral("/v1/user/kefu/login/vcode"),
        QStringLiteral("/v1/user/kefu/login"),
        QStringLiteral("/v1/user/auth/login"),
        QStringLiteral("/v1/user/auth/login/vcode"),
        QStringLiteral("/v1/corporation/retail/demo"),
        QStringLiteral("/v1/user/sms/vcode/send"),
        QStringLiteral("/v1/user/sms/vcode/check"),
        QStringLiteral("/v1/user/account/register"),
        QStringLiteral("/v1/user/account/email/register"),
        QStringLiteral("/v1/weixin/create/code/key"),
        QStringLiteral("/v1/user/account/phone/exist"),
        QStringLiteral("/v1/user/account/email/exist"),
        QStringLiteral("/v1/user/auth/weixin/check/query/key"),
        QStringLiteral("/v1/user/account/password/retrieve"),
        QStringLiteral("/v1/user/account/password/email/retrieve"),
        QStringLiteral("/v1/user/auth/weixin/login"),
        QStringLiteral("/v1/user/account/weixin/register"),
        QStringLiteral("/v1/user/auth/weixin/check/unionid"),
        QStringLiteral("/v1/user/auth/weixin/check/update/key"),
        QStringLiteral("/v1/corporation/industry/list"),
    };
    // A path added here lands in two URL lists, the user-token one and the one without crop token;
    // whatToken needs both to answer user.
    onlyNeedUserTokenPaths = {
        QStringLiteral("/v1/corporation/list"),
        QStringLiteral("/v1/user/kefu/corporation/list"),
        QStringLiteral("/v1/user/kefu/corporation/login"),
        QStringLiteral("/v1/corporation/create"),
        QStringLiteral("/v1/corporation/login"),
        QStringLiteral("/v1/user/info/get"),
        QStringLiteral("/v1/user/info/raw/get"),
        QStringLiteral("/v1/user/info/update"),
    };
}

void HttpConfigure::reloadTokenUrlsWhenNeed()
{
    // Clearing comes first because each _cache method returns at once when its list is filled;
    // without it the old domain's URLs would stay.
    noNeedCropTokenUrls.clear();
    noNeedTokenUrls.clear();
    onlyNeedUserTokenUrls.clear();
    _cacheNoNeedCropTokenUrls();
    _cacheNoNeedTokenUrls();
    _cacheOnlyNeedUserTokenUrls();
}

void HttpConfigure::_cacheNoNeedCropTokenUrls()
{
    if (!noNeedCropTokenUrls.isEmpty())
        return;
    const QString domain = HttpContext::current().domain();
    for (const QString &p : noNeedTokenPaths)
        noNeedCropTokenUrls << domain + p;
    for (const QString &p : onlyNeedUserTokenPaths)
        noNeedCropTokenUrls << domain + p;
}

void HttpConfigure::_cacheNoNeedTokenUrls()
{
    if (!noNeedTokenUrls.isEmpty())
        return;
    const QString domain = HttpContext::current().domain();
    for (const QString &p : noNeedTokenPaths)
        noNeedTokenUrls << domain + p;
}

void HttpConfigure::_cacheOnlyNeedUserTokenUrls()
{
    if (!onlyNeedUserTokenUrls.isEmpty())
        return;
    const QString domain = HttpContext::current().domain();
    for (const QString &p : onlyNeedUserTokenPaths)
        onlyNeedUserTokenUrls << domain + p;
}

bool HttpConfigure::canMultiDeviceLogin() const
{
    // A kefu login is enough by itself; the switch is then not read.
    const HttpContext &c = HttpContext::current();
    return c.isKeFuLogin() || c.multiDeviceLoginSwitch();
}

WhatToken HttpConfigure::whatToken(const QString &url) const
{
    // The first list joins both path groups, so a miss means crop, the default for an unknown URL.
    // The domain followed by /v1/user/info/get is in it and in the user list, giving user; with
    // /v1/user/sms/vcode/send it is only in the first, giving none.
    if (!noNeedCropTokenUrls.contains(url))
        return WhatToken::crop;
    return onlyNeedUserTokenUrls.contains(url) ? WhatToken::user : WhatToken::none;
}
