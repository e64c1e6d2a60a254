#pragma once
#include <functional>

class OtherWork {
public:
    // Nothing is stored on this platform; completes at once.
    void storeCurrentDeviceInfo(const std::function<void()> &done = {}) const
    {
        if (done)
            done();
    }
};
