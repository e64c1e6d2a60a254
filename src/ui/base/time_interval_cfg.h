#pragma once
// Throttle setting of a load that must not run too often.
#include "common/enum/shared_enums.h"
#include "common/utils/json_types.h"

#include <QString>

struct TimeIntervalCfg {
    QString where;
    int limit = 0;
    TimeDiffer differ = TimeDiffer::minute;
    bool isBindUid = true;
    bool isBindCid = true;

    Json toJson() const;

    static TimeIntervalCfg operatorInfo() { return {QStringLiteral("operatorInfo"), 6}; }
    static TimeIntervalCfg operators() { return {QStringLiteral("operators"), 5}; }
    static TimeIntervalCfg fullCorpInfo() { return {QStringLiteral("fullCorpInfo"), 12}; }
    static TimeIntervalCfg setting() { return {QStringLiteral("setting"), 3}; }
    static TimeIntervalCfg userAuth() { return {QStringLiteral("userAuth"), 4}; }
    static TimeIntervalCfg aiPackInfo() { return {QStringLiteral("aiPackInfo"), 15}; }
    static TimeIntervalCfg upgradeInfo() { return {QStringLiteral("upgradeInfo"), 10}; }
};
