#pragma once
#include "bridge/channel/standard_codec.h"

#include <QString>
#include <functional>

// Channel failures that no caller handles (a failed call nobody waits on, a broken event) end
// here. It logs them; start-up may route them to the program's guarded error handler. A channel
// without a native side (the plug-in is not installed) is logged once per channel, plainly.
class UncaughtChannelError {
public:
    using Handler = std::function<void(const QString &context, const ChannelError &error)>;
    static void report(const QString &context, const ChannelError &error);
    static void setHandler(Handler handler); // empty restores logging
    static void _resetReported(); // tests: channels without a native side are said again
};
