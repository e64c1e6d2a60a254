#pragma once
#include "common/utils/json_types.h"

#include <QString>

// One parsed scale reading.
class Weight {
public:
    double value = 0;  // in the scale's unit; negative when the frame holds "-"
    QString unit;      // the K and G letters of the frame, "KG" when it names none
    QString raw;       // the frame text as received

    Json toJson() const;
};
