#pragma once
#include <QString>

class IDevice {
public:
    // The code that identifies this machine to the cloud: made once and kept in the store under
    // "deviceCode" (32 lower-case hexadecimal digits). Before the store is open it is new every call.
    static QString getDeviceCode();
    // A transparent status bar where the platform has one; the desktop has none.
    static void setSystemUIOverlayStyle();
};
