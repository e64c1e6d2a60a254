#pragma once
#include <functional>

// Early initialisation of the main window's process: log output, store, package information and
// the device information, in that order. done runs when all of it has finished.
class SaffelInitial {
public:
    // The steps that belong to the layers above this one, handed in by the start-up: opening the
    // store, and storing the device information (its done runs when that has finished).
    struct Steps {
        std::function<void()> openStore;
        std::function<void(std::function<void()> done)> storeDeviceInfo;
    };
    static void init(bool needAgreePrivacyPolicyAfter = false, const std::function<void()> &done = {},
                     const Steps &steps = {});
};
