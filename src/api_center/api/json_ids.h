#pragma once
// A list of ids as a JSON array, for the bodies that carry one.
#include "common/utils/json_types.h"

#include <QList>
#include <cstdint>

inline Json jsonIds(const QList<int64_t> &ids)
{
    Json list = Json::array();
    for (int64_t id : ids)
        list.push_back(id);
    return list;
}
