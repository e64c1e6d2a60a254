#pragma once
// One poster type of the cloud's poster designer.
#include "common/utils/json_types.h"

#include <QString>

struct PosterType {
    QString sectionTitle;
    QString name;
    int64_t moduleType = 0;
    int64_t posterType = 0;
    int64_t intellectKindsId = 0;
    QString simpleUrl;

    static PosterType fromJson(const Json &json);
    Json toJson() const;
    bool operator==(const PosterType &) const = default;
};
