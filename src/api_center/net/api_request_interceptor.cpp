#include "api_center/net/api_request_interceptor.h"

#include "api_center/net/http_configure.h"
#include "api_center/net/http_context.h"
#include "common/utils/mine_log_util.h"

#include <QUrl>

namespace {

Json headersJson(const HeaderList &headers)
{
    Json j = Json::object();
    for (const auto &[k, v] : headers)
        j[k.toStdString()] = v.toStdString();
    return j;
}

// The lower-case form of a host list, made again only when another list is handed out: the lists
// change with the settings, and every request is checked against them. Holding the list keeps its
// storage alive, so the same storage is the same, unchanged list (a shared list is never written).
const QStringList &loweredList(const QStringList &list, QStringList &source, QStringList &lowered)
{
    if (list.constData() != source.constData() || list.size() != source.size()) {
        lowered.clear();
        lowered.reserve(list.size());
        for (const QString &s : list)
            lowered << (s.isLower() ? s : s.toLower());
        source = list;
    }
    return lowered;
}

} // namespace

bool ApiRequestInterceptor::_isCloudUrl(const QString &url) { return _isCloudUrl(url, QUrl(url)); }

bool ApiRequestInterceptor::_isCloudUrl(const QString &url, const QUrl &u)
{
    const HttpContext &c = HttpContext::current();
    // Read through a const list: a loop over the list as handed out would copy it (it is shared).
    const QStringList logBases = c.logServiceBases();
    for (const QString &base : logBases)
        if (!base.isEmpty() && url.startsWith(base))
            return false;
    // The development host takes plain http (it sits on the shop's network). The base ends at a
    // host boundary: "http://10.0.0.5" is not the start of "http://10.0.0.55/".
    const QString development = c.developmentBase();
    if (!development.isEmpty() && url.startsWith(development, Qt::CaseInsensitive)) {
        const QChar next = url.size() > development.size() ? url.at(development.size()) : QChar(u'/');
        if (next == u'/' || next == u'?' || next == u'#')
            return true;
    }
    if (!u.isValid() || u.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0)
        return false;
    // A cloud domain counts only as the whole host or its last labels, and only over https: a
    // foreign host naming the domain in its path or query, or a token in the clear, is anyone's.
    const QString host = u.host().toLower();
    if (host.isEmpty())
        return false;
    // The UI thread asks; each thread keeps its own lowered list.
    thread_local QStringList domainsFrom, domains;
    for (const QString &domain : loweredList(c.cloudDomains(), domainsFrom, domains)) {
        const qsizetype cut = host.size() - domain.size();
        if (!domain.isEmpty() && host.endsWith(domain) && (cut == 0 || (cut > 0 && host.at(cut - 1) == QLatin1Char('.'))))
            return true;
    }
    return false;
}

HeaderList ApiRequestInterceptor::_installHeaders(WhatToken token) const
{
    const HttpContext &c = HttpContext::current();
    HeaderMakings m;
    m.token = token;
    if (token == WhatToken::crop || token == WhatToken::user) {
        m.bearer = token == WhatToken::crop ? c.merchantToken() : c.userToken();
        if (m.bearer.isEmpty())
            return {};
    }
    m.agent = c.userAgent();
    m.international = c.isInternational();
    if (m.international)
        m.language = c.languageCode();
    // Asked once: it reads the stored environment (canMultiDeviceLogin would read it again).
    m.kefu = c.isKeFuLogin();
    m.deviceHeader = !m.kefu && !c.multiDeviceLoginSwitch();
    if (m.deviceHeader)
        m.device = c.deviceCode();
    if (_lastMakings && *_lastMakings == m)
        return _lastHeaders;
    HeaderList h;
    h.reserve(5);
    if (token == WhatToken::crop || token == WhatToken::user)
        h.append(qMakePair(QByteArray("Authorization"), "Bearer " + m.bearer.toUtf8()));
    h.append(qMakePair(QByteArray("User-Agent"), m.agent.toUtf8()));
    if (m.international)
        h.append(qMakePair(QByteArray("Accept-Language"), QString(m.language).replace(QLatin1Char('_'), QLatin1Char('-')).toUtf8()));
    if (m.kefu)
        h.append(qMakePair(QByteArray("X-KF-Environment"), QByteArray("1")));
    if (m.deviceHeader)
        h.append(qMakePair(QByteArray("X-Device-Code"), "tablet:" + m.device.toUtf8()));
    _lastMakings = std::move(m);
    _lastHeaders = h;
    return h;
}

