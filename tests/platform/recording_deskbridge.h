/*
 * Plays the native end of the channel for tests. Construction installs a handler on the host's
 * native side, which logs the method name and answers from public fields that a test may set
 * between calls; destruction removes it.
 */
#pragma once
// A native side for the "deskbridge" channel that keeps an input mode and records every call.
#include "bridge/channel/method_channel.h"
#include "platform/deskbridge_client.h"

#include <QStringList>

class RecordingDeskbridge {
public:
    RecordingDeskbridge()
    {
        MethodChannel(Deskbridge::channelName, &ChannelHost::instance().nativeSide())
            .setMethodCallHandler([this](const MethodCall &call) {
                calls << call.method;
                // With modeAnswers off, the reply is still a success but holds an empty value, so
                // the caller meets a missing mode, not an error.
                if (call.method == "getInputMode")
                    return MethodResult::success(modeAnswers ? EncodableValue(int32_t(inputMode)) : EncodableValue());
                if (call.method == "changeInputMode")
                    inputMode = inputMode == 1 ? 0 : 1;
                if (call.method == "isTouchScreenSupported")
                    return MethodResult::success(touchScreen);
                // The library answers 1 for "handled".
                return MethodResult::success(int32_t(1));
            });
    }
    // The handler captures this, so it must go before the object does.
    ~RecordingDeskbridge() { ChannelHost::instance().nativeSide().setMessageHandler(Deskbridge::channelName, {}); }

    int count(const QString &method) const { return int(calls.count(method)); }

    QStringList calls;
    int inputMode = 0;
    bool modeAnswers = true;
    EncodableValue touchScreen = true;
};
