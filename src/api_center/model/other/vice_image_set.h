#pragma once
// The second screen's picture setting: seconds per picture, the shipped default picture and the
// shop's uploaded pictures joined by ",".
#include "common/utils/json_types.h"

#include <QString>
#include <QStringList>

struct ViceImageSet {
    static inline const QString defaultPicture = QStringLiteral("img_vice_def");
    static constexpr int defaultDuration = 5;

    int duration = defaultDuration;
    QString def = defaultPicture;
    QString customize{};

    // Any object, an empty one included: a missing, unreadable or zero duration gives 5 and def is
    // always the shipped picture, whatever the map held.
    static ViceImageSet fromJson(const Json &map);
    Json toJson() const;
    // The custom pictures in play order (empty entries dropped).
    QStringList customizeList() const;
    bool operator==(const ViceImageSet &) const = default;
};
