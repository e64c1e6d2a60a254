/*
 * Runs the captcha that stands before an SMS code. show() builds a helper for one phone, has a
 * factory make the view and puts it in a dialog; the web page's messages then reach
 * onInterceptOrvaneProtocolUrl(), which closes the dialog, marks the captcha as shown or passes
 * the result on. A solved captcha ends in resultCallBack with the bind key and the captcha's id.
 * One helper at a time is remembered as the current one.
 */
#include "ui/pages/user_center/user/login_register/common/safe_auth_helper.h"

#include "api_center/net/http_context.h"
#include "common/utils/check.h"
#include "common/style/i_set.h"
#include "common/utils/mine_log_util.h"
#include "router/i_router.h"
#include "router/navigator.h"
#include "ui/component/dialog/i_show_alert_sheet.h"
#include "ui/component/toast/i_toast.h"
#include "common/i18n/i18n_text.h"
#include "ui/pages/func_module/web/common_web_url.h"

namespace {

SafeAuthHelper::ViewFactory &viewFactory()
{
    static SafeAuthHelper::ViewFactory f;
    return f;
}

SafeAuthHelper::ViewFactory &plainViewFactory()
{
    static SafeAuthHelper::ViewFactory f;
    return f;
}

// A QPointer empties itself when the helper is destroyed, so current() and isOpen() never see a
// dangling one.
QPointer<SafeAuthHelper> &currentHelper()
{
    static QPointer<SafeAuthHelper> h;
    return h;
}

} // namespace

SafeAuthHelper::SafeAuthHelper(QObject *parent) : QObject(parent) {}

void SafeAuthHelper::setViewFactory(ViewFactory factory) { viewFactory() = std::move(factory); }
void SafeAuthHelper::setPlainViewFactory(ViewFactory factory) { plainViewFactory() = std::move(factory); }
SafeAuthHelper *SafeAuthHelper::current() { return currentHelper().data(); }

bool SafeAuthHelper::isOpen()
{
    const SafeAuthHelper *h = currentHelper().data();
    return h && !h->isClosed && h->_route;
}

bool SafeAuthHelper::show(ResultCallBack callback, const UserLoginSend &send)
{
    auto *helper = new SafeAuthHelper();
    // Ties the captcha to one phone: ccode 1 and phone 5550100 give "1-5550100". The same key goes
    // into the page's URL and into the result.
    helper->bindKey = send.userAcct.ccode + QLatin1Char('-') + send.userAcct.phone;
    MineLogUtil::log(QStringLiteral("bindKey bindKey: ") + helper->bindKey);
    if (helper->bindKey.isEmpty()) {
        delete helper;
        IToast::showToast(QStringLiteral("bindKey不能为空"));
        return false;
    }
    // Key and callback are in place before the factory runs, so the view may ask for
    // installCaptchaUrl() while it is being built.
    helper->resultCallBack = std::move(callback);
    // The plain factory is the fallback, used only when no other one is set. With neither, or when
    // the factory returns null, show() gives false and the callback is never run.
    const ViewFactory &factory = viewFactory() ? viewFactory() : plainViewFactory();
    QWidget *view = factory ? factory(helper) : nullptr;
    if (!view) {
        delete helper;
        return false;
    }
    currentHelper() = helper;
    CommonAlertArgs args;
    args.barrierDismissible = false;
    helper->_route = iShowCommonAlert(view, args);
    return helper->_route != nullptr;
}

QString SafeAuthHelper::_getLanguage()
{
    // Both spellings are accepted: "zh-TW" becomes "zh_TW" and matches. A language not listed,
    // such as fr_FR, ends at zh-CN.
    const QString code = ISet::languageCode().replace(QLatin1Char('-'), QLatin1Char('_'));
    if (code == QLatin1String("zh_TW"))
        return QStringLiteral("zh-TW");
    if (code == QLatin1String("en_US"))
        return QStringLiteral("en-US");
    if (code == QLatin1String("pt_BR"))
        return QStringLiteral("pt-PT");
    if (code == QLatin1String("es_ES"))
        return QStringLiteral("es-ES");
    return QStringLiteral("zh-CN");
}

QString SafeAuthHelper::installCaptchaUrl() const
{
    // The key is encoded because a character such as + or & would change the query; + becomes %2B,
    // while the joining hyphen stays as it is.
    const QString url = HttpContext::current().domain() + QStringLiteral("/qtx-captcha/captcha.html?locale=") +
                        _getLanguage() + QStringLiteral("&bindKey=") + QString::fromUtf8(QUrl::toPercentEncoding(bindKey));
    MineLogUtil::log(QStringLiteral("installCaptchaUrl: ") + url);
    return url;
}

void SafeAuthHelper::close()
{
    if (isClosed)
        return;
    // Set before the pop, so a close() called again during it returns at once.
    isClosed = true;
    if (!_route)
        return;
    RouteStack *stack = _route->stack();
    // pop() takes whatever is on top, so the check keeps a route opened above the captcha from
    // being removed in its place.
    if (stack && stack->topRoute() == _route)
        stack->pop();
}

void SafeAuthHelper::onInterceptOrvaneProtocolUrl(const QString &text)
{
    MineLogUtil::log(QStringLiteral("onInterceptOrvaneProtocolUrl: ") + text);
    const std::optional<RecH5Parameter> message = CommonWebUrl::jsonTheReceivedH5Parameters(text);
    if (!message)
        return;
    if (message->func != QLatin1String("captcha")) {
        IToast::showToast(QStringLiteral("此功能入口暂未开放"));
        return;
    }
    const Json &p = message->parameter;
    // A missing key, or a parameter that is no object, gives a null value; contains() comes first
    // because a lookup in a const object cannot add the key.
    const auto field = [&p](const char *key) { return p.is_object() && p.contains(key) ? p[key] : Json(); };
    const QString msg = Check::checkStringValue(field("msg"));
    Q_UNUSED(msg)
    Json data = field("data");
    // A success without usable data thus goes on as {}, finds no id and ends in the retry.
    if (!data.is_object())
        data = Json::object();
    const QString status = Check::checkStringValue(field("status"));
    if (status == QLatin1String("cancel")) {
        close();
    } else if (status == QLatin1String("loading")) {
        if (!captchaShown())
            captchaShown = true;
    } else if (status == QLatin1String("success")) {
        handleCaptchaData(data);
    }
}

void SafeAuthHelper::handleCaptchaData(const Json &data)
{
    const auto it = data.find("id");
    const QString id = it == data.end() ? QString() : Check::checkStringValue(*it);
    if (!id.isEmpty()) {
        // The dialog is not closed here; that takes a separate close().
        resultCallBack(NCLogin{bindKey, id});
        return;
    }
    IToast::showToast(iTr(QStringLiteral("请重新进行滑动验证")));
    retryCallBack();
}
Route *SafeAuthHelper::route() const { return _route; }
