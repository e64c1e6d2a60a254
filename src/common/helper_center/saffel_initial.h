#pragma once
#include <functional>

// Early initialisation of the main window's process: log output, store, package information and
// the device information, in that order. done runs when all of it has finished.
class SaffelInitial {
public:
    static void init(bool needAgreePrivacyPolicyAfter = false, const std::function<void()> &done = {});
};
