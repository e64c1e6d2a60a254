/*
 * Builds the addresses of the program's web pages, decides which hosts may receive a login code,
 * and reads the calls that pages send back. jumpToWebView turns an entrance into arguments with
 * _installWebEntranceSend and passes them to installWebLink, which fetches a code only for a
 * listed host that asks for one and then reports ready page arguments to a callback. The host list
 * comes from the settings and is read at each check. The loopback switch and the half-screen
 * opener are shared by the whole process.
 */
#include "ui/pages/func_module/web/common_web_url.h"

#include "api_center/api/login_api.h"
#include "common/config_center/app_settings.h"
#include "common/config_center/i_environment.h"
#include "common/helper_center/global.h"
#include "common/helper_center/process_state.h"
#include "common/utils/i_app_info.h"
#include "common/utils/mine_log_util.h"
#include "router/i_router.h"
#include "storage/other_storage.h"
#include "storage/user_storage.h"
#include "ui/component/toast/i_toast.h"
#include "ui/component/toast/loading/loading_manager.h"
#include "ui/pages/other/ad/i_ad_center.h"
#include "ui/pages/other/share/i_share.h"

#include <QUrl>
#include <memory>

namespace {

// Returns a reference to a function-local static, so the setter and the host check work on one
// value, which is false until it is set.
bool &loopbackAllowed()
{
    static bool allowed = false;
    return allowed;
}

// QUrl gives an IPv6 host without its brackets, hence the bare "::1".
bool isLoopbackHost(const QString &host)
{
    return host == QLatin1String("127.0.0.1") || host == QLatin1String("localhost") || host == QLatin1String("::1");
}

// Lower-cased because isWhiteDomains compares the entries with a lower-cased host; an entry
// written with capitals would otherwise not match.
QStringList settingTexts(const char *key)
{
    QStringList out;
    const Json v = AppSettings::value(key);
    if (v.is_array())
        for (const Json &item : v)
            if (item.is_string() && !item.get<std::string>().empty())
                out << QString::fromStdString(item.get<std::string>()).toLower();
    return out;
}

// The added dot keeps the match on whole labels: with "example.com" listed, "example.com" and
// "a.example.com" pass, but "badexample.com" does not.
bool hostMatches(const QString &host, const QStringList &suffixes)
{
    for (const QString &s : suffixes)
        if (host == s || host.endsWith(QLatin1Char('.') + s))
            return true;
    return false;
}

} // namespace

QStringList CommonWebUrl::whiteDomains() { return settingTexts("web_white_domains"); }

void CommonWebUrl::setLoopbackAllowed(bool allowed) { loopbackAllowed() = allowed; }

// Parses strictly, so a malformed address is refused instead of being repaired into something that
// might match. An address without a host is refused too.
bool CommonWebUrl::isWhiteDomains(const QString &address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    const QString host = url.host().toLower();
    if (host.isEmpty())
        return false;
    // Loopback hosts are decided here without the list, and they alone may use plain http. This
    // holds in the dev environment or after setLoopbackAllowed(true).
    if ((loopbackAllowed() || IEnvironment::getCurrentEnvironment() == EnvType::dev) && isLoopbackHost(host))
        return scheme == QLatin1String("https") || scheme == QLatin1String("http");
    // The host itself, label by label: a look-alike host or the suffix in a path or query would
    // hand our login code to someone else's page. Plain http would hand it to the wire.
    return scheme != QLatin1String("http") && hostMatches(host, whiteDomains());
}

// Looks for a listed host anywhere in the text, because callers also pass scanned codes and ids
// that need not be well-formed addresses.
bool CommonWebUrl::isNotebook(const QString &address)
{
    for (const QString &host : settingTexts("notebook_hosts"))
        if (!host.isEmpty() && address.contains(host))
            return true;
    return false;
}

