/*
 * Carries an activity into the editor and back out as router arguments, each class writing itself
 * to JSON through the IParams overrides. The marketing object nests its own JSON in both.
 */
#pragma once
// The arguments and result of the activity editor ("/hd_marketing_edit"), as the AI pages hand a
// proposed activity to it.
#include "api_center/model/marketing/marketing.h"
#include "common/enum/enum_names.h"
#include "router/router_arguments.h"

enum class MarketingEditOperation { add, edit, copy, onlyEditNoSave };
// The names stand in the order of the enumerators, and toJson writes them, so renaming one changes
// the JSON.
ORVANE_ENUM_NAMES(MarketingEditOperation, "add", "edit", "copy", "onlyEditNoSave");

class MarketingEditSend : public IParams {
public:
    int64_t id = 0;
    MarketingEditOperation operation = MarketingEditOperation::add;
    int64_t type = 0;
    Marketing marketing;
    Json toJson() const override
    {
        return Json{{"id", id}, {"operation", enumName(operation).toStdString()}, {"type", type}, {"marketing", marketing.toJson()}};
    }
    QString typeName() const override { return QStringLiteral("MarketingEditSend"); }
};

class MarketingEditPop : public IParams {
public:
    Marketing marketing;
    Json toJson() const override { return Json{{"marketing", marketing.toJson()}}; }
    QString typeName() const override { return QStringLiteral("MarketingEditPop"); }
};
