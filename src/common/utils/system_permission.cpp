/*
 * Answers each request as granted, inside the call itself.
 */
#include "common/utils/system_permission.h"

void SystemPermission::requestPermission(const std::function<void(bool granted)> &done)
{
    if (done)
        done(true);
}
