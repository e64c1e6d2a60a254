#pragma once
#include "api_center/net/back_code.h"
#include "common/utils/json_types.h"

#include <QString>

class MessageCode {
public:
    BackCode code = BackCode::fail;
    QString msg;

    Json toJson() const;
};

// The outcome of every cloud request. Built only by Http; callers read it.
class ResponseData : public MessageCode {
public:
    Json result = Json::object(); // never null
    bool isComplianceError = false;

    ResponseData() = default;
    ResponseData(BackCode c, QString m, Json r = Json::object(), bool compliance = false);

    Json toJson() const;
};
