/*
 * Puts the WeChat actions behind one install check and a replaceable bridge. Each action asks the
 * bridge whether WeChat is there, stops on an error or a "no", and otherwise goes on to the bridge
 * call, whose answer reaches the caller's callback. The bridge and the three UI hooks sit in
 * function statics; the hooks are read when they are needed, so a hook set later still counts.
 * ProcessState resets the hooks, while the bridge changes only through setBridge.
 */
#include "common/utils/wx_util.h"

#include "common/config_center/i_environment.h"
#include "common/helper_center/process_state.h"
#include "common/utils/mine_log_util.h"

#include <QCoreApplication>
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
    // The static's initializer runs once, so the reset is registered a single time, on first use;
    // the comma expression only supplies the value to store.
    static const bool registered = (ProcessState::addReset("WxApi toast", [] { t = {}; }), true);
    (void)registered;
    return t;
}

WxApi::ImageFetcher &fetcherHook()
{
    static WxApi::ImageFetcher f;
    static const bool registered = (ProcessState::addReset("WxApi image fetcher", [] { f = {}; }), true);
    (void)registered;
    return f;
}

WxApi::ImageCompressor &compressorHook()
{
    static WxApi::ImageCompressor c;
    static const bool registered = (ProcessState::addReset("WxApi image compressor", [] { c = {}; }), true);
    (void)registered;
    return c;
}

void toast(const QString &text)
{
    if (toastHook())
        toastHook()(text);
    else
        MineLogUtil::log(QStringLiteral("WxApi toast: ") + text);
}

// The desktop answers on the next turn of the event loop, as a real channel would.
void later(const WxDone &done, const WxAnswer &answer)
{
    // Both arguments are copied, as the caller's references may be gone by the next turn. The
    // application object is the context, so the answer arrives on its thread.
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

void WxApi::setImageCompressor(ImageCompressor compressor) { compressorHook() = std::move(compressor); }

void WxApi::checkIsInstallWechat(const WxDone &done)
{
    bridge().isWeChatInstalled([done](const WxAnswer &answer) {
        // A bridge error goes to the caller as it is; only a plain "no" asks the user to install.
        if (!answer.failed() && !answer.value)
            toast(QStringLiteral("请安装微信"));
        // Called without a test for empty, so done has to be callable here, unlike in later().
        done(answer);
    });
}

void WxApi::shareTextToWeChat(const QString &text, const WxDone &done)
{
    checkIsInstallWechat([text, done](const WxAnswer &installed) {
        if (installed.failed() || !installed.value) {
            // An error passes through with its text. A plain "no" becomes false without an error,
            // and the install toast has been shown by then.
            done(installed.failed() ? installed : WxAnswer::of(false));
            return;
        }
        // The one text serves as content, title and description.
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
        const double maxLength = options.maxLength;
        // Shared by both sources of the picture, the bytes in options and the downloaded ones, so
        // compression applies to either.
        const auto share = [scene, maxLength, done](const QByteArray &bytes) {
            // The last step, handed to the compressor as its callback: the bridge is called only
            // once the compressor delivers the bytes.
            const auto send = [scene, done](const QByteArray &ready) { bridge().shareImage(ready, QString(), scene, done); };
            if (compressorHook())
                compressorHook()(bytes, maxLength, send);
            else
                send(bytes);
        };
        // Whether url is set decides, not whether it has text: an empty address still takes the
        // download path and source is ignored.
        if (!options.url) {
            share(options.source);
            return;
        }
        if (!fetcherHook()) {
            MineLogUtil::log(QStringLiteral("WxApi: no picture download installed"));
            done(WxAnswer::fail(QStringLiteral("no picture download installed")));
            return;
        }
        fetcherHook()(*options.url, [share, done](std::optional<QByteArray> bytes, const QString &error) {
            if (!bytes) {
                // The answer counts as failed only when its error has text, so an empty download
                // error needs a text of its own; otherwise it would read as a plain "no".
                done(WxAnswer::fail(error.isEmpty() ? QStringLiteral("download failed") : error));
                return;
            }
            share(*bytes);
        });
    });
}

void WxApi::openMiniProgram(const QString &userName, const QString &path, const WxDone &done)
{
    // Tested before the bridge is asked; done runs within this call, with false and no error.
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
        // Builds that are not for distribution open the preview of the mini program.
        const WxMiniProgramType type = IEnvironment::isDistribution() ? WxMiniProgramType::release : WxMiniProgramType::preview;
        bridge().openMiniProgram(userName, path, type, done);
    });
}
