#pragma once
// For areas that link the network layer: waiting for answers rather than for a fixed time.
#include "api_center/net/open_calls.h"
#include "sandbox_cloud.h"
#include "test_support.h"

#include <QCoreApplication>

namespace testkit {

// Waits until every call of the client (to an address containing path, when given) has ended, so
// each answer has reached its callback (and what the callback posted has run once).
inline bool waitAnswered(int timeoutMs = 5000, const std::string &path = {})
{
    const QString part = QString::fromStdString(path);
    const bool ok = waitUntil([&part] { return HttpCalls::open(part) == 0; }, timeoutMs);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    return ok;
}

// Waits until path has had n requests and then lets their answers land: until they have reached
// their callbacks where the sandbox answers at once, for settleMs where it holds answers back on
// purpose (the test then looks at what shows while they are under way).
inline bool waitRequests(const sandbox::SandboxCloud &cloud, const std::string &path, size_t n, int ms, int settleMs)
{
    const bool ok = waitUntil([&] { return cloud.requestCount(path) >= n; }, ms);
    if (ok && !cloud.holdsAnswers())
        waitAnswered(ms, path);
    spin(settleMs);
    return ok;
}

} // namespace testkit