bool ApiRequestInterceptor::onRequest(InterceptedRequest &request) const
{
    if (!_isCloudUrl(request.url, request.address.isEmpty() ? QUrl(request.url) : request.address))
        return true; // foreign hosts (signed storage addresses, say) get nothing of ours
    const bool dump = MineLogUtil::consoleEnabled();
    if (dump)
        MineLogUtil::log(QStringLiteral(" options options 0 ") + QString::fromUtf8(request.contentType));
    const WhatToken token = _configure.whatToken(request.url);
    if (dump)
        MineLogUtil::log(QStringLiteral("WhatToken WhatToken WhatToken: ") + enumText(token) + QStringLiteral(", ")
                         + request.url);
    HeaderList headers = _installHeaders(token);
    if (headers.isEmpty()) {
        if (dump)
            MineLogUtil::log(QStringLiteral("headers headers headers: {}, ") + request.url);
        return false;
    }
    if (dump && _configure.canMultiDeviceLogin())
        MineLogUtil::log(QStringLiteral("headers: ") + jsonText(headersJson(headers)));
    request.headers = std::move(headers);
    if (dump)
        MineLogUtil::log(QStringLiteral(" options options 1 ") + QString::fromUtf8(request.contentType));
    return true;
}

void ApiRequestInterceptor::onResponse(const InterceptedRequest &request, int status, const QString &statusText,
                                       const HeaderList &responseHeaders, const QByteArray &body) const
{
    if (!MineLogUtil::consoleEnabled())
        return; // the dump is console-only: skip building it
    MineLogUtil::log(QStringLiteral("\n\n\n"));
    MineLogUtil::log(QStringLiteral("============================================ 响应前数据开始 ============================================"));
    MineLogUtil::log(QStringLiteral("path: ") + request.url);
    MineLogUtil::log(QStringLiteral("statusCode = ") + QString::number(status));
    MineLogUtil::log(QStringLiteral("statusMessage = ") + statusText);
    HeaderList sent = request.headers;
    if (!request.contentType.isEmpty())
        sent.append(qMakePair(QByteArray("Content-Type"), request.contentType));
    MineLogUtil::logToJson(QStringLiteral("请求头"), headersJson(sent));
    MineLogUtil::logToJson(QStringLiteral("请求参数"), request.body);
    // An answer that is not JSON is dumped as the text it is.
    std::optional<Json> data = parseJson(body);
    MineLogUtil::logToJson(QStringLiteral("响应数据"), data ? *data : Json(body.toStdString()));
    MineLogUtil::log(QStringLiteral("响应头: ") + jsonText(headersJson(responseHeaders)));
    MineLogUtil::log(QStringLiteral("============================================ 响应前数据结束 ============================================"));
    MineLogUtil::log(QStringLiteral("\n\n"));
}

void ApiRequestInterceptor::onError(const QString &kind, const QString &message, const QByteArray *responseText) const
{
    if (!MineLogUtil::consoleEnabled())
        return;
    MineLogUtil::log(QStringLiteral("\n\n\n"));
    MineLogUtil::log(QStringLiteral("============================================ 错误前响应开始 ============================================"));
    MineLogUtil::log(QStringLiteral("type: ") + kind);
    MineLogUtil::log(QStringLiteral("message: ") + message);
    MineLogUtil::log(QStringLiteral("异常信息: ")
                     + (responseText ? QString::fromUtf8(*responseText) : QStringLiteral("null")));
    MineLogUtil::log(QStringLiteral("============================================ 错误前响应结束 ============================================"));
    MineLogUtil::log(QStringLiteral("\n\n"));
}
