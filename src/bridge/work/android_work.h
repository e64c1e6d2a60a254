#pragma once
#include "bridge/work/incoming_call_work.h"

// No operations on this platform.
class AndroidWork {};

// Calls from a serial-port native side.
class AndroidSerialPortWork : public IncomingCallWork {
public:
    static inline const QString channelName = QStringLiteral("android_serial_port/methods");
    AndroidSerialPortWork() : IncomingCallWork(channelName) {}
};
