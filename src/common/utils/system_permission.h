#pragma once
#include <functional>

// Asked before a device feature (camera, photos, microphone) is used. The desktop grants these
// without asking, so the answer is true at once.
class SystemPermission {
public:
    static void requestPermission(const std::function<void(bool granted)> &done);
};