// Adds version, source and, when there is one, the login code to the address. Returns nothing for
// an address that does not start with "http"; the reason goes to the log and, if given, to error.
std::optional<CommonWebSendBase> CommonWebUrl::_jsonHttpStandardUrlParameters(const QString &title, const QString &address,
                                                                              const QString &authCode, QString *error)
{
    if (!address.startsWith(QLatin1String("http"))) {
        const QString message = QStringLiteral("无效的协议: ") + address + QStringLiteral(", 请检查");
        MineLogUtil::log(message, QString(), true);
        if (error)
            *error = message;
        return std::nullopt;
    }
    // Only the part after the last '#' decides the joiner, as these pages keep their route and
    // query there. "/#/chat" gets "?", "/#/chat?type=activity" gets "&", and a tail already ending
    // in '?' gets nothing. A '?' ahead of the '#' does not count.
    const qsizetype hash = address.lastIndexOf(QLatin1Char('#'));
    const QString tail = hash < 0 ? address : address.mid(hash + 1);
    QString joiner = QStringLiteral("?");
    if (tail.contains(QLatin1Char('?')))
        joiner = tail.endsWith(QLatin1Char('?')) ? QString() : QStringLiteral("&");
    QString url = address + joiner + QStringLiteral("version=") + IAppInfo::version() + QStringLiteral("&fromWhere=qtx");
    // The code is sent under both parameter names. webUrlWithoutCode masks the same two, so a
    // further name would have to be added there as well.
    if (!authCode.isEmpty())
        url += QStringLiteral("&auth_code=") + authCode + QStringLiteral("&authCode=") + authCode;
    return CommonWebSendBase(title, url, authCode);
}

// The advert centre's web entry lives here: the centre stands below the web page's feature.
void IAdCenter::toWebView(const QString &title, const QString &url)
{
    CommonWebSend send;
    send.title = title;
    send.url = url;
    send.needApiLoadAuthCode = true;
    send.entrance = WebEntrance::none;
    // Serves as failure and success callback alike: the page opens whether or not a login code
    // could be fetched.
    const auto open = [](BackCode, const QString &, const SendArguments &arguments) { IRouter::jumpToNextPage(arguments); };
    CommonWebUrl::installWebLink(ApiContext::none(), open, open, send);
}

// The share codes' notes-site test lives here for the same reason.
bool IShare::isNotebook(const QString &code) { return CommonWebUrl::isNotebook(code); }

SendArguments CommonWebUrl::_installCommonWebSendArguments(const CommonWebSend &send)
{
    // Stores a copy of its own in the arguments, so the caller's object may go out of scope before
    // the page opens.
    return SendArguments(QStringLiteral("/common_web"), ITransition::push, FromWhere::none, QString(), QString(),
                         std::make_shared<CommonWebSend>(send));
}

// Reports through exactly one of the callbacks, or through neither if the address is refused while
// being rebuilt. Both receive complete arguments, so a failure means only that the page opens
// without a login code.
void CommonWebUrl::installWebLink(const ApiContext &context, WebLinkCallBack failure, WebLinkCallBack success,
                                  const CommonWebSend &send)
{
    // Both conditions are needed for a code: the entry asks for one and the host is listed.
    // Otherwise success is called before this method returns, with the address unchanged and
    // without the version and source parameters.
    if (!(isWhiteDomains(send.url) && send.needApiLoadAuthCode)) {
        if (success)
            success(BackCode::success, QStringLiteral("成功"), _installCommonWebSendArguments(send));
        return;
    }
    // An address that is no web address is refused once the code is in: no page opens.
    const auto rebuilt = [send](const QString &code) -> std::optional<SendArguments> {
        const std::optional<CommonWebSendBase> standard = _jsonHttpStandardUrlParameters(send.title, send.url, code);
        if (!standard)
            return std::nullopt;
        const CommonWebSendBase &base = *standard;
        // Everything but title, address and code has to be carried over by hand, because the
        // rebuilt base knows nothing of the entrance or the first message.
        CommonWebSend next;
        next.title = base.title;
        next.url = base.url;
        next.authCode = base.authCode;
        next.needApiLoadAuthCode = send.needApiLoadAuthCode;
        next.entrance = send.entrance;
        next.defMessage = send.defMessage;
        return _installCommonWebSendArguments(next);
    };
    LoginApi::fetchAuthCode(
        context,
        [failure, rebuilt](BackCode, const QString &) {
            // An empty code still adds version and source and leaves out both code parameters.
            const std::optional<SendArguments> arguments = rebuilt(QString());
            if (arguments && failure)
                failure(BackCode::fail, QStringLiteral("失败"), *arguments);
        },
        [success, rebuilt](BackCode, const QString &, const QString &code) {
            const std::optional<SendArguments> arguments = rebuilt(code);
            if (arguments && success)
                success(BackCode::success, QStringLiteral("成功"), *arguments);
        });
}

