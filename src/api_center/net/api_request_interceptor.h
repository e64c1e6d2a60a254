#pragma once
#include "api_center/net/back_code.h"
#include "common/utils/json_types.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

class HttpConfigure;

using HeaderList = QList<QPair<QByteArray, QByteArray>>;

// A request on its way out, as the interceptor sees and changes it.
struct InterceptedRequest {
    QString url;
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
    // The cloud's own hosts: exactly a cloud host or a sub-host of a cloud domain, over https
    // (plain http only to a loopback address); never the usage-log service.
    static bool _isCloudUrl(const QString &url);

private:
    const HttpConfigure &_configure;
};
