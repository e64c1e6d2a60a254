#pragma once
// STAND-IN, to be deleted: the two choice records of the bar model, until the bar model lands on
// this branch. Same fields and defaults as the bar model's records.
#include "common/enum/shared_enums.h"
#include "ui/component/text/text_set.h"

#include <QString>
#include <optional>

class FilterChecker {
public:
    QString text;
    int id = 0;
    QString tag;
    QString remark;
    QString hintText;
    std::optional<TextSet> textSet;
    CellStatus cellStatus = CellStatus::enable;
};

class Chooser {
public:
    QString id;
    QString name;
    QString tag;
    int index = -1;
    bool operator==(const Chooser &) const = default;
};
