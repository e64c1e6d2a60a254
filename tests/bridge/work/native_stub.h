#pragma once
// A native side for one channel: records each call and answers from a function.
#include "bridge/channel/method_channel.h"

#include <vector>

class NativeStub {
public:
    explicit NativeStub(const QString &channel) : _channel(channel)
    {
        MethodChannel(channel, &ChannelHost::instance().nativeSide()).setMethodCallHandler([this](const MethodCall &call) {
            calls.push_back(call);
            return answer ? answer(call) : MethodResult::success();
        });
    }
    ~NativeStub() { ChannelHost::instance().nativeSide().setMessageHandler(_channel, {}); }

    std::function<MethodResult(const MethodCall &)> answer;
    std::vector<MethodCall> calls;

private:
    QString _channel;
};
