#pragma once
#include "bridge/work/work_types.h"

#include <cstdint>

// Speech recognition through the native side of "orvane_aliyun_speach_trans" and its event stream.
class SpeechRecognizeWork {
public:
    static inline const QString channelName = QStringLiteral("orvane_aliyun_speach_trans");
    static inline const QString eventChannelName = QStringLiteral("orvane_aliyun_speach_trans/event");
    // The native side's code for a token that is no longer valid.
    static inline const QString expiredTokenCode = QStringLiteral("240068");

    explicit SpeechRecognizeWork(const BridgeSources &sources) : _sources(sources) {}

    // False without a stored token (and then no call is made).
    void initSdk(std::function<void(bool)> done = {}, WorkFailed failed = {});
    void start(std::function<void(bool)> done = {}, WorkFailed failed = {});
    void stop(std::function<void(bool)> done = {}, WorkFailed failed = {});
    void transListen(std::function<void()> onError, std::function<void(int64_t index, const QString &text)> onResult);

private:
    void callForZero(const QString &method, const EncodableValue &args, std::function<void(bool)> done,
                     WorkFailed failed);

    const BridgeSources &_sources;
    MethodChannel _channel{channelName};
    EventChannel _events{eventChannelName};
};
