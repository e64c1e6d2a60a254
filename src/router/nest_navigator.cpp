/*
 * Finds or makes the NavigatorKey for a number in one map. Each key sits behind its own
 * unique_ptr, so pointers already handed out stay valid while further keys are added.
 */
#include "router/nest_navigator.h"

#include <map>
#include <memory>

namespace {
std::map<int, std::unique_ptr<NavigatorKey>> &keys()
{
    static std::map<int, std::unique_ptr<NavigatorKey>> map;
    return map;
}
} // namespace

NavigatorKey *NestNavigator::getNestNavigator() { return setNestNavigator(NestNavID::appMain); }

NavigatorKey *NestNavigator::setNestNavigator(NestNavID id)
{
    auto &k = keys()[nestNavNumber(id)];
    if (!k)
        k = std::make_unique<NavigatorKey>(nestNavNumber(id));
    return k.get();
}

NavigatorKey *NestNavigator::existingKey(NestNavID id)
{
    auto it = keys().find(nestNavNumber(id));
    return it == keys().end() ? nullptr : it->second.get();
}
