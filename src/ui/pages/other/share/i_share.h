#pragma once
// Share codes handed over by the program's web pages: a link of the notes-sharing site opens in
// the in-app web page; any other code is looked up on the cloud and its content (poster and text)
// goes to WeChat or the notes site. Every hand-off is reported as a usage event.
#include "common/enum/enum_names.h"
#include "common/utils/json_types.h"

#include <QString>
#include <QStringList>

enum class SharePlatform { wechat, wxTimeline, notebook, tk };
ORVANE_ENUM_NAMES(SharePlatform, "wechat", "wxTimeline", "notebook", "tk");

// A code that is none of "0".."3" counts as wechat.
SharePlatform sharePlatformOf(const QString &code);

struct IShareModel {
    QString posterUrl{};
    QString platform{};
    QString content{};
    static IShareModel fromJson(const Json &map);
};

class IShare {
public:
    static void dealScanResult(const QString &code, const QString &logSource);
    // Opens the in-app web page titled "小红书" on url (with a login code for the program's own
    // domains, when one can be fetched).
    static void toWebView(const QString &url = QString());
    // false when the text is not a JSON object ("分享失败" was shown).
    static bool _decodeShareContent(const QString &text, const QString &logSource);

private:
    // The code names the notes-sharing site (CommonWebUrl::isNotebook; defined with the web
    // page's addresses, which stand above this feature).
    static bool isNotebook(const QString &code);
};
