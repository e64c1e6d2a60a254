#pragma once
// One usage event as the cloud's usage-log service takes it.
#include "common/utils/json_types.h"

#include <QString>
#include <optional>

struct BuryPoint {
    QString event{};                 // the event's key text ("funcNumber"), e.g. "Retail_item_view"
    std::optional<Json> variable{};  // extra values; "ext" is null without them

    // Reads the stored user, the device information, the device code and the package now.
    Json toJson() const;
};