// The caller supplies the joiner, since only it knows whether its address already has a query: "?"
// after "/#/chat", "&" after "/#/chat?type=activity".
QString CommonWebUrl::_console(const QString &joiner)
{
    return OtherStorage::getWebDebugLog() ? joiner + QStringLiteral("vconsole=1") : QString();
}

// Pairs without a key are skipped, and if none is left the result is empty, without a lone '?'.
QString CommonWebUrl::_installUrlOtherKV(const QList<UrlOtherKV> &kvs)
{
    QString out;
    for (const UrlOtherKV &kv : kvs)
        if (!kv.k.isEmpty())
            out += QLatin1Char('&') + kv.k + QLatin1Char('=') + kv.v;
    if (out.isEmpty())
        return QString();
    // Each pair was added with a leading '&', so only the first has to change: "&a=1&b=2" becomes
    // "?a=1&b=2". The empty test above makes sure that there is a first character.
    out[0] = QLatin1Char('?');
    return out;
}

// Fixed table from entrance to address, default title and need of a login code. No code is fetched
// here; that is left to installWebLink.
CommonWebSend CommonWebUrl::_installWebEntranceSend(WebEntrance entrance, const QString &defMessage,
                                                    const QList<UrlOtherKV> &otherKvs, const std::optional<QString> &title)
{
    const QString www = IEnvironment::domain(DomainCfgKey::www);
    const QString retail = IEnvironment::domain(DomainCfgKey::retail);
    const QString aiTitle = QStringLiteral("AI生意助理");
    QString url;
    QString defTitle;
    bool needCode = false;
    // Has no default branch, so a compiler with switch warnings points out an entrance that was
    // added to the enum but not here.
    switch (entrance) {
    case WebEntrance::userAgreement:
        url = www + QStringLiteral("/license/user-agreement.html");
        defTitle = QStringLiteral("Velmora用户协议");
        break;
    case WebEntrance::privacyAgreement:
        url = www + QStringLiteral("/license/retail-privacy-agreement.html");
        defTitle = QStringLiteral("VelmoraAI零售隐私政策");
        break;
    case WebEntrance::userInfoCollection:
        url = www + QStringLiteral("/license/retail-personal-information-collection-list.html");
        defTitle = QStringLiteral("个人信息收集清单");
        break;
    case WebEntrance::thirdPartyInfoShare:
        url = www + QStringLiteral("/license/retail-sdk-privacy.html");
        defTitle = QStringLiteral("第三方信息共享清单");
        break;
    case WebEntrance::recordNumber:
        url = AppSettings::text("record_number_url");
        defTitle = QStringLiteral("工信部备案查询");
        // Only a request: installWebLink still leaves the code out if the host of the configured
        // address is not listed.
        needCode = true;
        break;
    case WebEntrance::helperCenter: {
        const KeFuInfo help = IAdCenter::instance().getHelpCenterInfo();
        // The address from the advert centre wins; the settings' help site is the fallback while
        // there is none.
        url = help.url.isEmpty() ? AppSettings::text("help_doc_www") + QStringLiteral("/help/doc/3079") : help.url;
        defTitle = help.title;
        break;
    }
    case WebEntrance::aiChatOld:
        url = retail + QStringLiteral("/assistant/chat.html?isBridge=1");
        defTitle = aiTitle;
        break;
    case WebEntrance::aiChat:
    case WebEntrance::aiChatHistory:
    case WebEntrance::aiReport:
    case WebEntrance::aiReportSaleAnalyse:
    case WebEntrance::aiReportProductAnalyse:
    case WebEntrance::aiReportInvAnalyse:
    case WebEntrance::aiReportAcctAnalyse:
    case WebEntrance::aiProductDisc:
        url = retail + QStringLiteral("/aiservice/#/chat") + _console(QStringLiteral("?"));
        defTitle = aiTitle;
        break;
    case WebEntrance::aiActivity:
    case WebEntrance::aiActivityDemo:
    case WebEntrance::aiActivityGuideDemo:
        url = retail + QStringLiteral("/aiservice/#/chat?type=activity") + _console(QStringLiteral("&"));
        defTitle = aiTitle;
        break;
    case WebEntrance::aiPoster: {
        url = retail + QStringLiteral("/aiservice/#/poster/edit") + _installUrlOtherKV(otherKvs) + _console(QStringLiteral("&"));
        defTitle = QStringLiteral("AI海报设计");
        break;
    }
    case WebEntrance::aiShare:
        url = retail + QStringLiteral("/aiservice/#/operation") + _console(QStringLiteral("?"));
        defTitle = QStringLiteral("发布抖红朋");
        break;
    case WebEntrance::none:
        needCode = true;
        break;
    }
    CommonWebSend send;
    // The default title is used only if no title was given at all. A title given as an empty text
    // stays empty.
    send.title = title.value_or(defTitle);
    send.url = url;
    send.needApiLoadAuthCode = needCode;
    send.entrance = entrance;
    send.defMessage = defMessage;
    MineLogUtil::log(QStringLiteral("打开网页web的defTitle：") + defTitle + QStringLiteral("， title：") + send.title +
                     QStringLiteral(", url：") + url);
    return send;
}

