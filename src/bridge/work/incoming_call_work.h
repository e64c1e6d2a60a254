#pragma once
#include "bridge/channel/method_channel.h"

#include <functional>
#include <vector>

// A channel that only the native side calls: every call goes to this work's listeners and is
// answered with an empty result.
class IncomingCallWork {
public:
    using Listener = std::function<void(const MethodCall &call)>;

    explicit IncomingCallWork(const QString &channelName) : _channel(channelName) {}
    virtual ~IncomingCallWork() { _channel.setMethodCallHandler({}); }
    IncomingCallWork(const IncomingCallWork &) = delete;
    IncomingCallWork &operator=(const IncomingCallWork &) = delete;

    void setHandler()
    {
        _channel.setMethodCallHandler([this](const MethodCall &call) {
            for (const auto &listener : std::vector<Listener>(_listeners))
                listener(call);
            return MethodResult::success();
        });
    }
    void listen(Listener listener) { _listeners.push_back(std::move(listener)); }

private:
    MethodChannel _channel;
    std::vector<Listener> _listeners;
};
