#pragma once
#include <QString>

// The package's channel and version as Global knows them.
class IAppInfo {
public:
    static QString packageChannel();
    // The channel again, logged: the origin the cloud is told about.
    static QString packOrigin();
    static QString version();
    static QString buildNumber();
    static QString packageName();
    // There is no test-distribution build on this platform.
    static bool isHasTestFlight();
};