// Holds the function that shows a page as a half screen, so that this code need not know the view.
// It is returned by reference, and assigning to it sets the opener.
CommonWebUrl::HalfScreenOpener &CommonWebUrl::halfScreenOpener()
{
    static HalfScreenOpener opener;
    // The comma expression gives the static a value, so the reset is registered once, on the first
    // call, and not each time. The reset empties the opener again.
    static const bool registered = (ProcessState::addReset("CommonWebUrl half screen", [] { opener = {}; }), true);
    Q_UNUSED(registered)
    return opener;
}

// Shows the loading first, because fetching the login code can take a while, and opens the page
// from whichever callback comes.
void CommonWebUrl::jumpToWebView(WebEntrance entrance, const JumpToWebViewOptions &options)
{
    if (options.showLoading)
        IToast::showLoading({.message = QStringLiteral("正在努力打开...")});
    const CommonWebSend send = _installWebEntranceSend(entrance, options.defMessage, options.otherKvs, options.title);
    const bool loading = options.showLoading;
    const bool half = options.showHalfScreen;
    // Holds copies of the two flags, as the options may be gone when the callback runs. The
    // loading is ended before the page opens, so that it does not lie over it.
    auto open = [loading, half](bool dismissible, const SendArguments &arguments) {
        if (loading)
            LoadingManager::dismiss();
        if (half) {
            // With no opener set, a half-screen request shows nothing; it does not fall back to a
            // full page.
            if (const HalfScreenOpener &opener = halfScreenOpener())
                opener(arguments, dismissible);
        } else
            IRouter::jumpToNextPage(arguments);
    };
    // The two callbacks differ only in the flag for the half screen: dismissible is true after a
    // failed code and false after success. A full page ignores it.
    installWebLink(
        ApiContext::none(), [open](BackCode, const QString &, const SendArguments &a) { open(true, a); },
        [open](BackCode, const QString &, const SendArguments &a) { open(false, a); }, send);
}

