#pragma once
// One usage event as the cloud's usage-log service takes it.
#include "common/enum/growing_io_event.h"
#include "common/utils/json_types.h"

#include <optional>

struct BuryPoint {
    GrowingIOEvent event = GrowingIOEvent::none; // sent as its key text ("funcNumber")
    std::optional<Json> variable{};              // extra values; "ext" is null without them

    // Reads the stored user, the device information, the device code and the package now.
    Json toJson() const;
};
