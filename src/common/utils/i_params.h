#pragma once
// Base of every page-argument payload; records a page can be opened with derive from it.
#include "common/utils/json_types.h"

#include <QString>
#include <memory>

class IParams {
public:
    virtual ~IParams() = default;
    virtual Json toJson() const { return Json::object(); }
    // The payload's type name, as the route logs write it.
    virtual QString typeName() const { return QStringLiteral("IParams"); }

    // The shared empty payload, the default of both records.
    static const std::shared_ptr<const IParams> &empty();
};
using IParamsPtr = std::shared_ptr<const IParams>;
