#pragma once
// Usage events: every part of the program reports what users do through GrowingIOCenter. Each
// event goes to the analytics hook (nothing on this desktop) and, in the distribution
// environment, to the cloud's usage-log service as a batch of one. Nothing is queued or retried.
#include "common/enum/enum_names.h"
#include "common/enum/growing_io_event.h"
#include "common/utils/json_types.h"

#include <QString>
#include <functional>
#include <optional>

class GrowingIOCenter {
public:
    static void sendBuryPoint(GrowingIOEvent event, const std::optional<Json> &variable = std::nullopt);
    // The analytics SDK hears of a login; it has no effect on this desktop.
    static void setUserLogin();
    // {"industry": the stored merchant's industry}, none when it is empty.
    static std::optional<Json> getCorpIndustry();
    static void _addTrackToGrowingIO(GrowingIOEvent event, const std::optional<Json> &variable);

    // Told of every event reported (before the upload decision); the guides' tests listen here.
    using Listener = std::function<void(GrowingIOEvent event, const std::optional<Json> &variable)>;
    static void setListener(Listener listener);
};
