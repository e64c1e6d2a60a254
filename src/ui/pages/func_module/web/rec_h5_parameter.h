#pragma once
// One parsed call of a web page through the program's own scheme.
#include "common/utils/json_types.h"

#include <QString>

class RecH5Parameter {
public:
    QString func;
    QString callbackId;
    Json parameter = Json::object();

    Json toJson() const;
};

enum class H5Function { getCorpUserInfo, regionZone, aiChat };
QString h5FunctionName(H5Function function);

// The script that calls fn in the page with map as its single-quoted JSON text argument. Every
// character that could end the string or the script line is escaped.
QString h5CallScript(const QString &function, const Json &map);
// The map as a logged text: the value under "token" is left out.
QString h5LoggedMap(const Json &map);
