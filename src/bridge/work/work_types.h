#pragma once
#include "bridge/channel/method_channel.h"
#include "bridge/channel/uncaught_channel_error.h"
#include "common/style/i_set.h"
#include "storage/other_storage.h"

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

// What the works read from other areas (stores, settings, the cloud). The edition flag and the
// language are read from the store at each call; the speech token and its reload come from the AI
// area, which start-up installs (until then: no token).
struct BridgeSources {
    std::function<QString()> voiceToken = [] { return QString(); };
    std::function<bool()> isInternational = [] { return OtherStorage::getIsInternational(); };
    // language + "_" + country
    std::function<QString()> languageCode = [] { return ISet::languageCode(); };
    // Fetches a new speech token; calls back after every successful reply.
    std::function<void(std::function<void()> finished)> reloadVoiceToken;
};
