#pragma once
#include "bridge/work/incoming_call_work.h"

// Calls from the fresh-produce recognition's native side.
class AiFreshWork : public IncomingCallWork {
public:
    static inline const QString channelName = QStringLiteral("orvane_ai_fresh");
    AiFreshWork() : IncomingCallWork(channelName) {}
};