// Builds the value anew on each call from the stored base, or the default one if none is stored,
// and adds the program's own marks with version and build number behind it.
QString WebUserAgent::httpUserAgent()
{
    QString base = UserStorage::getUserAgent();
    if (base.isEmpty()) {
        base = QString::fromLatin1(kDefaultUserAgent);
        MineLogUtil::log(QStringLiteral("获取到系统的UA为空，则使用默认UA：") + base);
    }
    const PackageInfo info = Global::instance().packageInfo();
    const QString ua = base + QStringLiteral(" Origin/") + IAppInfo::packOrigin() + QStringLiteral(" QTXOrvane/") + info.version +
                       QStringLiteral(" BuildNumber/") + info.buildNumber + QStringLiteral(" Product/retail Device/tablet");
    MineLogUtil::log(QStringLiteral("获取到系统+自定义的UA：") + ua);
    return ua;
}

void WebUserAgent::initAndSaveUserAgent(QObject *)
{
    if (!UserStorage::getUserAgent().isEmpty())
        return;
    // No web view to ask on the desktop: httpUserAgent falls back to the default one.
}

std::optional<RecH5Parameter> CommonWebUrl::jsonTheReceivedH5Parameters(const QString &address, QString *error)
{
    static const QString scheme = QStringLiteral("orvaneh5://");
    const auto refuse = [&](const QString &message) {
        MineLogUtil::log(message, QString(), true);
        if (error)
            *error = message;
        return std::nullopt;
    };
    if (!address.startsWith(scheme))
        return refuse(QStringLiteral("无效的协议: ") + address + QStringLiteral(", 请检查"));
    // Splits before any percent decoding, so an encoded '?' or '/' inside a value does not break
    // the parts up.
    const QStringList chunks = address.mid(scheme.size()).split(QLatin1Char('?'));
    const QStringList path = chunks.first().split(QLatin1Char('/'));
    // Exactly one '/' is allowed ahead of the query. A call without a callback id still needs it,
    // as in "closeWeb/", which gives an empty id.
    if (path.size() != 2)
        return refuse(QStringLiteral("非标准的url: ") + address + QStringLiteral(", 请检查"));
    RecH5Parameter p;
    p.func = QString(path[0]).remove(QStringLiteral("json-"));
    p.callbackId = path[1];
    // A second unencoded '?' makes three chunks; the call then goes through without its
    // parameters.
    if (chunks.size() == 2 && !chunks[1].isEmpty()) {
        // The prefix on the function name tells how the query is written: with "json-" it is one
        // percent-encoded Json text, without it key=value pairs. It is tested on path[0], as
        // p.func has already lost it.
        if (path[0].startsWith(QLatin1String("json-"))) {
            const QByteArray text = QUrl::fromPercentEncoding(chunks[1].toUtf8()).toUtf8();
            Json decoded = parseJson(text).value_or(Json());
            // Handlers look values up by key, so Json that is broken or no object is not taken
            // over, and the call goes on without those parameters.
            if (decoded.is_object())
                p.parameter = std::move(decoded);
        } else {
            for (const QString &item : chunks[1].split(QLatin1Char('&'))) {
                const QStringList kv = item.split(QLatin1Char('='));
                const std::string key = kv[0].toStdString();
                // Only the value is decoded, not the key. An item without '=', or with more than
                // one, gives an empty text, so a '=' inside a value has to arrive as %3D. If a key
                // is repeated, the last value stays.
                p.parameter[key] = kv.size() == 2 ? QUrl::fromPercentEncoding(kv[1].toUtf8()).toStdString() : std::string();
            }
        }
        MineLogUtil::log(QStringLiteral("decodeJson decodeJson: ")
                         + QString::fromStdString(p.parameter.dump(-1, ' ', false, Json::error_handler_t::replace)));
    }
    return p;
}
