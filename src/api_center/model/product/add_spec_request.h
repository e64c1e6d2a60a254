#pragma once
// Body that adds one value to an attribute.
#include "common/utils/json_types.h"

#include <QString>
#include <cstdint>

struct AddSpecRequest {
    QString name{};      // the new value
    int64_t spec_id = 0; // the attribute it belongs to

    Json toJson() const;
};
