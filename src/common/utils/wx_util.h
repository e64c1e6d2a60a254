#pragma once
#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

enum class WxScene { session, timeline };
enum class WxMiniProgramType { release, preview };

// The answer of one bridge call: its value, or the error that stopped it.
struct WxAnswer {
    bool value = false;
    QString error;
    bool failed() const { return !error.isEmpty(); }
    static WxAnswer of(bool v) { return WxAnswer{v, QString()}; }
    static WxAnswer fail(const QString &e) { return WxAnswer{false, e}; }
};
using WxDone = std::function<void(const WxAnswer &)>;

// The native side of the WeChat open-platform bridge.
class WxBridge {
public:
    virtual ~WxBridge() = default;
    virtual void isWeChatInstalled(WxDone done) = 0;
    virtual void shareText(const QString &text, const QString &title, const QString &description, WxScene scene, WxDone done) = 0;
    virtual void shareImage(const QByteArray &image, const QString &title, WxScene scene, WxDone done) = 0;
    virtual void openMiniProgram(const QString &userName, const QString &path, WxMiniProgramType type, WxDone done) = 0;
};

// This desktop has no native WeChat side: every call fails as not implemented.
class MissingWxBridge : public WxBridge {
public:
    static QString errorFor(const char *method);
    void isWeChatInstalled(WxDone done) override;
    void shareText(const QString &, const QString &, const QString &, WxScene, WxDone done) override;
    void shareImage(const QByteArray &, const QString &, WxScene, WxDone done) override;
    void openMiniProgram(const QString &, const QString &, WxMiniProgramType, WxDone done) override;
};

struct ShareBillImageOptions {
    double maxLength = 400.0;
    QByteArray source;
    QString type = QStringLiteral("1"); // "2": the moments timeline; anything else: a chat
    std::optional<QString> url;         // downloaded and shared instead of source
};

// Sharing to WeChat and opening its mini programs. Every answer arrives through `done`;
// a failure of the bridge (on this desktop: no native side) arrives as WxAnswer::error.
class WxApi {
public:
    static void checkIsInstallWechat(const WxDone &done);
    static void shareTextToWeChat(const QString &text, const WxDone &done);
    static void shareBillImageToWeChat(const ShareBillImageOptions &options, const WxDone &done);
    static void openMiniProgram(const QString &userName, const QString &path, const WxDone &done);

    // The bridge instance (created on first use). Tests put a fake in its place; null restores.
    static WxBridge &bridge();
    static void setBridge(std::shared_ptr<WxBridge> bridge);

    // Toasts are the UI's: it translates the text and shows it. Without a hook the text is logged.
    using Toast = std::function<void(const QString &text)>;
    static void setToastHook(Toast toast);

    // The picture helpers are the UI's: start-up hands in the file helper's download and the
    // picture compressor. A share by address without a download fails; without a compressor the
    // bytes go as they are.
    using FetchDone = std::function<void(std::optional<QByteArray> bytes, const QString &error)>;
    using ImageFetcher = std::function<void(const QString &url, FetchDone done)>;
    static void setImageFetcher(ImageFetcher fetcher);
    using ImageCompressor = std::function<void(const QByteArray &bytes, double maxLength, std::function<void(QByteArray)> done)>;
    static void setImageCompressor(ImageCompressor compressor);
};
