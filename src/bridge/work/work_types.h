#pragma once
#include "bridge/channel/method_channel.h"
#include "bridge/channel/uncaught_channel_error.h"

#include <functional>

// How a work reports a failed call. Without a handler the failure is nobody's: it goes to
// UncaughtChannelError, as an unawaited failure would.
using WorkFailed = std::function<void(const ChannelError &error)>;

inline void workFailed(const WorkFailed &failed, const QString &context, const ChannelError &error)
{
    if (failed)
        failed(error);
    else
        UncaughtChannelError::report(context, error);
}

// What the works read from other areas (stores, settings, the cloud). Start-up points these at the
// stores once they exist; until then: no speech token, the domestic edition in Chinese.
struct BridgeSources {
    std::function<QString()> voiceToken = [] { return QString(); };
    std::function<bool()> isInternational = [] { return false; };
    // language + "_" + country
    std::function<QString()> languageCode = [] { return QStringLiteral("zh_CN"); };
    // Fetches a new speech token; calls back after every successful reply.
    std::function<void(std::function<void()> finished)> reloadVoiceToken;
};
