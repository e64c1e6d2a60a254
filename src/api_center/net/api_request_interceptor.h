#pragma once
#include "api_center/net/back_code.h"
#include "common/utils/json_types.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <optional>

class HttpConfigure;

using HeaderList = QList<QPair<QByteArray, QByteArray>>;

// A request on its way out, as the interceptor sees and changes it.
struct InterceptedRequest {
    QString url;
    QUrl address; // url parsed, when the client has it already; empty: parsed from url
    QByteArray method = "POST";
    QByteArray contentType; // the request's own; kept beside the replaced headers
    HeaderList headers;     // the whole header set that goes out
    Json body;              // for the debugging dump only
};

// Chooses the token, sets the identification headers for the cloud's own hosts and nothing else,
// and writes debugging dumps (console only, secrets masked by the log).
class ApiRequestInterceptor {
public:
    explicit ApiRequestInterceptor(const HttpConfigure &configure) : _configure(configure) {}

    // False: a token the URL needs is missing; the request must not be sent.
    bool onRequest(InterceptedRequest &request) const;
    void onResponse(const InterceptedRequest &request, int status, const QString &statusText,
                    const HeaderList &responseHeaders, const QByteArray &body) const;
    void onError(const QString &kind, const QString &message, const QByteArray *responseText) const;

    // An empty list means a needed token is missing.
    HeaderList _installHeaders(WhatToken token) const;
    // The cloud's own hosts: a cloud domain or a sub-host of it, over https, or an address under the
    // development environment's base; never the usage-log service.
    static bool _isCloudUrl(const QString &url);
    static bool _isCloudUrl(const QString &url, const QUrl &parsed);

private:
    // What the headers of the last request were made of, and the headers: the next request with
    // the same makings gets a shared copy instead of building and converting them again.
    struct HeaderMakings {
        WhatToken token = WhatToken::none;
        QString bearer, agent, language, device;
        bool international = false, kefu = false, deviceHeader = false;
        bool operator==(const HeaderMakings &) const = default;
    };

    const HttpConfigure &_configure;
    mutable std::optional<HeaderMakings> _lastMakings;
    mutable HeaderList _lastHeaders;
};
