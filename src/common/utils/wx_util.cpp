#include "common/utils/wx_util.h"

#include "common/config_center/i_environment.h"
#include "common/helper_center/process_state.h"
#include "common/utils/mine_log_util.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace {

std::shared_ptr<WxBridge> &bridgeSlot()
{
    static std::shared_ptr<WxBridge> b;
    return b;
}

WxApi::Toast &toastHook()
{
    static WxApi::Toast t;
    static const bool registered = (ProcessState::addReset("WxApi toast", [] { t = {}; }), true);
    (void)registered;
    return t;
}

WxApi::ImageFetcher &fetcherHook()
{
    static WxApi::ImageFetcher f;
    return f;
}

void toast(const QString &text)
{
    if (toastHook())
        toastHook()(text);
    else
        MineLogUtil::log(QStringLiteral("WxApi toast: ") + text);
}

void httpFetch(const QString &url, const WxApi::FetchDone &done)
{
    // A share downloads one picture now and then: a manager of its own, gone with its connection.
    auto *nam = new QNetworkAccessManager(QCoreApplication::instance());
    QNetworkRequest request{QUrl(url)};
    request.setTransferTimeout(30000);
    QNetworkReply *reply = nam->get(request);
    QObject::connect(reply, &QNetworkReply::finished, nam, [nam, reply, done] {
        nam->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() != QNetworkReply::NoError || status >= 400)
            done(std::nullopt, reply->errorString());
        else
            done(reply->readAll(), QString());
    });
}

// The desktop answers on the next turn of the event loop, as a real channel would.
void later(const WxDone &done, const WxAnswer &answer)
{
    QTimer::singleShot(0, QCoreApplication::instance(), [done, answer] {
        if (done)
            done(answer);
    });
}

} // namespace

QString MissingWxBridge::errorFor(const char *method)
{
    return QStringLiteral("not implemented: WeChat bridge method %1 has no native side on this platform").arg(QLatin1String(method));
}

void MissingWxBridge::isWeChatInstalled(WxDone done) { later(done, WxAnswer::fail(errorFor("isWeChatInstalled"))); }

void MissingWxBridge::shareText(const QString &, const QString &, const QString &, WxScene, WxDone done)
{
    later(done, WxAnswer::fail(errorFor("shareText")));
}

void MissingWxBridge::shareImage(const QByteArray &, const QString &, WxScene, WxDone done)
{
    later(done, WxAnswer::fail(errorFor("shareImage")));
}

void MissingWxBridge::openMiniProgram(const QString &, const QString &, WxMiniProgramType, WxDone done)
{
    later(done, WxAnswer::fail(errorFor("openMiniProgram")));
}

WxBridge &WxApi::bridge()
{
    if (!bridgeSlot())
        bridgeSlot() = std::make_shared<MissingWxBridge>();
    return *bridgeSlot();
}

void WxApi::setBridge(std::shared_ptr<WxBridge> bridge) { bridgeSlot() = std::move(bridge); }

void WxApi::setToastHook(Toast t) { toastHook() = std::move(t); }

void WxApi::setImageFetcher(ImageFetcher fetcher) { fetcherHook() = std::move(fetcher); }

void WxApi::checkIsInstallWechat(const WxDone &done)
{
    bridge().isWeChatInstalled([done](const WxAnswer &answer) {
        // A bridge error goes to the caller as it is; only a plain "no" asks the user to install.
        if (!answer.failed() && !answer.value)
            toast(QStringLiteral("请安装微信"));
        done(answer);
    });
}

void WxApi::shareTextToWeChat(const QString &text, const WxDone &done)
{
    checkIsInstallWechat([text, done](const WxAnswer &installed) {
        if (installed.failed() || !installed.value) {
            done(installed.failed() ? installed : WxAnswer::of(false));
            return;
        }
        bridge().shareText(text, text, text, WxScene::session, done);
    });
}

void WxApi::shareBillImageToWeChat(const ShareBillImageOptions &options, const WxDone &done)
{
    checkIsInstallWechat([options, done](const WxAnswer &installed) {
        if (installed.failed() || !installed.value) {
            done(installed.failed() ? installed : WxAnswer::of(false));
            return;
        }
        const WxScene scene = options.type == QLatin1String("2") ? WxScene::timeline : WxScene::session;
        // Pictures go as they are: the picture helper hands the bytes back unchanged.
        const auto share = [scene, done](const QByteArray &bytes) { bridge().shareImage(bytes, QString(), scene, done); };
        if (!options.url) {
            share(options.source);
            return;
        }
        const FetchDone fetched = [share, done](std::optional<QByteArray> bytes, const QString &error) {
            if (!bytes) {
                done(WxAnswer::fail(error.isEmpty() ? QStringLiteral("download failed") : error));
                return;
            }
            share(*bytes);
        };
        if (fetcherHook())
            fetcherHook()(*options.url, fetched);
        else
            httpFetch(*options.url, fetched);
    });
}

void WxApi::openMiniProgram(const QString &userName, const QString &path, const WxDone &done)
{
    if (userName.isEmpty()) {
        toast(QStringLiteral("小程序ID不能为空"));
        done(WxAnswer::of(false));
        return;
    }
    checkIsInstallWechat([userName, path, done](const WxAnswer &installed) {
        if (installed.failed() || !installed.value) {
            done(installed.failed() ? installed : WxAnswer::of(false));
            return;
        }
        const WxMiniProgramType type = IEnvironment::isDistribution() ? WxMiniProgramType::release : WxMiniProgramType::preview;
        bridge().openMiniProgram(userName, path, type, done);
    });
}
