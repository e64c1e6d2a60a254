#pragma once
// One row of an index list with sticky section letters (country codes, regions).
#include "common/utils/json_types.h"

#include <QString>

class CCode {
public:
    bool opensSection = false;
    QString name;
    QString code;
    QString tag;
    QString pinyin;

    Json toJson() const
    {
        return Json{{"name", toStd(name)}, {"code", toStd(code)}, {"tag", toStd(tag)}, {"pinyin", toStd(pinyin)}};
    }
    bool operator==(const CCode &) const = default;
};
