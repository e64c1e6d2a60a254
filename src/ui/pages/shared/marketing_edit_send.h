#pragma once
// The argument of the activity editor ("/hd_marketing_edit", "/mobile_marketing_edit") and the
// activity it hands back when it only edits.
#include "api_center/model/marketing/marketing.h"
#include "common/enum/enum_names.h"
#include "common/enum/shared_enums.h"
#include "router/router_arguments.h"

#include <optional>

class MarketingEditSend : public IParams {
public:
    int64_t id = 0; // activity to edit or copy; 0 for a new one
    Operation operation = Operation::none;
    int64_t type = 1; // type of a new activity: 1 time-limited discount, 2 full reduction
    std::optional<Marketing> marketing{}; // a prefilled activity
    // The route log: the prefilled activity is not written.
    Json toJson() const override { return Json{{"id", id}, {"type", type}, {"operation", enumName(operation).toStdString()}}; }
    QString typeName() const override { return QStringLiteral("MarketingEditSend"); }
};

class MarketingEditPop : public IParams {
public:
    Marketing marketing;
    Json toJson() const override { return Json{{"marketing", marketing.toJson()}}; }
    QString typeName() const override { return QStringLiteral("MarketingEditPop"); }
};
