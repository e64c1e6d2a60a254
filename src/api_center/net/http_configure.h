#pragma once
#include "api_center/net/back_code.h"

#include <QString>
#include <QStringList>

// The paths that need no token or only the user token, and their full URLs on the current host.
class HttpConfigure {
public:
    HttpConfigure();

    QStringList noNeedTokenPaths;
    QStringList onlyNeedUserTokenPaths;
    QStringList noNeedTokenUrls;
    QStringList onlyNeedUserTokenUrls;
    QStringList noNeedCropTokenUrls;

    // Rebuilds the URL lists from the current domain (after an environment switch).
    void reloadTokenUrlsWhenNeed();

    bool canMultiDeviceLogin() const;
    WhatToken whatToken(const QString &url) const;

private:
    void _cacheNoNeedCropTokenUrls();
    void _cacheNoNeedTokenUrls();
    void _cacheOnlyNeedUserTokenUrls();
};
