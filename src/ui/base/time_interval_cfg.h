/*
 * Hands out one ready-made setting per throttled load, built afresh on each call, so a caller may
 * change its copy without touching another's.
 */
#pragma once
// The throttled loads of the program and their limits (minutes).
#include "common/utils/i_date_time.h"

class TimeIntervalCfgs {
public:
    static TimeIntervalCfg operatorInfo() { return make("operatorInfo", 6); }
    static TimeIntervalCfg operators() { return make("operators", 5); }
    static TimeIntervalCfg fullCorpInfo() { return make("fullCorpInfo", 12); }
    static TimeIntervalCfg setting() { return make("setting", 3); }
    static TimeIntervalCfg userAuth() { return make("userAuth", 4); }
    static TimeIntervalCfg aiPackInfo() { return make("aiPackInfo", 15); }
    static TimeIntervalCfg upgradeInfo() { return make("upgradeInfo", 10); }

private:
    // Fixes what the settings share: limits count minutes and both bind flags are on. operators()
    // thus gives the name "operators" with a limit of 5.
    static TimeIntervalCfg make(const char *where, int limit)
    {
        TimeIntervalCfg cfg;
        cfg.where = QString::fromLatin1(where);
        cfg.limit = limit;
        cfg.differ = TimeDiffer::minute;
        cfg.isBindUid = true;
        cfg.isBindCid = true;
        return cfg;
    }
};
