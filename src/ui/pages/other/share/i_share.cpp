/*
 * Turns a share code into an action: a web page, a WeChat share or nothing. dealScanResult opens
 * notes-site links directly and fetches the content of other codes, which _decodeShareContent
 * parses and sends on by platform. The caller's logSource travels along through the request so
 * that the usage event can name where the share began.
 */
#include "ui/pages/other/share/i_share.h"

#include "api_center/api/share_api.h"
#include "common/utils/check.h"
#include "common/utils/wx_util.h"
#include "ui/component/toast/i_toast.h"
#include "ui/component/toast/loading/loading_manager.h"
#include "ui/pages/other/ad/i_ad_center.h"
#include "ui/pages/other/growing_io/growing_io_center.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QUrl>

namespace {

const QString kShareFailed = QStringLiteral("分享失败");

Json shareLogSource(const QString &logSource) { return Json{{"log_source", toStd(logSource)}}; }

// An absent key gives an empty string, which the code below reads as "no poster" or "no text".
QString shareText(const Json &map, const char *key)
{
    const auto it = map.find(key);
    return it == map.end() ? QString() : Check::checkStringValue(*it);
}

} // namespace

SharePlatform sharePlatformOf(const QString &code)
{
    if (code == QLatin1String("1"))
        return SharePlatform::wxTimeline;
    if (code == QLatin1String("2"))
        return SharePlatform::notebook;
    if (code == QLatin1String("3"))
        return SharePlatform::tk;
    // A model without a platform has an empty string here and so also becomes wechat.
    return SharePlatform::wechat;
}

IShareModel IShareModel::fromJson(const Json &json)
{
    const Json &map = Check::checkMapValue(json);
    // The values follow the order of the struct's fields. All three are strings, so the compiler
    // would not notice a swap.
    return IShareModel{shareText(map, "poster_url"), shareText(map, "platform"), shareText(map, "content")};
}

void IShare::toWebView(const QString &url) { IAdCenter::toWebView(QStringLiteral("小红书"), url); }

void IShare::dealScanResult(const QString &code, const QString &logSource)
{
    if (isNotebook(code)) {
        // The code is itself the link in percent-encoded form, so "%2F" becomes "/" before the
        // page opens.
        toWebView(QUrl::fromPercentEncoding(code.toUtf8()));
        GrowingIOCenter::sendBuryPoint(GrowingIOEvent::aiPlanRedBookLastClick, shareLogSource(logSource));
        return;
    }
    IToast::showLoading();
    ShareApi::fetchShareContent(
        ApiContext::none(), code, [](BackCode, const QString &msg) { IToast::showToast(msg); },
        [logSource](BackCode, const QString &, const Json &result) {
            LoadingManager::dismiss();
            _decodeShareContent(shareText(Check::checkMapValue(result), "share_content"), logSource);
        });
}

bool IShare::_decodeShareContent(const QString &text, const QString &logSource)
{
    QString escaped = text;
    // JSON allows no raw line break inside a string, so each becomes a backslash and an n, and the
    // parser turns it back. The text must therefore have no line breaks between its fields.
    escaped.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    // Text that cannot be parsed becomes a null value and fails the object test below, the same
    // way as an array or a number.
    const Json parsed = parseJson(escaped).value_or(Json());
    if (!parsed.is_object()) {
        IToast::showToast(kShareFailed);
        return false;
    }
    const IShareModel model = IShareModel::fromJson(parsed);
    const SharePlatform platform = sharePlatformOf(model.platform);
    // The poster share below passes only the image, so the text is put on the clipboard beside it.
    // This happens before the platform is looked at and so applies to all of them.
    if (!model.posterUrl.isEmpty() && !model.content.isEmpty())
        if (QClipboard *clip = QGuiApplication::clipboard())
            clip->setText(model.content);
    const Json source = shareLogSource(logSource);
    switch (platform) {
    case SharePlatform::wechat:
    case SharePlatform::wxTimeline: {
        const bool chat = platform == SharePlatform::wechat;
        if (!model.posterUrl.isEmpty()) {
            ShareBillImageOptions o;
            // These numbers are not the platform codes: here "1" is the chat and "2" the timeline,
            // while sharePlatformOf reads "1" as the timeline.
            o.type = chat ? QStringLiteral("1") : QStringLiteral("2");
            o.url = model.posterUrl;
            o.maxLength = 90;
            WxApi::shareBillImageToWeChat(o, [](const WxAnswer &) {});
        } else {
            WxApi::shareTextToWeChat(model.content, [](const WxAnswer &) {});
        }
        GrowingIOCenter::sendBuryPoint(chat ? GrowingIOEvent::aiPlanWechatLastClick : GrowingIOEvent::aiPlanMomentsLastClick,
                                       source);
        break;
    }
    case SharePlatform::notebook:
        toWebView();
        GrowingIOCenter::sendBuryPoint(GrowingIOEvent::aiPlanRedBookLastClick, source);
        break;
    // Nothing is shared or reported, yet the result is still true: it says that the text was
    // readable, not that something was sent.
    case SharePlatform::tk: break;
    }
    return true;
}
